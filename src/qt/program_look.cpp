#include "qt/program_look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>

#include "qt/resources_init.h"

namespace kaldren::qt {

void applyProgramLook(QApplication& app) {
  ensureResources();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  QApplication::setFont(font);
  app.setWindowIcon(QIcon(QStringLiteral(":/images/kaldren.png")));
}

QColor windowBackground(const QColor& designed) {
  const QPalette desktop = QApplication::palette();
  const QColor window = desktop.color(QPalette::Window);
  const bool dark = window.lightness() < desktop.color(QPalette::WindowText).lightness();
  return dark ? window : designed;
}

}  // namespace kaldren::qt
