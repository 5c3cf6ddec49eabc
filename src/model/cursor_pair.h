#pragma once
// Two measuring cursors: vertical lines at an x of one chart, or of several charts that
// share their x (the stacked "5 Schedules" charts), each snapped to the nearest point a
// curve has drawn there. A click places the first free cursor, or moves the nearer one
// when both stand; a cursor is dragged along; Escape removes both.
//
// The pair keeps a readout for each of its charts, written by the page that owns it
// (it alone knows what a drawn point stands for: its time, its value before scaling).
// The pair asks for it through onRead whenever the cursors move, and whenever a curve
// of its charts gains or loses points while a cursor stands: during a run the cursors
// stay where they are and read the points as they come. A pair that stands on no
// drawn point any more (the curves were cleared) goes away. While no cursor stands the
// pair listens to nothing, so a run pays nothing for it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/color.h"
#include "model/signal.h"

// Qt defines `emit` as an empty macro; the member of that name must survive a Qt
// header included first.
#pragma push_macro("emit")
#undef emit

namespace kaldren::model {

class Chart;
class LineSeries;

// What the cursors read off one chart: a line per curve, under a line of headings, and
// a hint on the gestures below them.
struct CursorReadout {
  struct Row {
    std::string name;
    Color color;
    std::vector<std::string> cells;
    friend bool operator==(const Row&, const Row&) = default;
  };
  // header[0] stands above the curves' names, header[i] above cells[i - 1].
  std::vector<std::string> header;
  std::vector<Row> rows;
  std::string hint;
  // Lines between the rows and the hint that tell more of the curves read (a column that
  // ended before its numbers did).
  std::vector<std::string> notes{};

  bool empty() const { return header.empty() && rows.empty() && notes.empty() && hint.empty(); }
  // One line for the header and each row, cells separated by tabs, then the notes and
  // the hint.
  std::string text() const;
  friend bool operator==(const CursorReadout&, const CursorReadout&) = default;
};

class CursorPair {
 public:
  static constexpr int kCursors = 2;

  CursorPair() = default;
  ~CursorPair();
  CursorPair(const CursorPair&) = delete;
  CursorPair& operator=(const CursorPair&) = delete;

  // The pair runs through `chart` too (a chart has at most one pair).
  void attach(Chart& chart);
  // `chart` goes (it is being destroyed).
  void detach(Chart& chart);
  const std::vector<Chart*>& charts() const { return charts_; }

  // Cursor k (0 or 1), where it stands.
  std::optional<double> position(int k) const;
  // How many cursors stand: cursor 1 always comes before cursor 2.
  int placed() const;
  bool shown() const { return placed() > 0; }

  // The x of the drawn point nearest to `x` over the visible curves of every chart of
  // the pair; none while nothing is drawn.
  std::optional<double> snap(double x) const;

  // A click at `x`: the first free cursor comes there, or with both standing the one
  // nearer to `x`; snapped. Nothing drawn: nothing happens.
  void place(double x);
  // Cursor k, standing, to the drawn point nearest `x`.
  void move(int k, double x);
  // Both cursors gone, their readouts emptied.
  void remove();

  // Chart `chart`'s readout, as the page last wrote it.
  const CursorReadout& readout(const Chart& chart) const;
  void setReadout(const Chart& chart, CursorReadout readout);

  // Writes the readouts (setReadout for each chart) from the cursors and the points.
  std::function<void()> onRead;

  // The cursors were placed, moved or removed.
  Signal<> moved;
  // The readout of this chart changed.
  Signal<const Chart*> readoutChanged;

 private:
  void read();
  void drop();
  void listen(bool on);
  void pointsChanged();
  bool anyPoint() const;
  size_t indexOf(const Chart& chart) const;

  std::vector<Chart*> charts_;
  std::vector<CursorReadout> readouts_;
  std::array<std::optional<double>, kCursors> at_{};
  // While a cursor stands: the curves' signals listened to.
  std::vector<std::pair<LineSeries*, std::array<int, 2>>> listening_;
};

}  // namespace kaldren::model

#pragma pop_macro("emit")
