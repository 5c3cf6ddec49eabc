#include "qt/form_dialog.h"

#include <QBitmap>
#include <QPalette>
#include <QPixmap>

#include "qt/control_widgets.h"
#include "qt/model_link.h"
#include "qt/program_look.h"
#include "qt/qt_color.h"
#include "qt/qt_text.h"
#include "qt/screen_fit.h"

namespace kaldren::qt {

namespace {

Qt::WindowFlags flagsOf(const model::Form& form) {
  if (form.borderless()) return Qt::Dialog | Qt::FramelessWindowHint;
  Qt::WindowFlags f =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (form.minimizeBox()) f |= Qt::WindowMinimizeButtonHint;
  return f;
}

// The picture of a borderless window that shows only its shape, if it has one.
const model::Image* shapeOf(const model::Form& form) {
  if (!form.borderless()) return nullptr;
  for (const model::Control* c : form.children())
    if (c->kind() == model::Kind::Image) {
      // The kind check makes this cast valid. Only direct children are searched, and the first
      // transparent image wins.
      const auto* image = static_cast<const model::Image*>(c);
      if (image->transparent()) return image;
    }
  return nullptr;
}

}  // namespace

FormDialog::FormDialog(model::Form& form, QWidget* parent)
    : QDialog(parent, flagsOf(form)), form_(form) {
  setObjectName(toQ(form.name()));
  setAutoFillBackground(true);
  if (form.fixedSize()) {
    setFixedSize(form.clientWidth(), form.clientHeight());
  } else {
    resize(form.clientWidth(), form.clientHeight());
    setMinimumSize(form.minWidth(), form.minHeight());
  }
  widgets_ = std::make_unique<WidgetTree>(form, this);
  if (const model::Image* image = shapeOf(form)) {
    // Only the picture's opaque part is the window: a mask cut from its transparency
    // works with or without a compositing window manager.
    const QPixmap picture = QPixmap(imagePath(*image))
                                .scaled(image->width(), image->height(), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    // A picture that failed to load or has no alpha leaves the window a plain rectangle.
    if (!picture.isNull() && picture.hasAlphaChannel()) {
      QRegion shape(picture.mask());
      // The mask is in the picture's own coordinates: with the image at left 10, top 5, its pixel
      // (0, 0) belongs at (10, 5) of the dialog.
      shape.translate(image->left(), image->top());
      setMask(shape);
      setAttribute(Qt::WA_TranslucentBackground);
      setAutoFillBackground(false);
    }
  }
  follow(form.changed, this, [this] { sync(); });
  sync();
}

FormDialog::~FormDialog() = default;

void FormDialog::place() {
  using Placement = model::Form::Placement;
  const QRect avail = availableArea(parentWidget() ? *parentWidget()->window() : *this);
  boundSizeTo(*this, avail);
  QRect over;
  if (form_.placement() == Placement::OwnerCentre && parentWidget())
    over = parentWidget()->window()->frameGeometry();
  else if (form_.placement() != Placement::Default)
    over = avail;
  if (!over.isNull()) move(over.center() - QPoint(width() / 2, height() / 2));
  // Over its owner where the screen allows; always whole on the screen. One placed by
  // the toolkit is centred over its owner and kept on the screen when shown.
  if (!over.isNull() || testAttribute(Qt::WA_Moved)) keepInside(*this, avail);
}

void FormDialog::sync() {
  setWindowTitle(toQ(form_.caption()));
  QPalette p = palette();
  p.setColor(QPalette::Window, windowBackground(toQColor(form_.background())));
  setPalette(p);
}

}  // namespace kaldren::qt
