/*
 * Decides whether a text can skip layout, and paints it if so. The checks in draw run in order:
 * character classes, glyph lookup in simpleRun, then the verdict of shapesAlike, remembered in a
 * cache. simpleRun leaves its result in glyphs_ and advances_, which shapesAlike compares and draw
 * paints, so it must run first, for every text, even when the verdict is known. A new font drops
 * all verdicts.
 */
#include "qt/glyph_line.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace kaldren::qt {

namespace {

// Whether each character of `text` draws as a glyph of its own, left to right.
bool drawsGlyphByGlyph(const QString& text) {
  for (const QChar ch : text) {
    if (ch.isSurrogate() || ch.isMark() || ch.isNonCharacter()) return false;
    switch (ch.direction()) {
      case QChar::DirL:
      case QChar::DirEN:
      case QChar::DirES:
      case QChar::DirET:
      case QChar::DirCS:
      case QChar::DirWS:
      case QChar::DirON:
        break;
      default:
        return false;
    }
    // Form feed has the white space direction and so passes the switch; it is turned away here.
    if (ch.unicode() < 0x20) return false;
  }
  return true;
}

}  // namespace

bool GlyphLine::simpleRun(const QString& text) {
  glyphs_.resize(text.size());
  int count = glyphs_.size();
  if (!raw_.glyphIndexesForChars(text.constData(), text.size(), glyphs_.data(), &count) ||
      count != text.size())
    return false;
  for (int i = 0; i < count; ++i)
    if (glyphs_[i] == 0) return false;  // drawn by a fallback font
  advances_.resize(count);
  if (!raw_.advancesForGlyphIndexes(glyphs_.constData(), advances_.data(), count,
                                    QRawFont::KernedAdvances))
    return false;
  // Advances become positions along the baseline.
  QPointF at(0, 0);
  // Advances of 7, 5 and 6 become x positions 0, 7 and 12; the last advance only moves the end.
  for (QPointF& p : advances_) {
    const QPointF step = p;
    p = at;
    at += step;
  }
  return true;
}

bool GlyphLine::shapesAlike(const QString& text) const {
  QTextLayout layout(text, font_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return false;
  // Wide enough that an ordinary label stays on one line and is compared whole.
  line.setLineWidth(1e6);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1) return false;
  const QVector<quint32> glyphs = runs[0].glyphIndexes();
  const QVector<QPointF> places = runs[0].positions();
  if (glyphs != glyphs_ || places.size() != advances_.size()) return false;
  for (int i = 0; i < places.size(); ++i) {
    // Layout positions include the line's baseline offset while advances_ starts at (0, 0), so
    // both are compared relative to the first glyph.
    const QPointF d = (places[i] - places[0]) - advances_[i];
    if (std::abs(d.x()) > 1.0 / 128 || std::abs(d.y()) > 1.0 / 128) return false;
  }
  return true;
}

bool GlyphLine::draw(QPainter& painter, const QFont& font, QPointF origin, const QString& text,
                     const QColor& color) {
  if (text.isEmpty()) return true;
  if (!drawsGlyphByGlyph(text)) return false;
  if (!raw_.isValid() || font != font_) {
    font_ = font;
    raw_ = QRawFont::fromFont(font);
    alike_.clear();
    if (!raw_.isValid()) return false;
  }
  if (!simpleRun(text)) return false;
  // "12:34" and "56:78" both become "00:00", so a running clock is laid out once and later texts
  // reuse that verdict.
  QString shape = text;
  for (QChar& ch : shape)
    if (ch.isDigit()) ch = QLatin1Char('0');
  auto known = alike_.constFind(shape);
  if (known == alike_.constEnd()) {
    // Clearing invalidates `known`, which the insert below sets again.
    if (alike_.size() > 256) alike_.clear();  // a label of ever new texts
    known = alike_.insert(shape, shapesAlike(text));
  }
  if (!*known) return false;
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(glyphs_);
  run.setPositions(advances_);
  painter.setPen(color);
  painter.drawGlyphRun(origin, run);
  return true;
}

}  // namespace kaldren::qt
