#include "base/Program.h"

namespace tastiera {

Program::Program(Platform& platform, forms::IShell& shell, std::string programPath)
    : platform_(platform),
      shell_(shell),
      programPath_(std::move(programPath)),
      state_(std::make_unique<AppState>()) {}

Program::~Program() = default;

}  // namespace tastiera
