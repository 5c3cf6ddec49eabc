// The main window's creation, first showing, layout on resize and exit.
#include <string_view>

#include "app/form1.h"
#include "app/file_names.h"

namespace kaldren {

using namespace ui;

void TForm1::FormCreate() {
  Form4 = std::make_unique<TForm4>(dispatcher());
  AboutBox = std::make_unique<TAboutBox>(dispatcher());
  // The portraits join their points in time order, not sorted by x.
  Chart2.seriesAt(0).setInsertionOrder(true);
  Chart3.seriesAt(0).setInsertionOrder(true);

  if (services_.args.empty()) return;
  const std::string& path = services_.args.front();
  if (path.empty() || !services_.files->fileExists(path)) return;

  st_.DataLoaded = true;
  st_.ScheduleHistory.clear();

  // The forms are compared exactly: "XLSX" or "Txt" select no reader.
  const std::string ext = extractFileExt(path);
  if (ext == ".XLS" || ext == ".xls" || ext == ".xlsx" || ext == ".XLSx") {
    importExcel(path);
    ZapolnenieComboboxov();
    consGraph.setEnabled(true);
  } else if (ext == ".ksp" || ext == ".KSP") {
    OpenProjPostr(path);
    st_.ProjectFileName = path;
    consGraph.setEnabled(st_.SeriesOnSchedule <= 5);
  } else if (ext == ".ksdb" || ext == ".KSDB") {
    readKsdb(path);
    ZapolnenieComboboxov();
    consGraph.setEnabled(true);
  } else if (ext == ".txt" || ext == ".TXT") {
    readTxt(path);
    ZapolnenieComboboxov();
    consGraph.setEnabled(true);
  }

  Button9.setEnabled(true);
  setCaptionForFile(path);
  Button5.setEnabled(true);
  Button6.setEnabled(true);
  SaveProjectasAction.setEnabled(true);
  SaveProjectAction.setEnabled(false);
}

void TForm1::FormShow() {
  Form5 = std::make_unique<TForm5>(dispatcher());
  Form4->razm();
  const bool noParameter = services_.args.empty() || services_.args.front().empty();
  if (noParameter && Form4->CheckBox10.checked()) services_.windows->showModal(*Form5);
}

void TForm1::FormResize() {
  const int sw = TabSheet2.width(), sh = TabSheet2.height();
  Chart1.setBounds(138, Chart1.top(), sw - 140, sh);

  auto portrait = [](Page& page, Chart& chart, Chart& lower, Label& red, Label& blue,
                     GroupBox& props, Label& yCaption, Label& xCaption) {
    const int w = page.width(), h = page.height();
    if (lower.visible()) {
      const int ch = (h / 3) * 2;
      const int lh = ch / 2;
      // The lower chart is docked to the bottom of the page over its full width.
      lower.setBounds(0, h - lh, w, lh);
      chart.setBounds(chart.left(), chart.top(), ch + 100, ch);
      red.setLeft(chart.left() + chart.width() + 20);
      blue.setLeft(red.left());
      props.setLeft(chart.left() + chart.width() + 10);
    } else {
      chart.setBounds(chart.left(), chart.top(), w - 139, h);
    }
    yCaption.setLeft(chart.width() / 2 + 20);
    xCaption.setTop(chart.height() / 2 - 30);
  };
  portrait(TabSheet3, Chart2, Chart9, Label32, Label33, GroupBox10, Label1, Label2);
  portrait(TabSheet4, Chart3, Chart10, Label34, Label35, GroupBox11, Label22, Label23);

  const int fw = TabSheet5.width() - st_.FiveChartsLeft;
  const int fh = TabSheet5.height() / 5;
  ui::Chart* charts[] = {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8};
  ui::Label* titles[] = {&Label6, &Label24, &Label26, &Label28, &Label30};
  ui::Label* maxima[] = {&Label7, &Label25, &Label27, &Label29, &Label31};
  for (int k = 0; k < 5; ++k) {
    const int top = k == 0 ? Chart4.top() : k * fh + (k - 1);
    charts[k]->setBounds(st_.FiveChartsLeft, top, fw, fh);
    titles[k]->setTop(top);
    maxima[k]->setTop(top + 25);
  }
}

void TForm1::ExitActionExecute() {
  if (onClose) onClose();
}

void TForm1::mwactionExecute() {
  if (!Form5) Form5 = std::make_unique<TForm5>(dispatcher());
  services_.windows->showModal(*Form5);
}

void TForm1::setCaptionForFile(const std::string& path) {
  setCaption(std::string(kMainCaption) + " - " + extractFileName(path));
}

}  // namespace kaldren
