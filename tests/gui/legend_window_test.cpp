// A legend title too long for the Schedule chart's legend, in the real window: cut on
// screen with its whole text as the entry's tool tip, whole (wrapped) in the picture
// saved through "Save as a picture" and its file dialog.
#include <gtest/gtest.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolTip>
#include <cmath>

#include "gui_app.h"
#include "qt/chart_binder.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::openMainWindow;

// The lines of text in `img` within `area`: runs of rows that hold dark pixels.
int textLines(const QImage& img, const QRect& area) {
  int lines = 0;
  bool inLine = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool ink = false;
    for (int x = area.left(); x <= area.right() && !ink; ++x) {
      const QRgb p = img.pixel(x, y);
      ink = qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
    }
    lines += ink && !inLine;
    inLine = ink;
  }
  return lines;
}

TEST(LegendWindow, ACutTitleHasItsTipOnScreenAndIsWholeInThePicture) {
  guiApp();
  QTemporaryDir config, data;
  qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
  qputenv("KALDREN_SPLASH_MS", "0");
  const QString column = "Drehzahl des Motors links [1/min]";
  const QString file = data.path() + "/speed.ksdb";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QTextStream s(&f);
    s << "2\n300\nTime\n";
    for (int k = 0; k < 300; ++k) s << k * 0.5 << "\n";
    s << column << "\n";
    for (int k = 0; k < 300; ++k) s << 1500 + 400 * std::sin(k / 20.0) << "\n";
  }
  QtStartupHost host(*qApp, {file.toStdString()}, '.');
  openMainWindow(host);
  TForm1& f = *host.form();
  WidgetTree& w = host.window()->widgets();
  auto click = [&](const model::Control& c) {
    QWidget* widget = w.widget(c);
    ASSERT_NE(widget, nullptr) << c.name();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  };
  kaldren::testing::pickByKeys(w.widgetAs<QComboBox>(f.schedule.ComboBox1), 1);
  click(f.schedule.RadioButton2);
  click(f.schedule.CheckBox5);
  click(f.schedule.consGraph);
  const QString title = "d(" + column + "-S)";
  ASSERT_EQ(QString::fromStdString(f.schedule.Chart1.seriesAt(0).title()), title);
  QTest::qWait(50);

  // On screen: cut, and whole in the entry's tip.
  auto* plot = qobject_cast<ChartPlot*>(w.widget(f.schedule.Chart1));
  ASSERT_NE(plot, nullptr);
  auto* legend = qobject_cast<QwtLegend*>(plot->legend());
  ASSERT_NE(legend, nullptr);
  QwtLegendLabel* entry = nullptr;
  for (QwtLegendLabel* l : legend->contentsWidget()->findChildren<QwtLegendLabel*>())
    if (l->data().title().text() == title) entry = l;
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->text().text().endsWith(QChar(0x2026))) << entry->text().text().toStdString();
  const QPoint at = entry->rect().center();
  QHelpEvent tip(QEvent::ToolTip, at, entry->mapToGlobal(at));
  QApplication::sendEvent(entry, &tip);
  EXPECT_EQ(QToolTip::text(), title);
  QToolTip::hideText();
  const QImage screen = plot->grab().toImage();

  // The picture, as the user saves it.
  const QString name = data.path() + "/speed";
  kaldren::testing::whenModal<QFileDialog>([name](QFileDialog* dialog) {
    dialog->setDirectory(QFileInfo(name).absolutePath());
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(QFileInfo(name).fileName());
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  f.SaveToBitmapAction.userExecute();
  const QImage picture(name + ".bmp", "BMP");
  ASSERT_FALSE(picture.isNull());
  const QString shots = kaldren::testing::screenshotDir();
  picture.save(shots + "/legend_whole_title_picture.png");
  screen.save(shots + "/legend_whole_title_screen.png");
  ASSERT_EQ(picture.size(), screen.size());
  // Beside the canvas, where the screen has it: the title on more lines than the screen's
  // one, and the canvas's frame where it stands.
  const QRect canvas = plot->canvas()->geometry();
  const QRect entryArea(canvas.right() + 4, entry->mapTo(plot, QPoint(0, 0)).y(),
                        plot->width() - canvas.right() - 5, 3 * entry->height());
  EXPECT_EQ(textLines(screen, entryArea), 1);
  EXPECT_GE(textLines(picture, entryArea), 2);
  // (The renderer draws the frame's right side a pixel further in than the screen.)
  const QRect frameSide(canvas.right() - 1, canvas.center().y(), 2, 1);
  EXPECT_EQ(textLines(picture, frameSide), 1);
}

}  // namespace
}  // namespace kaldren::qt
