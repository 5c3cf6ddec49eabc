#include "qt/desktop_shell.h"

#include <QFileInfo>
#include <QProcess>

#include "qt/qt_text.h"

namespace kaldren::qt {

DesktopShell::DesktopShell()
    : start_([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
      }) {}

void DesktopShell::openDocument(const std::string& path) {
  // A failure to start is not reported: the page simply does not open.
  start_(QStringLiteral("xdg-open"), {toQ(path)});
}

void DesktopShell::startProgram(const std::string& path) {
  const QString file = toQ(path);
  const QFileInfo info(file);
  // A file that cannot run here (a Windows program with its executable bit set) goes to
  // the desktop, which knows what opens it.
  if (info.isExecutable() && start_(info.absoluteFilePath(), {})) return;
  start_(QStringLiteral("xdg-open"), {file});
}

}  // namespace kaldren::qt
