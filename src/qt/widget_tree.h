#pragma once
// The widgets of a model window: every control below the root gets the widget of its
// kind, placed at the control's bounds inside its parent's widget (absolute placement,
// as the model's layout arithmetic expects), and kept in step with the control.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/control.h"

namespace kaldren::qt {

class WidgetTree {
 public:
  // Whether the controls on the pages of a page control that are not shown at first are
  // built with the rest, or only when their page is first shown or one of them is asked
  // for (widget()); a window that opens on one page starts sooner without the others.
  enum class HiddenPages { Built, BuiltWhenShown };

  // Builds the widgets of every descendant of `root` (not of root itself) into `host`.
  // The model must outlive the widgets.
  WidgetTree(model::Control& root, QWidget* host, HiddenPages hidden = HiddenPages::Built);
  WidgetTree(const WidgetTree&) = delete;
  WidgetTree& operator=(const WidgetTree&) = delete;
  ~WidgetTree();

  // The control's widget; a control on a page not yet built has its page built first.
  QWidget* widget(const model::Control& control);
  template <class W>
  W* widgetAs(const model::Control& control) {
    return qobject_cast<W*>(widget(control));
  }
  // The control's widget if it is built, building nothing.
  QWidget* builtWidget(const model::Control& control) const;

  // Called after the controls of a page held back have been built.
  std::function<void()> pageBuilt;

 private:
  void build(model::Control& control, QWidget* parent);
  void buildChildren(model::Control& control, QWidget* parent);
  bool holdsBack(const model::Control& control) const;
  void buildHeldBack(const model::Control& page);

  struct HeldBack {
    model::Control* page;
    QPointer<QWidget> parent;  // where its controls go
    QPointer<QObject> watch;   // builds them when the page is shown
  };
  std::unordered_map<const model::Control*, QPointer<QWidget>> widgets_;
  HiddenPages hidden_;
  std::vector<HeldBack> heldBack_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Applies the state every kind shares: enabled, visibility, hint, font and its colour.
// `managed`: visibility is left to the parent; `ownLook`: font and palette too.
void applyCommonState(const model::Control& control, QWidget* widget, bool managed, bool ownLook);

}  // namespace kaldren::qt
