// The real platform services: message boxes, file dialogs, the file system, modal
// windows. Modal boxes are driven from a timer, as a user would answer them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/simple_forms.h"
#include "base/error.h"
#include "qt/disk_files.h"
#include "qt/file_dialogs.h"
#include "qt/file_filter.h"
#include "qt/form_dialog.h"
#include "qt/message_boxes.h"
#include "qt/modal_windows.h"
#include "qt_app.h"
#include "settings/options_form.h"
#include "support/scripted_services.h"
#include "support/thrown_message.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;
using kaldren::testing::whenModal;

// Qt's modal calls block until the box or window closes, so each test arms whenModal() first and
// then makes the call. The callback runs inside the modal loop, copies what it wants to check into
// locals, and closes the window as a user would. The checks after the call read those locals,
// because the box may be gone by then. The same pattern drives message boxes, file dialogs and
// form dialogs, while the disk file tests work directly in a temporary folder.
TEST(QtMessages, ErrorBoxHasTheCriticalIconOneOkAndTheTitle) {
  qtApp();
  QtMessages messages("\"KALDREN\" system");
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title, text;
  QList<QAbstractButton*> buttons;
  QMessageBox::StandardButtons standard;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    icon = box->icon();
    title = box->windowTitle();
    text = box->text();
    // The pointers are kept only to be counted; they must not be followed once the box has closed.
    buttons = box->buttons();
    standard = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  messages.showError("'abc' is not a valid floating point value");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(title, "\"KALDREN\" system");
  EXPECT_EQ(text, "'abc' is not a valid floating point value");
  EXPECT_EQ(buttons.size(), 1);
  EXPECT_EQ(standard, QMessageBox::Ok);

  // A callback answers one box, so the next message needs its own.
  whenModal<QMessageBox>([&](QMessageBox* box) {
    icon = box->icon();
    box->accept();
  });
  messages.showInfo("Label6\n\rLabel6 max = 1");
  EXPECT_EQ(icon, QMessageBox::Information);
}

// The questions' buttons read as the language gives them.
TEST(QtMessages, QuestionButtonsTakeTheGivenCaptions) {
  qtApp();
  QtMessages messages("\"KALDREN\" system");
  // The captions are given in the order Yes, No, Cancel.
  messages.setButtonCaptions({"Да", "Нет", "Отмена"});
  QStringList shown;
  // button() returns null for a button the box does not have. The same reader therefore lists
  // three captions for askYesNoCancel() and two for askYesNo().
  auto read = [&](QMessageBox* box) {
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      if (QAbstractButton* button = box->button(b)) shown << button->text();
    box->button(QMessageBox::No)->click();
  };
  whenModal<QMessageBox>(read);
  EXPECT_EQ(messages.askYesNoCancel("Сначала сохранить проект?"),
            kaldren::model::MessageService::Answer::No);
  EXPECT_EQ(shown, QStringList({"Да", "Нет", "Отмена"}));
  shown.clear();
  whenModal<QMessageBox>(read);
  EXPECT_FALSE(messages.askYesNo("?"));
  EXPECT_EQ(shown, QStringList({"Да", "Нет"}));
}

// A question: Yes and No, Yes the default; the answer is the button pressed, and a box
// closed without one is No.
TEST(QtMessages, AQuestionIsAnsweredYesOrNo) {
  qtApp();
  QtMessages messages("\"KALDREN\" system");
  // One way to end the box and the answer it must give. The answer is a function, so that pressing
  // a button and closing without one fit the same table.
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
  };
  const Case cases[] = {
      {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, true},
      {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, false},
      {"Closed", [](QMessageBox* b) { b->reject(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standard;
    // These two are only compared as addresses after the box has closed, never followed.
    QAbstractButton* preset = nullptr;
    QAbstractButton* yes = nullptr;
    whenModal<QMessageBox>([&](QMessageBox* box) {
      icon = box->icon();
      standard = box->standardButtons();
      preset = box->defaultButton();
      yes = box->button(QMessageBox::Yes);
      c.answer(box);
    });
    // The callback runs during this call, so the checks of the icon, buttons and default have to
    // come after it.
    EXPECT_EQ(messages.askYesNo("Apply its curves to another data file?"), c.yes);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(standard, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(preset, yes);
  }
}

class FileDialogsTest : public ::testing::Test {
 protected:
  // The files must exist on the disk, because an open dialog does not accept a name that is
  // missing. The filter is a list of name|patterns pairs and filterIndex counts from 1, so 2
  // selects "KALDREN system data base".
  FileDialogsTest() {
    qtApp();
    for (const char* name : {"a.ksdb", "b.txt"}) std::ofstream(path(name)) << "1\n";
    dialog.filter = "Excel files|*.xls;*.xlsx|KALDREN system data base|*.ksdb|TXT|*.txt";
    dialog.filterIndex = 2;
  }
  std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }

  QTemporaryDir dir;
  QtFileDialogs dialogs;
  model::OpenDialog dialog;
};

TEST_F(FileDialogsTest, OpenShowsTheFiltersAndReportsTheChosenOne) {
  QStringList filters;
  QString selected, title;
  // The title, filters and selection are read before the callback changes anything, so they show
  // how the dialog was opened.
  whenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    selected = d->selectedNameFilter();
    title = d->windowTitle();
    d->setDirectory(dir.path());
    // nameFilters() counts from 0 and filterIndex from 1, so entry 2 here comes back as
    // filterIndex 3.
    d->selectNameFilter(d->nameFilters().at(2));
    d->selectFile(QString::fromStdString(path("b.txt")));
    // accept() is protected in QFileDialog but is a slot, so it can be called by name through the
    // meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(dialogs.execute(dialog));
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(filters, toQtNameFilters(dialog.filter));
  EXPECT_EQ(selected, "KALDREN system data base");
  EXPECT_EQ(dialog.fileName, path("b.txt"));
  EXPECT_EQ(dialog.filterIndex, 3);

  // The filter chosen last is the next run's default.
  whenModal<QFileDialog>([&](QFileDialog* d) {
    selected = d->selectedNameFilter();
    d->reject();
  });
  EXPECT_FALSE(dialogs.execute(dialog));
  EXPECT_EQ(selected, "TXT");
  EXPECT_EQ(dialog.fileName, path("b.txt"));  // a cancel changes nothing
  EXPECT_EQ(dialog.filterIndex, 3);
}

TEST_F(FileDialogsTest, SaveAddsTheDefaultExtension) {
  model::SaveDialog save;
  save.filter = "Projects|*.ksp";
  save.defaultExt = "ksp";
  whenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    d->setDirectory(dir.path());
    // The name is typed without an extension, so the ".ksp" in the result can only come from
    // defaultExt. Unlike opening, saving accepts a file that does not exist yet.
    d->selectFile(QString::fromStdString(path("new")));
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(dialogs.execute(save));
  EXPECT_EQ(save.fileName, path("new.ksp"));
  EXPECT_EQ(save.filterIndex, 1);
}

TEST(DiskFiles, ExistsReadsAndWrites) {
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString();
  DiskFiles files;
  // The length of 8 is given because the text holds a zero byte; without it the string would end
  // after "1\r\n2". Reading the same bytes back shows that neither the zero nor the line ends are
  // altered.
  const std::string bytes("1\r\n2\0x\r\n", 8);
  files.writeFile(base + "/t.ksdb", bytes);
  EXPECT_EQ(files.readFile(base + "/t.ksdb"), bytes);

  struct Case {
    std::string path;
    bool exists;
  };
  // A folder does not count as a file, and an empty path is simply not found.
  for (const Case& c : {Case{base + "/t.ksdb", true}, Case{base, false},
                        Case{base + "/missing.ksdb", false}, Case{"", false}})
    EXPECT_EQ(files.fileExists(c.path), c.exists) << c.path;

  // Writing does not create missing folders. The error names the full path and ends with the
  // system's reason.
  EXPECT_EQ(
      kaldren::testing::thrownMessage([&] { files.writeFile(base + "/no/such/dir/x.ksp", "x"); }),
      "Cannot write file \"" + base + "/no/such/dir/x.ksp\". No such file or directory");
  EXPECT_THROW(files.readFile(base + "/missing.ksdb"), Error);
}

// A path that names the same file from any folder: a list of recent files outlives the
// folder the program was started in.
TEST(DiskFiles, AbsolutePathsNameTheSameFileFromAnywhere) {
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString();
  DiskFiles files;
  const std::string cwd = QDir::currentPath().toStdString();
  // ".." is resolved from the text alone: the folder "a" does not exist in the temporary folder.
  EXPECT_EQ(files.absolutePath(base + "/a/../t.ksdb"), base + "/t.ksdb");
  EXPECT_EQ(files.absolutePath("t.ksdb"), cwd + "/t.ksdb");
  EXPECT_EQ(files.absolutePath("./d/t.ksdb"), cwd + "/d/t.ksdb");
  // An empty path stays empty. Resolving it like the other relative paths would turn it into the
  // current folder.
  EXPECT_EQ(files.absolutePath(""), "");
}

// The members are built in the order they depend on each other: the dispatcher takes the messages,
// both forms take the dispatcher, and the windows come last. Destruction runs the other way, so
// this order must be kept.
class ModalWindowsTest : public ::testing::Test {
 protected:
  ModalWindowsTest() { qtApp(); }
  kaldren::testing::ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  TForm5 management{&dispatcher};
  TForm4 options{&dispatcher};
  QtWindows windows;  // its dialogs go before the forms they show
};

TEST_F(ModalWindowsTest, ShowModalBuildsTheFormsDialogOnceAndReturnsWhenClosed) {
  QString title;
  QSize size;
  whenModal<FormDialog>([&](FormDialog* d) {
    title = d->windowTitle();
    size = d->size();
    // Closes the window from inside its own loop, as the program does; showModal() can return only
    // after this.
    windows.closeModal(management);
  });
  windows.showModal(management);
  EXPECT_EQ(title, "Management window");
  EXPECT_EQ(size, QSize(840, 339));
  FormDialog* first = windows.dialog(management);
  ASSERT_NE(first, nullptr);
  // Closing hides the dialog but keeps it, which is why the second run can be expected to return
  // the same pointer.
  EXPECT_FALSE(first->isVisible());

  // This time the dialog itself is rejected, as when the user closes it, and showModal() must
  // return just the same.
  whenModal<FormDialog>([&](FormDialog* d) { d->reject(); });
  windows.showModal(management);
  EXPECT_EQ(windows.dialog(management), first);
}

TEST_F(ModalWindowsTest, OptionsDialogControlsReachTheModel) {
  bool hidden = false;
  QColor background;
  whenModal<FormDialog>([&](FormDialog* d) {
    background = d->palette().color(QPalette::Window);
    auto* box = d->widgets().widgetAs<QCheckBox>(options.CheckBox3);
    ASSERT_NE(box, nullptr);
    // The other direction: a box that is checked in the model must be checked in the dialog from
    // the start.
    EXPECT_TRUE(d->widgets().widgetAs<QCheckBox>(options.CheckBox10)->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    // Read while the dialog is still open, so the click has to reach the model at once and not
    // when the dialog closes.
    hidden = options.CheckBox3.checked();
    d->close();
  });
  windows.showModal(options);
  EXPECT_EQ(background, QColor(227, 242, 251));
  EXPECT_TRUE(hidden);
}

TEST_F(ModalWindowsTest, TerminateEndsALoopNotStartedYet) {
  EXPECT_FALSE(windows.terminated());
  windows.terminate();
  EXPECT_TRUE(windows.terminated());
  // A window shown after the end returns at once; the guard only closes it if not.
  bool stayed = false;
  // Should the window open after all, this closes it, so that a failure shows up in the check of
  // stayed and does not hang the test.
  whenModal<FormDialog>([&](FormDialog* d) {
    stayed = true;
    d->reject();
  });
  windows.showModal(management);
  EXPECT_FALSE(stayed);
  // The application's own loop clears the ended state for the tests that follow.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  // The zero timer fires as soon as this loop runs, so the loop ends right away.
  QCoreApplication::exec();
}

TEST_F(ModalWindowsTest, TerminateEndsARunningModalWindow) {
  // The callback leaves the dialog open and only calls terminate(), so that call alone must make
  // showModal() return.
  whenModal<FormDialog>([&](FormDialog*) { windows.terminate(); });
  windows.showModal(management);  // returns: every running loop ends
  EXPECT_TRUE(windows.terminated());
  EXPECT_FALSE(windows.dialog(management)->isVisible());
}

}  // namespace
}  // namespace kaldren::qt
