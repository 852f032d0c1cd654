#include "app/AppForm.h"

#include <cassert>

#include "app/Application.h"

namespace tastiera {

AppForm::AppForm(Application& app, std::string name) : forms::Form(std::move(name)), app_(app) {}

forms::Control& AppForm::C(const std::string& name) {
  forms::Control* c = Find(name);
  assert(c && "C(): the form has no control of that name");
  return *c;
}

AppState& AppForm::st() { return app_.State(); }
KeyboardState& AppForm::kb() { return app_.State().kb; }

forms::Control& Place(forms::Control& parent, forms::Kind kind, const std::string& name, int left,
                      int top, int width, int height) {
  forms::Control& c = parent.Add(kind, name);
  c.SetBounds(left, top, width, height);
  return c;
}

}  // namespace tastiera
