#include "app/FormImpostazioni.h"

#include <algorithm>
#include <iterator>

#include "base/Program.h"
#include "base/ProgramFolder.h"
#include "base/SettingsStore.h"

namespace tastiera {

using forms::Kind;

namespace {

// The layout, in model pixels. At the top, the two pages' buttons and "Chiudi"; below, the
// rows of the page shown. Each row: the name and the value beside the buttons, the
// explanation on a line of its own below. Five rows a page keep the window within a screen
// 600 pixels high.
constexpr int kButton = 56;    // "-", "+" and the other buttons: square, for a finger
constexpr int kRowPitch = 88;  // one row: the buttons, 4 pixels, the explanation, a gap
constexpr int kTop = 12;
constexpr int kRowsTop = kTop + kButton + 8;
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

// Three page buttons and Chiudi side by side, each as wide as its caption needs. The first
// keeps the width it had beside one other page: the window opens over the help's
// "Impostazioni" button, and a finger still on it lands on the page already shown.
struct PageButton {
  SettingPage page;
  const char* name;
  const char* caption;
  int width;
};
constexpr PageButton kPageButtons[] = {
    {SettingPage::kTouch, "BtnPaginaTocco", "Tocco e puntatore", 248},
    {SettingPage::kScan, "BtnPaginaScansione", "Scansione", 132},
    {SettingPage::kDictionary, "BtnPaginaDizionario", "Dizionario", 136},
};

}  // namespace

FormImpostazioni::FormImpostazioni(Program& app) : AppForm(app, "TFormImpostazioni") {
  // Hidden until asked for: its windows are made at its first showing, not at start.
  SetRealiseWhenShown(true);
  SetCaption("Impostazioni");
  AddPageButtons();
  int rowsOnAPage[std::size(kPageButtons)] = {};
  for (const SettingRow& row : SettingRows()) {
    AddRow(row, kRowsTop + kRowPitch * rowsOnAPage[static_cast<int>(row.page)]++);
  }
  const int rows = *std::max_element(std::begin(rowsOnAPage), std::end(rowsOnAPage));
  // The frame around the client area, as the other windows reckon it.
  SetBounds(0, 0, kClientWidth + 20, kRowsTop + rows * kRowPitch + 8 + 40);
  ShowPage(SettingPage::kTouch);
  onShow = [this] { ShowValues(); };
}

void FormImpostazioni::AddPageButtons() {
  int pageLeft = kLeft;
  for (const PageButton& page : kPageButtons) {
    auto& button =
        Place(*this, Kind::kButton, page.name, pageLeft, kTop, page.width, kButton);
    button.SetCaption(page.caption);
    button.SetLabel(std::string("Pagina ") + page.caption);
    button.SetFont(kWordFont);
    button.onClick = [this, which = page.page] { ShowPage(which); };
    pageLeft += page.width + 8;
  }
  const int closeWidth = 2 * kButton + 8;
  auto& close = Place(*this, Kind::kButton, "BtnChiudi", kClientWidth - kLeft - closeWidth, kTop,
                      closeWidth, kButton);
  close.SetCaption("Chiudi");
  close.SetFont(kWordFont);
  close.onClick = [this] { Close(); };
}

forms::Control& FormImpostazioni::PlaceOfRow(const SettingRow& row, Kind kind,
                                             const std::string& name, int x, int y, int width,
                                             int height) {
  forms::Control& c = Place(*this, kind, name, x, y, width, height);
  rowControls_.push_back({row.page, &c});
  return c;
}

void FormImpostazioni::AddRow(const SettingRow& row, int top) {
  const std::string name = row.name;
  auto& label = PlaceOfRow(row, Kind::kLabel, "Lbl" + name, kLeft,
                           top + (kButton - kTextHeight) / 2, kValueLeft - kLeft - 8,
                           kTextHeight + 2);
  label.SetCaption(row.label);
  label.SetFont(kNameFont);
  auto& value = PlaceOfRow(row, Kind::kPanel, "Pnl" + name, kValueLeft, top, kValueWidth, kButton);
  value.SetBorderWidth(1);
  value.SetColor(clr::kWhite);
  value.SetFont(kValueFont);
  if (row.kind == SettingKind::kYesNo || row.kind == SettingKind::kChoice) {
    AddChangeButton(row, top);
  } else {
    AddStepButtons(row, top);
  }
  auto& explanation = PlaceOfRow(row, Kind::kLabel, "LblSpiega" + name, kLeft,
                                 top + kButton + 4, kClientWidth - 2 * kLeft, kTextHeight + 2);
  explanation.SetCaption(row.explanation);
  explanation.SetFont(kExplanationFont);
}

void FormImpostazioni::AddChangeButton(const SettingRow& row, int top) {
  auto& toggle = PlaceOfRow(row, Kind::kButton, std::string("Btn") + row.name, kMinusLeft, top,
                            kPlusLeft + kButton - kMinusLeft, kButton);
  toggle.SetCaption("Cambia");
  toggle.SetLabel(std::string(row.label) + ": cambia");
  toggle.SetFont(kWordFont);
  if (row.kind == SettingKind::kYesNo) {
    toggle.onClick = [this, &row] { SetValue(row, row.get(st().settings.current) != 0 ? 0 : 1); };
  } else {
    toggle.onClick = [this, &row] {
      SetValue(row, SettingNextChoice(row, st().settings.current));
    };
  }
}

void FormImpostazioni::AddStepButtons(const SettingRow& row, int top) {
  const std::string name = row.name;
  auto& minus =
      PlaceOfRow(row, Kind::kButton, "Btn" + name + "Meno", kMinusLeft, top, kButton, kButton);
  minus.SetCaption("\x96");
  minus.SetLabel(std::string(row.label) + ": meno");
  minus.SetFont(kSignFont);
  minus.onClick = [this, &row] {
    SetValue(row, SettingStepDown(row, row.get(st().settings.current)));
  };
  auto& plus =
      PlaceOfRow(row, Kind::kButton, "Btn" + name + "Piu", kPlusLeft, top, kButton, kButton);
  plus.SetCaption("+");
  plus.SetLabel(std::string(row.label) + ": pi\xF9");
  plus.SetFont(kSignFont);
  plus.onClick = [this, &row] {
    SetValue(row, SettingStepUp(row, row.get(st().settings.current)));
  };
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
forms::Control& FormImpostazioni::PageButtonOf(SettingPage page) {
  for (const PageButton& button : kPageButtons) {
    if (button.page == page) return C(button.name);
  }
  return C("BtnPagina?");
}

void FormImpostazioni::ShowPage(SettingPage page) {
  page_ = page;
  for (const auto& [rowPage, control] : rowControls_) control->SetVisible(rowPage == page);
  // The page shown has its button lit, as a pressed key is.
  for (const PageButton& button : kPageButtons) {
    forms::Control& c = C(button.name);
    const bool shown = button.page == page;
    c.SetColor(shown ? clr::kNavy : clr::kBtnFace);
    c.SetFontColor(shown ? clr::kWhite : clr::kBlack);
  }
}

void FormImpostazioni::Open() {
  IWindowSystem& w = app_.GetPlatform().windows;
  ShowPage(SettingPage::kTouch);
  SetTop(0);
  SetLeft(LeftOnScreen((w.ScreenWidth() - Width()) / 2, Width(), w.ScreenWidth()));
  Show();
}

void FormImpostazioni::SetValue(const SettingRow& row, unsigned value) {
  Settings settings = st().settings.current;
  if (row.get(settings) == value) return;
  row.set(settings, value);
  ChangeSettings(app_, settings);
  ShowValues();
}

void FormImpostazioni::ShowValues() {
  const Settings& settings = st().settings.current;
  for (const SettingRow& row : SettingRows()) {
    const std::string value = SettingValueText(row, row.get(settings));
    // Read by a screen reader as the setting and its value together ("Suono: Spento"); the
    // value alone is the panel's value. Named first, so the caption's change tells both.
    ValueOf(row).SetAccessibleName(std::string(row.label) + ": " + value);
    ValueOf(row).SetCaption(value);
  }
}

}  // namespace tastiera
