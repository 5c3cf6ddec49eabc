#include "qt/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "qt/qt_text.h"
#include "qt/screen_fit.h"

namespace kaldren::qt {

namespace {

// A text taller than the screen would push the box's buttons off it: the box shows the
// lines the screen holds and the whole text under its details.
void fitToScreen(QMessageBox& box) {
  const QRect avail = availableArea(box.parentWidget() ? *box.parentWidget() : box);
  const int line = QFontMetrics(box.font()).lineSpacing();
  if (avail.isEmpty() || line <= 0) return;
  // Room kept for the title bar, the margins, the buttons and the details when opened.
  const int room = avail.height() / line - 16;
  const QString text = box.text();
  const QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.size() <= std::max(room, 1)) return;
  box.setText(lines.mid(0, std::max(room, 1)).join(QLatin1Char('\n')) + QStringLiteral("\n…"));
  box.setDetailedText(text);
}

int shown(QMessageBox& box) {
  fitToScreen(box);
  return box.exec();
}

}  // namespace

// A modal dialog comes first, or a box would stand over a window blocked by it.
QWidget* QtMessages::owner() const {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return parent_.data();
}

void QtMessages::showError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, title_, toQ(text), QMessageBox::Ok, owner());
  shown(box);
}

void QtMessages::showInfo(const std::string& text) {
  QMessageBox box(QMessageBox::Information, title_, toQ(text), QMessageBox::Ok, owner());
  shown(box);
}

void QtMessages::nameButtons(QMessageBox& box) const {
  const std::pair<QMessageBox::StandardButton, const std::string*> named[] = {
      {QMessageBox::Yes, &captions_.yes},
      {QMessageBox::No, &captions_.no},
      {QMessageBox::Cancel, &captions_.cancel}};
  for (const auto& [which, text] : named)
    if (QAbstractButton* b = box.button(which)) b->setText(toQ(*text));
}

bool QtMessages::askYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, title_, toQ(text), QMessageBox::Yes | QMessageBox::No,
                  owner());
  box.setDefaultButton(QMessageBox::Yes);
  nameButtons(box);
  return shown(box) == QMessageBox::Yes;
}

model::MessageService::Answer QtMessages::askYesNoCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, title_, toQ(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner());
  box.setDefaultButton(QMessageBox::Yes);
  // Escape and the window's close button keep the work as it is.
  box.setEscapeButton(QMessageBox::Cancel);
  nameButtons(box);
  switch (shown(box)) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace kaldren::qt
