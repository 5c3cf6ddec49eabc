// The small windows on Qt: the management window's dialog, the shaped about box, and
// the desktop shell that opens help pages and starts the companion programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/about_box.h"
#include "app/management_window.h"
#include "qt/desktop_shell.h"
#include "qt/form_dialog.h"
#include "qt/modal_windows.h"
#include "qt_app.h"
#include "support/scripted_platform.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;
using kaldren::testing::whenModal;

// Checks the two modal forms and the desktop shell through what a user or the operating system
// would notice. The form tests build real dialogs from the models, either directly or through
// `windows.showModal`, which does not return until the dialog is closed, so what happens inside it
// is scripted beforehand with `whenModal`. The shell tests need no fixture: they pass in a
// recording launcher in place of real process starts, except the last, which runs an actual
// script.
class SmallWindowsTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the application is certain to exist only
  // once a test body starts making widgets.
  SmallWindowsTest() { qtApp(); }
  kaldren::testing::ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  QtWindows windows;
  // Both forms hold pointers to the dispatcher and the windows, so they are declared after them
  // and destroyed before them.
  TForm5 management{&dispatcher, &windows};
  TAboutBox about{&dispatcher, &windows};
};

TEST_F(SmallWindowsTest, ManagementWindowHasACloseBoxOnlyAndItsButtonsInOrder) {
  FormDialog d(management, nullptr);
  const Qt::WindowFlags flags = d.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
  EXPECT_EQ(d.minimumSize(), QSize(840, 339));
  EXPECT_EQ(d.maximumSize(), QSize(840, 339));

  auto* picture = d.widgets().widgetAs<QLabel>(management.Image1);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(picture->geometry(), QRect(0, 0, 840, 270));

  // Tab runs along the top row, then the bottom row.
  const model::Button* order[] = {&management.Button2, &management.Button4, &management.Button3,
                                  &management.Button8, &management.Button1, &management.Button6,
                                  &management.Button7, &management.Button5};
  // Filled in the expected Tab order, so neighbours in this vector must be neighbours in the focus
  // walk below.
  std::vector<QWidget*> widgets;
  for (const model::Button* b : order) {
    QWidget* w = d.widgets().widget(*b);
    ASSERT_NE(w, nullptr) << b->name();
    EXPECT_EQ(w->geometry(), QRect(b->left(), b->top(), 200, 25)) << b->name();
    widgets.push_back(w);
  }
  for (size_t i = 0; i + 1 < widgets.size(); ++i) {
    // The focus chain also holds widgets that Tab passes over, such as labels, so those are
    // skipped before comparing. Eight buttons give seven pairs; where Tab goes after the last one
    // is not checked.
    QWidget* next = widgets[i]->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, widgets[i + 1]) << order[i]->name();
  }
}

TEST_F(SmallWindowsTest, ManagementWindowComesUpInTheMiddleOfTheDesktop) {
  QPoint centre;
  // Set up before `showModal`, which blocks: the callback both takes the measurement and closes
  // the window so that the call can return.
  whenModal<FormDialog>([&](FormDialog* d) {
    centre = d->frameGeometry().center();
    windows.closeModal(management);
  });
  windows.showModal(management);
  const QPoint desktop = QApplication::primaryScreen()->availableGeometry().center();
  // The horizontal and vertical offsets are added, so 2 pixels off each way passes and 3 with 2
  // fails. The slack absorbs rounding of the centres.
  EXPECT_LE((centre - desktop).manhattanLength(), 4);
}

TEST_F(SmallWindowsTest, AboutBoxShowsOnlyItsPictureAndClosesOnAClick) {
  // Both start at the failing value, so the test cannot pass if the callback never runs.
  bool framed = true, shaped = false;
  QRect bounds;
  whenModal<FormDialog>([&](FormDialog* d) {
    framed = !(d->windowFlags() & Qt::FramelessWindowHint);
    const QRegion mask = d->mask();
    // The picture's clear corners are cut away: the shape is less than its rectangle.
    shaped = !mask.isEmpty() && mask != QRegion(d->rect()) && !mask.contains(QPoint(0, 0)) &&
             mask.contains(QPoint(400, 150));
    bounds = d->geometry();
    QWidget* picture = d->widgets().widget(about.Image1);
    ASSERT_NE(picture, nullptr);
    // The position is relative to the picture, not to the screen.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(300, 150));
  });
  windows.showModal(about);
  EXPECT_FALSE(framed);
  EXPECT_TRUE(shaped);
  EXPECT_EQ(bounds.size(), QSize(800, 270));
  // Closing only hides the dialog: it can still be looked up afterwards.
  FormDialog* d = windows.dialog(about);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->isVisible());  // the click closed it
}

struct Started {
  QString program;
  QStringList arguments;
};

TEST(DesktopShell, DocumentsGoToTheDesktopWithTheWholePathAsOneArgument) {
  std::vector<Started> started;
  // Stands in for the process start: it records the request and reports success, so nothing is
  // launched.
  DesktopShell shell([&](const QString& p, const QStringList& a) {
    started.push_back({p, a});
    return true;
  });
  // Blanks, quotes and a semicolon stay inside the one argument: no command line is
  // ever parsed.
  const std::string path = "/opt/k/Help/Eng/KALDREN system help eng.htm; rm \"x\"";
  shell.openDocument(path);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, "xdg-open");
  EXPECT_EQ(started[0].arguments, QStringList{QString::fromStdString(path)});
}

TEST(DesktopShell, ProgramsRunThemselvesOrGoToTheDesktop) {
  QTemporaryDir dir;
  // Uses EXPECT inside because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  auto make = [&](const QString& name, bool executable) {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // `setPermissions` replaces the whole set, so without the flag below the file is surely not
    // executable.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    f.setPermissions(p);
    return path;
  };
  struct Case {
    QString path;
    // Only consulted when the program itself is tried, so its value does not matter for the plain
    // .exe case.
    bool runs;                   // whether the program itself starts
    std::vector<QString> tried;  // programs asked to start, in order
  };
  const QString native = make("KALDREN_converter", true);
  const QString windowsBuild = make("Vizuz_izoved.exe", false);
  const QString cannotRun = make("KALDREN_converter.exe", true);
  const Case cases[] = {
      {native, true, {native}},
      {windowsBuild, true, {"xdg-open"}},
      // Marked executable but not runnable here: the desktop gets it next.
      {cannotRun, false, {cannotRun, "xdg-open"}},
  };
  for (const auto& c : cases) {
    std::vector<Started> started;
    DesktopShell shell([&](const QString& p, const QStringList& a) {
      started.push_back({p, a});
      // The desktop opener always succeeds here. For `cannotRun` the first attempt returns false,
      // which leads to the second entry in `tried`.
      return p == "xdg-open" || c.runs;
    });
    shell.startProgram(c.path.toStdString());
    ASSERT_EQ(started.size(), c.tried.size()) << c.path.toStdString();
    for (size_t i = 0; i < started.size(); ++i) {
      EXPECT_EQ(started[i].program, c.tried[i]) << c.path.toStdString();
      // The desktop needs the path as its argument, while a program started directly gets none.
      const QStringList args =
          started[i].program == "xdg-open" ? QStringList{c.path} : QStringList{};
      EXPECT_EQ(started[i].arguments, args) << c.path.toStdString();
    }
  }
}

TEST(DesktopShell, StartsARealProgramWithoutWaitingForIt) {
  QTemporaryDir dir;
  const QString marker = dir.path() + "/ran";
  const QString script = dir.path() + "/KALDREN_converter";
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The one-second sleep leaves a gap in which a call that waited could be told from one that did
  // not.
  f.write(("#!/bin/sh\nsleep 1\ntouch '" + marker + "'\n").toUtf8());
  // The script must be written out and no longer open for writing before it can be executed.
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  DesktopShell shell;
  shell.startProgram(script.toStdString());
  EXPECT_FALSE(QFile::exists(marker));  // returned before the program finished
  // Polls for at least three seconds, well beyond the script's one, and stops as soon as the
  // marker appears. Waiting also keeps the temporary directory in place until the script has
  // written to it.
  for (int i = 0; i < 300 && !QFile::exists(marker); ++i) QTest::qWait(10);
  EXPECT_TRUE(QFile::exists(marker));
}

}  // namespace
}  // namespace kaldren::qt
