/*
 * Lays out a picture with two rows of buttons below it and turns clicks into calls of functions
 * the owner supplies. Page buttons share pick(), which also closes the window; the others leave
 * closing to the owner. A function not set makes its click do nothing more.
 */
#include "app/management_window.h"

namespace kaldren {

using namespace model;

TForm5::TForm5(Dispatcher* dispatcher, WindowService* windows)
    : Form("TForm5", "Management window", dispatcher), windows_(windows) {
  setClientSize(840, 339);
  setFixedSize(true);
  setMinimizeBox(false);
  setPlacement(Placement::ScreenCentre);
  Image1.setBounds(0, 0, 840, 270);
  Button* top[] = {&Button2, &Button4, &Button3, &Button8};
  Button* bottom[] = {&Button1, &Button6, &Button7, &Button5};
  const int lefts[] = {15, 217, 419, 621};
  // Columns are 202 apart for 200 wide buttons, leaving gaps of 2; the lower row ends at 307 + 25
  // = 332, inside the height of 339.
  for (int i = 0; i < 4; ++i) {
    top[i]->setBounds(lefts[i], 276, 200, 25);
    bottom[i]->setBounds(lefts[i], 307, 200, 25);
  }
  Button2.onClick = [this] { Button2Click(); };
  Button4.onClick = [this] { Button4Click(); };
  Button3.onClick = [this] { Button3Click(); };
  Button8.onClick = [this] { Button8Click(); };
  Button1.onClick = [this] { Button1Click(); };
  Button6.onClick = [this] { Button6Click(); };
  Button7.onClick = [this] { Button7Click(); };
  Button5.onClick = [this] { Button5Click(); };
}

void TForm5::pick(int page) {
  if (selectPage) selectPage(page);
  if (windows_) windows_->closeModal(*this);
}

void TForm5::Button1Click() {
  if (openDataBase) openDataBase();
}

void TForm5::Button7Click() {
  if (openHelp) openHelp(russian());
}

void TForm5::Button5Click() {
  if (exit) exit();
}

}  // namespace kaldren
