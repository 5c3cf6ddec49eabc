// Pictures and printing of the charts, and the chart copied to the clipboard.
#include <array>
#include <string>
#include <vector>

#include "app/form1.h"
#include "base/added_captions.h"
#include "base/error.h"

namespace kaldren {

namespace {

// The charts pictures and printing take, by the index of the page shown.
struct ChartOutputRule {
  const char* suffix;  // appended to the chosen name, before the picture's extension
  int marginPercent;   // of a print; the five stacked charts are not printed
  bool prints;
};

const ChartOutputRule* outputRule(int page) {
  static const std::array<ChartOutputRule, 4> rules{{
      {"", 5, true},
      {"-Phase portait", 0, true},
      {"-Pseudo-phase portait", 0, true},
      {"-5 Schedules", 0, false},
  }};
  if (page < 1 || page > 4) return nullptr;
  return &rules[static_cast<size_t>(page - 1)];
}

// The kinds of the save dialog's filter, in its order (filter index 1 first).
struct PictureKind {
  model::PictureFormat format;
  const char* extension;
  const char* english;  // the filter's name where no language line gives one
};
const std::array<PictureKind, 4> kPictureKinds{{
    {model::PictureFormat::Bmp, ".bmp", "bitmap file"},
    {model::PictureFormat::Png, ".png", "PNG picture"},
    {model::PictureFormat::Svg, ".svg", "SVG picture"},
    {model::PictureFormat::Pdf, ".pdf", "PDF document"},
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
  for (size_t i = 0; i < kPictureKinds.size(); ++i) {
    const PictureKind& k = kPictureKinds[i];
    const std::string pattern = std::string("*") + k.extension;
    // The bitmap's entry is the window's own, whatever the language.
    const std::string name =
        i == 0 ? std::string(k.english) : addedCaption(lines, kPictureKindLines + i - 1, k.english);
    if (!filter.empty()) filter += '|';
    filter += name + "(" + pattern + ")|" + pattern;
  }
  return filter;
}

std::string TForm1::onlyChartPages(const std::string& what) const {
  return "Only the charts of the pages \"" + schedule.TabSheet2.caption() + "\", \"" +
         phase.TabSheet3.caption() + "\" and \"" + pseudoPhase.TabSheet4.caption() + "\" are " +
         what;
}

void TForm1::SaveToBitmapActionExecute() {
  if (!services_.dialogs->execute(SaveDialog1)) return;
  const int page = PageControl1.activePageIndex();
  const ChartOutputRule* rule = outputRule(page);
  if (!rule) {
    services_.messages->showInfo(
        "Only the charts of the pages \"" + schedule.TabSheet2.caption() + "\", \"" +
        phase.TabSheet3.caption() + "\", \"" + pseudoPhase.TabSheet4.caption() + "\" and \"" +
        fiveSchedules.TabSheet5.caption() + "\" are saved as pictures: nothing was written.");
    return;
  }
  if (!services_.charts) throw Error("Pictures cannot be made here: there is no chart drawing.");
  ChartPage* shown = chartPages()[static_cast<size_t>(page - 1)];
  const PictureKind& kind = pictureKind(SaveDialog1.filterIndex);
  const std::string bytes = services_.charts->picture(shown->pictureCharts(), kind.format);
  // Written whole or not at all: a file already there stays as it was when this fails.
  services_.files->writeFile(SaveDialog1.fileName + rule->suffix + kind.extension, bytes);
}

void TForm1::CopyChartActionExecute() {
  ChartPage* shown = shownChartPage();
  if (!shown) return;
  if (!services_.charts || !services_.clipboard)
    throw Error("The chart cannot be copied here: there is no clipboard.");
  services_.clipboard->setPicture(
      services_.charts->picture(shown->pictureCharts(), model::PictureFormat::Png));
}

void TForm1::PrintActionExecute() {
  const int page = PageControl1.activePageIndex();
  const ChartOutputRule* rule = outputRule(page);
  if (!rule || !rule->prints) {
    services_.messages->showInfo(onlyChartPages("printed: nothing was printed."));
    return;
  }
  if (!services_.charts) throw Error("Printing is not possible here: there is no printer.");
  model::Chart& chart = chartPages()[static_cast<size_t>(page - 1)]->mainChart();
  services_.charts->print(chart, rule->marginPercent, chart.name());
}

}  // namespace kaldren
