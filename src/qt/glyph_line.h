#pragma once
// One line of plain text drawn straight from the font's glyphs. A label whose text
// changes every frame of a run (the running time) pays for shaping and laying out that
// text on each repaint, though only its digits change. A line of single glyphs placed
// by their advances (kerning kept) needs neither: the first text of each shape (its
// digits aside) is shaped once to check that the glyphs and their places are the same,
// and texts of that shape are then drawn glyph by glyph. A text whose shaping differs
// (a ligature, a character the font lacks, a right-to-left or combining one) is left to
// the caller.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>

class QPainter;

namespace kaldren::qt {

class GlyphLine {
 public:
  // Draws `text` with its baseline's left end at `origin`; false, drawing nothing, when
  // the text needs shaping.
  bool draw(QPainter& painter, const QFont& font, QPointF origin, const QString& text,
            const QColor& color);

 private:
  bool simpleRun(const QString& text);
  bool shapesAlike(const QString& text) const;

  QFont font_;
  QRawFont raw_;
  // Texts with their digits as '0': whether shaping leaves their glyphs as they are.
  QHash<QString, bool> alike_;
  QVector<quint32> glyphs_;
  QVector<QPointF> advances_;
};

}  // namespace kaldren::qt
