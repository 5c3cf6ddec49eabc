#pragma once
// Windows shown modally, the end of the run and the blocking sleep.
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "model/form.h"
#include "model/services.h"

namespace kaldren::qt {

class FormDialog;

class QtWindows : public model::WindowService {
 public:
  QtWindows();
  ~QtWindows() override;
  // Dialogs are created as children of this window (which then owns them).
  void setParentWidget(QWidget* w) { parent_ = w; }

  // Builds the form's dialog on first use and keeps it; returns when it is closed.
  void showModal(model::Form& form) override;
  void closeModal(model::Form& form) override;
  // Ends every running event loop at once; a loop not started yet returns at once.
  void terminate() override;
  void sleepMs(int ms) override;

  bool terminated() const { return terminated_; }
  // The form's dialog, when it was shown before.
  FormDialog* dialog(const model::Form& form) const;

 private:
  QPointer<QWidget> parent_;
  std::map<const model::Form*, QPointer<FormDialog>> dialogs_;
  // Dialogs made while no parent was set; deleted with this object.
  std::vector<QPointer<FormDialog>> orphans_;
  bool terminated_ = false;
};

}  // namespace kaldren::qt
