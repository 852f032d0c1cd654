#pragma once
// Numbers to Italian words, in the run-together spelling the voice's word lists use
// ("duecentoventuno", "milleuno"); the spaces around the words are part of the contract.
#include <string>

namespace tastiera {

// The spoken form of a digit string's leading zeros, given how many zeros the string holds so
// far (1 to 6; more keep the six-zero form; 0 gives an empty text).
std::string ZeroPrefix(std::size_t zeros);

// The ordinal word of a value, with one space before and after (" primo "), or an empty text
// when the value has none.
std::string OrdinalWord(long long value);

// The Italian words of x: its integer part in words (nothing for 0 or 1, whose words the caller
// says) and, when the fraction rounded to thousandths is not 0, its thousandths then "/1000".
// Integer parts above 2,147,483,647 are not converted (nothing is given for them).
std::string NumberToWords(double x);

// What the reader appends for one number: `digits` is the digit string (at least one digit,
// thousands dots left out), `zeroPrefix` the spoken form of its leading zeros, `ordinal` tells
// that "°" follows, `decimalComma` that a decimal comma follows.
// Digit strings whose value exceeds 2,147,483,647 (codes, telephone and account numbers) are
// read digit by digit after their zero prefix: " uno  due  tre ".
std::string ReadNumber(const std::string& digits, const std::string& zeroPrefix, bool ordinal,
                       bool decimalComma);

}  // namespace tastiera
