#include "qt/chart_text_engine.h"

#include <qwt_text.h>

#include <QFontMetricsF>

namespace kaldren::qt {

namespace {

// Bounds on what is kept: a few fonts, and a few thousand texts in each.
constexpr size_t kMostFonts = 16;
constexpr int kMostTexts = 4096;

}  // namespace

MeasuredTextEngine::FontMeasures& MeasuredTextEngine::measuresOf(const QFont& font) const {
  // A font's name leaves out the resolution it is bound to, and its metrics differ with
  // that resolution: both tell the fonts apart.
  const QFontMetricsF fm(font);
  const double ascent = fm.ascent(), descent = fm.descent(), height = fm.height();
  for (FontMeasures& f : fonts_)
    if (f.ascent == ascent && f.descent == descent && f.height == height && f.font == font)
      return f;
  if (fonts_.size() >= kMostFonts) fonts_.clear();
  FontMeasures& f = fonts_.emplace_back();
  f.font = font;
  f.ascent = ascent;
  f.descent = descent;
  f.height = height;
  return f;
}

QSizeF MeasuredTextEngine::textSize(const QFont& font, int flags, const QString& text) const {
  std::lock_guard lock(mutex_);
  FontMeasures& f = measuresOf(font);
  const QPair<int, QString> key(flags, text);
  if (const auto it = f.sizes.constFind(key); it != f.sizes.constEnd()) return *it;
  if (f.sizes.size() >= kMostTexts) f.sizes.clear();
  const QSizeF size = QwtPlainTextEngine::textSize(font, flags, text);
  f.sizes.insert(key, size);
  return size;
}

void MeasuredTextEngine::textMargins(const QFont& font, const QString& text, double& left,
                                     double& right, double& top, double& bottom) const {
  // The plain engine's margins depend on the font alone.
  std::lock_guard lock(mutex_);
  FontMeasures& f = measuresOf(font);
  if (!f.marginsKnown) {
    QwtPlainTextEngine::textMargins(font, text, f.margins[0], f.margins[1], f.margins[2],
                                    f.margins[3]);
    f.marginsKnown = true;
  }
  left = f.margins[0];
  right = f.margins[1];
  top = f.margins[2];
  bottom = f.margins[3];
}

void measureChartTextsOnce() {
  static const bool done = [] {
    // Qwt owns the engine from here on.
    QwtText::setTextEngine(QwtText::PlainText, new MeasuredTextEngine);
    return true;
  }();
  (void)done;
}

}  // namespace kaldren::qt
