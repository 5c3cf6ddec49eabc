#pragma once
// One binder per kind of model control: the widget that shows it, how the widget
// follows the control's state and how the user's input reaches the control.
#include <QWidget>
#include <functional>

#include "model/control.h"

namespace kaldren::qt {

struct BoundWidget {
  QWidget* widget = nullptr;
  // Where the control's children go; the widget itself when null.
  QWidget* childParent = nullptr;
  // Refreshes what is particular to the kind (caption, check state, items, ...).
  std::function<void()> sync;
  // Places the widget; empty: at the control's bounds.
  std::function<void()> place;
  // Connects the user's input, once the children exist.
  std::function<void()> wire;
  // Geometry and visibility belong to the parent widget (a page of a tab widget).
  bool managed = false;
  // The widget's font and palette are its binder's business (a chart's plot).
  bool ownLook = false;
};

// The resource path of an image control's picture (":/images/<picture>.png").
QString imagePath(const model::Image& image);

// Creates the widget for `control` inside `parent` (for a page: the tab widget).
BoundWidget makeControlWidget(model::Control& control, QWidget* parent);

}  // namespace kaldren::qt
