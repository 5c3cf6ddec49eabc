#pragma once
// What the pages whose construction is still to come share today: Construct is offered
// once data is loaded and says plainly that the page cannot draw yet; there is nothing
// to record or replay.
#include <string>
#include <vector>

#include "pages/chart_page.h"
#include "pages/workspace.h"

namespace kaldren {

class ComingPage : public ChartPage {
 public:
  using ChartPage::ChartPage;
  bool constructAllowed() const override { return work_.state().DataLoaded; }
  std::vector<std::string> record() const override { return {}; }
  void replay(const std::vector<std::string>&) override {}

 protected:
  // Tells the user that `what` cannot be constructed yet.
  void notBuiltYet(const std::string& what);
};

}  // namespace kaldren
