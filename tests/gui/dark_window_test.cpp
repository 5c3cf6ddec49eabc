// "Dark charts" in the real window: switched on in the options dialog, every chart page
// draws dark (the Schedule with four curves, the black one light, the phase portrait, the
// five schedules after a run), looked at in screenshots, and the option is stored at the
// close. Outside the charts the window keeps its designed colours on a light desktop and
// takes a dark desktop's palette where one is set.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPalette>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>

#include "gui_app.h"
#include "model/chart_palette.h"
#include "qt/chart_binder.h"
#include "qt/form_dialog.h"
#include "qt/startup_host.h"
#include "settings/reg_file.h"
#include "support/installed_key.h"
#include "support/key_file.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::pixelsNear;
using kaldren::testing::whenModal;

QColor q(model::Color c) { return QColor(c.r, c.g, c.b); }

class DarkWindowTest : public ::testing::Test {
 protected:
  DarkWindowTest() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    sample = data.path() + "/engine_test.ksdb";
    EXPECT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample));
    keyPath = config.path() + "/config/SoftWare/Kaldren System.reg";
    QDir().mkpath(config.path() + "/config/SoftWare");
    // A key of before "Dark charts": without the value.
    const std::string text =
        kaldren::testing::keyFileText(kaldren::testing::installedKey({}, {"DarkCharts"}));
    QFile f(keyPath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  ~DarkWindowTest() override {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  void open() {
    host =
        std::make_unique<QtStartupHost>(*qApp, std::vector<std::string>{sample.toStdString()}, '.');
    kaldren::testing::openMainWindow(*host);
    QApplication::processEvents();
  }
  TForm1& form() { return *host->form(); }
  WidgetTree& widgets() { return host->window()->widgets(); }
  ChartPlot* plotOf(const model::Chart& c) { return widgets().widgetAs<ChartPlot>(c); }
  void click(const model::Control& c) { kaldren::testing::clickControl(widgets(), c); }
  void pick(model::ComboBox& box, int item) { kaldren::testing::pickItem(widgets(), box, item); }
  void showPage(int index) {
    form().PageControl1.userSelect(index);
    QTest::qWait(150);
  }
  void screenshot(const QString& name) { kaldren::testing::saveScreenshot(*host->window(), name); }
  // The plot dark: its canvas, the margin around it, and curves in their dark shades.
  void expectDark(const model::Chart& chart, std::initializer_list<model::Color> curves) {
    SCOPED_TRACE(chart.name());
    ChartPlot* plot = plotOf(chart);
    ASSERT_NE(plot, nullptr);
    const QImage canvas = plot->canvas()->grab().toImage();
    const QImage whole = plot->grab().toImage();
    const QColor back = q(model::chartPalette(true).canvas);
    EXPECT_EQ(whole.pixelColor(1, 1), back);
    EXPECT_GT(pixelsNear(canvas, back, 6), canvas.width() * canvas.height() / 3);
    EXPECT_EQ(pixelsNear(whole, Qt::white, 6), 0) << "nothing white in a dark chart";
    for (model::Color c : curves)
      EXPECT_GT(pixelsNear(canvas, q(model::curveShade(c, true)), 30), 200)
          << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // The axes' texts in the light ink.
    EXPECT_GT(pixelsNear(whole, q(model::chartPalette(true).text), 60), 50);
  }

  QTemporaryDir config, data;
  QString sample, keyPath;
  std::unique_ptr<QtStartupHost> host;
};

TEST_F(DarkWindowTest, EveryChartPageDrawsDarkAndTheOptionIsStored) {
  open();
  TForm4& o = *form().Form4;
  EXPECT_FALSE(o.CheckBox11.checked());  // a key without the value: off, no message
  bool shownOff = false;
  whenModal<FormDialog>([&](FormDialog* d) {
    QWidget* box = d->widgets().widget(o.CheckBox11);
    shownOff = box && box->isVisible() && !o.CheckBox11.checked();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
    QApplication::processEvents();
    const QString dir = kaldren::testing::screenshotDir();
    d->grab().save(dir + "/dark_options_dialog.png");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  form().OptionsAction.userExecute();
  EXPECT_TRUE(shownOff);
  ASSERT_TRUE(o.CheckBox11.checked());
  // Outside the charts the window keeps the desktop's light look.
  EXPECT_EQ(host->window()->palette().color(QPalette::Window), QColor(Qt::white));

  // Schedule: four curves drawn at once, least squares of degree 7 of the three columns,
  // then the spline of the first; the fourth is the black one.
  SchedulePage& s = form().schedule;
  for (int column : {1, 2, 3, 1}) {
    pick(s.ComboBox1, column);
    click(s.Series3.count() == 0 && s.Series2.count() > 0 ? s.RadioButton2 : s.RadioButton1);
    click(s.consGraph);
  }
  ASSERT_GT(s.Series3.count(), 0u);
  QTest::qWait(200);
  screenshot("dark_schedule.png");
  expectDark(s.Chart1, {model::colors::Red, model::colors::Orange, model::colors::Green,
                        model::colors::Black});

  // The phase portrait with its lower chart.
  PhasePage& p = form().phase;
  showPage(2);
  p.showLowerChart(true);
  QTest::qWait(100);
  pick(p.ComboBox2, 1);
  click(p.RadioButton5);
  click(p.Button5);
  ASSERT_EQ(p.Series6.count(), 50u * 1199);
  QTest::qWait(200);
  screenshot("dark_phase_portrait.png");
  expectDark(p.Chart2, {model::colors::Maroon});
  expectDark(p.Chart9, {model::colors::Red, model::colors::Blue});

  // Five schedules: three columns run at the fastest rate to their end.
  FiveSchedulesPage& five = form().fiveSchedules;
  showPage(4);
  pick(five.ComboBox5, 2);
  pick(five.ComboBox6, 3);
  pick(five.ComboBox7, 4);
  click(five.RadioButton9);
  five.TrackBar4.setPosition(1);
  click(five.Button9);
  QElapsedTimer clock;
  clock.start();
  while (five.Timer4.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(five.Timer4.enabled()) << "the run did not end";
  QTest::qWait(100);
  screenshot("dark_five_schedules.png");
  expectDark(five.Chart4, {model::colors::Red});
  expectDark(five.Chart5, {model::colors::Orange});
  expectDark(five.Chart6, {model::colors::Green});

  // Off again in the dialog's control: light at once, and stored on at the close when on.
  o.CheckBox11.click();
  QTest::qWait(100);
  EXPECT_EQ(plotOf(s.Chart1)->canvasBackground().color(), QColor(Qt::white));
  o.CheckBox11.click();
  // The exit asks whether to save the work as a project first: no.
  whenModal<QMessageBox>([](QMessageBox* box) {
    if (QAbstractButton* no = box->button(QMessageBox::No))
      no->click();
    else
      ADD_FAILURE() << box->text().toStdString();
  });
  form().ExitAction.userExecute();
  QApplication::processEvents();
  QFile f(keyPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const model::SettingsValues stored =
      RegFile::parse(std::string_view(bytes.constData(), bytes.size())).values();
  const auto dark = std::find_if(stored.begin(), stored.end(),
                                 [](const auto& nv) { return nv.first == "DarkCharts"; });
  ASSERT_NE(dark, stored.end());
  EXPECT_EQ(dark->second.number, 1u);
}

// A desktop that sets a dark palette: the window and its dialogs take its colours, not the
// designed white and light blue; the charts keep their own look.
TEST_F(DarkWindowTest, ADarkDesktopPaletteReachesTheWindowButNotTheCharts) {
  const QPalette before = QApplication::palette();
  QPalette desktop;
  desktop.setColor(QPalette::Window, QColor(45, 45, 48));
  desktop.setColor(QPalette::WindowText, QColor(230, 230, 230));
  desktop.setColor(QPalette::Base, QColor(30, 30, 30));
  desktop.setColor(QPalette::Text, QColor(230, 230, 230));
  desktop.setColor(QPalette::Button, QColor(60, 60, 64));
  desktop.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  QApplication::setPalette(desktop);
  open();
  EXPECT_EQ(host->window()->palette().color(QPalette::Window), QColor(45, 45, 48));
  QColor dialog;
  whenModal<FormDialog>([&](FormDialog* d) {
    dialog = d->palette().color(QPalette::Window);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  form().OptionsAction.userExecute();
  EXPECT_EQ(dialog, QColor(45, 45, 48));
  // The light chart keeps its white and black texts on the dark desktop.
  ChartPlot* plot = plotOf(form().schedule.Chart1);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(plot->palette().color(QPalette::WindowText), QColor(Qt::black));
  screenshot("dark_desktop_light_charts.png");
  form().Form4->CheckBox11.click();
  QTest::qWait(100);
  screenshot("dark_desktop_dark_charts.png");
  host.reset();
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace kaldren::qt
