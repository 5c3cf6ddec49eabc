#pragma once
// A model window shown as a dialog: the options dialog, the management window, the
// about box. Its widgets come from the same control tree binding as the main window's.
#include <QDialog>
#include <memory>

#include "qt/widget_tree.h"
#include "model/form.h"

namespace kaldren::qt {

class FormDialog : public QDialog {
  Q_OBJECT
 public:
  // `form` must outlive the dialog.
  FormDialog(model::Form& form, QWidget* parent);
  ~FormDialog() override;

  model::Form& form() const { return form_; }
  WidgetTree& widgets() const { return *widgets_; }

 protected:
  // A window centred on the desktop is placed there each time it shows.
  void showEvent(QShowEvent* event) override;

 private:
  void sync();

  model::Form& form_;
  std::unique_ptr<WidgetTree> widgets_;
};

}  // namespace kaldren::qt
