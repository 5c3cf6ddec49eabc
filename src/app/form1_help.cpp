// Help pages and the companion programs beside the program, through the desktop's
// shell. A missing help page is no error: nothing happens. A missing companion program
// is said, with the path it was looked for at, so that a menu item never does nothing.

#include "app/file_command_texts.h"
#include "app/form1.h"

namespace kaldren {

void TForm1::HelpActionExecute() { openHelp(schedule.consGraph.caption() == "Построить"); }

void TForm1::openHelp(bool russian) {
  const std::string path = context_.programDir + (russian ? "Help/Rus/KALDREN system help rus.htm"
                                                          : "Help/Eng/KALDREN system help eng.htm");
  if (!services_.files->fileExists(path)) return;
  if (services_.shell) services_.shell->openDocument(path);
}

void TForm1::Converter1Click() { startCompanion("KALDREN_converter", Caption::ConverterMissing); }
void TForm1::Graphmaking1Click() { startCompanion("Vizuz_izoved", Caption::GraphMakingMissing); }

void TForm1::startCompanion(const std::string& name, Caption missing) {
  // The names are fixed and the folder is the program's own: nothing from outside picks
  // what runs. A build for this system first, then one made for Windows (run as the
  // desktop runs such files).
  const std::string native = context_.programDir + name;
  for (const std::string& path : {native, native + ".exe"}) {
    if (!services_.files->fileExists(path)) continue;
    if (services_.shell) services_.shell->startProgram(path);
    return;
  }
  services_.messages->showError(file_texts::filled(addedCaption(languageLines_, missing),
                                                   services_.files->absolutePath(native)));
}

}  // namespace kaldren
