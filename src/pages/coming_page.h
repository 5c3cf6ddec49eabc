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

// The shared look of the portrait pages: a square chart around a centre cross, its
// companion chart of the two coordinates below (hidden until the option shows it).
void configurePortrait(model::Chart& portrait, model::Color color, const std::string& seriesName);
void configureCompanion(model::Chart& chart, const std::string& red, const std::string& blue);
// The chart right of the controls with its axis captions inside, the companion below,
// the two coloured captions and the line-width group beside the portrait.
void layoutPortrait(model::Chart& chart, model::Label& yCaption, model::Label& xCaption,
                    model::Chart& lower, model::Label& red, model::Label& blue,
                    model::GroupBox& props);
void resizePortrait(model::Page& page, model::Chart& chart, model::Chart& lower, model::Label& red,
                    model::Label& blue, model::GroupBox& props, model::Label& yCaption,
                    model::Label& xCaption);

}  // namespace kaldren
