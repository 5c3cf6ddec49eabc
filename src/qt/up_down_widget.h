#pragma once
// A classic up-down control: two small arrow buttons stacked, no number of its own
// (the program shows the position in a label beside it).
#include <QWidget>

class QToolButton;

namespace kaldren::qt {

class UpDownWidget : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownWidget(QWidget* parent = nullptr);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  // A mouse button went down on one of the arrows.
  void pressed();
  // The user asked for one step up (+1) or down (-1): arrow click, auto-repeat while
  // held, arrow keys or the wheel.
  void stepped(int delta);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  // The focus mark, over the arrows that fill the control.
  QWidget* mark_;
  int wheelRest_ = 0;
  bool mouseHeld_ = false;
};

}  // namespace kaldren::qt
