// The main window's creation, first showing, layout on resize and exit.

#include "app/form1.h"
#include "data/file_kind.h"
#include "data/file_names.h"

namespace kaldren {

using namespace model;

void TForm1::FormCreate() {
  Form4 = std::make_unique<TForm4>(dispatcher());
  AboutBox = std::make_unique<TAboutBox>(dispatcher());

  if (context_.args.empty()) return;
  const std::string& path = context_.args.front();
  if (path.empty() || !services_.files->fileExists(path)) return;

  st_.DataLoaded = true;
  st_.ScheduleHistory.clear();

  switch (fileKindOf(path)) {
    case FileKind::Excel:
      importExcel(path);
      ZapolnenieComboboxov();
      schedule.consGraph.setEnabled(true);
      break;
    case FileKind::Project:
      try {
        OpenProjPostr(loadProject(path));
      } catch (...) {
        // A half-built project is no project to save over: as after a failed open.
        SaveProjectAction.setEnabled(false);
        throw;
      }
      st_.ProjectFileName = path;
      schedule.consGraph.setEnabled(schedule.constructAllowed());
      break;
    case FileKind::Ksdb:
      readKsdb(path);
      ZapolnenieComboboxov();
      schedule.consGraph.setEnabled(true);
      break;
    case FileKind::Txt:
      readTxt(path);
      ZapolnenieComboboxov();
      schedule.consGraph.setEnabled(true);
      break;
    case FileKind::None:
      break;
  }

  fiveSchedules.Button9.setEnabled(true);
  setCaptionForFile(path);
  phase.Button5.setEnabled(true);
  pseudoPhase.Button6.setEnabled(true);
  SaveProjectasAction.setEnabled(true);
  SaveProjectAction.setEnabled(false);
}

void TForm1::FormShow() {
  Form5 = std::make_unique<TForm5>(dispatcher());
  Form4->razm();
  const bool noParameter = context_.args.empty() || context_.args.front().empty();
  if (noParameter && Form4->CheckBox10.checked()) services_.windows->showModal(*Form5);
}

void TForm1::FormResize() {
  for (ChartPage* p : chartPages()) p->resize();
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
