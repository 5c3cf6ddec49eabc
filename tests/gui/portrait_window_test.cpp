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
#include <QTemporaryDir>
#include <QTest>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

int pixelsNear(const QImage& img, QColor c, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
              std::abs(p.blue() - c.blue()) <
          tolerance)
        ++n;
    }
  return n;
}

class PortraitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config_.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    sample_ = data_.path() + "/engine_test.ksdb";
    ASSERT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample_));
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
    ASSERT_TRUE(w->isEnabled()) << c.name();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  }
  void pick(model::ComboBox& box, int item) {
    auto* w = widgets().widgetAs<QComboBox>(box);
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Home);
    for (int i = 0; i < item; ++i) QTest::keyClick(w, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(box.itemIndex(), item);
  }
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
  void screenshot(const char* name) {
    const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(host_->window()->grab().save(dir + "/" + name));
  }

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

}  // namespace
}  // namespace kaldren::qt
