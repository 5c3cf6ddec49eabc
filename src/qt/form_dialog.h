#pragma once
// A model window shown as a dialog: the options dialog, the management window, the
// about box. Its widgets come from the same control tree binding as the main window's.
#include <QDialog>
#include <memory>

#include "model/form.h"
#include "qt/widget_tree.h"

namespace kaldren::qt {

class FormDialog : public QDialog {
  Q_OBJECT
 public:
  // `form` must outlive the dialog.
  FormDialog(model::Form& form, QWidget* parent);
  ~FormDialog() override;

  model::Form& form() const { return form_; }
  // Moves the dialog where its form asks to come up (over the middle of the window it
  // belongs to, or of the screen); called before each showing.
  void place();
  WidgetTree& widgets() const { return *widgets_; }

 private:
  void sync();

  model::Form& form_;
  std::unique_ptr<WidgetTree> widgets_;
};

}  // namespace kaldren::qt
