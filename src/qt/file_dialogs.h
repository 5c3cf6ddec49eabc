#pragma once
// The open and save dialogs of the model run as QFileDialogs; the filter chosen is
// reported back by its number and kept as the next run's default.
#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"
#include "ui/services.h"

namespace kaldren::qt {

class QtFileDialogs : public ui::FileDialogService {
 public:
  void setParentWidget(QWidget* w) { parent_ = w; }
  bool execute(ui::OpenDialog& dialog) override;
  bool execute(ui::SaveDialog& dialog) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace kaldren::qt
