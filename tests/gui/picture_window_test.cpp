// A picture of the "Schedule" page saved from the real window at a size and resolution:
// the file dialog's PNG filter, then the size dialog set to 1600 × 900 pixels at 300 dots
// per inch (screenshots of the dialog and of the picture), the PNG read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/main_window.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::pixelsNear;
using kaldren::testing::whenModal;

// Draws one curve, then saves it through two modal dialogs in turn. Each dialog's handler is
// registered before the step that opens it, and the saved file is checked from disk.
TEST(PictureWindow, ASchedulePictureAt300DotsPerInch) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  TForm1& f = sample.form();
  WidgetTree& w = sample.widgets();
  sample.window().pages()->setCurrentIndex(1);
  kaldren::testing::pickByKeys(w.widgetAs<QComboBox>(f.schedule.ComboBox1), 1);
  QTest::mouseClick(w.widget(f.schedule.consGraph), Qt::LeftButton);
  ASSERT_GT(f.schedule.Series1.count(), 0u);
  // A title longer than the legend's width: cut on screen, whole in the picture.
  f.schedule.Chart1.seriesAt(0).setTitle("d(Drehzahl des Motors links [1/min]-S)");
  QTest::qWait(100);

  const QString shots = kaldren::testing::screenshotDir();
  const QString base = sample.data.path() + "/run1";
  bool sizeAsked = false;
  // Set up before SaveToBitmapAction runs below, as the answers must be waiting when the file
  // dialog opens.
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    const QStringList filters = dialog->nameFilters();
    // The PNG filter is taken by position, so the list's length is checked before indexing it.
    ASSERT_EQ(filters.size(), 4);
    dialog->selectNameFilter(filters[1]);  // PNG
    dialog->setDirectory(sample.data.path());
    // Qt's own file dialog names its line edit fileNameEdit. The bare name typed there relies on
    // the directory set above, while the fallback passes the full path.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(QStringLiteral("run1"));
    else
      dialog->selectFile(base);
    // Nested here because the size dialog comes after the file dialog is accepted.
    whenModal<FormDialog>([&](FormDialog* d) {
      auto& form = static_cast<PictureSizeForm&>(d->form());
      WidgetTree& dw = d->widgets();
      EXPECT_EQ(d->windowTitle(), "Picture size");
      EXPECT_TRUE(dw.widgetAs<QRadioButton>(form.ScreenButton)->isChecked());
      EXPECT_FALSE(dw.widgetAs<QSpinBox>(form.WidthEdit)->isEnabled());
      // The width box starts disabled while the screen choice is on, so the pixel choice must be
      // clicked before any value is set.
      dw.widgetAs<QRadioButton>(form.PixelsButton)->click();
      auto set = [&](const model::SpinEdit& c, int v) {
        auto* box = dw.widgetAs<QSpinBox>(c);
        ASSERT_TRUE(box->isEnabled());
        box->setValue(v);
      };
      set(form.WidthEdit, 1600);
      set(form.HeightEdit, 900);
      set(form.ResolutionEdit, 300);
      EXPECT_EQ(form.PixelsLabel.caption(), "The picture will be 1600 × 900 pixels.");
      QTest::qWait(200);
      EXPECT_TRUE(d->grab().save(shots + "/picture_size_dialog.png"));
      sizeAsked = true;
      dw.widgetAs<QPushButton>(form.OkButton)->click();
    });
    // Queued, so this handler returns to the dialog's event loop before the dialog closes.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  f.SaveToBitmapAction.userExecute();
  QTest::qWait(100);
  // The checks inside the size handler prove nothing unless it ran.
  EXPECT_TRUE(sizeAsked);

  // The name was typed without a suffix, so finding run1.png also shows that one was added.
  const QString png = base + ".png";
  QFile file(png);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << png.toStdString();
  EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  file.close();
  const QImage picture(png, "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(1600, 900));
  // PNG keeps whole dots per metre: 300 / 0.0254 is about 11811.02, and 11811 reads back as
  // 299.9995, hence the tolerance.
  EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, 300, 0.5);
  EXPECT_NEAR(picture.dotsPerMeterY() * 0.0254, 300, 0.5);
  EXPECT_GT(pixelsNear(picture, Qt::red), 3000) << "the curve, three pixels wide";
  // QFile::copy does not overwrite, so a picture left by an earlier run has to go first.
  QFile::remove(shots + "/picture_schedule_300dpi.png");
  EXPECT_TRUE(QFile::copy(png, shots + "/picture_schedule_300dpi.png"));
}

}  // namespace
}  // namespace kaldren::qt
