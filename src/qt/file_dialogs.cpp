#include "qt/file_dialogs.h"

#include <QFileDialog>

#include "qt/file_filter.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

namespace {

// Runs `dlg` with the model's filter, title and name; fills the model back on success.
// The dialog is Qt's own on every desktop: a desktop's may cut a filter at its first
// parenthesis (GTK's shows "KALDREN system project"); Qt's shows the text as written.
template <class Model>
bool run(QFileDialog& dlg, Model& d) {
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::HideNameFilterDetails);
  dlg.setWindowTitle(toQ(d.title));
  const QStringList filters = toQtNameFilters(d.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (d.filterIndex >= 1 && d.filterIndex <= filters.size())
      dlg.selectNameFilter(filters[d.filterIndex - 1]);
  }
  if (!d.fileName.empty()) dlg.selectFile(toQ(d.fileName));
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return false;
  d.fileName = fromQ(chosen.front());
  d.filterIndex = filterNumber(filters, dlg.selectedNameFilter(), d.filterIndex);
  return true;
}

}  // namespace

bool QtFileDialogs::execute(model::OpenDialog& d) {
  QFileDialog dlg(parent_.data());
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  return run(dlg, d);
}

bool QtFileDialogs::execute(model::SaveDialog& d) {
  QFileDialog dlg(parent_.data());
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  QString ext = toQ(d.defaultExt);
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  dlg.setDefaultSuffix(ext);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !d.confirmOverwrite);
  return run(dlg, d);
}

}  // namespace kaldren::qt
