#include "qt/widget_tree.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <utility>

#include "qt/control_widgets.h"
#include "qt/frame_batch.h"
#include "qt/model_link.h"
#include "qt/qt_color.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

namespace {

// Runs `shown` when the widget it watches is shown (before it is painted).
class ShowWatch : public QObject {
 public:
  ShowWatch(QWidget* watched, std::function<void()> shown)
      : QObject(watched), shown_(std::move(shown)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && shown_) std::exchange(shown_, nullptr)();
    return false;
  }

 private:
  std::function<void()> shown_;
};

}  // namespace

WidgetTree::WidgetTree(model::Control& root, QWidget* host, HiddenPages hidden) : hidden_(hidden) {
  buildChildren(root, host);
}

WidgetTree::~WidgetTree() { *alive_ = false; }

QWidget* WidgetTree::builtWidget(const model::Control& control) const {
  const auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second.data();
}

QWidget* WidgetTree::widget(const model::Control& control) {
  if (QWidget* w = builtWidget(control)) return w;
  // On a page held back: the page's controls are built now.
  for (const model::Control* c = control.parent(); c && !heldBack_.empty(); c = c->parent()) {
    if (std::any_of(heldBack_.begin(), heldBack_.end(),
                    [c](const HeldBack& h) { return h.page == c; })) {
      buildHeldBack(*c);
      return builtWidget(control);
    }
  }
  return nullptr;
}

bool WidgetTree::holdsBack(const model::Control& control) const {
  if (hidden_ != HiddenPages::BuiltWhenShown || control.kind() != model::Kind::Page) return false;
  const auto* tabs = dynamic_cast<const model::PageControl*>(control.parent());
  if (!tabs) return false;
  const std::vector<model::Page*> pages = tabs->pages();
  const int shown = tabs->activePageIndex();
  return shown < 0 || static_cast<size_t>(shown) >= pages.size() ||
         pages[static_cast<size_t>(shown)] != &control;
}

void WidgetTree::buildHeldBack(const model::Control& page) {
  const auto it = std::find_if(heldBack_.begin(), heldBack_.end(),
                               [&page](const HeldBack& h) { return h.page == &page; });
  if (it == heldBack_.end()) return;
  const HeldBack h = *it;
  heldBack_.erase(it);
  // Its watch may be what called: it goes once it has returned.
  if (h.watch) h.watch->deleteLater();
  if (!h.parent) return;
  buildChildren(*h.page, h.parent);
  if (pageBuilt) pageBuilt();
}

void WidgetTree::buildChildren(model::Control& control, QWidget* parent) {
  // Labels are painted on their parent, under the windowed controls beside them, as in
  // the toolkit the layout was drawn for: created first, later siblings stack above.
  for (model::Control* c : control.children())
    if (c->kind() == model::Kind::Label) build(*c, parent);
  for (model::Control* c : control.children())
    if (c->kind() != model::Kind::Label) build(*c, parent);
}

void WidgetTree::build(model::Control& control, QWidget* parent) {
  BoundWidget b = makeControlWidget(control, parent);
  QWidget* w = b.widget;
  widgets_[&control] = w;
  w->setObjectName(toQ(control.name()));
  QWidget* childParent = b.childParent ? b.childParent : w;
  if (holdsBack(control)) {
    auto watch = new ShowWatch(w, [this, alive = alive_, page = &control] {
      if (*alive) buildHeldBack(*page);
    });
    heldBack_.push_back({&control, childParent, watch});
  } else {
    buildChildren(control, childParent);
  }

  model::Control* c = &control;
  const bool managed = b.managed, ownLook = b.ownLook;
  auto refresh = [c, w, managed, ownLook, sync = b.sync] {
    applyCommonState(*c, w, managed, ownLook);
    if (sync) sync();
  };
  std::function<void()> place = b.place;
  if (!place) place = [c, w] { w->setGeometry(c->left(), c->top(), c->width(), c->height()); };
  const model::Kind kind = control.kind();
  if (kind == model::Kind::Label || kind == model::Kind::ProgressBar ||
      kind == model::Kind::GroupBox) {
    // Texts and progress change with every tick of a run: shown once per batch of them.
    follow(control.changed, w, [guard = QPointer<QWidget>(w), refresh] {
      FrameBatch::refresh(guard.data(), [guard, refresh] {
        if (guard) refresh();
      });
    });
  } else {
    follow(control.changed, w, refresh);
  }
  if (!managed) {
    follow(control.moved, w, place);
    place();
  }
  refresh();
  if (b.wire) b.wire();
}

void applyCommonState(const model::Control& c, QWidget* w, bool managed, bool ownLook) {
  w->setEnabled(c.enabled());
  if (!managed) w->setVisible(c.visible());
  if (ownLook) return;
  // Texts and progress refresh every frame of a run: a tool tip set again each time
  // would post its change to the widget each time.
  const QString tip = toQ(c.hint());
  if (w->toolTip() != tip) w->setToolTip(tip);

  if (c.fontPixels() > 0 || c.fontItalic()) {
    QFont f = w->parentWidget() ? w->parentWidget()->font() : QApplication::font(w);
    if (c.fontPixels() > 0) f.setPixelSize(c.fontPixels());
    f.setItalic(c.fontItalic());
    w->setFont(f);
  } else if (w->testAttribute(Qt::WA_SetFont)) {
    w->setFont(QFont());  // back to the parent's font
  }

  const model::Color col = c.fontColor();
  if (col == model::colors::Black) {
    if (w->testAttribute(Qt::WA_SetPalette)) w->setPalette(QPalette());
  } else {
    const QColor q = toQColor(col);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, q);
    p.setColor(QPalette::Text, q);
    p.setColor(QPalette::ButtonText, q);
    w->setPalette(p);
  }
}

}  // namespace kaldren::qt
