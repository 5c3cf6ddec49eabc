#pragma once
// The splash: a borderless window of the model's size, centred, one picture filling it.
#include <QPixmap>
#include <QWidget>

#include "app/simple_forms.h"

namespace kaldren::qt {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(const TForm2& form);
  // Shows the window and returns once it is painted on the screen.
  void showAndPaint();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

}  // namespace kaldren::qt
