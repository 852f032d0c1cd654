#include "base/Program.h"

namespace tastiera {

Program::Program(Platform& platform, std::string programPath)
    : platform_(platform),
      programPath_(std::move(programPath)),
      state_(std::make_unique<AppState>()) {}

Program::~Program() = default;

}  // namespace tastiera
