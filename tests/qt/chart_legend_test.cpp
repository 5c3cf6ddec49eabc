// Legends in pictures and prints: every title whole, wrapped at its spaces beside the
// plot's canvas where the screen has it, the legend wider only where a word would not
// fit; on screen the cut title and its tool tip stay.
#include "qt/chart_legend.h"

#include <gtest/gtest.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <optional>

#include "data/test_files.h"
#include "harness_window.h"
#include "qt/chart_output.h"
#include "qt/main_window.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::Harness;
using kaldren::testing::TempDir;

// The texts an SVG drawing writes, in order.
QStringList svgTexts(const std::string& svg) {
  QStringList texts;
  QXmlStreamReader xml(QByteArray(svg.data(), static_cast<int>(svg.size())));
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
      texts << xml.readElementText();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

QString withoutSpaces(QString s) { return s.remove(QChar(' ')); }

// Whether column `x` of `img` is the canvas's frame from `top` to `bottom`: dark nearly
// all the way (a curve crossing it is coloured, not dark).
bool frameAt(const QImage& img, int x, int top, int bottom) {
  int dark = 0, rows = 0;
  for (int y = top + 5; y < bottom - 5; ++y, ++rows) {
    const QRgb p = img.pixel(x, y);
    dark += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
  }
  return rows > 0 && dark > rows * 9 / 10;
}

QImage pngOf(const std::string& bytes) {
  QImage img;
  EXPECT_TRUE(img.loadFromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())), "PNG"));
  return img;
}

class ChartLegendTest : public ::testing::Test {
 protected:
  ChartLegendTest() {
    std::vector<std::string> ls{"2", "200", "Speed"};
    for (int k = 0; k < 199; ++k) ls.push_back(std::to_string(std::sin(k / 10.0)));
    ls.push_back("U");
    for (int k = 0; k < 199; ++k) ls.push_back(std::to_string(std::cos(k / 10.0)));
    h.files.files["/d/w.ksdb"] = Harness::lines(ls);
    window = kaldren::testing::harnessWindow(h);
    kaldren::testing::showAt(*window, {1200, 800});
    out.setLookup([this](const model::Chart& c) { return plotOf(c); });
    h.open("/d/w.ksdb", 2);
    SchedulePage& s = h.form->schedule;
    s.ComboBox1.setItemIndex(0);
    s.RadioButton3.click();
    s.consGraph.click();
    s.ComboBox1.setItemIndex(1);
    s.consGraph.click();
    QCoreApplication::processEvents();
  }
  ~ChartLegendTest() override { window.reset(); }

  QwtPlot* plotOf(const model::Chart& c) { return window->widgets().widgetAs<QwtPlot>(c); }
  QwtLegendLabel* label(QwtPlot* plot, size_t curve) {
    auto* legend = qobject_cast<ChartLegend*>(plot->legend());
    if (!legend) return nullptr;
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
      if (curve-- > 0) continue;
      const auto w = legend->legendWidgets(plot->itemToInfo(item));
      return w.isEmpty() ? nullptr : qobject_cast<QwtLegendLabel*>(w.front());
    }
    return nullptr;
  }
  void settle() {
    QCoreApplication::processEvents();
    for (model::Chart* c : {&h.form->schedule.Chart1, &h.form->phase.Chart2})
      if (QwtPlot* p = plotOf(*c)) p->updateLayout();
  }

  Harness h;
  std::unique_ptr<MainWindow> window;
  QtChartOutput out;
  TempDir dir;
};

// A title too long for the legend: whole in the picture's texts and in the print's,
// wrapped at its spaces where the canvas keeps its place, the legend wider where one word
// is longer than a line; the screen keeps its cut title and tool tip. Titles that fit
// are drawn as before.
TEST_F(ChartLegendTest, PicturesAndPrintsShowEveryTitleWhole) {
  struct Case {
    const char* title;
    bool beside;       // the Schedule chart's legend, else a portrait's above the plot
    bool canvasStays;  // the picture's canvas where the screen has it
  };
  const std::string longWord = "Oeltemperatur_vor_dem_Kuehler_gemessen_am_Eingang";
  const std::string portraitTitle =
      "Drehzahl des Motors links [1/min] (Oeltemperatur vor dem Kuehler, gemessen am "
      "Eingang des Kuehlers, gemittelt und geglaettet, Pruefstand 4, Lauf 17 von 20)";
  const Case cases[] = {
      {"d(Drehzahl des Motors links [1/min]-S)", true, true},
      {longWord.c_str(), true, false},
      {"Speed", true, true},
      {portraitTitle.c_str(), false, true},
      {"Speed (U)", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    model::Chart& chart = c.beside ? h.form->schedule.Chart1 : h.form->phase.Chart2;
    if (!c.beside) {
      window->pages()->setCurrentIndex(2);
      chart.setLegendVisible(true);
      h.form->phase.Series6.setTitle(c.title);
    } else {
      chart.seriesAt(0).setTitle(c.title);
    }
    settle();
    QwtPlot* plot = plotOf(chart);
    QwtLegendLabel* entry = label(plot, 0);
    ASSERT_NE(entry, nullptr);
    const QString title = QString::fromUtf8(c.title);
    const QString shown = entry->text().text();
    const bool cut = shown != title;
    if (c.beside) {
      EXPECT_EQ(cut, title != "Speed");
      EXPECT_EQ(entry->toolTip(), cut ? title : QString());
    } else {
      // Wider than the plot, it runs out at the plot's edge, whole in its tip.
      EXPECT_FALSE(cut);
      const bool wider = entry->sizeHint().width() > plot->width();
      EXPECT_EQ(wider, title.size() > 100);
      EXPECT_EQ(entry->toolTip(), wider ? title : QString());
    }

    const std::string svg = out.picture({&chart}, model::PictureFormat::Svg);
    const QStringList texts = svgTexts(svg);
    EXPECT_TRUE(withoutSpaces(texts.join(QString())).contains(withoutSpaces(title)))
        << texts.join(QChar('|')).toStdString();
    for (const QString& t : texts) EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString();
    // So at a size and resolution of its own: a report's 300 dots per inch.
    const model::PictureSize report{1600, 900, 300};
    const QStringList sized = svgTexts(out.picture({&chart}, model::PictureFormat::Svg, report));
    EXPECT_TRUE(withoutSpaces(sized.join(QString())).contains(withoutSpaces(title)))
        << sized.join(QChar('|')).toStdString();
    if (n == 0)
      pngOf(out.picture({&chart}, model::PictureFormat::Png, report))
          .save(QStringLiteral(KALDREN_BINARY_DIR "/screenshots/legend_whole_300dpi.png"));

    const QImage png = pngOf(out.picture({&chart}, model::PictureFormat::Png));
    plot->grab().save(
        QStringLiteral(KALDREN_BINARY_DIR "/screenshots/legend_screen_%1.png").arg(n + 1));
    png.save(QStringLiteral(KALDREN_BINARY_DIR "/screenshots/legend_whole_%1.png").arg(++n));
    if (c.beside) {
      const QRect canvas = plot->canvas()->geometry();
      const bool stays = frameAt(png, canvas.right(), canvas.top(), canvas.bottom()) ||
                         frameAt(png, canvas.right() - 1, canvas.top(), canvas.bottom());
      EXPECT_EQ(stays, c.canvasStays);
    }

    const QString pdf = QString::fromStdString(dir.file("print.pdf"));
    out.setPdfTarget(pdf);
    out.print(chart, 5, "Chart");
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(withoutSpaces(printed).contains(withoutSpaces(title))) << printed.toStdString();

    // The screen's legend is as it was.
    EXPECT_EQ(entry->text().text(), shown);
    EXPECT_EQ(label(plot, 0), entry);
  }
}

}  // namespace
}  // namespace kaldren::qt
