#include "app/FormImpostazioni.h"

#include "base/Program.h"
#include "base/ProgramFolder.h"
#include "base/SettingsStore.h"

namespace tastiera {

using forms::Kind;

namespace {

// The layout, in model pixels. Each row: the name and the value beside the buttons, the
// explanation on a line of its own below.
constexpr int kButton = 56;    // "-", "+" and the other buttons: square, for a finger
constexpr int kRowPitch = 88;  // one row: the buttons, 4 pixels, the explanation, a gap
constexpr int kTop = 12;
constexpr int kLeft = 16;
constexpr int kValueLeft = 404;
constexpr int kValueWidth = 140;
constexpr int kMinusLeft = kValueLeft + kValueWidth + 12;
constexpr int kPlusLeft = kMinusLeft + kButton + 8;
constexpr int kClientWidth = kPlusLeft + kButton + kLeft;
constexpr int kTextHeight = 22;  // a 12-point line

const forms::Font kNameFont{"Tahoma", 12, clr::kNavy, true};
const forms::Font kExplanationFont{"Tahoma", 12, clr::kBlack, false};
const forms::Font kValueFont{"Tahoma", 14, clr::kBlack, true};
const forms::Font kSignFont{"Tahoma", 22, clr::kBlack, true};
const forms::Font kWordFont{"Tahoma", 12, clr::kBlack, true};

}  // namespace

FormImpostazioni::FormImpostazioni(Program& app) : AppForm(app, "TFormImpostazioni") {
  // Hidden until asked for: its windows are made at its first showing, not at start.
  SetRealiseWhenShown(true);
  SetCaption("Impostazioni");
  int top = kTop;
  for (const SettingRow& row : SettingRows()) {
    const std::string name = row.name;
    auto& label = Place(*this, Kind::kLabel, "Lbl" + name, kLeft, top + (kButton - kTextHeight) / 2,
                        kValueLeft - kLeft - 8, kTextHeight + 2);
    label.SetCaption(row.label);
    label.SetFont(kNameFont);
    auto& value = Place(*this, Kind::kPanel, "Pnl" + name, kValueLeft, top, kValueWidth, kButton);
    value.SetBorderWidth(1);
    value.SetColor(clr::kWhite);
    value.SetFont(kValueFont);
    if (row.kind == SettingKind::kYesNo) {
      auto& toggle = Place(*this, Kind::kButton, "Btn" + name, kMinusLeft, top,
                           kPlusLeft + kButton - kMinusLeft, kButton);
      toggle.SetCaption("Cambia");
      toggle.SetLabel(std::string(row.label) + ": cambia");
      toggle.SetFont(kWordFont);
      toggle.onClick = [this, &row] { SetValue(row, row.get(st().settings.current) != 0 ? 0 : 1); };
    } else {
      auto& minus =
          Place(*this, Kind::kButton, "Btn" + name + "Meno", kMinusLeft, top, kButton, kButton);
      minus.SetCaption("\x96");
      minus.SetLabel(std::string(row.label) + ": meno");
      minus.SetFont(kSignFont);
      minus.onClick = [this, &row] {
        SetValue(row, SettingStepDown(row, row.get(st().settings.current)));
      };
      auto& plus =
          Place(*this, Kind::kButton, "Btn" + name + "Piu", kPlusLeft, top, kButton, kButton);
      plus.SetCaption("+");
      plus.SetLabel(std::string(row.label) + ": pi\xF9");
      plus.SetFont(kSignFont);
      plus.onClick = [this, &row] {
        SetValue(row, SettingStepUp(row, row.get(st().settings.current)));
      };
    }
    auto& explanation = Place(*this, Kind::kLabel, "LblSpiega" + name, kLeft, top + kButton + 4,
                              kClientWidth - 2 * kLeft, kTextHeight + 2);
    explanation.SetCaption(row.explanation);
    explanation.SetFont(kExplanationFont);
    top += kRowPitch;
  }
  const int closeWidth = 2 * kButton + 8;
  auto& close = Place(*this, Kind::kButton, "BtnChiudi", (kClientWidth - closeWidth) / 2, top,
                      closeWidth, kButton);
  close.SetCaption("Chiudi");
  close.SetFont(kWordFont);
  close.onClick = [this] { Close(); };
  // The frame around the client area, as the other windows reckon it.
  SetBounds(0, 0, kClientWidth + 20, top + kButton + kTop + 40);
  onShow = [this] { ShowValues(); };
}

void FormImpostazioni::FormCreate() {
  // Above the keyboards, which stay on top of every other window.
  SetTopMost(true);
  ShowValues();
}

forms::Control& FormImpostazioni::PlusOf(const SettingRow& row) {
  return C("Btn" + std::string(row.name) + "Piu");
}
forms::Control& FormImpostazioni::MinusOf(const SettingRow& row) {
  return C("Btn" + std::string(row.name) + "Meno");
}
forms::Control& FormImpostazioni::ToggleOf(const SettingRow& row) {
  return C("Btn" + std::string(row.name));
}

void FormImpostazioni::Open() {
  IWindowSystem& w = app_.GetPlatform().windows;
  SetTop(0);
  SetLeft(LeftOnScreen((w.ScreenWidth() - Width()) / 2, Width(), w.ScreenWidth()));
  Show();
}

void FormImpostazioni::SetValue(const SettingRow& row, unsigned value) {
  Settings settings = st().settings.current;
  if (row.get(settings) == value) return;
  row.set(settings, value);
  ChangeSettings(app_.GetPlatform(), st(), settings);
  ShowValues();
}

void FormImpostazioni::ShowValues() {
  const Settings& settings = st().settings.current;
  for (const SettingRow& row : SettingRows()) {
    ValueOf(row).SetCaption(SettingValueText(row, row.get(settings)));
  }
}

}  // namespace tastiera
