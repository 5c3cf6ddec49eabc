#pragma once
// The management window: a start page of large buttons that lead to the main tasks.
// It knows nothing of the main window; the window gives it what its buttons do.
#include <functional>
#include <string>

#include "model/control.h"
#include "model/form.h"

namespace kaldren {

class TForm5 : public model::Form {
 public:
  explicit TForm5(model::Dispatcher* dispatcher, model::WindowService* windows = nullptr);

  model::Image Image1{this, "Image1", "management"};
  // Declared in keyboard order: the top row left to right, then the bottom row.
  model::Button Button2{this, "Button2", "Schedule"};
  model::Button Button4{this, "Button4", "Phase portrait"};
  model::Button Button3{this, "Button3", "Pseudo-phase portait"};
  model::Button Button8{this, "Button8", "5 Schedules"};
  model::Button Button1{this, "Button1", "Open data base"};
  model::Button Button6{this, "Button6", "Data base"};
  model::Button Button7{this, "Button7", "KALDREN system help"};
  model::Button Button5{this, "Button5", "Exit"};

  // What the buttons ask of the main window.
  std::function<void(int page)> selectPage;
  std::function<void()> openDataBase;
  // Opens the help page; `russian` when the window's captions are Russian.
  std::function<void(bool russian)> openHelp;
  std::function<void()> exit;

  // The page buttons select their page of the main window and close this one.
  void Button2Click() { pick(1); }
  void Button4Click() { pick(2); }
  void Button3Click() { pick(3); }
  void Button8Click() { pick(4); }
  void Button6Click() { pick(0); }
  // "Open data base" and the help leave the window open.
  void Button1Click();
  void Button7Click();
  void Button5Click();

  // The captions are Russian when the Exit button says so in Russian.
  bool russian() const { return Button5.caption() == "Выход"; }

 private:
  void pick(int page);

  model::WindowService* windows_;
};

}  // namespace kaldren
