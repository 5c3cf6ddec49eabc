#pragma once
// The measuring cursors of a chart (model::CursorPair) on its plot: a vertical line for
// each cursor and the readout in an upper corner of the canvas, away from the cursors,
// drawn in an overlay above the curves (a cursor that moves repaints no curve; while no
// cursor stands the overlay is hidden), and the gestures that place, drag and remove
// them:
//   - a left click, the button released within kClickSlack pixels of where it went
//     down, places the first free cursor, or moves the nearer one when both stand;
//   - a left press within kGrip pixels of a cursor line drags that cursor;
//   - Escape removes the cursors, wherever the window's focus is while the chart shows;
//     with none standing it goes on as before (to the zoom, which takes it as undoing the
//     zoom).
// A chart of the pair that has drawn nothing shows no line and takes no click: its axis
// need not be the others'.
//   - a left press on the readout's top line (its headings) drags it about the canvas
//     (it keeps the place it was dragged to, inside the canvas, for as long as the plot
//     lives), so it need never hide the curves; a drag on the rest of it zooms as
//     before; the right button on it opens its pop-up menu, whose one command copies the
//     readout as text (tab-separated) to the clipboard.
// Every other gesture is the zoom's and the panner's as before: a left drag away from a
// cursor line is a zoom rectangle (or, to the left, its undoing), the right button
// undoes the zoom, the middle button pans.
//
// Pictures and prints leave the cursors out: the overlay is no part of the plot.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <memory>
#include <optional>

class QMenu;
class QPainter;
class QShortcut;

namespace kaldren::model {
class CursorPair;
}

namespace kaldren::qt {

class ChartPlot;
class CursorOverlay;

class ChartCursors : public QObject {
  Q_OBJECT
 public:
  static constexpr int kClickSlack = 3;
  static constexpr int kGrip = 4;

  // Draws and drives `pair` on `plot` (the pair runs through plot's chart).
  ChartCursors(ChartPlot& plot, model::CursorPair& pair);
  ~ChartCursors() override;

  // The canvas column cursor k is drawn on, while it stands inside the view.
  std::optional<int> column(int k) const;
  // Where the readout is drawn on the canvas; empty without one.
  QRect readoutRect() const;
  // Its top line, by which it is dragged.
  QRect readoutHandle() const;
  // The overlay the cursors are drawn in (shown while there is a line or a readout to
  // draw).
  QWidget* overlay() const;
  // A cursor is being dragged.
  bool dragging() const { return drag_ >= 0; }
  // The readout is being dragged.
  bool draggingReadout() const { return readoutDrag_.has_value(); }

  // The readout's pop-up menu (hidden until asked for) and the text of its command.
  QMenu* readoutMenu() const { return menu_; }
  void setCopyCaption(const QString& text);
  // The readout's text onto the clipboard.
  void copyReadout() const;

  // The overlay's drawing, and the part of the canvas it covers.
  void draw(QPainter& painter) const;
  QRegion covered() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Layout;
  Layout layout() const;
  bool drawn() const;
  void follow();
  void repaint();
  double xAt(int px) const;
  int gripAt(int px) const;
  // The pointer's shape over a cursor line (and the readout's top line, at `at`).
  void hover(int px, std::optional<QPoint> at = std::nullopt);
  bool onReadout(QPoint at) const;

  ChartPlot& plot_;
  model::CursorPair& pair_;
  CursorOverlay* overlay_;
  // Escape in the window, while a cursor stands (one chart of a pair holds it: two
  // shortcuts of one key would each give way to the other).
  QShortcut* escape_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int movedSlot_ = 0, readoutSlot_ = 0, chartSlot_ = 0;
  int drag_ = -1;
  bool clicking_ = false;
  QPoint pressAt_;
  int gripShape_ = 0;  // 1 over a cursor line, 2 over the readout's top line
  // Where the user dragged the readout's top left corner to, and while dragging where
  // the press took it.
  std::optional<QPoint> readoutAt_;
  std::optional<QPoint> readoutDrag_;
  QMenu* menu_;
};

}  // namespace kaldren::qt
