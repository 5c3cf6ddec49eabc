/*
 * Sets the font and icon for the whole application, so later windows get both.
 */
#include "qt/program_look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>

#include "qt/resources_init.h"

namespace kaldren::qt {

void applyProgramLook(QApplication& app) {
  // The icon's path is found only once the resources are registered.
  ensureResources();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  QApplication::setFont(font);
  app.setWindowIcon(QIcon(QStringLiteral(":/images/kaldren.png")));
}

}  // namespace kaldren::qt
