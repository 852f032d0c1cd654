#include "app/Scanning.h"

#include "forms/Activation.h"

#include "app/Application.h"
#include "app/FormHndl.h"
#include "app/TargetPicker.h"
#include "dictionary/FormPred.h"
#include "keyboard/compact/FormTst2.h"
#include "keyboard/extended/FormTst1.h"
#include "speech/frontend/Reader.h"

namespace tastiera {

using forms::Control;
using forms::ScanGroup;
using forms::ScanItem;

namespace {

bool Usable(const Control* c) { return c && forms::MayAct(*c); }

// The first line of a legend ("!\n1" is spoken "!"... the character keys have their token).
std::string FirstLine(const std::string& label) { return label.substr(0, label.find('\n')); }

}  // namespace

Scanning::Scanning(Application& app) : app_(app) {
  Control& timer = app_.Hndl().TimerScan();
  timer.SetInterval(10);
  timer.onTimer = [this] {
    const std::uint64_t now = Now();
    scanner_.Tick(now);
    // The focus of the program used last is followed while scanning runs: once the keyboard's
    // own window is shown over it, that program no longer tells where its focus was.
    if (now - focusSeen_ >= 200) {
      focusSeen_ = now;
      app_.GetPlatform().foreign.RememberFocusOfActiveWindow();
    }
  };
}

std::uint64_t Scanning::Now() { return app_.GetPlatform().pump.TickCount(); }

KeyboardForm& Scanning::InUse() {
  if (app_.Keyboards().InUse() == KeyboardId::kCompact) return app_.Tst2();
  return app_.Tst1();
}

void Scanning::Apply() {
  const forms::ScanOptions options = app_.State().settings.current.scan;
  Control& timer = app_.Hndl().TimerScan();
  timer.SetEnabled(options.on);
  std::vector<Control*> surfaces{&app_.Tst1(), &app_.Tst2(), &app_.Pred()};
  app_.Shell().SetSwitches(options, surfaces,
                                     [this](bool choose, std::uint64_t at) {
                                       scanner_.Switch(choose, Now(), at);
                                     });
  scanner_.SetOptions(options, Now());
}

std::vector<ScanGroup> Scanning::ScanGroups() {
  spoken_.clear();
  std::vector<ScanGroup> groups;
  // The suggestions first: after the first letters, the word is one choice away. Ranked
  // suggestions offer words before any letter and for every letter; when the engine finds
  // the word unlikely among them they come after the keyboard, so that each letter does not
  // cost a step more to pass them, and stay within reach.
  ScanGroup suggestions;
  bool suggestionsFirst = true;
  if (app_.State().kb.DictionaryOpen == 1 && app_.Pred().Visible()) {
    Control& list = app_.Pred().ListBoxPred();
    for (std::size_t i = 0; i < list.Items().size(); ++i) {
      suggestions.push_back(ScanItem{&list, static_cast<int>(i)});
    }
    if (!Usable(&list)) suggestions.clear();
    suggestionsFirst = app_.Pred().SuggestionsLikely();
  }
  if (!suggestions.empty() && suggestionsFirst) groups.push_back(suggestions);
  KeyboardForm& kb = InUse();
  const KeyboardLayout& layout = kb.Layout();
  std::vector<ScanGroup> columns;
  for (const LayoutRow& row : layout.rows) {
    ScanGroup rowGroup;
    int block = 0;
    for (const LayoutSlot& slot : row.slots) {
      if (slot.kind == SlotKind::kSplitter) {
        ++block;
        continue;
      }
      Control* c = slot.kind == SlotKind::kKey ? kb.Key(slot.name).panel : kb.Find(slot.name);
      if (!Usable(c)) continue;
      const CharKeyRow* ck = layout.FindCharKey(slot.name);
      const int s = app_.State().kb.ShiftOn == 0 ? 0 : 1;
      spoken_[c] = ck ? ck->spoken[s] : FirstLine(slot.label);
      if (block < layout.scanRowBlocks) {
        rowGroup.push_back(ScanItem{c});
      } else {
        const std::size_t column = static_cast<std::size_t>(block - layout.scanRowBlocks);
        if (columns.size() <= column) columns.resize(column + 1);
        columns[column].push_back(ScanItem{c});
      }
    }
    groups.push_back(rowGroup);
  }
  for (ScanGroup& column : columns) groups.push_back(column);
  if (!suggestions.empty() && !suggestionsFirst) groups.push_back(suggestions);
  return groups;
}

void Scanning::Highlight(const std::vector<ScanItem>& items) {
  std::vector<std::pair<Control*, int>> shown;
  for (const ScanItem& i : items) shown.emplace_back(i.control, i.row);
  app_.Shell().SetScanHighlight(shown);
}

void Scanning::Announce(const ScanItem& item) {
  if (app_.State().kb.SpellingOn != 1) return;
  std::string name;
  if (item.row >= 0) {
    const auto& items = item.control->Items();
    if (item.row < static_cast<int>(items.size())) name = items[item.row];
  } else if (auto it = spoken_.find(item.control); it != spoken_.end()) {
    name = it->second;
  }
  if (!name.empty()) ReadText(app_, name);
}

void Scanning::Choose(const ScanItem& item) {
  KeyboardForm& kb = InUse();
  if (item.control == &kb.TakeFocusPanel()) {
    TakeFocusOfProgramUsedLast(app_);
    return;
  }
  // As every other way of choosing: a Shift chosen stays pressed for the next key, however
  // that key is chosen (forms/Activation).
  app_.Shell().PressControl(*item.control, item.row);
}

}  // namespace tastiera
