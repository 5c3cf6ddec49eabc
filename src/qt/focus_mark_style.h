#pragma once
// The program's style over the desktop's: the same look, except that the control with
// the keyboard focus always shows its focus mark. Styles such as Fusion draw it only
// once the focus has moved by Tab, so that after a click nothing tells which control
// the keys go to.
#include <QProxyStyle>

namespace kaldren::qt {

class FocusMarkStyle : public QProxyStyle {
 public:
  // Over `base` (taken over), or over the application's own style when none is given.
  explicit FocusMarkStyle(QStyle* base = nullptr);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace kaldren::qt
