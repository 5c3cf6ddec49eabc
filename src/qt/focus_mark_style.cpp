#include "qt/focus_mark_style.h"

#include <QStyleOption>

namespace kaldren::qt {

namespace {

// Marks a focused option as reached by the keyboard while it is drawn. The option is
// the painting widget's own, made for this one call; its state is put back after.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(const QStyleOption* option)
      : option_(const_cast<QStyleOption*>(option)),
        kept_(option ? option->state : QStyle::State()) {
    if (option_ && (kept_ & QStyle::State_HasFocus))
      option_->state |= QStyle::State_KeyboardFocusChange;
  }
  ~KeyboardFocus() {
    if (option_) option_->state = kept_;
  }
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

 private:
  QStyleOption* option_;
  QStyle::State kept_;
};

}  // namespace

FocusMarkStyle::FocusMarkStyle(QStyle* base) : QProxyStyle(base) {}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  // A focus rectangle is only ever asked for around what has the focus.
  if (element == PE_FrameFocusRect && option) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*option);
    if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
      focus.backgroundColor = f->backgroundColor;
    focus.state |= State_KeyboardFocusChange;
    QProxyStyle::drawPrimitive(element, &focus, painter, widget);
    return;
  }
  const KeyboardFocus keys(option);
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  const KeyboardFocus keys(option);
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
  const KeyboardFocus keys(option);
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace kaldren::qt
