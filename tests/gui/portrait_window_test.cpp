// The portrait pages in the real window: a phase portrait with its lower chart drawn at
// once and a pseudo-phase portrait animated to its end, through the widgets, then looked
// at in screenshots.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/chart_curve.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::pixelsNear;

class PortraitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config_.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    if (sample_.isEmpty()) {
      sample_ = data_.path() + "/engine_test.ksdb";
      ASSERT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample_));
    }
    host_ = std::make_unique<QtStartupHost>(*qApp, std::vector<std::string>{sample_.toStdString()},
                                            '.');
    kaldren::testing::openMainWindow(*host_);
  }

  TForm1& form() { return *host_->form(); }
  WidgetTree& widgets() { return host_->window()->widgets(); }

  void click(const model::Control& c) {
    QWidget* w = widgets().widget(c);
    ASSERT_NE(w, nullptr) << c.name();
    ASSERT_TRUE(w->isVisible()) << c.name();
    kaldren::testing::clickControl(widgets(), c);
  }
  void pick(model::ComboBox& box, int item) { kaldren::testing::pickItem(widgets(), box, item); }
  void showPage(int index) {
    form().PageControl1.userSelect(index);
    QTest::qWait(150);
  }
  // Asserts that the label shows its text whole, inside the window.
  void expectShown(const model::Label& l) {
    auto* w = qobject_cast<QLabel*>(widgets().widget(l));
    ASSERT_NE(w, nullptr) << l.name();
    EXPECT_TRUE(w->isVisible()) << l.name();
    EXPECT_EQ(w->text().toStdString(), l.caption());
    EXPECT_GE(w->width(), w->sizeHint().width()) << l.name() << " is clipped";
    const QRect inWindow(w->mapTo(host_->window(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(host_->window()->rect().contains(inWindow)) << l.name();
  }
  void screenshot(const char* name) { kaldren::testing::saveScreenshot(*host_->window(), name); }

  QTemporaryDir config_, data_;
  QString sample_;
  std::unique_ptr<QtStartupHost> host_;
};

TEST_F(PortraitWindow, PhasePortraitWithItsLowerChart) {
  PhasePage& p = form().phase;
  showPage(2);
  p.showLowerChart(true);  // the options dialog's "Show 2 schedules"
  QTest::qWait(100);
  pick(p.ComboBox2, 1);   // Temperature
  click(p.RadioButton5);  // Spline
  click(p.Button5);
  EXPECT_EQ(p.Series6.count(), 50u * 1199);
  EXPECT_EQ(p.Series6.title(), "Temperature-Spline");
  EXPECT_EQ(p.LineSeries32.count(), 50u * 1199);
  EXPECT_TRUE(form().Form4->GroupBox3.enabled());
  QTest::qWait(200);

  auto* plot = qobject_cast<ChartPlot*>(widgets().widget(p.Chart2));
  auto* lower = qobject_cast<ChartPlot*>(widgets().widget(p.Chart9));
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(lower->isVisible());
  // The portrait above the lower chart, which spans the page at its foot.
  EXPECT_LE(plot->geometry().bottom(), lower->geometry().top() + 1);
  EXPECT_EQ(lower->width(), widgets().widget(p.TabSheet3)->width());
  EXPECT_GT(pixelsNear(plot->canvas()->grab().toImage(), QColor(128, 0, 0)), 500);
  const QImage low = lower->canvas()->grab().toImage();
  EXPECT_GT(pixelsNear(low, QColor(255, 0, 0)), 300);
  EXPECT_GT(pixelsNear(low, QColor(0, 0, 255)), 300);
  for (const model::Label* l : {&p.Label1, &p.Label2, &p.Label32, &p.Label33}) expectShown(*l);
  EXPECT_EQ(p.Label32.caption(), "Temperature max= 87.74");
  screenshot("phase_portrait_lower_chart.png");
}

TEST_F(PortraitWindow, PseudoPhasePortraitAnimatedToItsEnd) {
  PseudoPhasePage& p = form().pseudoPhase;
  showPage(3);
  pick(p.ComboBox3, 1);  // X: Temperature
  pick(p.ComboBox4, 2);  // Y: Pressure
  click(p.CheckBox3);
  ASSERT_TRUE(p.CheckBox3.checked());
  QTest::qWait(50);
  p.TrackBar3.setPosition(1);
  click(p.Button6);
  EXPECT_TRUE(p.Timer3.enabled());
  EXPECT_FALSE(form().schedule.consGraph.enabled());
  QTest::qWait(300);
  click(p.Button8);  // Stop: paused
  EXPECT_EQ(p.Button8.caption(), "Start");
  const size_t paused = p.LineSeries1.count();
  QTest::qWait(100);
  EXPECT_EQ(p.LineSeries1.count(), paused);
  click(p.Button8);
  QElapsedTimer clock;
  clock.start();
  while (p.Timer3.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(p.Timer3.enabled()) << "the run did not end";
  EXPECT_EQ(p.LineSeries1.count(), 1200u);
  EXPECT_EQ(p.LineSeries1.title(), "Pressure (Temperature)");
  EXPECT_TRUE(form().schedule.consGraph.enabled());
  EXPECT_TRUE(p.Button6.enabled());
  EXPECT_FALSE(p.Button8.enabled());
  QTest::qWait(200);
  auto* plot = qobject_cast<ChartPlot*>(widgets().widget(p.Chart3));
  ASSERT_NE(plot, nullptr);
  EXPECT_GT(pixelsNear(plot->canvas()->grab().toImage(), QColor(64, 0, 0), 30), 500);
  for (const model::Label* l : {&p.Label22, &p.Label23}) expectShown(*l);
  screenshot("pseudo_phase_portrait.png");
  // And with its lower chart, the two columns over time.
  p.showLowerChart(true);
  p.CheckBox3.setChecked(false);
  click(p.Button6);
  QTest::qWait(200);
  for (const model::Label* l : {&p.Label34, &p.Label35}) expectShown(*l);
  screenshot("pseudo_phase_portrait_lower_chart.png");
}

// A column that swings about six samples a swing, dying away: its spline portrait is a
// spiral, and 200 of its points (four samples) most of one turn.
class PortraitTrailWindow : public PortraitWindow {
 protected:
  void SetUp() override {
    sample_ = data_.path() + "/swing.txt";
    QFile out(sample_);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray text = "Swing\r\n";
    for (int k = 0; k < 1200; ++k)
      text +=
          QByteArray::number(20 * std::exp(-k / 2400.0) * std::sin(k * 2 * M_PI / 6.4), 'f', 4) +
          "\r\n";
    out.write(text);
    out.close();
    PortraitWindow::SetUp();
  }
};

// A trail of the newest 200 points, set through its widgets, while a phase portrait is
// animated: paused halfway, the canvas shows the trail's fading bands and nothing older,
// exactly as a replot draws it; resumed, it runs to its end with the trail still shown.
TEST_F(PortraitTrailWindow, ATrailOf200PointsMidAnimation) {
  PhasePage& p = form().phase;
  showPage(2);
  pick(p.ComboBox2, 0);   // Swing
  click(p.RadioButton5);  // Spline: 50 points a tick
  click(p.CheckBox2);
  ASSERT_TRUE(p.CheckBox2.checked());
  QTest::qWait(50);
  click(p.trailBox);
  ASSERT_TRUE(p.trailBox.checked());
  auto* spin = widgets().widgetAs<QSpinBox>(p.trailPoints);
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(spin->isVisible());
  // Typed over: 50 first, then 200, each taken with Enter.
  for (const char* typed : {"50", "200"}) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p.trailPoints.value(), std::atoi(typed));
  }
  EXPECT_EQ(p.Series6.trail(), 200);
  p.TrackBar2.setPosition(2);
  click(p.Button5);
  ASSERT_TRUE(p.Timer2.enabled());
  QElapsedTimer clock;
  clock.start();
  while (p.Series6.count() < 50u * 500 && clock.elapsed() < 20000) QTest::qWait(10);
  click(p.Button3);  // Stop: paused halfway
  ASSERT_FALSE(p.Timer2.enabled());
  const size_t drawn = p.Series6.count();
  EXPECT_GE(drawn, 50u * 500);
  EXPECT_LT(drawn, 50u * 1199);
  QTest::qWait(100);

  auto* plot = qobject_cast<ChartPlot*>(widgets().widget(p.Chart2));
  ASSERT_NE(plot, nullptr);
  const QImage trail = plot->canvas()->grab().toImage();
  screenshot("phase_portrait_trail_200.png");
  // The head in the line's colour, the tail in the palest band.
  EXPECT_GT(pixelsNear(trail, QColor(128, 0, 0), 3), 20);
  EXPECT_GT(pixelsNear(trail, ChartCurve::trailColor(QColor(128, 0, 0), Qt::white, 0), 3), 5);
  plot->replot();
  QApplication::processEvents();
  EXPECT_EQ(plot->canvas()->grab().toImage(), trail) << "the frames differ from a replot";
  // The whole path so far covers far more of the canvas than its last 200 points.
  auto reddish = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += c.red() > c.green() + 10;
      }
    return n;
  };
  click(p.trailBox);
  QTest::qWait(100);
  const int whole = reddish(plot->canvas()->grab().toImage());
  EXPECT_GT(whole, reddish(trail) * 3);
  click(p.trailBox);
  QTest::qWait(100);
  EXPECT_EQ(p.Series6.trail(), 200);

  click(p.Button3);  // resumed
  clock.restart();
  while (p.Timer2.enabled() && clock.elapsed() < 30000) QTest::qWait(20);
  ASSERT_FALSE(p.Timer2.enabled()) << "the run did not end";
  EXPECT_EQ(p.Series6.count(), 50u * 1199);
  QTest::qWait(100);
  const QImage end = plot->canvas()->grab().toImage();
  plot->replot();
  QApplication::processEvents();
  EXPECT_EQ(plot->canvas()->grab().toImage(), end);
  EXPECT_GT(pixelsNear(end, QColor(128, 0, 0), 3), 20);
  screenshot("phase_portrait_trail_200_end.png");
}

}  // namespace
}  // namespace kaldren::qt
