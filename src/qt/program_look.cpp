/*
 * Sets the application-wide style, font and icon, and picks window backgrounds by the palette in
 * force at each call.
 */
#include "qt/program_look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "qt/focus_mark_style.h"
#include "qt/resources_init.h"

namespace kaldren::qt {

// The style is created afresh by name, not wrapped, because setStyle deletes the one it replaces.
void applyProgramLook(QApplication& app) {
  ensureResources();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  // Over the style the application chose (the desktop's, or -style / QT_STYLE_OVERRIDE).
  QApplication::setStyle(
      new FocusMarkStyle(QStyleFactory::create(QApplication::style()->objectName())));
  QApplication::setFont(font);
  app.setWindowIcon(QIcon(QStringLiteral(":/images/kaldren.png")));
}

QColor windowBackground(const QColor& designed) {
  const QPalette desktop = QApplication::palette();
  const QColor window = desktop.color(QPalette::Window);
  // Window lightness 50 under text 230 counts as dark; equal values keep the designed colour.
  const bool dark = window.lightness() < desktop.color(QPalette::WindowText).lightness();
  return dark ? window : designed;
}

}  // namespace kaldren::qt
