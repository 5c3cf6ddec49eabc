#pragma once
// The model's commands as QActions, one per model action, shared by the menus, the
// tool bar and the pop-up menus that show it; menus and tool bars built from the
// model's menu data.
#include <QObject>
#include <functional>
#include <unordered_map>
#include <vector>

#include "model/action.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace kaldren::model {
class Form;
}

namespace kaldren::qt {

class ActionBinder : public QObject {
  Q_OBJECT
 public:
  // Actions are owned by `window` and added to it, so their shortcuts work wherever
  // they are shown (or when the tool bar is hidden). Plain menu items run through
  // `form`'s dispatcher.
  ActionBinder(model::Form& form, QWidget* window);

  // The one QAction of `action`, created on first use.
  QAction* action(model::Action& action);
  void fillMenuBar(QMenuBar* bar, const std::vector<model::MenuItem>& items);
  void fillMenu(QMenu* menu, const std::vector<model::MenuItem>& items);
  void fillToolBar(QToolBar* bar, const std::vector<model::ToolButton>& buttons);
  // The menus' texts again from their items, whose captions may have changed. The
  // items must stay where they were when the menus were filled.
  void refreshMenus();

 private:
  QAction* menuEntry(const model::MenuItem& item, QMenu* menu);
  // `q` shows `a` through `sync` (now, on each change of `a`, on a menu refresh) and
  // executes it when triggered.
  void mirror(model::Action& a, QAction* q, const std::function<void()>& sync);
  void followTitle(QMenu* menu, const model::MenuItem& item);

  model::Form& form_;
  QWidget* window_;
  std::unordered_map<const model::Action*, QAction*> actions_;
  // The menu item that shows an action's shared entry, for a caption of its own.
  std::unordered_map<const model::Action*, const model::MenuItem*> menuCaptions_;
  std::vector<std::function<void()>> refreshers_;
};

// The picture shown for an action on the tool bar (":/images/<action name>.png"); null
// when there is none.
QString actionIconPath(const model::Action& action);

}  // namespace kaldren::qt
