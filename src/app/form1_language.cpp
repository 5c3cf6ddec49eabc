// The captions of every window from a language file. The lines go out in a fixed
// order: the main window's (0 to 33, 45, 49 to 52), their copies, the about box, the
// options dialog's own lines, then their copies. A short file stops at the first line
// it lacks, so what stands before that point in the order is applied and the rest keeps
// its text. Where a line goes into a hint or a title, its '&' (the key of a menu item or
// button) is dropped: the tips and title bars show "Exit", not "E&xit".

#include <functional>
#include <map>

#include "app/form1.h"
#include "base/added_captions.h"
#include "settings/language_file.h"

namespace kaldren {

using namespace model;

void TForm1::applyLanguage(const std::string& lan) {
  if (lan != "Eng" && lan != "Rus") return;
  if (!Form5) createManagementWindow();
  const LanguageLines L(
      readLanguageFile(*services_.files, languageFilePath(context_.programDir, lan)));
  // The button of the language; its handler does nothing, the language being this one.
  (lan == "Rus" ? Form4->RadioButton4 : Form4->RadioButton3).setChecked(true);

  // The main window. Each page sets its own controls from the lines there are; the
  // window's own texts follow in order, and the first line the file lacks stops it.
  for (ChartPage* p : chartPages()) p->setCaptions(L.all());
  CsvDialog.setCaptions(L.all());
  fileCommands.setCaptions(L.all());
  auto line = [&L](size_t i) -> const std::string& { return L[i]; };
  // Hints and titles show a line without its key marker.
  auto plain = [](const std::string& t) { return withoutKeyMarker(t); };
  // The window's own texts among lines 0 to 33, by line; the rest are the pages'.
  using Set = std::function<void(const std::string&)>;
  auto menu = [this](const char* name) -> Set {
    return [this, name](const std::string& t) { setMenuCaption(name, t); };
  };
  const std::map<size_t, Set> own = {
      {1, [&](const std::string& t) { SaveProjectasAction.setHint(plain(t)); }},
      {2, [&](const std::string& t) { SaveProjectAction.setHint(plain(t)); }},
      {8, menu("File1")},
      {9, menu("Servise1")},
      {10, menu("Help2")},
      {11, menu("Open1")},
      {12, menu("Save1")},
      {18, menu("Print1")},
      {19, menu("Exit1")},
      {20, menu("Options1")},
      {21, menu("Help1")},
      {22, [&](const std::string& t) { TabSheet1.setCaption(t); }},
      {25, [&](const std::string& t) { ClearAction.setCaption(t); }},
      {27, [&](const std::string& t) { OpenDialog1.title = plain(t); }},
      {28, [&](const std::string& t) { SaveDialog1.title = plain(t); }},
      {29, [&](const std::string& t) { OpenDialog2.title = plain(t); }},
      {31, menu("Edit7")},
      {32, [&](const std::string& t) { UndoAction.setCaption(t); }},
      {33, [&](const std::string& t) { RedoAction.setCaption(t); }},
  };
  for (size_t i = 0; i <= 33; ++i) {
    const std::string& t = line(i);
    if (const auto set = own.find(i); set != own.end()) set->second(t);
  }
  setMenuCaption("ools1", line(45));
  for (size_t i = 49; i <= 52; ++i) line(i);  // the pages'

  // Their copies.
  SaveProjectasAction.setCaption(L[1]);
  SaveDialog2.title = plain(L[1]);
  SaveProjectAction.setCaption(L[2]);
  AbortAction.setCaption(L[6]);
  SSAction.setCaption(L[7]);
  HelpAction.setHint(plain(L[10]));
  Form5->Button1.setCaption(L[11]);
  OpenAction.setHint(plain(L[11]));
  SaveToBitmapAction.setHint(plain(L[12]));
  Form5->Button8.setCaption(L[14]);
  Form4->GroupBox13.setCaption(L[14]);
  PrintAction.setHint(plain(L[18]));
  Form5->Button5.setCaption(L[19]);
  ExitAction.setHint(plain(L[19]));
  Form4->setCaption(plain(L[20]));
  OptionsAction.setHint(plain(L[20]));
  AboutAction.setHint(plain(L[21]));
  Form5->Button6.setCaption(L[22]);
  Form5->Button2.setCaption(L[23]);
  Form4->GroupBox4.setCaption(L[23]);
  Form5->Button4.setCaption(L[24]);
  Form4->GroupBox5.setCaption(L[24]);
  OpenProjectAction.setCaption(L[29]);
  OpenProjectAction.setHint(plain(L[29]));
  Form5->Button3.setCaption(L[30]);
  Form4->GroupBox10.setCaption(L[30]);

  // The about box, then the options dialog's own lines.
  AboutBox->setCaption(plain(L[21]));
  TForm4& o = *Form4;
  o.GroupBox8.setCaption(L[34]);
  o.GroupBox7.setCaption(L[35]);
  o.CheckBox3.setCaption(L[36]);
  o.GroupBox6.setCaption(L[37]);
  o.RadioButton5.setCaption(L[38]);
  o.RadioButton6.setCaption(L[39]);
  o.GroupBox5.setCaption(L[24]);
  o.GroupBox1.setCaption(L[40]);
  o.CheckBox2.setCaption(L[41]);
  o.GroupBox3.setCaption(L[42]);
  o.RadioButton3.setCaption(L[43]);
  o.RadioButton4.setCaption(L[44]);
  o.GroupBox4.setCaption(L[23]);
  o.GroupBox13.setCaption(L[14]);
  o.CheckBox6.setCaption(L[46]);
  o.CheckBox7.setCaption(L[47]);
  o.CheckBox8.setCaption(L[48]);
  o.CheckBox10.setCaption(L[53]);

  // Their twins in the dialog, and the management window's title.
  for (GroupBox* g : {&o.GroupBox14, &o.GroupBox2, &o.GroupBox11}) g->setCaption(L[37]);
  for (RadioButton* r : {&o.RadioButton9, &o.RadioButton1, &o.RadioButton7}) r->setCaption(L[38]);
  for (RadioButton* r : {&o.RadioButton10, &o.RadioButton2, &o.RadioButton8}) r->setCaption(L[39]);
  for (GroupBox* g : {&o.GroupBox9, &o.GroupBox12}) g->setCaption(L[40]);
  for (CheckBox* c : {&o.CheckBox4, &o.CheckBox5}) c->setCaption(L[41]);
  o.CheckBox9.setCaption(L[48]);
  Form5->setCaption(plain(L[53]));

  // Added commands.
  CopyChartAction.setCaption(addedCaption(L.all(), kCopyChartLine, "Copy chart"));
  SaveDialog1.filter = pictureFilter(L.all());
}

}  // namespace kaldren
