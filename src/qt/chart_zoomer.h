#pragma once
// Rectangle zoom as the charts know it: drag a rectangle to the right to zoom into it;
// drag one to the left, click the right button (where no pop-up menu takes it) or press
// Escape to go back to the unzoomed axes, also after panning. Only the user's gestures
// are signalled; restoreBase() is the program's own way back and stays quiet.
#include <qwt_plot_zoomer.h>

namespace kaldren::qt {

class ChartZoomer : public QwtPlotZoomer {
  Q_OBJECT
 public:
  explicit ChartZoomer(QWidget* canvas);

  // Back to the base scales; returns whether the view was off them.
  bool restoreBase();
  // The view differs from the zoom base (zoomed in or panned).
  bool offBase() const;

 signals:
  void zoomedByUser();
  void undoneByUser();

 protected:
  void widgetMouseReleaseEvent(QMouseEvent* event) override;
  bool end(bool ok = true) override;

 private:
  void undoByUser();
  void reportZoom();

  bool quiet_ = false;
};

}  // namespace kaldren::qt
