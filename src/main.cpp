// The program: splash, main window, message loop (the order is runProgram's; the Qt
// side of each step is QtStartupHost's).
#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/number_text.h"
#include "qt/startup_host.h"

int main(int argc, char** argv) {
  // Read before QApplication sets the process locale; the logic never uses the C
  // library's locale for numbers.
  const char decimalSeparator = kaldren::systemDecimalSeparator();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kaldren"));
  // The desktop entry the windows belong to (their icon and name in a Wayland dock).
  QGuiApplication::setDesktopFileName(QStringLiteral("kaldren"));

  // Qt has taken its own options out of argv; the rest are ours, kept as bytes so any
  // file name opens as given.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  kaldren::qt::QtStartupHost host(app, std::move(args), decimalSeparator);
  return kaldren::runProgram(host);
}
