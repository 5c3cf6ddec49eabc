#pragma once
// The widgets of a model window: every control below the root gets the widget of its
// kind, placed at the control's bounds inside its parent's widget (absolute placement,
// as the model's layout arithmetic expects), and kept in step with the control.
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "model/control.h"

namespace kaldren::qt {

class WidgetTree {
 public:
  // Builds the widgets of every descendant of `root` (not of root itself) into `host`.
  // The model must outlive the widgets.
  WidgetTree(model::Control& root, QWidget* host);
  WidgetTree(const WidgetTree&) = delete;
  WidgetTree& operator=(const WidgetTree&) = delete;

  QWidget* widget(const model::Control& control) const;
  template <class W>
  W* widgetAs(const model::Control& control) const {
    return qobject_cast<W*>(widget(control));
  }

 private:
  void build(model::Control& control, QWidget* parent);
  void buildChildren(model::Control& control, QWidget* parent);

  std::unordered_map<const model::Control*, QPointer<QWidget>> widgets_;
};

// Applies the state every kind shares: enabled, visibility, hint, font and its colour.
// `managed`: visibility is left to the parent; `ownLook`: font and palette too.
void applyCommonState(const model::Control& control, QWidget* widget, bool managed, bool ownLook);

}  // namespace kaldren::qt
