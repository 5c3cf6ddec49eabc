#pragma once
// The desktop's shell on Linux: documents open with xdg-open (the desktop's default
// program for them), programs start on their own. Both start detached, with the path
// as one argument and never through a command interpreter, so no name is taken apart.
#include <QString>
#include <QStringList>
#include <functional>

#include "model/services.h"

namespace kaldren::qt {

class DesktopShell : public model::Shell {
 public:
  // How a detached process is started; tests replace it to see what would run.
  using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
  DesktopShell();
  explicit DesktopShell(Starter starter) : start_(std::move(starter)) {}

  void openDocument(const std::string& path) override;
  // An executable file runs itself; anything else, or one that cannot run here (a
  // program made for Windows), is handed to the desktop, as a double click would.
  void startProgram(const std::string& path) override;

 private:
  Starter start_;
};

}  // namespace kaldren::qt
