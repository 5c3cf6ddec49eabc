/*
 * Lets one page's run or one background hold stand at a time, switching off the Constructs and
 * data commands through holdAll and giving them back through restoreAll. As runner_ and held_
 * exclude each other, a second holdAll cannot overwrite the saved states.
 */
#include "pages/run_coordinator.h"

#include "pages/chart_page.h"

namespace kaldren {

bool RunCoordinator::begin(ChartPage& page) {
  if (runner_ || held_) return false;
  runner_ = &page;
  holdAll();
  return true;
}

void RunCoordinator::end(ChartPage& page) {
  if (runner_ != &page) return;
  runner_ = nullptr;
  restoreAll(&page);
}

bool RunCoordinator::hold() {
  if (runner_ || held_) return false;
  held_ = true;
  holdAll();
  return true;
}

void RunCoordinator::release() {
  if (!held_) return;
  held_ = false;
  restoreAll(nullptr);
}

void RunCoordinator::holdAll() {
  constructWas_.clear();
  for (ChartPage* p : pages_) {
    constructWas_.push_back(p->constructButton().enabled());
    p->constructButton().setEnabled(false);
  }
  for (Held& h : data_) {
    h.was = h.action->enabled();
    h.action->setEnabled(false);
  }
}

void RunCoordinator::restoreAll(const ChartPage* kept) {
  for (size_t k = 0; k < pages_.size(); ++k) {
    ChartPage& p = *pages_[k];
    // A page added after holdAll has no saved state and counts as having been off.
    const bool was = k < constructWas_.size() && constructWas_[k];
    p.constructButton().setEnabled(p.constructAllowed() && (&p == kept || was));
  }
  for (Held& h : data_) h.action->setEnabled(h.was);
}

}  // namespace kaldren
