#include "forms/TextWrap.h"

#include <cassert>

namespace tastiera::forms {

std::vector<std::string> WrapParagraphs(const std::vector<std::string>& paragraphs,
                                        std::size_t width) {
  assert(width > 0 && "WrapParagraphs() needs a positive width");
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string rest = paragraph;
    while (rest.size() > width) {
      std::size_t cut = rest.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(rest.substr(0, cut));
      rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
  }
  return lines;
}

}  // namespace tastiera::forms
