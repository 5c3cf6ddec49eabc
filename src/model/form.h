#pragma once
// A top-level window of the model. It owns the dispatcher through which its controls'
// user events run and the platform services its handlers use.
#include <string>

#include "model/control.h"
#include "model/dispatcher.h"
#include "model/services.h"

namespace kaldren::model {

class Form : public Control {
 public:
  // Where the window comes up when it is shown.
  enum class Placement { Default, OwnerCentre, ScreenCentre };

  Form(std::string name, std::string caption, Dispatcher* dispatcher);

  Dispatcher* dispatcher() const { return dispatcher_; }
  // Runs fn as a user event of this window.
  bool dispatch(const std::function<void()>& fn);

  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  void setClientSize(int w, int h);
  int minWidth() const { return minWidth_; }
  int minHeight() const { return minHeight_; }
  void setMinSize(int w, int h);
  Color background() const { return background_; }
  void setBackground(Color c);
  bool borderless() const { return borderless_; }
  void setBorderless(bool on);
  bool fixedSize() const { return fixedSize_; }
  void setFixedSize(bool on);
  Placement placement() const { return placement_; }
  void setPlacement(Placement p) { placement_ = p; }
  // The title bar's buttons besides the close box.
  bool minimizeBox() const { return minimizeBox_; }
  void setMinimizeBox(bool on);

 private:
  Dispatcher* dispatcher_;
  int clientWidth_ = 0, clientHeight_ = 0;
  int minWidth_ = 0, minHeight_ = 0;
  Color background_ = colors::White;
  bool borderless_ = false;
  bool fixedSize_ = false;
  Placement placement_ = Placement::Default;
  bool minimizeBox_ = true;
};

}  // namespace kaldren::model
