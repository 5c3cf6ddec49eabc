// A delimited text file too long for the text table, made here, dropped on the real
// window: its dialog, then its reading with the progress bar and Cancel in the status
// area while the window goes on (screenshot); Cancel keeps the earlier table; read to
// the end, the Data Base grid scrolls to its last row (screenshot).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <atomic>
#include <charconv>
#include <chrono>
#include <string>
#include <thread>

#include "gui_app.h"
#include "long_csv_file.h"
#include "qt/form_dialog.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::appendRow;
using kaldren::testing::dropAndAccept;
using kaldren::testing::kLongRows;
using kaldren::testing::SampleWindow;
using kaldren::testing::saveScreenshot;
using kaldren::testing::waitFor;
using kaldren::testing::writeLongCsv;

constexpr int kRows = kLongRows;

// The file's own reader, held once it has read part of the file until it is cancelled (or
// a minute has passed): on a machine of many cores the whole file would otherwise be read
// before the click on Cancel arrives.
LongTable readHeldUntilCancelled(const std::string& path, const CsvSettings& settings,
                                 const TableTiming& timing, const LongReadControl& control) {
  LongReadControl held = control;
  held.progress = [control](uint64_t done, uint64_t total) {
    if (control.progress) control.progress(done, total);
    if (done == 0 || done >= total || !control.cancel) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!control.cancel->load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  return readLongCsv(path, settings, timing, held);
}

TEST(LongCsvWindow, ReadsWithProgressAndCancelKeepsTheEarlierTable) {
  SampleWindow s;
  ASSERT_TRUE(s.host);
  TForm1& f = s.form();
  f.fileCommands.readLong = readHeldUntilCancelled;
  const QString path = writeLongCsv(s.data.path(), kRows);
  ASSERT_FALSE(path.isEmpty());
  const std::string firstTitle(f.table().cell(0, 0));
  const int rows = f.table().rowCount();

  dropAndAccept(s, path);
  auto* bar = s.window().findChild<QProgressBar*>(QStringLiteral("LongReadProgress"));
  auto* cancel = s.window().findChild<QPushButton*>(QStringLiteral("LongReadCancel"));
  ASSERT_TRUE(bar && cancel);
  ASSERT_TRUE(waitFor([&] { return bar->isVisible() && bar->value() > 0; }));
  EXPECT_TRUE(s.window().statusBar()->isVisible());
  EXPECT_EQ(cancel->text(), "Cancel");
  // The window goes on meanwhile: another page is shown.
  s.window().pages()->setCurrentIndex(0);
  QTest::qWait(50);
  saveScreenshot(s.window(), QStringLiteral("long_csv_reading.png"));

  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !f.fileCommands.longReading(); }));
  QTest::qWait(50);
  EXPECT_FALSE(s.window().statusBar()->isVisible());
  EXPECT_EQ(f.longTable(), nullptr);
  EXPECT_EQ(f.table().cell(0, 0), firstTitle);
  EXPECT_EQ(f.table().rowCount(), rows);
  EXPECT_TRUE(f.OpenAction.enabled());
  saveScreenshot(s.window(), QStringLiteral("long_csv_cancelled.png"));
}

TEST(LongCsvWindow, TheDataBaseGridScrollsToTheLastRow) {
  SampleWindow s;
  ASSERT_TRUE(s.host);
  TForm1& f = s.form();
  const QString path = writeLongCsv(s.data.path(), kRows);
  dropAndAccept(s, path);
  ASSERT_TRUE(waitFor([&] { return !f.fileCommands.longReading(); }));
  ASSERT_NE(f.longTable(), nullptr);
  EXPECT_EQ(f.longTable()->rows(), static_cast<size_t>(kRows));

  s.window().pages()->setCurrentIndex(0);
  QTest::qWait(100);
  auto* grid = s.widgets().widgetAs<GridView>(f.StringGrid1);
  ASSERT_TRUE(grid);
  auto* model = qobject_cast<GridModel*>(grid->model());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->gridRows(), kRows + 1);
  // The model holds the rows shown, not the file's.
  EXPECT_LT(model->rowCount(), 100);
  grid->scrollToBottom();
  QTest::qWait(100);
  const int last = model->rowCount() - 1;
  EXPECT_EQ(grid->gridRowAt(grid->rowViewportPosition(last)), kRows);
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(model->index(last, 4))));
  std::string expected;
  appendRow(expected, kRows - 1);
  QString shown;
  for (int c = 0; c < 5; ++c) shown += (c ? "," : "") + model->index(last, c).data().toString();
  EXPECT_EQ(shown.toStdString() + '\n', expected);
  saveScreenshot(s.window(), QStringLiteral("long_csv_grid_last_row.png"));
  // Still there once painted.
  EXPECT_EQ(grid->firstGridRow() + last, kRows);
  EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace kaldren::qt
