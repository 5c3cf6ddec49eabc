// Makes the example project examples/engine_test.ksp with the program's own commands:
// it opens examples/engine_test.ksdb through "Open data base", builds the charts as a
// user would (two schedule curves, the phase portrait, the pseudo-phase portrait) and
// writes them with "Save project as". Run from the repository's root:
//
//   ./build/make_example_project examples/engine_test.ksdb examples/engine_test.ksp
//
// A page that cannot build its chart in this version says so, and its record stays out.
#include <deque>
#include <iostream>
#include <string>

#include "app/form1.h"
#include "app/startup.h"
#include "data/file_write.h"
#include "data/text_lines.h"
#include "model/dispatcher.h"

namespace {

using namespace kaldren;

struct Messages : model::MessageService {
  int errors = 0;
  void showError(const std::string& t) override {
    ++errors;
    std::cerr << "error: " << t << '\n';
  }
  void showInfo(const std::string& t) override { std::cerr << "note: " << t << '\n'; }
};

struct Windows : model::WindowService {
  void showModal(model::Form&) override {}
  void closeModal(model::Form&) override {}
  void terminate() override {}
  void sleepMs(int) override {}
};

// Each dialog takes the next name and filter.
struct Dialogs : model::FileDialogService {
  std::deque<std::pair<std::string, int>> answers;
  template <class D>
  bool answer(D& d) {
    if (answers.empty()) return false;
    d.fileName = answers.front().first;
    d.filterIndex = answers.front().second;
    answers.pop_front();
    return true;
  }
  bool execute(model::OpenDialog& d) override { return answer(d); }
  bool execute(model::SaveDialog& d) override { return answer(d); }
};

struct Files : model::FileSystem {
  bool fileExists(const std::string& p) override {
    try {
      (void)readFileBytes(p);
      return true;
    } catch (...) {
      return false;
    }
  }
  std::string readFile(const std::string& p) override { return readFileBytes(p); }
  void writeFile(const std::string& p, const std::string& b) override { writeFileReplacing(p, b); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_example_project TABLE.ksdb PROJECT.ksp\n";
    return 2;
  }
  Messages messages;
  Windows windows;
  Dialogs dialogs;
  Files files;
  model::Services services;
  services.messages = &messages;
  services.windows = &windows;
  services.dialogs = &dialogs;
  services.files = &files;
  model::Dispatcher dispatcher(messages);
  ProgramContext context;
  context.decimalSeparator = '.';
  TForm1 form(services, dispatcher, context);
  createMain(form);
  showMain(form);

  dialogs.answers.push_back({argv[1], 2});
  form.OpenAction.userExecute();
  // engine_test.ksdb: Time, Temperature, Pressure, Vibration.
  SchedulePage& s = form.schedule;
  s.ComboBox1.userSelect(1);
  s.RadioButton1.click();
  s.UpDown2.userSetPosition(5);
  s.consGraph.click();
  s.ComboBox1.userSelect(2);
  s.RadioButton2.click();
  s.consGraph.click();

  form.phase.ComboBox2.userSelect(3);
  form.phase.RadioButton5.click();
  form.phase.Button5.click();

  form.pseudoPhase.ComboBox3.userSelect(1);
  form.pseudoPhase.ComboBox4.userSelect(2);
  form.pseudoPhase.RadioButton7.click();
  form.pseudoPhase.Button6.click();

  dialogs.answers.push_back({argv[2], 1});
  form.SaveProjectasAction.userExecute();
  return messages.errors == 0 ? 0 : 1;
}
