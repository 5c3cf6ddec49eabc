#include "qt/modal_windows.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "qt/form_dialog.h"

namespace kaldren::qt {

QtWindows::QtWindows() = default;

QtWindows::~QtWindows() {
  for (const QPointer<FormDialog>& d : orphans_) delete d.data();
}

FormDialog* QtWindows::dialog(const model::Form& form) const {
  const auto it = dialogs_.find(&form);
  return it == dialogs_.end() ? nullptr : it->second.data();
}

void QtWindows::showModal(model::Form& form) {
  FormDialog* d = dialog(form);
  if (!d) {
    d = new FormDialog(form, parent_.data());
    dialogs_[&form] = d;
    if (!parent_) orphans_.push_back(d);
  }
  if (d->isVisible()) return;  // already on the screen: showing it again changes nothing
  d->place();
  d->exec();
  // The run was ended under it (terminate): the loop is gone but the window is not.
  if (d->isVisible()) d->hide();
}

void QtWindows::closeModal(model::Form& form) {
  if (FormDialog* d = dialog(form); d && d->isVisible()) d->done(QDialog::Rejected);
}

void QtWindows::terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void QtWindows::sleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kaldren::qt
