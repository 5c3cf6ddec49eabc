/*
 * Sets up and arranges a portrait chart with its companion, and shows the message for a page that
 * cannot construct. The configure functions set axes and add series, layoutPortrait gives the
 * starting geometry, and resizePortrait recomputes it from the page size. The companion's
 * visibility selects the arrangement, so a change of visibility takes effect on the layout only
 * when resizePortrait runs again.
 */
#include "pages/coming_page.h"

namespace kaldren {

using namespace model;

void ComingPage::notBuiltYet(const std::string& what) {
  work_.services().messages->showInfo(what + " cannot be constructed yet in this version.");
}

namespace {

Axis centreLine(double min, double max) {
  Axis a;
  a.min = min;
  a.max = max;
  a.labels = false;
  a.ticks = false;
  a.grid = false;
  a.positionPercent = 50;
  return a;
}

}  // namespace

void configurePortrait(Chart& portrait, Color color, const std::string& seriesName) {
  Axis v = centreLine(-1.01, 1.01);
  portrait.setLeftAxis(v);
  portrait.setBottomAxis(v);
  portrait.setLegendVisible(false);
  portrait.setLegendTopTitlesOnly(true);
  portrait.setAllowZoom(true);
  portrait.setZoomSteps(10);
  portrait.setAllowPan(true);
  // A portrait joins its points in time order, not sorted by x.
  portrait.addSeries(seriesName, color).setInsertionOrder(true);
}

void configureCompanion(Chart& chart, const std::string& red, const std::string& blue) {
  chart.setVisible(false);
  Axis left;
  left.min = -1.01;
  left.max = 1.01;
  left.labels = true;
  left.italicLabels = true;
  left.grid = true;
  left.gridDashed = true;
  left.gridColor = colors::Gray;
  chart.setLeftAxis(left);
  Axis bottom;
  bottom.labels = false;
  bottom.ticks = false;
  bottom.grid = false;
  chart.setBottomAxis(bottom);
  chart.addSeries(red, colors::Red);
  chart.addSeries(blue, colors::Blue);
}

void layoutPortrait(Chart& chart, Label& yCaption, Label& xCaption, Chart& lower, Label& red,
                    Label& blue, GroupBox& props) {
  chart.setBounds(139, 0, 787, 629);
  yCaption.setBounds(0, 26, 200, 14);
  xCaption.setBounds(34, 0, 200, 14);
  lower.setBounds(0, 429, 926, 200);
  red.setBounds(0, 100, 300, 22);
  blue.setBounds(0, 135, 300, 22);
  red.setFontColor(colors::Red);
  blue.setFontColor(colors::Blue);
  red.setFontPixels(19);
  blue.setFontPixels(19);
  props.setBounds(0, 0, 160, 90);
  props.setVisible(false);
}

void resizePortrait(Page& page, Chart& chart, Chart& lower, Label& red, Label& blue,
                    GroupBox& props, Label& yCaption, Label& xCaption) {
  const int w = page.width(), h = page.height();
  if (lower.visible()) {
    // Integer division comes first: a page height of 629 gives ch = 418 and lh = 209, so the lower
    // chart starts at 420, just below a portrait whose top is 0.
    const int ch = (h / 3) * 2;
    const int lh = ch / 2;
    // The lower chart is docked to the bottom of the page over its full width.
    lower.setBounds(0, h - lh, w, lh);
    chart.setBounds(chart.left(), chart.top(), ch + 100, ch);
    // Reads the width set just above, so the labels must move after the chart.
    red.setLeft(chart.left() + chart.width() + 20);
    blue.setLeft(red.left());
    props.setLeft(chart.left() + chart.width() + 10);
  } else {
    // 139 is the left edge from layoutPortrait; a page 926 wide gives the chart 787, reaching the
    // right border.
    chart.setBounds(chart.left(), chart.top(), w - 139, h);
  }
  // Both captions follow the chart's new size, so they are placed after either branch; a width of
  // 787 puts yCaption at 413.
  yCaption.setLeft(chart.width() / 2 + 20);
  xCaption.setTop(chart.height() / 2 - 30);
}

}  // namespace kaldren
