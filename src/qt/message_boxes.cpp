#include "qt/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "qt/qt_text.h"

namespace kaldren::qt {

QWidget* QtMessages::owner() const {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return parent_.data();
}

void QtMessages::showError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, title_, toQ(text), QMessageBox::Ok, owner());
  box.exec();
}

void QtMessages::showInfo(const std::string& text) {
  QMessageBox box(QMessageBox::Information, title_, toQ(text), QMessageBox::Ok, owner());
  box.exec();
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
  return box.exec() == QMessageBox::Yes;
}

model::MessageService::Answer QtMessages::askYesNoCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Question, title_, toQ(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner());
  box.setDefaultButton(QMessageBox::Yes);
  // Escape and the window's close button keep the work as it is.
  box.setEscapeButton(QMessageBox::Cancel);
  nameButtons(box);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace kaldren::qt
