// The charts' plain texts are measured once and measure as Qwt's own plain engine says.
#include "qt/chart_text_engine.h"

#include <gtest/gtest.h>
#include <qwt_text.h>

#include <QApplication>
#include <QImage>

#include "qt/chart_binder.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

TEST(MeasuredTextEngine, MeasuresAsQwtsPlainEngineForEveryFontAndResolution) {
  testing::qtApp();
  const MeasuredTextEngine measured;
  const QwtPlainTextEngine plain;
  QFont italic = QApplication::font();
  italic.setItalic(true);
  QFont big = QApplication::font();
  big.setPixelSize(21);
  // The same font bound to a printer's resolution measures larger.
  QImage page(10, 10, QImage::Format_RGB32);
  page.setDotsPerMeterX(11811);  // 300 dots per inch
  page.setDotsPerMeterY(11811);
  const QFont printed(QApplication::font(), &page);
  const QFont fonts[] = {QApplication::font(), italic, big, printed, QApplication::font()};
  const QString texts[] = {"0", "-1000", "2.5e-07", "Time, s", "", "Напряжение"};
  const int flags[] = {0, Qt::AlignCenter};
  // Twice over: measured the first time, remembered the second.
  for (int round = 0; round < 2; ++round) {
    for (const QFont& font : fonts) {
      for (const QString& text : texts) {
        for (int f : flags) {
          EXPECT_EQ(measured.textSize(font, f, text), plain.textSize(font, f, text))
              << text.toStdString() << " " << font.toString().toStdString();
        }
      }
      double a[4], b[4];
      measured.textMargins(font, "0", a[0], a[1], a[2], a[3]);
      plain.textMargins(font, "0", b[0], b[1], b[2], b[3]);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]) << font.toString().toStdString();
    }
  }
  EXPECT_NE(measured.textSize(printed, 0, "-1000"),
            measured.textSize(QApplication::font(), 0, "-1000"));
}

TEST(MeasuredTextEngine, IsWhatAChartsTextsAreMeasuredWith) {
  testing::qtApp();
  testing::Harness harness;
  TForm1& form = harness.create();
  QWidget host;
  std::unique_ptr<QWidget> plot(bindChart(form.schedule.Chart1, &host));
  EXPECT_NE(dynamic_cast<const MeasuredTextEngine*>(QwtText::textEngine(QwtText::PlainText)),
            nullptr);
}

}  // namespace
}  // namespace kaldren::qt
