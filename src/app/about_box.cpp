/*
 * Lays out a fixed 800 by 270 window filled by one picture, whose click asks the window service,
 * if given, to close it.
 */
#include "app/about_box.h"

namespace kaldren {

TAboutBox::TAboutBox(model::Dispatcher* dispatcher, model::WindowService* windows)
    : model::Form("TAboutBox", "About", dispatcher), windows_(windows) {
  setClientSize(800, 270);
  setFixedSize(true);
  setBorderless(true);
  setPlacement(Placement::ScreenCentre);
  Image1.setBounds(0, 0, 800, 270);
  Image1.onClick = [this] { Image1Click(); };
}

void TAboutBox::Image1Click() {
  if (windows_) windows_->closeModal(*this);
}

}  // namespace kaldren
