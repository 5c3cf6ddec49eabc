// Pictures and prints of the real plots: a bitmap of the chart's on-screen size on
// white with its curves, zoomed as shown, an empty portrait with its centre cross; a
// landscape PDF page titled with the chart's name, and the printer's orientation put
// back also when printing fails. PNG, SVG and PDF pictures of the same size, the five
// stacked charts as one picture, and the picture on the clipboard.
#include "qt/chart_output.h"

#include <gtest/gtest.h>
#include <qwt_plot.h>
#include <qwt_scale_div.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabWidget>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/error.h"
#include "data/faulty_file_ops.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "harness_window.h"
#include "model/chart_palette.h"
#include "qt/chart_binder.h"
#include "qt/disk_files.h"
#include "qt/main_window.h"
#include "qt_app.h"
#include "support/scripted_services.h"
#include "support/thrown_message.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::Harness;
using kaldren::testing::qtApp;
using kaldren::testing::TempDir;

int countColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

// What a test wrote is kept beside the window tests' screenshots, for a look.
void keep(const std::string& path, const char* name) {
  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  QFile::remove(dir + "/" + name);
  QFile::copy(QString::fromStdString(path), dir + "/" + name);
}

bool dark(QRgb p) { return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128; }

class ChartOutputTest : public ::testing::Test {
 protected:
  ChartOutputTest() {
    qtApp();
    std::vector<std::string> ls{"1", "200", "Wave"};
    for (int k = 0; k < 199; ++k) ls.push_back(std::to_string(std::sin(k / 10.0)));
    h.files.files["/d/w.ksdb"] = Harness::lines(ls);
    window = kaldren::testing::harnessWindow(h);
    kaldren::testing::showAt(*window, {1200, 800});
    out.setLookup([this](const model::Chart& c) { return window->widgets().widgetAs<QwtPlot>(c); });
    h.open("/d/w.ksdb", 2);
    h.form->schedule.RadioButton3.click();
    h.form->schedule.consGraph.click();
    QCoreApplication::processEvents();
  }
  ~ChartOutputTest() override { window.reset(); }

  QwtPlot* plotOf(model::Chart& c) { return window->widgets().widgetAs<QwtPlot>(c); }
  // As the picture command saves: the chart's bytes written whole by the disk's writer.
  void saveBitmap(model::Chart& c, const std::string& path, FileOps& ops = systemFileOps(),
                  bool dark = false) {
    DiskFiles(ops).writeFile(path, out.picture({&c}, model::PictureFormat::Bmp, {}, dark));
  }
  QImage saved(model::Chart& c, const std::string& name, bool dark = false) {
    const std::string path = dir.file(name);
    saveBitmap(c, path, systemFileOps(), dark);
    keep(path, ("picture_" + name).c_str());
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("BM"));  // a Windows bitmap
    return QImage(QString::fromStdString(path), "BMP");
  }
  // A rectangle dragged on the schedule chart's canvas, as the user zooms.
  void zoomSchedule(QPoint from, QPoint to) {
    QWidget* canvas = plotOf(h.form->schedule.Chart1)->canvas();
    auto send = [canvas](QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
      QMouseEvent e(t, at, canvas->mapToGlobal(at), b, held, Qt::NoModifier);
      QCoreApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
  }

  Harness h;
  std::unique_ptr<MainWindow> window;
  QtChartOutput out;
  TempDir dir;
};

TEST_F(ChartOutputTest, ABitmapOfTheChartAsShownOnWhite) {
  model::Chart& chart = h.form->schedule.Chart1;
  const QImage img = saved(chart, "run1.bmp");
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), plotOf(chart)->size());
  EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(img.width() - 2, img.height() - 2) & 0xFFFFFF, 0xFFFFFFu);
  const int red = countColour(img, qRgb(255, 0, 0));
  EXPECT_GT(red, 200) << "the curve";

  // Zoomed in on a part, the curve crosses the picture bigger.
  zoomSchedule(QPoint(100, 100), QPoint(250, 400));
  ASSERT_TRUE(chart.zoomed());
  const QImage zoomed = saved(chart, "zoomed.bmp");
  EXPECT_NE(zoomed, img);
  EXPECT_EQ(zoomed.size(), img.size());
  EXPECT_GT(countColour(zoomed, qRgb(255, 0, 0)), 0);

  // An existing file is replaced without asking.
  const QImage again = saved(chart, "run1.bmp");
  EXPECT_EQ(again, zoomed);
}

// Pictures are light, on white, whatever the screen shows, unless the picture is asked dark;
// the chart on the screen keeps its look either way.
TEST_F(ChartOutputTest, PicturesAreLightUnlessAskedDark) {
  model::Chart& chart = h.form->schedule.Chart1;
  auto* plot = qobject_cast<ChartPlot*>(plotOf(chart));
  ASSERT_NE(plot, nullptr);
  const model::Color darkCanvas = model::chartPalette(true).canvas;
  const model::Color darkRed = model::curveShade(model::colors::Red, true);
  const QRgb darkBack = qRgb(darkCanvas.r, darkCanvas.g, darkCanvas.b);
  struct Case {
    bool chartDark, pictureDark;
  } cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chart " << c.chartDark << ", picture " << c.pictureDark);
    chart.setDark(c.chartDark);
    QCoreApplication::processEvents();
    ASSERT_EQ(plot->shownDark(), c.chartDark);
    const QImage img = saved(chart, c.pictureDark ? "dark.bmp" : "light.bmp", c.pictureDark);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, c.pictureDark ? darkBack & 0xFFFFFF : 0xFFFFFFu);
    EXPECT_GT(
        countColour(img, c.pictureDark ? qRgb(darkRed.r, darkRed.g, darkRed.b) : qRgb(255, 0, 0)),
        200)
        << "the curve";
    // The screen's look is back, and the canvas shows it.
    EXPECT_EQ(plot->shownDark(), c.chartDark);
    const QImage shown = plot->canvas()->grab().toImage();
    EXPECT_EQ(shown.pixel(shown.width() / 2, 3) & 0xFFFFFF,
              c.chartDark ? darkBack & 0xFFFFFF : 0xFFFFFFu);
  }
}

TEST_F(ChartOutputTest, AnEmptyPortraitIsSavedWithItsAxes) {
  window->pages()->setCurrentIndex(2);
  QCoreApplication::processEvents();
  model::Chart& chart = h.form->phase.Chart2;
  const QImage img = saved(chart, "empty.bmp");
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), plotOf(chart)->size());
  // The centre cross: dark pixels across the middle row and down the middle column.
  int row = 0, col = 0;
  for (int x = 0; x < img.width(); ++x)
    for (int dy = -3; dy <= 3; ++dy) row += dark(img.pixel(x, img.height() / 2 + dy));
  for (int y = 0; y < img.height(); ++y)
    for (int dx = -3; dx <= 3; ++dx) col += dark(img.pixel(img.width() / 2 + dx, y));
  EXPECT_GT(row, img.width() / 2);
  EXPECT_GT(col, img.height() / 2);
}

TEST_F(ChartOutputTest, APrintIsOneLandscapePageTitledWithTheChart) {
  const QString pdf = QString::fromStdString(dir.file("print.pdf"));
  out.setPdfTarget(pdf);
  ASSERT_EQ(out.printer().pageLayout().orientation(), QPageLayout::Portrait);
  out.print(h.form->schedule.Chart1, 5, "Chart1");
  keep(dir.file("print.pdf"), "print_Chart1.pdf");
  EXPECT_EQ(out.printer().pageLayout().orientation(), QPageLayout::Portrait);

  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(
      bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
  const int box = bytes.indexOf("/MediaBox [");
  ASSERT_GE(box, 0);
  const QList<QByteArray> dims =
      bytes.mid(box + 11, bytes.indexOf(']', box) - box - 11).simplified().split(' ');
  ASSERT_EQ(dims.size(), 4);
  EXPECT_GT(dims[2].toDouble(), dims[3].toDouble()) << "landscape";
  // The job's title, as Qt writes it: UTF-16 with a byte-order mark.
  const QByteArray title = QByteArray("\xFE\xFF\0C\0h\0a\0r\0t\0001", 14);
  EXPECT_TRUE(bytes.contains(title) || bytes.contains("(Chart1)"));
}

TEST_F(ChartOutputTest, AFailedPrintSaysSoAndPutsTheOrientationBack) {
  out.setPdfTarget(QString::fromStdString(dir.file("no/such/folder/print.pdf")));
  EXPECT_THROW(out.print(h.form->phase.Chart2, 0, "Chart2"), Error);
  EXPECT_EQ(out.printer().pageLayout().orientation(), QPageLayout::Portrait);

  QtChartOutput none;
  none.setLookup([this](const model::Chart& c) { return plotOf(const_cast<model::Chart&>(c)); });
  none.setPrinterCheck([] { return false; });
  EXPECT_EQ(
      kaldren::testing::thrownMessage([&] { none.print(h.form->schedule.Chart1, 5, "Chart1"); }),
      "There is no printer to print \"Chart1\" on. Install a printer and make it the "
      "default one.");
}

TEST_F(ChartOutputTest, AnUnwritablePictureIsRefused) {
  const std::string path = dir.file("no/such/folder/run1.bmp");
  EXPECT_EQ(kaldren::testing::thrownMessage([&] { saveBitmap(h.form->schedule.Chart1, path); }),
            "Cannot write file \"" + path + "\". No such file or directory");
}

// A picture whose write fails at any step: the message names the file and the system's
// reason, the picture saved before is whole, nothing is left beside it, and the chart
// is as it was.
TEST_F(ChartOutputTest, APictureWriteFailingAtAnyStepLeavesTheOldPicture) {
  model::Chart& chart = h.form->schedule.Chart1;
  const std::string path = dir.file("run1.bmp");
  saveBitmap(chart, path);
  const std::string old = readFileBytes(path);
  QwtPlot* plot = plotOf(chart);
  const auto axes = [&] {
    return std::vector<double>{plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(),
                               plot->axisScaleDiv(QwtPlot::xBottom).upperBound(),
                               plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(),
                               plot->axisScaleDiv(QwtPlot::yLeft).upperBound()};
  };
  const auto before = axes();
  const auto points = chart.series().at(0)->ys();
  const size_t series = chart.series().size();
  for (const auto& fault : kaldren::testing::everyWriteFault(old.size(), old.size() / 2 + 1)) {
    SCOPED_TRACE(fault.name);
    kaldren::testing::FaultyFileOps ops(fault);
    ops.writeLimit = old.size() / 2 + 1;
    const std::string message =
        kaldren::testing::thrownMessage([&] { saveBitmap(chart, path, ops); });
    EXPECT_TRUE(ops.failed());
    EXPECT_EQ(message, kaldren::testing::writeFailureText(path, fault.error));
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(ops.tempsLeft(), std::vector<std::string>{});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(axes(), before);
    EXPECT_EQ(chart.series().size(), series);
    EXPECT_EQ(chart.series().at(0)->ys(), points);
  }
}

// The bytes of a picture in each kind, read back by what reads that kind: its size is
// the chart's on-screen size, and the curve is in it.
// A picture's file read back as pixels: an SVG drawn at `size`, a PDF's one page by
// Poppler at `dpi`. Empty (and a failure) when it cannot be read.
QImage imageOf(model::PictureFormat format, const std::string& bytes, const std::string& path,
               QSize size, int dpi, const TempDir& dir) {
  const QByteArray data(bytes.data(), static_cast<int>(bytes.size()));
  QImage image;
  switch (format) {
    case model::PictureFormat::Bmp:
    case model::PictureFormat::Png:
      EXPECT_TRUE(image.loadFromData(data, format == model::PictureFormat::Png ? "PNG" : "BMP"));
      break;
    case model::PictureFormat::Svg: {
      QSvgRenderer svg(data);
      EXPECT_TRUE(svg.isValid());
      image = QImage(size, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      svg.render(&painter);
      break;
    }
    case model::PictureFormat::Pdf: {
      EXPECT_TRUE(data.startsWith("%PDF"));
      // Poppler reads it: one page.
      QProcess info;
      info.start("pdfinfo", {QString::fromStdString(path)});
      EXPECT_TRUE(info.waitForFinished(20000));
      const QString text = QString::fromUtf8(info.readAllStandardOutput());
      EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\b"))) << text.toStdString();
      const std::string png = dir.file("pdfpage");
      QProcess toPng;
      toPng.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile",
                               QString::fromStdString(path), QString::fromStdString(png)});
      EXPECT_TRUE(toPng.waitForFinished(20000));
      EXPECT_EQ(toPng.exitCode(), 0);
      EXPECT_TRUE(image.load(QString::fromStdString(png + ".png")));
      keep(png + ".png",
           (QFileInfo(QString::fromStdString(path)).completeBaseName() + "_pdf_page.png")
               .toStdString()
               .c_str());
      break;
    }
  }
  return image;
}

// The pixels of the red curve; a vector curve's pixels are smoothed at its edges.
int reddish(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 110 && qBlue(p) < 110) ++n;
    }
  return n;
}

TEST_F(ChartOutputTest, EveryKindHasTheChartsSizeAndCurve) {
  model::Chart& chart = h.form->schedule.Chart1;
  const QSize size = plotOf(chart)->size();
  struct Case {
    model::PictureFormat format;
    const char* name;
  };
  const Case cases[] = {{model::PictureFormat::Bmp, "kind.bmp"},
                        {model::PictureFormat::Png, "kind.png"},
                        {model::PictureFormat::Svg, "kind.svg"},
                        {model::PictureFormat::Pdf, "kind.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = out.picture({&chart}, c.format);
    const std::string path = dir.write(c.name, bytes);
    keep(path, (std::string("picture_") + c.name).c_str());
    if (c.format == model::PictureFormat::Svg) {
      QSvgRenderer svg(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
      EXPECT_EQ(svg.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Drawn at 96 dots per inch, a PDF's page is the chart's size.
    const QImage image = imageOf(c.format, bytes, path, size, 96, dir);
    // Poppler rounds the page to whole pixels.
    EXPECT_NEAR(image.width(), size.width(), 1);
    EXPECT_NEAR(image.height(), size.height(), 1);
    EXPECT_GT(reddish(image), 50) << "the curve";
  }
}

// A picture of a size and resolution: its pixels, its resolution, and the chart laid out
// as on a screen of the picture's size at 96 dots per inch, scaled up, so that the curve
// is about as many times wider as the resolution is higher.
TEST_F(ChartOutputTest, APictureOfAGivenSizeScalesWithItsResolution) {
  model::Chart& chart = h.form->schedule.Chart1;
  // As on screen is the picture as it always was, byte for byte.
  for (model::PictureFormat f : {model::PictureFormat::Bmp, model::PictureFormat::Png})
    EXPECT_EQ(out.picture({&chart}, f, model::PictureSize{}), out.picture({&chart}, f));

  const QSize pixels(1600, 900);
  const auto curveAt = [&](int dpi) {
    return reddish(imageOf(model::PictureFormat::Png,
                           out.picture({&chart}, model::PictureFormat::Png, {1600, 900, dpi}), "",
                           pixels, dpi, dir));
  };
  const int at96 = curveAt(96);
  const int at300 = curveAt(300);
  EXPECT_GT(at300, 2 * at96) << at96 << " " << at300;
  EXPECT_LT(at300, 5 * at96) << at96 << " " << at300;

  const model::PictureFormat kinds[] = {model::PictureFormat::Png, model::PictureFormat::Svg,
                                        model::PictureFormat::Pdf, model::PictureFormat::Bmp};
  for (model::PictureFormat f : kinds) {
    const char* const names[] = {"sized300.bmp", "sized300.png", "sized300.svg", "sized300.pdf"};
    const char* name = names[static_cast<int>(f)];
    SCOPED_TRACE(name);
    const std::string bytes = out.picture({&chart}, f, {1600, 900, 300});
    const std::string path = dir.write(name, bytes);
    keep(path, (std::string("picture_") + name).c_str());
    const QImage image = imageOf(f, bytes, path, pixels, 300, dir);
    EXPECT_NEAR(image.width(), 1600, 1);
    EXPECT_NEAR(image.height(), 900, 1);
    EXPECT_GT(reddish(image), at300 / 2) << "the curve, as wide as in the PNG";
    if (f == model::PictureFormat::Png || f == model::PictureFormat::Bmp) {
      EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.5);
    }
    if (f == model::PictureFormat::Svg) {
      // Its own units are the screen's: 1600 / (300 / 96) = 512.
      QSvgRenderer svg(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
      EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 512, 288));
      // Shown 1600 × 900 CSS pixels (96 to the inch) wide and high.
      EXPECT_NE(bytes.find("width=\"423.333mm\" height=\"238.125mm\""), std::string::npos);
    }
  }
}

// The five stacked charts come out as one picture, each where it stands on screen.
TEST_F(ChartOutputTest, TheFiveChartsMakeOnePictureStackedAsShown) {
  FiveSchedulesPage& five = h.form->fiveSchedules;
  window->pages()->setCurrentIndex(4);
  QCoreApplication::processEvents();
  five.ComboBox6.setItemIndex(1);
  five.RadioButton8.click();
  five.Button9.click();
  while (five.running()) five.Timer4.fire();
  QCoreApplication::processEvents();
  const auto charts = five.charts();
  QRect all;
  for (model::Chart* c : charts) all = all.united(plotOf(*c)->geometry());
  QImage image;
  const std::string bytes = out.picture({charts.begin(), charts.end()}, model::PictureFormat::Png);
  ASSERT_TRUE(image.loadFromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())), "PNG"));
  image.save(QStringLiteral(KALDREN_BINARY_DIR "/screenshots/picture_five_stacked.png"));
  EXPECT_EQ(image.size(), all.size());
  // The second chart's orange curve lies in its own band, below the first chart.
  const QRect second = plotOf(*charts[1])->geometry().translated(-all.topLeft());
  int inBand = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 128, 0) & 0xFFFFFF))
        ++(second.contains(x, y) ? inBand : outside);
  EXPECT_GT(inBand, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(ChartOutputTest, TheClipboardGetsThePicture) {
  model::Chart& chart = h.form->phase.Chart2;
  QtClipboard clipboard;
  clipboard.setPicture(out.picture({&chart}, model::PictureFormat::Png));
  const QImage onBoard = QGuiApplication::clipboard()->image();
  EXPECT_EQ(onBoard.size(), plotOf(chart)->size());
  // What is no PNG never reaches the clipboard.
  EXPECT_EQ(kaldren::testing::thrownMessage([&] { clipboard.setPicture("not a picture"); }),
            "The picture could not be put on the clipboard: it is not a PNG image.");
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), plotOf(chart)->size());
}

// "Copy chart" of the window, through the real services, on the five charts' page.
TEST_F(ChartOutputTest, CopyChartOfTheFivePagePutsTheStackOnTheClipboard) {
  QtClipboard clipboard;
  h.services.charts = &out;
  h.services.clipboard = &clipboard;
  window->pages()->setCurrentIndex(4);
  QCoreApplication::processEvents();
  h.form->CopyChartAction.userExecute();
  EXPECT_TRUE(h.messages.errors.empty());
  QRect all;
  for (model::Chart* c : h.form->fiveSchedules.charts()) all = all.united(plotOf(*c)->geometry());
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), all.size());
}

}  // namespace
}  // namespace kaldren::qt
