#pragma once
// The charts' plain texts measured once: Qwt measures a scale's labels again for every
// scale draw, every layout and every chart (shaping each label, and naming its font to
// find the font's ascent), though the same few labels in the same few fonts recur. The
// engine installed here keeps each measure by font, metrics, flags and text, and draws
// exactly as Qwt's plain text engine does.
#include <qwt_text_engine.h>

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <mutex>
#include <vector>

namespace kaldren::qt {

class MeasuredTextEngine : public QwtPlainTextEngine {
 public:
  QSizeF textSize(const QFont& font, int flags, const QString& text) const override;
  void textMargins(const QFont& font, const QString& text, double& left, double& right, double& top,
                   double& bottom) const override;

 private:
  // What is kept for one font at one resolution.
  struct FontMeasures {
    QFont font;
    double ascent = 0, descent = 0, height = 0;  // told apart by its metrics, too
    bool marginsKnown = false;
    double margins[4] = {0, 0, 0, 0};
    QHash<QPair<int, QString>, QSizeF> sizes;
  };
  FontMeasures& measuresOf(const QFont& font) const;

  mutable std::mutex mutex_;
  mutable std::vector<FontMeasures> fonts_;
};

// Makes the plain texts of every Qwt widget measured through MeasuredTextEngine; once.
void measureChartTextsOnce();

}  // namespace kaldren::qt
