// The delimited text dialog on Qt: its widgets, the preview grid following the user's
// choices, and OK and Cancel ending the modal run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/csv_import_form.h"
#include "qt/form_dialog.h"
#include "qt/modal_windows.h"
#include "qt_app.h"
#include "support/scripted_platform.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;
using kaldren::testing::whenModal;

QString shownCell(QTableView* grid, int row, int col) {
  return grid->model()->data(grid->model()->index(row, col)).toString();
}

class CsvDialogTest : public ::testing::Test {
 protected:
  CsvDialogTest() { qtApp(); }
  kaldren::testing::ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  QtWindows windows;
  CsvImportForm form{&dispatcher, &windows};
};

TEST_F(CsvDialogTest, PreviewGridFollowsTheChoicesMadeInTheWidgets) {
  form.load("Time;U\n0;1,5\n1;2,5\n", "m.csv");
  FormDialog d(form, nullptr);
  auto* grid = d.widgets().widgetAs<QTableView>(form.Preview);
  auto* delimiter = d.widgets().widgetAs<QComboBox>(form.DelimiterBox);
  auto* decimal = d.widgets().widgetAs<QComboBox>(form.DecimalBox);
  auto* header = d.widgets().widgetAs<QCheckBox>(form.HeaderCheck);
  auto* status = d.widgets().widgetAs<QLabel>(form.StatusLabel);
  ASSERT_TRUE(grid && delimiter && decimal && header && status);
  EXPECT_EQ(delimiter->currentText(), "Semicolon ( ; )");
  EXPECT_EQ(decimal->currentText(), "Comma ( , )");
  EXPECT_TRUE(header->isChecked());
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->columnCount(), 2);
  EXPECT_EQ(shownCell(grid, 1, 1), "1,5");

  delimiter->setCurrentIndex(0);
  emit delimiter->activated(0);  // as the user picks it
  EXPECT_EQ(form.settings().delimiter, ',');
  // Split at the comma the second line has a field more: the preview stops above it and
  // says where.
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->columnCount(), 1);
  EXPECT_EQ(shownCell(grid, 0, 0), "Time;U");
  QTest::qWait(50);  // the status label is refreshed once per batch of changes
  EXPECT_EQ(status->text(),
            "Cannot load \"m.csv\": line 2 has 2 fields where the first row has 1 (a ragged row)");

  delimiter->setCurrentIndex(1);
  emit delimiter->activated(1);
  header->click();
  EXPECT_FALSE(form.settings().headerRow);
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(shownCell(grid, 0, 1), "Column 2");
  EXPECT_EQ(shownCell(grid, 1, 0), "Time");
  QTest::qWait(50);
  EXPECT_EQ(status->text(), "");
}

TEST_F(CsvDialogTest, OkReadsTheTableAndCancelReadsNothing) {
  whenModal<FormDialog>([](FormDialog* d) {
    auto* ok = d->widgets().widgetAs<QPushButton>(static_cast<CsvImportForm&>(d->form()).OkButton);
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  ASSERT_TRUE(form.run("a\tb\n1\t2\n", "t.tsv"));
  const DataTable t = form.takeTable();
  EXPECT_EQ(t.colCount(), 2);
  EXPECT_EQ(t.cell(1, 1), "2");

  whenModal<FormDialog>([](FormDialog* d) {
    auto* cancel =
        d->widgets().widgetAs<QPushButton>(static_cast<CsvImportForm&>(d->form()).CancelButton);
    ASSERT_NE(cancel, nullptr);
    cancel->click();
  });
  EXPECT_FALSE(form.run("a\tb\n1\t2\n", "t.tsv"));
  EXPECT_EQ(form.takeTable().storedColumns(), 0);
}

// A refused OK shows the message and keeps the dialog up for another choice.
TEST_F(CsvDialogTest, ARefusedOkKeepsTheDialogUp) {
  bool stillUp = false;
  whenModal<FormDialog>([&](FormDialog* d) {
    auto& f = static_cast<CsvImportForm&>(d->form());
    d->widgets().widgetAs<QPushButton>(f.OkButton)->click();
    stillUp = d->isVisible();
    d->widgets().widgetAs<QPushButton>(f.CancelButton)->click();
  });
  EXPECT_FALSE(form.run("a,b\n1\n", "r.csv"));
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(messages.errors, std::vector<std::string>{
                                 "Cannot load \"r.csv\": line 2 has 1 field where the first row "
                                 "has 2 (a ragged row)"});
}

}  // namespace
}  // namespace kaldren::qt
