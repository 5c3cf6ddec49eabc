/*
 * Takes a scripted main window through creation, first showing and the opening of a file; open()
 * works on the form that create() made, so that must come first.
 */
#include "support/scripted_services.h"

#include "app/startup.h"

namespace kaldren::testing {

TForm1& Harness::create() {
  form = makeForm ? makeForm(services, dispatcher, context)
                  : std::make_unique<TForm1>(services, dispatcher, context);
  createMain(*form);
  return *form;
}

TForm1& Harness::createAndShow() {
  create();
  for (model::Page* p : form->PageControl1.pages()) p->setBounds(0, 0, 926, 629);
  showMain(*form);
  return *form;
}

void Harness::open(const std::string& path, int filter) {
  // Queued before the action runs, because a dialog that finds no answer counts as cancelled.
  dialogs.answers.push_back(ScriptedDialogs::Answer{path, filter});
  form->OpenAction.userExecute();
}

}  // namespace kaldren::testing
