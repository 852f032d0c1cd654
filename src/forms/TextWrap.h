#pragma once
// Breaking guide texts into the lines a memo shows (one line per row, no wrapping of its own).
#include <cstddef>
#include <string>
#include <vector>

namespace tastiera::forms {

// Each paragraph becomes lines of at most `width` characters, broken at blanks (a word longer
// than the width is cut); an empty paragraph stays an empty line.
std::vector<std::string> WrapParagraphs(const std::vector<std::string>& paragraphs,
                                        std::size_t width);

}  // namespace tastiera::forms
