#include "qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt/chart_link_binder.h"
#include "qt/grid_view.h"
#include "qt/model_link.h"
#include "qt/program_look.h"
#include "qt/qt_text.h"
#include "qt/screen_fit.h"
#include "qt/timer_binder.h"

namespace kaldren::qt {

MainWindow::MainWindow(TForm1& form) : form_(form) {
  setObjectName(toQ(form.name()));
  QPalette p = palette();
  p.setColor(QPalette::Window, windowBackground(Qt::white));
  setPalette(p);
  setMinimumSize(form.minWidth(), form.minHeight());
  resize(form.clientWidth(), form.clientHeight());
  boundSizeTo(*this, availableArea(*this));

  actions_ = new ActionBinder(form, this);
  actions_->fillMenuBar(menuBar(), form.MainMenu1);

  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->setIconSize(QSize(20, 20));
  actions_->fillToolBar(toolBar_, form.ToolBar1);

  // The page control fills the client area, as the pages' layout arithmetic assumes.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);
  // The pages not shown first are built when they are.
  widgets_ = std::make_unique<WidgetTree>(form, client_, WidgetTree::HiddenPages::BuiltWhenShown);
  widgets_->pageBuilt = [this] { bindCharts(); };
  client_->installEventFilter(this);
  for (model::Page* page : form.PageControl1.pages())
    if (QWidget* w = widgets_->builtWidget(*page)) w->installEventFilter(this);
  bindCharts();

  for (ChartPage* page : form.chartPages())
    for (model::Timer* t : page->timers()) bindTimer(*t, this);

  // The status area shows only while a long file is read: the pages keep their size
  // otherwise.
  auto* reading = new QWidget(statusBar());
  reading->setObjectName(toQ(form.LongReadStatus.name()));
  reading->setFixedSize(form.LongReadStatus.width(), form.LongReadStatus.height());
  statusBar()->addWidget(reading);
  statusBar()->setSizeGripEnabled(false);
  longRead_ = std::make_unique<WidgetTree>(form.LongReadStatus, reading);
  auto showReading = [this] { statusBar()->setVisible(form_.LongReadStatus.visible()); };
  follow(form.LongReadStatus.changed, this, showReading);
  showReading();
  bindTimer(form.LongReadTimer, this);

  setAcceptDrops(true);
  form.onClose = [this] { close(); };
  follow(form.changed, this, [this] { sync(); });
  sync();
}

MainWindow::~MainWindow() { form_.onClose = nullptr; }

void MainWindow::bindCharts() {
  // Each page's charts open a pop-up menu: the chart commands' menu on the page that owns
  // them, "Copy chart" alone on the others.
  for (ChartPage* page : form_.chartPages()) {
    const bool commands = page->hasChartCommands();
    for (model::Chart* c : page->menuCharts()) {
      QWidget* chart = widgets_->builtWidget(*c);
      if (!chart || !chartsBound_.insert(c).second) continue;
      auto* menu = new QMenu(chart);
      menu->setObjectName(commands ? QStringLiteral("PopupMenu1")
                                   : QStringLiteral("ChartPopupMenu"));
      actions_->fillMenu(menu, commands ? form_.PopupMenu1 : form_.ChartPopupMenu);
      if (commands && !chartMenu_) chartMenu_ = menu;
      chart->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(chart, &QWidget::customContextMenuRequested, menu,
              [menu, chart](const QPoint& at) { menu->popup(chart->mapToGlobal(at)); });
      if (auto* plot = qobject_cast<ChartPlot*>(chart); plot && plot->cursors())
        plot->cursors()->setCopyCaption(toQ(form_.readoutCopyCaption));
    }
  }

  // The Data Base grid's column titles open the table's menu.
  if (!gridMenu_)
    if (QWidget* grid = widgets_->builtWidget(form_.StringGrid1)) {
      gridMenu_ = new QMenu(grid);
      gridMenu_->setObjectName(QStringLiteral("GridPopupMenu"));
      actions_->fillMenu(gridMenu_, form_.GridPopupMenu);
      grid->setContextMenuPolicy(Qt::CustomContextMenu);
      auto* view = qobject_cast<GridView*>(grid);
      connect(grid, &QWidget::customContextMenuRequested, gridMenu_,
              [menu = gridMenu_, grid, view](const QPoint& at) {
                if (!view || view->gridRowAt(at.y()) == 0) menu->popup(grid->mapToGlobal(at));
              });
    }

  // A page's linked charts line up and zoom together, once all of them are built.
  for (ChartPage* page : form_.chartPages()) {
    model::ChartLink* link = page->linkedCharts();
    if (!link || linksBound_.count(link)) continue;
    const auto& charts = link->charts();
    if (!std::all_of(charts.begin(), charts.end(),
                     [this](model::Chart* c) { return widgets_->builtWidget(*c) != nullptr; }))
      continue;
    linksBound_.insert(link);
    new ChartLinkBinder(
        *link, [this](model::Chart& c) { return widgets_->widgetAs<ChartPlot>(c); }, this);
  }
}

QTabWidget* MainWindow::pages() const { return widgets_->widgetAs<QTabWidget>(form_.PageControl1); }

void MainWindow::sync() {
  setWindowTitle(toQ(form_.caption()));
  for (ChartPage* page : form_.chartPages())
    for (model::Chart* c : page->menuCharts())
      if (auto* plot = qobject_cast<ChartPlot*>(widgets_->builtWidget(*c)); plot && plot->cursors())
        plot->cursors()->setCopyCaption(toQ(form_.readoutCopyCaption));
  actions_->refreshMenus();
  toolBar_->setVisible(form_.toolBarVisible());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    if (watched == client_) {
      clientResized(size);
    } else if (QTabWidget* tabs = pages(); tabs && watched == tabs->currentWidget()) {
      // Only the shown page is sized by the tab widget; the others take its size when
      // they are shown, so its size is every page's size.
      pageResized(size);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Once per run, however often the window is asked to close.
  if (!closed_) {
    // Work a save would keep is asked about first; Cancel, or a save that failed (its
    // message shown), keeps the window open.
    bool close = false;
    form_.dispatch([&] { close = form_.FormCloseQuery(); });
    if (!close) {
      event->ignore();
      return;
    }
    closed_ = true;
    form_.dispatch([this] { form_.FormClose(); });
  }
  event->accept();
}

namespace {

// The local files a drag carries, as the logic names files.
std::vector<std::string> droppedFiles(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths.push_back(fromQ(url.toLocalFile()));
  return paths;
}

}  // namespace

bool MainWindow::takesDrop(const QMimeData* mime) const {
  return form_.fileCommands.acceptsDrop(droppedFiles(mime));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (takesDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (takesDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = droppedFiles(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // Opened once the drop is over: the file's messages and dialogs must not hold up the
  // program the files were dragged from.
  QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
    form_.dispatch([&] { form_.fileCommands.openDroppedFiles(paths); });
  });
}

void MainWindow::clientResized(QSize size) {
  form_.PageControl1.setBounds(0, 0, size.width(), size.height());
}

void MainWindow::pageResized(QSize size) {
  if (size == pageSize_) return;
  pageSize_ = size;
  for (model::Page* page : form_.PageControl1.pages())
    page->setBounds(0, 0, size.width(), size.height());
  // The grid fills its page, above the table's timing line when there is one.
  form_.layoutDataPage(size.width(), size.height());
  form_.dispatch([this] { form_.FormResize(); });
}

void MainWindow::showMaximizedAndWait() {
  const QRect avail = availableArea(*this);
  move(avail.center() - rect().center());
  keepInside(*this, avail);
  showMaximized();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000 && !(windowHandle() && windowHandle()->isExposed()))
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // A window manager maximises it by now; with none (a bare X server) it would keep its
  // normal size, so it takes the screen's free area itself. Maximised is that area, never
  // more: a window larger than the screen would hide its menu above the top edge.
  QApplication::processEvents(QEventLoop::AllEvents, 50);
  const QRect area = availableArea(*this);
  if (frameGeometry() != area) {
    fillArea(*this, area);
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QApplication::sendPostedEvents();
}

}  // namespace kaldren::qt
