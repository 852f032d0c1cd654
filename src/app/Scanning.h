#pragma once
// Switch scanning of the keyboard in use: its groups (the dictionary's suggestions when the
// dictionary is open, then its rows, then its control column and numeric block; ranked
// suggestions come last instead while the word is unlikely among them), the
// highlight, the switches, the spoken names, and TakeFocus chosen by scanning, which takes the
// editor that has the focus in the program used last (no touch can pick one).
#include <map>
#include <string>

#include "forms/Scanner.h"

namespace tastiera {

class Application;
class KeyboardForm;

class Scanning : private forms::IScanActions {
 public:
  explicit Scanning(Application& app);
  // Takes the scanning settings as they stand (State().settings.current.scan).
  void Apply();
  const forms::Scanner& Scanner() const { return scanner_; }

 private:
  std::vector<forms::ScanGroup> ScanGroups() override;
  void Highlight(const std::vector<forms::ScanItem>& items) override;
  void Announce(const forms::ScanItem& item) override;
  void Choose(const forms::ScanItem& item) override;
  std::uint64_t Now() override;
  KeyboardForm& InUse();

  Application& app_;
  forms::Scanner scanner_{*this};
  // What each item's name is when it is spoken (the character keys' spelling token, the
  // others' legend).
  std::map<const forms::Control*, std::string> spoken_;
  std::uint64_t focusSeen_ = 0;
};

}  // namespace tastiera
