#pragma once
// Message boxes of the program: the error box of its default error handling and the
// plain information box, each with one OK button and the program's title; and the
// questions answered Yes or No, or Yes, No or Cancel.
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>

#include "model/services.h"

namespace kaldren::qt {

class QtMessages : public model::MessageService {
 public:
  explicit QtMessages(QString title) : title_(std::move(title)) {}
  // The window the boxes stand over when no other window is active.
  void setParentWidget(QWidget* w) { parent_ = w; }
  void showError(const std::string& text) override;
  void showInfo(const std::string& text) override;
  bool askYesNo(const std::string& text) override;
  Answer askYesNoCancel(const std::string& text) override;
  void setButtonCaptions(const ButtonCaptions& captions) override { captions_ = captions; }

 private:
  QWidget* owner() const;
  // Gives the box's Yes, No and Cancel buttons the texts of the language shown.
  void nameButtons(QMessageBox& box) const;

  QString title_;
  QPointer<QWidget> parent_;
  ButtonCaptions captions_;
};

}  // namespace kaldren::qt
