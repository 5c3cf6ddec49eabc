#pragma once
// The legend of a chart. Beside the plot it keeps one width whatever the titles and
// however many curves it lists, also none, so the canvas never moves sideways and the
// curves already drawn do not stretch when a curve joins or leaves; a title wider than
// the legend is cut with an ellipsis and shows whole as the entry's tool tip. Above the
// plot (the portraits) it sizes itself to its titles, as a plain Qwt legend does.
#include <qwt_legend.h>

namespace kaldren::qt {

class ChartLegend : public QwtLegend {
  Q_OBJECT
 public:
  // Room beside the plot, in average character widths of the legend's font, line symbol
  // included.
  static constexpr int kSideChars = 24;

  explicit ChartLegend(bool beside, QWidget* parent = nullptr);

  bool beside() const { return beside_; }
  // The width a legend beside the plot always asks for.
  int fixedWidth() const;

  QSize sizeHint() const override;
  bool isEmpty() const override;

 protected:
  void updateWidget(QWidget* widget, const QwtLegendData& entry) override;

 private:
  // The legend's own frame and margins around its entries.
  int frameOverhead() const;

  bool beside_;
};

}  // namespace kaldren::qt
