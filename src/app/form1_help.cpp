// Help pages and the companion programs beside the program, through the desktop's
// shell. A missing page or program is no error: nothing happens.

#include "app/form1.h"

namespace kaldren {

void TForm1::HelpActionExecute() { openHelp(schedule.consGraph.caption() == "Построить"); }

void TForm1::openHelp(bool russian) {
  const std::string path = context_.programDir + (russian ? "Help/Rus/KALDREN system help rus.htm"
                                                          : "Help/Eng/KALDREN system help eng.htm");
  if (!services_.files->fileExists(path)) return;
  if (services_.shell) services_.shell->openDocument(path);
}

void TForm1::Converter1Click() { startCompanion("KALDREN_converter"); }
void TForm1::Graphmaking1Click() { startCompanion("Vizuz_izoved"); }

void TForm1::startCompanion(const std::string& name) {
  // A build for this system first, then one made for Windows (run as the desktop runs
  // such files).
  for (const std::string& path :
       {context_.programDir + name, context_.programDir + name + ".exe"}) {
    if (!services_.files->fileExists(path)) continue;
    if (services_.shell) services_.shell->startProgram(path);
    return;
  }
}

}  // namespace kaldren
