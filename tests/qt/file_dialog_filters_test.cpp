// The program's file dialogs show every filter as its text reads, in either language,
// and a filter chosen in the list still filters by its patterns and reports its number
// (which picks the reader of "Open data base").
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "data/readers.h"
#include "qt/disk_files.h"
#include "qt/file_dialogs.h"
#include "qt_app.h"
#include "settings/language_file.h"
#include "support/scripted_services.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;
using kaldren::testing::whenModal;

// The descriptions of a "Name|patterns|Name|patterns" filter, as written.
QStringList descriptions(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i < parts.size(); i += 2) out << parts[i];
  return out;
}

// The patterns of filter `k` (1 first), as Qt's file list takes them.
QStringList patterns(const std::string& filter, int k) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  return parts[2 * k - 1].split(QLatin1Char(';'));
}

std::vector<std::string> languageLines(const char* code) {
  DiskFiles files;
  return readLanguageFile(files, languageFilePath(KALDREN_SOURCE_DIR "/dist/", code));
}

// At the next file dialog: reads the filters it shows into `shown`, chooses filter `k`
// (1 first) in their list with the keys, as the user does, reads the patterns the file
// list then takes into `listed`, and accepts `file`.
void whenFileDialog(int k, const QString& file, QStringList& shown, QStringList& listed) {
  whenModal<QFileDialog>([k, file, &shown, &listed](QFileDialog* d) {
    auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* files = d->findChild<QFileSystemModel*>();
    if (!types || !files) {
      ADD_FAILURE() << "not Qt's own file dialog";
      d->reject();
      return;
    }
    for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 1; i < k; ++i) QTest::keyClick(types, Qt::Key_Down);
    listed = files->nameFilters();
    d->setDirectory(QFileInfo(file).absolutePath());
    d->selectFile(file);
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
  });
}

struct DialogCase {
  const char* name;
  std::string filter;
  bool save;
};

class FileDialogFilters : public ::testing::TestWithParam<DialogCase> {
 protected:
  FileDialogFilters() { qtApp(); }
  QTemporaryDir dir;
};

TEST_P(FileDialogFilters, ReadAsWrittenAndChooseTheirPatterns) {
  const DialogCase& c = GetParam();
  const QStringList written = descriptions(c.filter);
  ASSERT_GE(written.size(), 1);
  QtFileDialogs dialogs;
  for (int k = 1; k <= written.size(); ++k) {
    SCOPED_TRACE(written[k - 1].toStdString());
    // A file of the filter's first pattern ("*.xls" -> "f.xls") to choose.
    const QString file = dir.path() + "/f" + patterns(c.filter, k).front().mid(1);
    if (!c.save) std::ofstream(file.toStdString()) << "1\n";
    QStringList shown, listed;
    whenFileDialog(k, file, shown, listed);
    bool accepted = false;
    int chosen = 0;
    if (c.save) {
      model::SaveDialog save;
      save.filter = c.filter;
      accepted = dialogs.execute(save);
      chosen = save.filterIndex;
    } else {
      model::OpenDialog open;
      open.filter = c.filter;
      accepted = dialogs.execute(open);
      chosen = open.filterIndex;
      EXPECT_EQ(open.fileName, file.toStdString());
    }
    ASSERT_TRUE(accepted);
    EXPECT_EQ(shown, written);
    EXPECT_EQ(listed, patterns(c.filter, k));
    EXPECT_EQ(chosen, k);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Program, FileDialogFilters,
    ::testing::Values(DialogCase{"OpenDataBase", openDataFilter(), false},
                      DialogCase{"OpenProject", dialogFilter(*readerOf(FileKind::Project)), false},
                      DialogCase{"SaveProject", dialogFilter(*readerOf(FileKind::Project)), true},
                      DialogCase{"SavePicture", TForm1::pictureFilter(languageLines("Eng")), true},
                      DialogCase{"SavePictureRussian", TForm1::pictureFilter(languageLines("Rus")),
                                 true}),
    [](const auto& i) { return std::string(i.param.name); });

// The texts as a user reads them.
TEST(FileDialogFilterTexts, AreThePrograms) {
  EXPECT_EQ(descriptions(openDataFilter()),
            (QStringList{"Excel files", "KALDREN system data base", "TXT", "CSV (*.csv)"}));
  EXPECT_EQ(descriptions(dialogFilter(*readerOf(FileKind::Project))),
            QStringList{"KALDREN system project(*.ksp)"});
}

// "Open data base" in the real dialog: the filter chosen in its list is the reader, the
// same file read as a data base or as plain text.
TEST(FileDialogFilterChoice, PicksTheReaderOfOpenDataBase) {
  qtApp();
  QTemporaryDir dir;
  const QString file = dir.path() + "/db.txt";
  const std::string bytes = "2\r\n1\r\nA\r\n1\r\nB\r\n2\r\n";
  std::ofstream(file.toStdString(), std::ios::binary) << bytes;
  QtFileDialogs dialogs;
  kaldren::testing::Harness h;
  h.services.dialogs = &dialogs;
  h.files.files[file.toStdString()] = bytes;
  TForm1& f = h.createAndShow();
  struct Case {
    int filter;
    int columns;
  };
  for (const Case c : {Case{2, 2}, Case{3, 1}}) {
    QStringList shown, listed;
    whenFileDialog(c.filter, file, shown, listed);
    f.OpenAction.userExecute();
    EXPECT_TRUE(h.messages.errors.empty()) << h.messages.errors.front();
    EXPECT_EQ(shown, descriptions(openDataFilter()));
    EXPECT_EQ(f.OpenDialog1.filterIndex, c.filter);
    EXPECT_EQ(f.table().colCount(), c.columns) << c.filter;
  }
}

}  // namespace
}  // namespace kaldren::qt
