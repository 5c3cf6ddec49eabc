// Pictures and printing of the charts, and the chart copied to the clipboard.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "base/captions.h"
#include "base/error.h"
#include "settings/settings_key.h"

namespace kaldren {

namespace {

// The kinds of the save dialog's filter, in its order (filter index 1 first).
struct PictureKind {
  model::PictureFormat format;
  const char* extension;
  std::optional<Caption> name;  // none: the bitmap's entry, the window's own in any language
};
const std::array<PictureKind, 4> kPictureKinds{{
    {model::PictureFormat::Bmp, ".bmp", std::nullopt},
    {model::PictureFormat::Png, ".png", Caption::PngPicture},
    {model::PictureFormat::Svg, ".svg", Caption::SvgPicture},
    {model::PictureFormat::Pdf, ".pdf", Caption::PdfDocument},
}};

// The kind of a filter index; an index out of range (a dialog that reports none) is
// the first, the bitmap.
const PictureKind& pictureKind(int filterIndex) {
  if (filterIndex < 1 || filterIndex > static_cast<int>(kPictureKinds.size()))
    return kPictureKinds[0];
  return kPictureKinds[static_cast<size_t>(filterIndex - 1)];
}

}  // namespace

std::string TForm1::pictureFilter(const std::vector<std::string>& lines) {
  std::string filter;
  for (const PictureKind& k : kPictureKinds) {
    const std::string pattern = std::string("*") + k.extension;
    const std::string name = k.name ? addedCaption(lines, *k.name) : "bitmap file";
    if (!filter.empty()) filter += '|';
    filter += name + "(" + pattern + ")|" + pattern;
  }
  return filter;
}

std::string TForm1::onlyChartPages(bool ChartPage::Output::*does, const std::string& what) const {
  std::vector<std::string> named;
  for (ChartPage* p : chartPages())
    if (p->output().*does) named.push_back(p->sheet().caption());
  std::string text = "Only the charts of the pages ";
  for (size_t k = 0; k < named.size(); ++k) {
    if (k > 0) text += k + 1 == named.size() ? " and " : ", ";
    text += "\"" + named[k] + "\"";
  }
  return text + " are " + what;
}

void TForm1::SaveToBitmapActionExecute() {
  if (!services_.dialogs->execute(SaveDialog1)) return;
  ChartPage* shown = shownChartPage();
  if (!shown || !shown->output().savesPicture) {
    services_.messages->showInfo(onlyChartPages(&ChartPage::Output::savesPicture,
                                                "saved as pictures: nothing was written."));
    return;
  }
  if (!services_.charts) throw Error("Pictures cannot be made here: there is no chart drawing.");
  const PictureKind& kind = pictureKind(SaveDialog1.filterIndex);
  const std::optional<model::PictureSize> size = askPictureSize(kind.format);
  if (!size) return;
  // Dark only when asked in the size dialog; every other picture stays on white.
  const bool dark = kind.format != model::PictureFormat::Bmp && Form4 &&
                    Form4->CheckBox11.checked() && PictureSizeDialog.DarkBox.checked();
  const std::string bytes =
      services_.charts->picture(shown->pictureCharts(), kind.format, *size, dark);
  // Written whole or not at all: a file already there stays as it was when this fails.
  services_.files->writeFile(SaveDialog1.fileName + shown->output().pictureSuffix + kind.extension,
                             bytes);
}

std::optional<model::PictureSize> TForm1::askPictureSize(model::PictureFormat format) {
  if (format == model::PictureFormat::Bmp) return model::PictureSize{};
  model::SettingsStore* store = services_.settings;
  // Without the key the choice lasts for this run, like the options.
  const bool stored = store && store->keyExists();
  PictureSizeForm::Choice choice = PictureSizeDialog.choice();
  if (stored) {
    try {
      choice = PictureSizeForm::fromStoredText(
          SettingsKey(*store).readString(PictureSizeForm::kValueName));
    } catch (const Error&) {
      choice = PictureSizeForm::Choice{};  // a value of another type: the default
    }
  }
  // A dark picture is offered while the charts are dark; the box keeps its answer for the run.
  PictureSizeDialog.DarkBox.setEnabled(Form4 && Form4->CheckBox11.checked());
  std::optional<model::PictureSize> size = PictureSizeDialog.run(choice);
  if (!size || !stored) return size;
  SettingsKey key(*store);
  key.writeString(PictureSizeForm::kValueName,
                  PictureSizeForm::storedText(PictureSizeDialog.choice()));
  try {
    key.close();
  } catch (const Error& e) {
    // The picture is still made; only the choice is not kept.
    services_.messages->showError(e.what());
  }
  return size;
}

void TForm1::CopyChartActionExecute() {
  ChartPage* shown = shownChartPage();
  if (!shown || !shown->output().savesPicture) return;
  if (!services_.charts || !services_.clipboard)
    throw Error("The chart cannot be copied here: there is no clipboard.");
  services_.clipboard->setPicture(
      services_.charts->picture(shown->pictureCharts(), model::PictureFormat::Png));
}

void TForm1::PrintActionExecute() {
  ChartPage* shown = shownChartPage();
  if (!shown || !shown->output().prints) {
    services_.messages->showInfo(
        onlyChartPages(&ChartPage::Output::prints, "printed: nothing was printed."));
    return;
  }
  if (!services_.charts) throw Error("Printing is not possible here: there is no printer.");
  model::Chart& chart = shown->mainChart();
  services_.charts->print(chart, shown->output().printMarginPercent, chart.name());
}

}  // namespace kaldren
