#pragma once
// The main window: menu bar, tool bar and the page control of TForm1, its commands as
// shared QActions, the pop-up menus of the pages' charts, the pages' timers; the model's
// layout follows the real size of the pages.
#include <QMainWindow>
#include <QSize>
#include <memory>
#include <set>

#include "app/form1.h"
#include "qt/action_binder.h"
#include "qt/widget_tree.h"

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMenu;
class QTabWidget;
class QToolBar;

namespace kaldren::qt {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `form` must outlive the window.
  explicit MainWindow(TForm1& form);
  ~MainWindow() override;

  WidgetTree& widgets() const { return *widgets_; }
  ActionBinder& actions() const { return *actions_; }
  QTabWidget* pages() const;
  QToolBar* toolBar() const { return toolBar_; }
  // The pop-up menu of the chart commands (Chart1's).
  QMenu* chartMenu() const { return chartMenu_; }

  // Shows the window maximised and returns once it is on the screen with its final
  // size, so the pages have their real size when the first showing's logic runs.
  void showMaximizedAndWait();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing asks about work a save would keep (FormCloseQuery; Cancel keeps the window),
  // then stores the options (FormClose); a failure of that is shown and the window closes.
  void closeEvent(QCloseEvent* event) override;
  // Data and project files dropped on the window open as from the command line; a drag
  // is taken only while the window would open one of its files.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void sync();
  // The pop-up menus and the links of the charts built since the last call.
  void bindCharts();
  void clientResized(QSize size);
  void pageResized(QSize size);
  bool takesDrop(const QMimeData* mime) const;

  TForm1& form_;
  QWidget* client_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* chartMenu_ = nullptr;
  QMenu* gridMenu_ = nullptr;
  ActionBinder* actions_ = nullptr;
  std::unique_ptr<WidgetTree> widgets_;
  std::unique_ptr<WidgetTree> longRead_;  // the status area's reading of a long file
  std::set<const model::Chart*> chartsBound_;
  std::set<const model::ChartLink*> linksBound_;
  QSize pageSize_;
  bool closed_ = false;
};

}  // namespace kaldren::qt
