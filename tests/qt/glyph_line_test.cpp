// Labels drawn glyph by glyph look as the label's own drawing does.
#include "qt/glyph_line.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include "qt_app.h"

namespace kaldren::qt {
namespace {

QImage blank(QSize size) {
  // A new QImage holds uninitialised pixels, so the fill is what makes two pictures comparable
  // pixel by pixel.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

TEST(GlyphLine, DrawsEachTextAsTheLaidOutTextIsOrLeavesItToTheCaller) {
  testing::qtApp();
  QFont font = QApplication::font();
  font.setPixelSize(11);
  const QSize size(160, 20);
  GlyphLine line;  // one for all: what it learnt of one text must hold for the next
  struct Case {
    const char* text;
    bool glyphByGlyph;
  };
  // The Cyrillic letters are written as UTF-8 bytes. The ligature candidates come twice with
  // different digits, so a refusal has to hold for a later text too. The last literal is split
  // because "\x8Bb" would read as one longer hex escape.
  for (const Case& c : {Case{"T= 0 s.", true}, Case{"T= 32767 s.", true}, Case{"T= 1 s.", true},
                        Case{"Phase: 12.5 %", true}, Case{"\xD0\xA2= 17 \xD1\x81.", true},
                        Case{"AV Wa To", true}, Case{"fi ff 10", false}, Case{"fi ff 12", false},
                        Case{"a\xE2\x80\x8B"
                             "b",
                             false}}) {
    const QString t = QString::fromUtf8(c.text);
    QImage laid = blank(size), glyphs = blank(size);
    {
      QPainter p(&laid);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, t);
    }
    bool drawn = false;
    {
      QPainter p(&glyphs);
      // drawText takes the top of a box while draw takes the baseline, so the font's ascent is
      // added to put both on the same line.
      drawn = line.draw(p, font, QPointF(0, QFontMetricsF(font).ascent()), t, Qt::black);
    }
    EXPECT_EQ(drawn, c.glyphByGlyph) << c.text;
    if (drawn) {
      EXPECT_EQ(laid, glyphs) << c.text;
    }
  }
}

TEST(GlyphLine, LeavesTextsThatNeedShapingToTheCaller) {
  testing::qtApp();
  QImage image = blank(QSize(40, 20));
  QPainter p(&image);
  GlyphLine line;
  // Right-to-left Hebrew letters, an "e" followed by a combining accent, and a tab.
  for (const char* text : {"\xD7\xA9\xD7\x9C", "e\xCC\x81", "a\tb"})
    EXPECT_FALSE(
        line.draw(p, QApplication::font(), QPointF(0, 12), QString::fromUtf8(text), Qt::black))
        << text;
}

// On a high-density screen the label paints into pixels 1.5 or 2 times as fine.
TEST(GlyphLine, DrawsAsTheLaidOutTextAtOtherPixelRatios) {
  testing::qtApp();
  QFont font = QApplication::font();
  font.setPixelSize(11);
  for (const qreal ratio : {1.5, 2.0}) {
    GlyphLine line;
    for (const char* text : {"T= 0 s.", "T= 32767 s.", "T= 193 s.", "AV Wa To"}) {
      const QString t = QString::fromUtf8(text);
      // Sizes here are device pixels: 240x40 is 160 units wide at ratio 1.5 but 120x20 at 2.0,
      // where both pictures clip at the same edge.
      QImage laid = blank(QSize(240, 40)), glyphs = blank(QSize(240, 40));
      laid.setDevicePixelRatio(ratio);
      glyphs.setDevicePixelRatio(ratio);
      {
        QPainter p(&laid);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 160, 20), Qt::AlignLeft | Qt::AlignTop, t);
      }
      {
        QPainter p(&glyphs);
        // The result needs no check: a refused text would leave this picture blank and fail the
        // comparison below.
        line.draw(p, font, QPointF(0, QFontMetricsF(font).ascent()), t, Qt::black);
      }
      EXPECT_EQ(laid, glyphs) << text << " at " << ratio;
    }
  }
}

}  // namespace
}  // namespace kaldren::qt
