// The start-up benchmark's reference: a bare Qt main window with a menu bar and five
// tabs, linked with Qt alone, shown maximised and left open until it is ended.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  for (const char* title : {"File", "Edit", "View", "Window", "Help"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
    for (int i = 1; i <= 5; ++i) menu->addAction(QStringLiteral("Item %1").arg(i));
  }
  auto* tabs = new QTabWidget(&window);
  for (int i = 1; i <= 5; ++i) tabs->addTab(new QWidget(tabs), QStringLiteral("Page %1").arg(i));
  window.setCentralWidget(tabs);
  window.showMaximized();
  return app.exec();
}
