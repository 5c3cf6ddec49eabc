#pragma once
// What a page of the main window reads and shares, and nothing more of the window.
//
//   ChartPage     one object per page: owns its tab sheet, controls and handlers.
//   Workspace     the shared work a page reads: the table, the shared state
//                 (AnalysisState), column extraction and the smoothings, the platform
//                 services and program context, the window-wide commands, and the run
//                 coordinator.
//   RunCoordinator one run at a time: begin() switches off every page's Construct and
//                 the data commands; end() gives each page back its own rule
//                 (ChartPage::constructAllowed) and the data commands their states.
//
// The window and its binding reach a page only through ChartPage: its timers, its
// charts and their pop-up menus, its column pickers, its picture and print, its
// Construct after an open, clearPage() when new data or a project is opened,
// record()/replay() for project files and rebuild() for a reload, setCaptions() with
// the lines of a language file, resize() when the pages change size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/column_samples.h"
#include "base/program_context.h"
#include "data/data_table.h"
#include "data/long_table.h"
#include "model/action.h"
#include "model/services.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"

namespace kaldren {

class RunCoordinator;

// The main window's commands that pages use or switch: the data commands a run keeps
// off, and the chart commands of the "Schedule" page's pop-up menu.
struct Commands {
  model::Action& OpenAction;
  model::Action& OpenProjectAction;
  model::Action& SaveProjectAction;
  model::Action& UndoAction;
  model::Action& RedoAction;
  model::Action& ClearAction;
  model::Action& AbortAction;
  model::Action& SSAction;
};

class Workspace {
 public:
  virtual model::Services& services() = 0;
  virtual const ProgramContext& context() const = 0;
  virtual const DataTable& table() const = 0;
  virtual const LongTable* longTable() const = 0;
  virtual AnalysisState& state() = 0;
  virtual Commands& commands() = 0;
  virtual RunCoordinator& runs() = 0;

  // Column `column` of the table as numbers; nothing when it holds none (the user has
  // been told). A text cell throws.
  virtual std::optional<ColumnSamples> CM(int column) = 0;
  // The least-squares fit of degree m, and the spline, of an extracted column; a
  // refusal throws, naming the column.
  virtual LsmFit mnk(const ColumnSamples& column, uint8_t m) = 0;
  virtual SplineFit spline(const ColumnSamples& column) = 0;
  // The language may not change while a page extracts, builds or draws its curves: the
  // page switches the choice off before it extracts and on when it is idle again.
  virtual void setLanguageChoiceEnabled(bool on) = 0;

 protected:
  ~Workspace() = default;
};

}  // namespace kaldren
