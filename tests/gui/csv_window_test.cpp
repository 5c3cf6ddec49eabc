// Delimited text opened in the real window: "Open data base" with the CSV filter of the
// file dialog brings up the import dialog over a semicolon file with decimal commas, its
// preview showing the detected settings (screenshot); OK fills the Data Base grid.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/main_window.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::whenModal;

TEST(CsvWindow, ImportDialogPreviewsASemicolonFileWithDecimalCommas) {
  guiApp();
  QTemporaryDir config, data;
  // Points the settings lookup at an empty temporary directory before the host is built, so a
  // user's own saved settings cannot sway the result.
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString start = data.path() + "/start.txt";
  const QString csv = data.path() + "/furnace.csv";
  {
    // Both files are closed, and so flushed to disk, when this block ends; the host and the import
    // read them only after that.
    QFile f(start);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("U\r\n1\r\n2\r\n");
    QFile c(csv);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // The second name holds the delimiter inside quotes: splitting without regard to quotes would
    // give four columns instead of three.
    c.write("Zeit;\"Temperatur; Wand\";Druck\r\n");
    // Row k holds k,5 then 100 + 3k,25, so the last one, k = 29, has 187,25 in its second field.
    for (int k = 0; k < 30; ++k)
      c.write(QStringLiteral("%1,5;%2,25;-0,%3\r\n").arg(k).arg(100 + k * 3).arg(k % 10).toUtf8());
  }

  QtStartupHost host(*qApp, {start.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  TForm1& f = *host.form();
  QTest::qWait(100);

  bool previewSeen = false;
  // Handlers are set up before what opens their dialogs, this one ahead of the action triggered
  // further down.
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[3], "CSV (*.csv) (*.csv *.tsv)");
    dialog->selectNameFilter(filters[3]);
    dialog->setDirectory(data.path());
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(QStringLiteral("furnace.csv"));
    else
      dialog->selectFile(csv);
    whenModal<FormDialog>([&](FormDialog* d) {
      auto& form = static_cast<CsvImportForm&>(d->form());
      WidgetTree& w = d->widgets();
      EXPECT_EQ(d->windowTitle(), "Import delimited text");
      EXPECT_EQ(w.widgetAs<QComboBox>(form.DelimiterBox)->currentText(), "Semicolon ( ; )");
      EXPECT_EQ(w.widgetAs<QComboBox>(form.QuoteBox)->currentText(), "\"");
      EXPECT_EQ(w.widgetAs<QComboBox>(form.DecimalBox)->currentText(), "Comma ( , )");
      EXPECT_TRUE(w.widgetAs<QCheckBox>(form.HeaderCheck)->isChecked());
      auto* grid = w.widgetAs<QTableView>(form.Preview);
      // The file has 31 records, header included; the preview stops at its own limit.
      EXPECT_EQ(grid->model()->rowCount(), static_cast<int>(CsvImportForm::kPreviewRecords));
      EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "Temperatur; Wand");
      // Row 0 is the header, so row 2 is k = 1: 100 + 3 gives 103,25.
      EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), "103,25");
      QTest::qWait(200);
      const QString shots = kaldren::testing::screenshotDir();
      EXPECT_TRUE(d->grab().save(shots + "/csv_import_preview.png"));
      // Shows that the inner handler ran at all; otherwise its expectations would be skipped
      // without a failure.
      previewSeen = true;
      w.widgetAs<QPushButton>(form.OkButton)->click();
    });
    // Queued, so that this handler returns before the file dialog closes, with the import dialog's
    // handler already waiting.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  f.OpenAction.userExecute();
  QTest::qWait(100);

  EXPECT_TRUE(previewSeen);
  EXPECT_EQ(host.window()->windowTitle(), "\"KALDREN\" system - furnace.csv");
  EXPECT_EQ(f.table().colCount(), 3);
  // The header stays in the table as row 0, above the 30 data rows.
  EXPECT_EQ(f.table().rowCount(), 31);
  EXPECT_EQ(f.table().cell(1, 30), "187,25");
  EXPECT_EQ(f.schedule.ComboBox1.items(),
            (std::vector<std::string>{"Zeit", "Temperatur; Wand", "Druck"}));
  // Drawn from its decimal commas: the schedule takes the column.
  f.schedule.ComboBox1.userSelect(1);
  const std::optional<ColumnSamples> c = f.CM(1);
  ASSERT_TRUE(c);
  // The header gives no sample, so table row 30 is sample 29, now a number instead of text with a
  // comma.
  ASSERT_EQ(c->SampleCount, 30);
  EXPECT_DOUBLE_EQ(c->Samples[29], 187.25);
}

}  // namespace
}  // namespace kaldren::qt
