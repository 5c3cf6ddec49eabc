#pragma once
// The label widget of a model label, painted quickly: a run shows a new running time in
// one every frame. A label in a frame-only group box, away from the frame and the title,
// fills itself with the plain colour beneath the box (see fillWithBackdrop), draws one
// line of plain text from its glyphs, and inside a run's frame shows a new text by a
// patch of the window (window_patch).
#include <QColor>
#include <QLabel>
#include <QObject>
#include <functional>

#include "qt/glyph_line.h"

class QPaintEvent;
class QPainter;

namespace kaldren::qt {

// A label that fills itself with the colour beneath it, when it has one. The colour is
// its own, not its palette's: the control's font colour owns the palette.
class BackdropLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void setBackdrop(const QColor& c);

  // Shows `text`; `place` fits the label's bounds to its text, once the text is set and
  // before the label is shown anew.
  void showText(const QString& text, const std::function<void()>& place);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // Paints the label as its paint event would, with another painter (a patch of the
  // window, in the label's coordinates).
  void paintWith(QPainter& painter);
  bool drawLine(QPainter& painter);

  QColor backdrop_;
  GlyphLine line_;
};

// Decides whether `l` (a BackdropLabel; any other label is left alone) fills itself, and
// with which colour.
void fillWithBackdrop(QLabel& l);

// Decides again whenever the label, its box or the widget beneath is shown, moved or
// resized, or their looks change. Owned by the label.
class LabelBackdrop : public QObject {
 public:
  explicit LabelBackdrop(QLabel* label);
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  QLabel* label_;
};

}  // namespace kaldren::qt
