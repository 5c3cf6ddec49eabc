/*
 * Turns the model's commands, menu data and tool button data into Qt actions, menus and tool bars.
 * An action's shared QAction is made on first request and kept in a map, so a menu entry and a
 * tool button for the same command are one object. State flows from model to widget through sync
 * closures, run at once, on a change of the action and by refreshMenus(); a trigger flows back to
 * the model action or, for a plain item, to the form's dispatcher. The closures keep references to
 * the model's actions and items, which must therefore outlive the Qt objects.
 */
#include "qt/action_binder.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "model/form.h"
#include "qt/model_link.h"
#include "qt/qt_text.h"
#include "qt/resources_init.h"

namespace kaldren::qt {

namespace {

// Swallows tool tips: the tool bar buttons whose hint is not to be shown.
class NoToolTip : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the event here, so Qt shows no tip; other events pass on to the button.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
  }
};

QKeySequence shortcutOf(const model::Action& a) {
  return QKeySequence::fromString(toQ(a.shortcut()), QKeySequence::PortableText);
}

}  // namespace

QString actionIconPath(const model::Action& action) {
  // The lookup below searches Qt's resources, so they must be registered first.
  ensureResources();
  const QString path = QStringLiteral(":/images/") + toQ(action.name()) + QStringLiteral(".png");
  return QFile::exists(path) ? path : QString();
}

ActionBinder::ActionBinder(model::Form& form, QWidget* window)
    : QObject(window), form_(form), window_(window) {}

QAction* ActionBinder::action(model::Action& a) {
  if (auto it = actions_.find(&a); it != actions_.end()) return it->second;
  auto* q = new QAction(window_);
  q->setObjectName(toQ(a.name()));
  q->setShortcut(shortcutOf(a));
  q->setShortcutContext(Qt::WindowShortcut);
  if (const QString icon = actionIconPath(a); !icon.isEmpty()) q->setIcon(QIcon(icon));
  // The caption entry is looked up on each sync, not once, because a tool bar may create the
  // action before a menu registers its item.
  auto sync = [this, &a, q] {
    // A menu item of its own name may caption the action's entry (a language file).
    const auto entry = menuCaptions_.find(&a);
    const bool own = entry != menuCaptions_.end() && !entry->second->caption.empty();
    q->setText(toQ(own ? entry->second->caption : a.caption()));
    q->setEnabled(a.enabled());
    q->setVisible(a.visible());
    q->setToolTip(toQ(a.hint()));
    q->setStatusTip(toQ(a.hint()));
  };
  mirror(a, q, sync);
  window_->addAction(q);
  actions_[&a] = q;
  return q;
}

void ActionBinder::mirror(model::Action& a, QAction* q, const std::function<void()>& sync) {
  follow(a.changed, q, sync);
  sync();
  // The list is never pruned, so the guarded pointer makes a refresh skip an action that was
  // deleted with its menu.
  refreshers_.push_back([q = QPointer<QAction>(q), sync] {
    if (q) sync();
  });
  connect(q, &QAction::triggered, q, [&a] { a.userExecute(); });
}

QAction* ActionBinder::menuEntry(const model::MenuItem& item, QMenu* menu) {
  if (item.separator) return menu->addSeparator();
  if (!item.items.empty()) {
    QMenu* sub = menu->addMenu(toQ(item.caption));
    sub->setObjectName(toQ(item.name));
    followTitle(sub, item);
    fillMenu(sub, item.items);
    return sub->menuAction();
  }
  // Without a caption of its own the item shows the shared QAction itself. If several such items
  // name one action, emplace keeps the first as the source of a later caption.
  if (item.action && item.caption.empty()) {
    menuCaptions_.emplace(item.action, &item);
    QAction* q = action(*item.action);
    menu->addAction(q);
    return q;
  }
  auto* q = new QAction(menu);
  q->setObjectName(toQ(item.name));
  if (item.action) {
    // An entry that shows an action under a caption of its own: it mirrors the action
    // and shows the shortcut, which stays with the shared action (one key, one owner).
    model::Action& a = *item.action;
    // Called for its effect: it makes the shared action, which puts the shortcut on the window
    // even if nothing else shows it.
    action(a);
    const model::MenuItem* entry = &item;
    auto sync = [&a, q, entry] {
      const QString caption = toQ(entry->caption);
      const QString keys = shortcutOf(a).toString(QKeySequence::NativeText);
      // Qt menus set the text after a tab in the shortcut column: "Open" with Ctrl+O becomes
      // "Open", tab, "Ctrl+O". Setting a real shortcut on this second action would make the key
      // ambiguous, and neither action would fire.
      q->setText(keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys);
      q->setEnabled(a.enabled());
      q->setVisible(a.visible());
      q->setStatusTip(toQ(a.hint()));
    };
    mirror(a, q, sync);
  } else {
    q->setText(toQ(item.caption));
    refreshers_.push_back([q = QPointer<QAction>(q), entry = &item] {
      if (q) q->setText(toQ(entry->caption));
    });
    // The handler is copied now, while the caption is read from the item at each refresh.
    connect(q, &QAction::triggered, q, [this, onClick = item.onClick] {
      if (onClick) form_.dispatch(onClick);
    });
  }
  menu->addAction(q);
  return q;
}

void ActionBinder::followTitle(QMenu* menu, const model::MenuItem& item) {
  refreshers_.push_back([m = QPointer<QMenu>(menu), entry = &item] {
    if (m) m->setTitle(toQ(entry->caption));
  });
}

void ActionBinder::refreshMenus() {
  for (const auto& refresh : refreshers_) refresh();
}

void ActionBinder::fillMenu(QMenu* menu, const std::vector<model::MenuItem>& items) {
  for (const model::MenuItem& item : items) menuEntry(item, menu);
}

void ActionBinder::fillMenuBar(QMenuBar* bar, const std::vector<model::MenuItem>& items) {
  for (const model::MenuItem& item : items) {
    if (item.separator) {
      bar->addSeparator();
      continue;
    }
    if (item.items.empty()) {
      // A command right on the bar.
      if (item.action) bar->addAction(action(*item.action));
      continue;
    }
    QMenu* menu = bar->addMenu(toQ(item.caption));
    menu->setObjectName(toQ(item.name));
    followTitle(menu, item);
    fillMenu(menu, item.items);
  }
}

void ActionBinder::fillToolBar(QToolBar* bar, const std::vector<model::ToolButton>& buttons) {
  auto* noTip = new NoToolTip(bar);
  for (const model::ToolButton& b : buttons) {
    if (!b.action) {
      bar->addSeparator();
      continue;
    }
    QAction* q = action(*b.action);
    bar->addAction(q);
    // The bar creates the button in addAction, so it can be asked for only afterwards.
    QWidget* w = bar->widgetForAction(q);
    if (auto* tb = qobject_cast<QToolButton*>(w); tb && q->icon().isNull())
      tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tip is blocked on this button, not cleared on the action, which is shared and gets its
    // hint again at every sync.
    if (w && !b.showHint) w->installEventFilter(noTip);
  }
}

}  // namespace kaldren::qt
