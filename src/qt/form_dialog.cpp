#include "qt/form_dialog.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "qt/model_link.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

FormDialog::FormDialog(model::Form& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form) {
  setObjectName(toQ(form.name()));
  setAutoFillBackground(true);
  if (form.fixedSize()) {
    setFixedSize(form.clientWidth(), form.clientHeight());
  } else {
    resize(form.clientWidth(), form.clientHeight());
    setMinimumSize(form.minWidth(), form.minHeight());
  }
  widgets_ = std::make_unique<WidgetTree>(form, this);
  follow(form.changed, this, [this] { sync(); });
  sync();
}

FormDialog::~FormDialog() = default;

void FormDialog::place() {
  using Placement = model::Form::Placement;
  QRect over;
  if (form_.placement() == Placement::OwnerCentre && parentWidget())
    over = parentWidget()->window()->frameGeometry();
  else if (form_.placement() != Placement::Default)
    if (QScreen* s = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
      over = s->availableGeometry();
  if (over.isNull()) return;
  move(over.center() - QPoint(width() / 2, height() / 2));
}

void FormDialog::sync() {
  setWindowTitle(toQ(form_.caption()));
  const model::Color c = form_.background();
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
  setPalette(p);
}

}  // namespace kaldren::qt
