#pragma once
// The reading routine: the one entry through which the program speaks. A text becomes a list of
// phrases (normalisation, phrase building with acronyms and numbers) and each phrase is handed
// to the speech engine, and played while spelling is on.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Speaker.h"

namespace tastiera {

class Program;
class IMessagePump;
class ISpeechBackend;

// The normalisation pass over a working text (the text handed over plus one space): quotes,
// brackets and typographic marks become commas and spaces, accented vowels a plain vowel and an
// apostrophe. The working text's last character is never copied.
std::string NormalizeText(const std::string& working);

// Draws the filler word that is spoken for a phrase made of a lone space: a letter written
// three times and a space ("KKK "), never W, the draw shifted by the last digit of the clock.
class FillerDraw {
 public:
  // timeText gives the current time in the system's time format; seed fixes the draw.
  FillerDraw(std::function<std::string()> timeText, std::uint32_t seed);
  // The local time as "hh:mm:ss", the draw seeded from the clock.
  static FillerDraw FromClock();
  // `offset` carries the clock digit from one draw to the next within one reading.
  std::string Next(int& offset);

 private:
  std::function<std::string()> timeText_;
  std::mt19937 random_;
};

class TextReader : public ISpeaker {
 public:
  static constexpr std::int32_t kPhraseSlots = 14000;  // PhraseList[1..14000]
  static constexpr std::int32_t kSlotsEmptied = 4000;  // emptied at the start of every reading

  // spellingOn: the keyboards' flag, read before every play.
  TextReader(IMessagePump& pump, ISpeechBackend& backend, const std::uint8_t& spellingOn);

  // Speaks a text. Returns when its last phrase has been handled, at once for an empty text.
  // A text handed over from inside a reading (a key touched while the message loop runs)
  // closes the player and returns at once; the running reading then speaks no more of its own
  // text and reads the newest text handed over in its place. Readings never nest, however
  // fast keys are touched.
  // Called from inside a touch's handler with no reading running (a key's name), the reading
  // starts as soon as the touches have ended (IMessagePump::RunAfterTouches), and a newer text
  // handed over meanwhile takes its place: a reading inside the handler would hold every later
  // touch until the name was heard, since touches take turns.
  void ReadText(const std::string& text) override;

  // How many non-empty texts have been handed to ReadText so far. A key handler that lets the
  // message loop run before it speaks compares it with the count it saw first: when it grew,
  // a key touched meanwhile has already been spoken, and the older key is not.
  std::uint64_t Requests() const override { return requests_; }

  void SetBackend(ISpeechBackend& backend) { backend_ = &backend; }
  void SetFillerDraw(FillerDraw draw) { filler_ = std::move(draw); }

  // The phrases of the reading in progress (or of the last one), 1-based; slot 0 is unused.
  // A text that would make more phrases than there are slots is read up to the last slot.
  std::vector<std::string> PhraseList;
  // Next free slot while phrases are built, the phrase being spoken afterwards.
  std::int32_t PhraseIndex = 0;

 private:
  // Lets the message loop run once; false when a newer reading has started meanwhile.
  bool Step(std::uint64_t reading);
  // A newer reading started, or a touch waits for this one to end (it cuts it, as a touch
  // handled inside it would: its key is then spoken by its own reading).
  bool Superseded(std::uint64_t reading) const;
  // ReadText once it reads here and now; `counted`: the text is in requests_ already;
  // `playerClosed`: the player was closed when it was handed over.
  void ReadNow(const std::string& text, bool counted, bool playerClosed);
  // One reading of a text; returns when it is done or a newer text was handed over.
  void ReadOne(const std::string& text, bool playerClosed);
  // Builds the phrases of a normalised text into PhraseList from PhraseIndex on; false when a
  // newer reading started meanwhile.
  bool BuildPhrases(std::string& text, std::uint64_t reading);

  IMessagePump& pump_;
  ISpeechBackend* backend_;
  const std::uint8_t& spellingOn_;
  FillerDraw filler_;
  std::uint64_t readings_ = 0;  // readings started so far; the newest one owns PhraseList
  std::uint64_t requests_ = 0;  // non-empty texts handed over so far
  bool running_ = false;        // a ReadText call is on the stack
  std::optional<std::string> next_;  // the newest text handed over during the running reading
  std::optional<std::string> afterTouch_;  // the newest text waiting for the touches to end
};

// Hands a text to the program's reader (the key handlers' calling protocol: assign SpeakText,
// then call ReadText(SpeakText)). Nothing is spoken while no speech engine is attached.
void ReadText(Program& app, const std::string& text);

// The program's reader's Requests(); 0 while no speech engine is attached.
std::uint64_t SpeechRequests(Program& app);

}  // namespace tastiera
