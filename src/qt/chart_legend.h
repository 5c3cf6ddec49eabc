#pragma once
// The legend of a chart. Beside the plot it keeps one width whatever the titles and
// however many curves it lists, also none, so the canvas never moves sideways and the
// curves already drawn do not stretch when a curve joins or leaves; a title wider than
// the legend is cut with an ellipsis and shows whole as the entry's tool tip. Above the
// plot (the portraits) it sizes itself to its titles, as a plain Qwt legend does; a
// title wider than the plot runs out at its right edge and shows whole as its tool tip.
//
// A left click on an entry reports its item (picked), the entries keeping their read-only
// look.
//
// Pictures and prints have no tool tips, so there every title shows whole: a title too
// long for its line is wrapped at its spaces, and the legend grows wider only where a
// word would not fit on a line or the wrapped entries would not fit in the legend's
// height (up to the share of the picture the plot's layout allows the legend). Titles
// that all fit are drawn as the screen shows them.
#include <qwt_legend.h>
#include <qwt_plot_layout.h>

#include <QMargins>
#include <QSizeF>
#include <QStringList>
#include <vector>

class QwtLegendLabel;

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
  int heightForWidth(int width) const override;
  bool isEmpty() const override;
  void renderLegend(QPainter* painter, const QRectF& rect, bool fillBackground) const override;

  // While a picture or a print is laid out: the largest legend it may have (an empty
  // size when the screen's layout is meant). The legend then asks for the size its whole
  // titles need.
  void setPictureRoom(const QSizeF& room) const { pictureRoom_ = room; }

 signals:
  // The entry of the plot item `itemInfo` (QwtPlot::infoToItem) was clicked.
  void picked(const QVariant& itemInfo);

 protected:
  void updateWidget(QWidget* widget, const QwtLegendData& entry) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The legend's own frame and margins around its entries.
  QMargins entryMargins() const;
  int frameOverhead() const;
  // The size the legend asks for on screen.
  QSize screenHint() const;
  // Whether a picture is being laid out and its legend needs more than the screen's.
  bool inPicture() const;
  std::vector<const QwtLegendLabel*> labels() const;
  // Above the plot: the whole title as the tip of each entry wider than the legend.
  void tipTitlesCutByTheWidth();
  // Each entry's whole title as a legend of `width` pixels (its frame included) draws
  // it in a picture, one string per line.
  std::vector<QStringList> pictureLines(int width) const;
  // The width and height of the legend as a picture draws it with whole titles.
  int pictureWidth() const;
  int pictureHeight(int width) const;
  // Whether the screen's legend would show a picture of `width` pixels anything less
  // than every whole title on one line.
  bool cutsTitles(int width) const;

  bool beside_;
  mutable QSizeF pictureRoom_;
};

// The plot's layout. A renderer lays the plot out without scroll bars (the screen's
// layout always has them), for a picture or a print: there the legend gets the room for
// its whole titles.
class ChartPlotLayout : public QwtPlotLayout {
 public:
  void activate(const QwtPlot* plot, const QRectF& rect, Options options = Options()) override;
};

}  // namespace kaldren::qt
