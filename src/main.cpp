// The program: splash, main window, message loop (the order is runProgram's; the Qt
// side of each step is QtStartupHost's), or with --render a picture drawn with no window.
#include <QApplication>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/number_text.h"
#include "qt/render_command.h"
#include "qt/startup_host.h"

int main(int argc, char** argv) {
  // Read before QApplication sets the process locale; the logic never uses the C
  // library's locale for numbers.
  const char decimalSeparator = kaldren::systemDecimalSeparator();
  // A picture drawn from the command line needs no screen: Qt's offscreen platform
  // serves it, whatever the environment names (or when it names no display at all).
  const bool render = argc > 1 && std::strcmp(argv[1], "--render") == 0;
  // The chart is laid out as on a usual screen of 96 dots per inch, the picture's own
  // resolution aside (offscreen screens report 100).
  if (render) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    kaldren::qt::quietQtNotes();
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kaldren"));
  // The desktop entry the windows belong to (their icon and name in a Wayland dock).
  QGuiApplication::setDesktopFileName(QStringLiteral("kaldren"));

  // Qt has taken its own options out of argv; the rest are ours, kept as bytes so any
  // file name opens as given.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (render) return kaldren::qt::runRender(args, decimalSeparator);
  kaldren::qt::QtStartupHost host(app, std::move(args), decimalSeparator);
  return kaldren::runProgram(host);
}
