#pragma once
// The common face of the main window's chart pages (see pages/workspace.h). The window
// and its binding reach a page only through it, so a new page is its own files and one
// member of the window.
#include <string>
#include <vector>

#include "base/captions.h"
#include "model/chart.h"
#include "model/chart_link.h"
#include "model/control.h"
#include "model/timer.h"

namespace kaldren {

class Workspace;

class ChartPage {
 public:
  // Joins the work's run coordinator, whose list of pages is the window's, in the order
  // the pages are made (their sheets' order).
  explicit ChartPage(Workspace& work);
  virtual ~ChartPage() = default;
  ChartPage(const ChartPage&) = delete;
  ChartPage& operator=(const ChartPage&) = delete;

  // The page's tab sheet; the page's controls are its children.
  virtual model::Page& sheet() = 0;
  // The timers of its runs, which the binding drives.
  virtual std::vector<model::Timer*> timers() = 0;

  // The page's Construct button, and whether an idle page offers it.
  virtual model::Control& constructButton() = 0;
  virtual bool constructAllowed() const = 0;
  // A file was opened (`tableRead`: it gave the window a table): the page offers
  // Construct as its rule allows.
  virtual void dataOpened(bool tableRead);
  // The column pickers the window fills with the table's titles, and whether they list
  // an empty item (no column) first.
  virtual std::vector<model::ComboBox*> columnPickers() = 0;
  virtual bool pickersStartEmpty() const { return false; }
  // New data or a project was opened: the page drops what it drew.
  virtual void clearPage() = 0;

  // The chart pictures and printing take.
  virtual model::Chart& mainChart() = 0;
  // The charts one picture of the page shows (a copied or saved picture): the main
  // chart unless the page has several that belong together.
  virtual std::vector<model::Chart*> pictureCharts() { return {&mainChart()}; }
  // The charts a right click opens a pop-up menu on, and whether that menu holds the
  // window's chart commands (Undo, Redo, Clear, Abort, Stop) before "Copy chart".
  virtual std::vector<model::Chart*> menuCharts() { return pictureCharts(); }
  virtual bool hasChartCommands() const { return false; }
  // Charts that line up and zoom together over one time axis, if the page has them.
  virtual model::ChartLink* linkedCharts() { return nullptr; }
  // What "Save as a picture" and "Print" make of the page.
  struct Output {
    bool savesPicture;
    // Put after the name the user chose, before the picture's extension.
    std::string pictureSuffix;
    // Whether the main chart prints, and the print's margin in percent of the page.
    bool prints;
    int printMarginPercent;
  };
  virtual Output output() const = 0;

  // What rebuilds the page's construction from a project file, and its rebuilding.
  virtual std::vector<std::string> record() const = 0;
  virtual void replay(const std::vector<std::string>& records) = 0;
  // The table was read again: the page draws again what `records` (its record() before
  // the read) held, or drops what a run of its own drew.
  virtual void rebuild(const std::vector<std::string>& records) = 0;

  // Captions from the lines of a language file (lines numbered from 0); a line the
  // file lacks leaves its caption.
  virtual void setCaptions(const std::vector<std::string>& lines) = 0;
  // The pages took a new size.
  virtual void resize() = 0;

 protected:
  // Sets `c`'s caption from the line of `caption` when the file has it.
  static void captionFrom(const std::vector<std::string>& lines, Caption caption,
                          model::Control& c);
  // replay() drawn at once, the page's "Animate" box then as the user left it (also
  // when a record cannot be drawn again).
  void replayAtOnce(model::CheckBox& animate, const std::vector<std::string>& records);

  Workspace& work_;
};

// Empties a curve and blanks its legend entry, as a curve that is taken off the chart.
void clearCurve(model::LineSeries& series);

// The points-per-tick choice of a run (1, 10, ... 10000 points a tick), a label and a
// box in a row at `top` of the animation's group, hidden until a long table is loaded.
void placePointsPerTick(model::Label& label, model::ComboBox& box, int top);
// Where the box lies in its row: wide enough for "10000" and its arrow.
inline constexpr int kPointsBoxLeft = 66;
inline constexpr int kPointsBoxWidth = 62;
// The points the box chooses; 1 while `shown` is false.
size_t chosenPointsPerTick(const model::ComboBox& box, bool shown);

}  // namespace kaldren
