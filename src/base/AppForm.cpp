#include "base/AppForm.h"

#include <stdexcept>

#include "base/Program.h"

namespace tastiera {

AppForm::AppForm(Program& app, std::string name) : forms::Form(std::move(name)), app_(app) {}

forms::Control& AppForm::C(const std::string& name) {
  forms::Control* c = Find(name);
  // A mistyped name is a programmer's mistake: it stops here with the names, in every build,
  // instead of reaching a null reference.
  if (!c) throw std::logic_error("C(): the form " + Name() + " has no control named " + name);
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
