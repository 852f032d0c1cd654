#pragma once
// Base of the program's forms: a form of the control model that knows the running program
// through its narrow interfaces (base/Program.h), never another folder's form.
#include <string>

#include "base/AppState.h"
#include "forms/Control.h"

namespace tastiera {

class Program;

class AppForm : public forms::Form {
 public:
  AppForm(Program& app, std::string name);
  // The form's creation handler; runs once, in the program's start-up order.
  virtual void FormCreate() {}
  // A control of this form by name; throws std::logic_error naming it when there is none.
  forms::Control& C(const std::string& name);

 protected:
  Program& app_;
  AppState& st();
  KeyboardState& kb();
};

// Adds a control at design-time bounds.
forms::Control& Place(forms::Control& parent, forms::Kind kind, const std::string& name, int left,
                      int top, int width, int height);

}  // namespace tastiera
