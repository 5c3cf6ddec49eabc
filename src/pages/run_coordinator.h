#pragma once
// One run at a time across the pages. While a page animates, nothing may start another
// run or replace the data under it: every page's Construct and the data commands are
// off. At the run's end the running page's Construct follows its own rule again, the
// others' their rule where they offered Construct before, and the data commands come
// back as they were.
#include <vector>

#include "model/action.h"

namespace kaldren {

class ChartPage;

class RunCoordinator {
 public:
  // The pages in window order (each page adds itself as it is made), and the data
  // commands a run holds off.
  void addPage(ChartPage& page) { pages_.push_back(&page); }
  const std::vector<ChartPage*>& pages() const { return pages_; }
  void addDataCommand(model::Action& action) { data_.push_back({&action, false}); }

  bool running() const { return runner_ != nullptr; }
  ChartPage* runner() const { return runner_; }
  // Starts `page`'s run; false (and nothing changes) while another run goes.
  bool begin(ChartPage& page);
  // Ends `page`'s run; a page that is not running changes nothing.
  void end(ChartPage& page);
  // Holds off what a run holds off while no page runs (a file read in the background):
  // false, and nothing changes, while a run goes or the hold is already taken. No run
  // begins while it is held.
  bool hold();
  // Lets go of the hold: the Constructs follow their pages' rules again and the data
  // commands come back as they were. Nothing changes without a hold.
  void release();
  bool held() const { return held_; }

 private:
  struct Held {
    model::Action* action;
    bool was;
  };
  std::vector<ChartPage*> pages_;
  std::vector<Held> data_;
  // Constructs a page rule allows but something else (a test, a later option) held
  // off before the run stay off after it.
  std::vector<bool> constructWas_;
  ChartPage* runner_ = nullptr;
  bool held_ = false;
  // Switches everything off, noting what was on.
  void holdAll();
  // Gives the data commands back their states and each page's Construct its rule
  // (`kept`: that page's even where it was off before).
  void restoreAll(const ChartPage* kept);
};

}  // namespace kaldren
