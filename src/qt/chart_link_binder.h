#pragma once
// The plots of a model::ChartLink, stacked over one time axis: their plot areas share
// one left edge whatever the widths of their left axes' labels, and a horizontal zoom
// or pan of one shows on all of them (see model/chart_link.h). The binder lives as a
// child of `owner`; the link and its charts must outlive it.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "model/chart_link.h"

namespace kaldren::qt {

class ChartPlot;

class ChartLinkBinder : public QObject {
  Q_OBJECT
 public:
  using Lookup = std::function<ChartPlot*(model::Chart&)>;
  ChartLinkBinder(model::ChartLink& link, const Lookup& plotOf, QObject* owner);
  ~ChartLinkBinder() override;

  // Gives every left axis the extent of the widest, so the plot areas start at one x.
  void alignLeftEdges();
  // The widest natural extent of the left axes, as found last.
  int leftExtent() const { return extent_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Bound {
    model::Chart* chart;
    QPointer<ChartPlot> plot;
  };
  void userZoomed(const Bound& b);
  void userPanned(const Bound& b);
  void follow(model::Chart* from);
  void scheduleAlign();

  model::ChartLink& link_;
  std::vector<Bound> plots_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int extent_ = 0;
  bool alignPending_ = false;
  bool glideFollowers_ = false;
};

}  // namespace kaldren::qt
