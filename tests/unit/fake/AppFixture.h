#pragma once
// A started program on the recording fake, with helpers that touch keys like a finger would.
#include <gtest/gtest.h>

#include <memory>

#include "base/AppState.h"
#include "app/Application.h"
#include "dictionary/FormPred.h"
#include "fake/FakePlatform.h"
#include "fake/VoiceFolder.h"
#include "keyboard/compact/FormTst2.h"
#include "app/FormHndl.h"
#include "keyboard/extended/FormTst1.h"

namespace tastiera::testing {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartApp(); }

  void StartApp(const std::string& programPath = "C:\\Prog\\tastiera.exe") {
    // The program folder holds a (silent) voice, as the build lays it out.
    LayVoiceFolderFor(fake, programPath);
    app = std::make_unique<Application>(fake.platform(), fake, programPath);
    app->Start();
    // What the tests look at starts after start-up (errors stay in fake.errors).
    fake.ClearCalls();
  }

  KeyboardState& kb() { return app->State().kb; }
  DictionaryState& dict() { return app->State().dict; }
  FormTst1& tst1() { return app->Tst1(); }
  FormTst2& tst2() { return app->Tst2(); }

  // Mouse down / up on a control of a keyboard by its control name, and both in turn.
  void Down(KeyboardForm& form, const std::string& control, ShiftState shift = shift::kLeft) {
    forms::Control* c = form.Find(control);
    ASSERT_NE(c, nullptr) << control;
    ASSERT_TRUE(c->onMouseDown) << control << " has no press handler";
    // In the program's turn, as the shell runs a touch.
    fake.touches.Submit([c, shift] { c->onMouseDown({forms::MouseButton::kLeft, shift, 5, 5}); });
  }
  void Up(KeyboardForm& form, const std::string& control, ShiftState shift = 0) {
    forms::Control* c = form.Find(control);
    ASSERT_NE(c, nullptr) << control;
    if (c->onMouseUp) {
      fake.touches.Submit([c, shift] { c->onMouseUp({forms::MouseButton::kLeft, shift, 5, 5}); });
    }
  }
  void Tap(KeyboardForm& form, const std::string& control) {
    Down(form, control);
    Up(form, control);
  }
  // The same on the extended keyboard, and (2) on the compact one.
  void Down(const std::string& control, ShiftState shift = shift::kLeft) {
    Down(tst1(), control, shift);
  }
  void Up(const std::string& control, ShiftState shift = 0) { Up(tst1(), control, shift); }
  void Tap(const std::string& control) { Tap(tst1(), control); }
  void Down2(const std::string& control, ShiftState shift = shift::kLeft) {
    Down(tst2(), control, shift);
  }
  void Up2(const std::string& control, ShiftState shift = 0) { Up(tst2(), control, shift); }
  void Tap2(const std::string& control) { Tap(tst2(), control); }
  // A fresh program on a screen of this size.
  void RestartOnScreen(int width, int height) {
    fake.screenWidth = width;
    fake.screenHeight = height;
    StartApp();
  }
  // The extended keyboard's "ABCD" key: the compact keyboard takes its place.
  void SwitchToCompact() {
    Click(*tst1().Key("GranPicc").face);
  }
  void Click(forms::Control& c) {
    ASSERT_TRUE(c.onClick) << c.Name() << " has no click handler";
    c.onClick();
  }

  // Picks a fake editor as the target, the way a touch after "TakeFocus" does: through the
  // TakeFocus switch of the keyboard given, the extended one (PickEditor) or the compact one
  // (PickEditor2).
  WindowHandle PickEditor(KeyboardForm& form, const std::string& className, const std::string& text,
                          bool multiline) {
    const WindowHandle w = fake.AddEditor(className, text, multiline);
    fake.PlaceWindowAt({500, 300}, w);
    Click(form.TakeFocusPanel());
    fake.PressLeftButton({500, 300});
    app->Hndl().Timer1Hndl().onTimer();
    fake.ReleaseLeftButton();
    return w;
  }
  WindowHandle PickEditor(const std::string& className, const std::string& text = "",
                          bool multiline = false) {
    return PickEditor(tst1(), className, text, multiline);
  }
  WindowHandle PickEditor2(const std::string& className, const std::string& text = "",
                           bool multiline = false) {
    return PickEditor(tst2(), className, text, multiline);
  }

  FakePlatform fake;
  std::unique_ptr<Application> app;
};

}  // namespace tastiera::testing
