#pragma once
// The open and save dialogs of the model run as QFileDialogs (Qt's own, never the
// desktop's), each filter shown as its text reads; the filter chosen is reported back
// by its number and kept as the next run's default.
#include <QPointer>
#include <QWidget>

#include "model/dialogs.h"
#include "model/services.h"

namespace kaldren::qt {

class QtFileDialogs : public model::FileDialogService {
 public:
  void setParentWidget(QWidget* w) { parent_ = w; }
  bool execute(model::OpenDialog& dialog) override;
  bool execute(model::SaveDialog& dialog) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace kaldren::qt
