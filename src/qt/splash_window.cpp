#include "qt/splash_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "qt/resources_init.h"

namespace kaldren::qt {

SplashWindow::SplashWindow(const TForm2& form)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  ensureResources();
  // Read as the PNG it is: left to guess, Qt would first load every image format plugin
  // it has to ask each whether it knows the file.
  QImageReader reader(QStringLiteral(":/images/splash.png"), "png");
  reader.setAutoDetectImageFormat(false);
  picture_ = QPixmap::fromImage(reader.read());
  setObjectName(QStringLiteral("TForm2"));
  setFixedSize(form.clientWidth(), form.clientHeight());
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void SplashWindow::showAndPaint() {
  show();
  raise();
  // The program sleeps right after this with no events processed, so the picture must
  // be on the screen before we return: wait for the window to be mapped, then paint.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1000 && !(windowHandle() && windowHandle()->isExposed()))
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  repaint();
  QApplication::processEvents();
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(rect(), QColor(10, 30, 80));
    return;
  }
  p.drawPixmap(rect(), picture_);
}

}  // namespace kaldren::qt
