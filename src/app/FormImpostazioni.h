#pragma once
// The settings window ("Impostazioni"), opened from the keyboard help: one row per setting of
// the settings table (base/Settings.h), each with its name, its value, "-" and "+" (a time) or
// "Cambia" (yes or no, or the next of a choice), and a line saying what it does. The rows lie
// on three pages, "Tocco e puntatore", "Scansione" and "Dizionario", chosen by large buttons at
// the top (the page shown has its button lit); the window opens on the first. Every change holds at
// once and is written to impostazioni.ini (base/SettingsStore.h). Every control is large
// enough for a finger (buttons of 56 pixels a side, text of 12 points or more) and answers a
// click, so a resting pointer works it too once the dwell is on.
#include <string>
#include <utility>
#include <vector>

#include "base/AppForm.h"
#include "base/Settings.h"

namespace tastiera {

class FormImpostazioni : public AppForm {
 public:
  explicit FormImpostazioni(Program& app);
  void FormCreate() override;
  // Shows the window at the top of the screen, centred, on its first page, with the values in
  // force.
  void Open();
  // Shows the rows of one page and hides the others'.
  void ShowPage(SettingPage page);
  SettingPage CurrentPage() const { return page_; }

  // The controls of a setting's row: "Btn" + row.name + "Piu" and so on.
  forms::Control& ValueOf(const SettingRow& row) { return C("Pnl" + std::string(row.name)); }
  forms::Control& PlusOf(const SettingRow& row);
  forms::Control& MinusOf(const SettingRow& row);
  // "Cambia" of a yes/no setting or a choice.
  forms::Control& ToggleOf(const SettingRow& row);
  // BtnPaginaTocco, BtnPaginaScansione, BtnPaginaDizionario.
  forms::Control& PageButtonOf(SettingPage page);
  forms::Control& BtnChiudi() { return C("BtnChiudi"); }

 private:
  // The window's parts, made once: the page buttons and Chiudi; a setting's row at `top`
  // (its name, its value, its buttons, its explanation), whose controls show with its page.
  void AddPageButtons();
  void AddRow(const SettingRow& row, int top);
  void AddChangeButton(const SettingRow& row, int top);
  void AddStepButtons(const SettingRow& row, int top);
  forms::Control& PlaceOfRow(const SettingRow& row, forms::Kind kind, const std::string& name,
                             int x, int y, int width, int height);
  // Gives the row's setting a new value: held, applied and saved at once.
  void SetValue(const SettingRow& row, unsigned value);
  // Every value caption from the settings in force.
  void ShowValues();

  SettingPage page_ = SettingPage::kTouch;
  // Every control of every row, with the row's page.
  std::vector<std::pair<SettingPage, forms::Control*>> rowControls_;
};

}  // namespace tastiera
