#pragma once
// Symbol marking, phrase cleaning, punctuation tokens and letter names for the reading routine.
// Text is Windows-1252 bytes.
#include <functional>
#include <string>

namespace tastiera {

class ISpeechBackend;

// Called once per character by the routines below; the reader lets the message loop run there.
using CharStep = std::function<void()>;

// Looks one character up in the symbol list ("^" is looked up as "|", "_" as a space). A listed
// character comes back between two spaces (" # ") and leaves LookupFound at 1 and its spoken
// name in SymbolName; any other comes back alone (mapped), SymbolName emptied and LookupFound as
// it was before the call.
std::string MarkSymbol(unsigned char c, ISpeechBackend& backend);

// The phrase without hyphens and without control characters (codes below 32).
std::string StripPhrase(const std::string& phrase, const CharStep& step = {});

// Every punctuation mark of the phrase as a spaced token ("  , ", "  . ", ...) that synthesis
// speaks as a pause; the spaces that follow a token are absorbed, a space before "," or "." goes.
// An apostrophe is followed by a space and leaves the text so far in TextToApostrophe, except
// while NotInTables is set (then it is copied alone).
std::string SpacePunctuation(const std::string& phrase, ISpeechBackend& backend,
                             const CharStep& step = {});

// The spoken name of an upper-case letter (" effe "), with a space before and after; an empty
// text for anything that is not one of the 26 letters A to Z.
std::string LetterName(const std::string& letter);

// ASCII-only case mapping: every other byte, accented letters included, stays as it is.
std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

}  // namespace tastiera
