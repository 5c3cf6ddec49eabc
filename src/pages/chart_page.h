#pragma once
// The common face of the main window's chart pages (see pages/workspace.h).
#include <string>
#include <vector>

#include "base/captions.h"
#include "model/chart.h"
#include "model/control.h"

namespace kaldren {

class Workspace;

class ChartPage {
 public:
  explicit ChartPage(Workspace& work) : work_(work) {}
  virtual ~ChartPage() = default;
  ChartPage(const ChartPage&) = delete;
  ChartPage& operator=(const ChartPage&) = delete;

  // The page's tab sheet; the page's controls are its children.
  virtual model::Page& sheet() = 0;

  // The page's Construct button, and whether an idle page offers it.
  virtual model::Control& constructButton() = 0;
  virtual bool constructAllowed() const = 0;
  // New data or a project was opened: the page drops what it drew.
  virtual void clearPage() = 0;
  // The chart pictures and printing take.
  virtual model::Chart& mainChart() = 0;
  // The charts one picture of the page shows (a copied or saved picture): the main
  // chart unless the page has several that belong together.
  virtual std::vector<model::Chart*> pictureCharts() { return {&mainChart()}; }
  // What rebuilds the page's construction from a project file, and its rebuilding.
  virtual std::vector<std::string> record() const = 0;
  virtual void replay(const std::vector<std::string>& records) = 0;
  // Captions from the lines of a language file (lines numbered from 0); a line the
  // file lacks leaves its caption.
  virtual void setCaptions(const std::vector<std::string>& lines) = 0;
  // The pages took a new size.
  virtual void resize() = 0;

 protected:
  // Sets `c`'s caption from the line of `caption` when the file has it.
  static void captionFrom(const std::vector<std::string>& lines, Caption caption,
                          model::Control& c);

  Workspace& work_;
};

// Empties a curve and blanks its legend entry, as a curve that is taken off the chart.
void clearCurve(model::LineSeries& series);

}  // namespace kaldren
