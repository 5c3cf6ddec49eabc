// The captions of every window from a language file. The lines go out in a fixed
// order: the main window's (0 to 33, 45, 49 to 52), their copies, the about box, the
// options dialog's own lines, then their copies. A short file stops at the first line
// it lacks, so what stands before that point in the order is applied and the rest keeps
// its text. Where a line goes into a hint or a title, its '&' (the key of a menu item or
// button) is dropped: the tips and title bars show "Exit", not "E&xit".

#include <functional>
#include <map>

#include "app/form1.h"
#include "base/captions.h"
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
  PictureSizeDialog.setCaptions(L.all());
  TimeDialog.setCaptions(L.all());
  WorkbookDialog.setCaptions(L.all());
  fileCommands.setCaptions(L.all());
  services_.messages->setButtonCaptions({addedCaption(L.all(), Caption::YesButton),
                                         addedCaption(L.all(), Caption::NoButton),
                                         addedCaption(L.all(), Caption::Cancel)});
  languageLines_ = L.all();
  columnLeftOutCaption = addedCaption(L.all(), Caption::ColumnLeftOut);
  // Hints and titles show a line without its key marker.
  auto plain = [](const std::string& t) { return withoutKeyMarker(t); };
  // The window's own texts among lines 0 to 33 ("Schedule info" to "Redo"); the rest
  // are the pages'.
  using Set = std::function<void(const std::string&)>;
  auto menu = [this](const char* name) -> Set {
    return [this, name](const std::string& t) { setMenuCaption(name, t); };
  };
  const std::map<Caption, Set> own = {
      {Caption::SaveProjectAs,
       [&](const std::string& t) { SaveProjectasAction.setHint(plain(t)); }},
      {Caption::SaveProject, [&](const std::string& t) { SaveProjectAction.setHint(plain(t)); }},
      {Caption::File, menu("File1")},
      {Caption::Service, menu("Servise1")},
      {Caption::Help, menu("Help2")},
      {Caption::OpenDataBase, menu("Open1")},
      {Caption::SaveAsPicture, menu("Save1")},
      {Caption::Print, menu("Print1")},
      {Caption::Exit, menu("Exit1")},
      {Caption::Options, menu("Options1")},
      {Caption::About, menu("Help1")},
      {Caption::DataBase, [&](const std::string& t) { TabSheet1.setCaption(t); }},
      {Caption::Clear, [&](const std::string& t) { ClearAction.setCaption(t); }},
      {Caption::Open, [&](const std::string& t) { OpenDialog1.title = plain(t); }},
      {Caption::Save, [&](const std::string& t) { SaveDialog1.title = plain(t); }},
      {Caption::OpenProject, [&](const std::string& t) { OpenDialog2.title = plain(t); }},
      {Caption::Edit, menu("Edit7")},
      {Caption::Undo, [&](const std::string& t) { UndoAction.setCaption(t); }},
      {Caption::Redo, [&](const std::string& t) { RedoAction.setCaption(t); }},
  };
  for (const CaptionRow& row : captionRows(Caption::ScheduleInfo, Caption::Redo)) {
    const std::string& t = L[row.caption];
    if (const auto set = own.find(row.caption); set != own.end()) set->second(t);
  }
  setMenuCaption("ools1", L[Caption::Tools]);
  for (const CaptionRow& row : captionRows(Caption::Properties, Caption::FatBlueSchedule))
    L[row.caption];  // the pages'

  // Their copies.
  SaveProjectasAction.setCaption(L[Caption::SaveProjectAs]);
  SaveDialog2.title = plain(L[Caption::SaveProjectAs]);
  SaveProjectAction.setCaption(L[Caption::SaveProject]);
  AbortAction.setCaption(L[Caption::Abort]);
  SSAction.setCaption(L[Caption::Stop]);
  HelpAction.setHint(plain(L[Caption::Help]));
  Form5->Button1.setCaption(L[Caption::OpenDataBase]);
  OpenAction.setHint(plain(L[Caption::OpenDataBase]));
  SaveToBitmapAction.setHint(plain(L[Caption::SaveAsPicture]));
  Form5->Button8.setCaption(L[Caption::FiveSchedules]);
  Form4->GroupBox13.setCaption(L[Caption::FiveSchedules]);
  PrintAction.setHint(plain(L[Caption::Print]));
  Form5->Button5.setCaption(L[Caption::Exit]);
  ExitAction.setHint(plain(L[Caption::Exit]));
  Form4->setCaption(plain(L[Caption::Options]));
  OptionsAction.setHint(plain(L[Caption::Options]));
  AboutAction.setHint(plain(L[Caption::About]));
  Form5->Button6.setCaption(L[Caption::DataBase]);
  Form5->Button2.setCaption(L[Caption::Schedule]);
  Form4->GroupBox4.setCaption(L[Caption::Schedule]);
  Form5->Button4.setCaption(L[Caption::PhasePortrait]);
  Form4->GroupBox5.setCaption(L[Caption::PhasePortrait]);
  OpenProjectAction.setCaption(L[Caption::OpenProject]);
  OpenProjectAction.setHint(plain(L[Caption::OpenProject]));
  Form5->Button3.setCaption(L[Caption::PseudoPhasePortrait]);
  Form4->GroupBox10.setCaption(L[Caption::PseudoPhasePortrait]);

  // The about box, then the options dialog's own lines.
  AboutBox->setCaption(plain(L[Caption::About]));
  TForm4& o = *Form4;
  o.GroupBox8.setCaption(L[Caption::General]);
  o.GroupBox7.setCaption(L[Caption::Menu]);
  o.CheckBox3.setCaption(L[Caption::HideToolbar]);
  o.GroupBox6.setCaption(L[Caption::LineType]);
  o.RadioButton5.setCaption(L[Caption::Thin]);
  o.RadioButton6.setCaption(L[Caption::Fat]);
  o.GroupBox5.setCaption(L[Caption::PhasePortrait]);
  o.GroupBox1.setCaption(L[Caption::Visual]);
  o.CheckBox2.setCaption(L[Caption::Legend]);
  o.GroupBox3.setCaption(L[Caption::Language]);
  o.RadioButton3.setCaption(L[Caption::English]);
  o.RadioButton4.setCaption(L[Caption::Russian]);
  o.GroupBox4.setCaption(L[Caption::Schedule]);
  o.GroupBox13.setCaption(L[Caption::FiveSchedules]);
  o.CheckBox6.setCaption(L[Caption::SchedulesProperties]);
  o.CheckBox7.setCaption(L[Caption::ShowTime]);
  o.CheckBox8.setCaption(L[Caption::ShowTwoSchedules]);
  o.CheckBox10.setCaption(L[Caption::ManagementWindow]);
  o.CheckBox11.setCaption(addedCaption(L.all(), Caption::DarkCharts));
  o.CheckBox12.setCaption(addedCaption(L.all(), Caption::ValueAxes));

  // Their twins in the dialog, and the management window's title.
  for (GroupBox* g : {&o.GroupBox14, &o.GroupBox2, &o.GroupBox11})
    g->setCaption(L[Caption::LineType]);
  for (RadioButton* r : {&o.RadioButton9, &o.RadioButton1, &o.RadioButton7})
    r->setCaption(L[Caption::Thin]);
  for (RadioButton* r : {&o.RadioButton10, &o.RadioButton2, &o.RadioButton8})
    r->setCaption(L[Caption::Fat]);
  for (GroupBox* g : {&o.GroupBox9, &o.GroupBox12}) g->setCaption(L[Caption::Visual]);
  for (CheckBox* c : {&o.CheckBox4, &o.CheckBox5}) c->setCaption(L[Caption::Legend]);
  o.CheckBox9.setCaption(L[Caption::ShowTwoSchedules]);
  Form5->setCaption(plain(L[Caption::ManagementWindow]));

  // Added commands.
  CopyChartAction.setCaption(addedCaption(L.all(), Caption::CopyChart));
  TimeAction.setCaption(addedCaption(L.all(), Caption::TimeCommand));
  ImportWorkbookAction.setCaption(addedCaption(L.all(), Caption::ImportWorkbook));
  readoutCopyCaption = addedCaption(L.all(), Caption::CopyReadout);
  showTiming();
  notify();  // the binding's own texts (the readout's menu) follow the window's
  SaveDialog1.filter = pictureFilter(L.all());
}

}  // namespace kaldren
