#pragma once
// The voice the keys speak with: the reading routine (speech/frontend's TextReader) once the
// speech engine has started.
#include <cstdint>
#include <string>

namespace tastiera {

class ISpeaker {
 public:
  virtual ~ISpeaker() = default;
  virtual void ReadText(const std::string& text) = 0;
  // How many non-empty texts have been handed over so far.
  virtual std::uint64_t Requests() const = 0;
};

}  // namespace tastiera
