#pragma once
// Qwt 6.1's qwt_series_store.h spells its destructor ~QwtSeriesStore<T>(), which C++20
// rejects. The same two classes, spelled the C++20 way, take its include guard first, so
// the Qwt headers that include it (the plot series items and curves) build in C++20. The
// declarations match the 6.1 library's own member for member; a later Qwt keeps its own
// header. The build force-includes this header into every file of a target that uses Qwt
// (cmake/QtQwt.cmake), so no include order depends on it.
#include <qwt_global.h>

#if QWT_VERSION < 0x060200 && !defined(QWT_SERIES_STORE_H)
#define QWT_SERIES_STORE_H

#include <qwt_series_data.h>

class QwtAbstractSeriesStore {
 protected:
  virtual ~QwtAbstractSeriesStore() {}
  virtual void dataChanged() = 0;
  virtual void setRectOfInterest(const QRectF&) = 0;
  virtual QRectF dataRect() const = 0;
  virtual size_t dataSize() const = 0;
};

template <typename T>
class QwtSeriesStore : public virtual QwtAbstractSeriesStore {
 public:
  explicit QwtSeriesStore() : d_series(NULL) {}
  ~QwtSeriesStore() { delete d_series; }

  void setData(QwtSeriesData<T>* series) {
    if (d_series != series) {
      delete d_series;
      d_series = series;
      dataChanged();
    }
  }
  QwtSeriesData<T>* data() { return d_series; }
  const QwtSeriesData<T>* data() const { return d_series; }
  T sample(int index) const { return d_series ? d_series->sample(index) : T(); }
  virtual size_t dataSize() const { return d_series ? d_series->size() : 0; }
  virtual QRectF dataRect() const {
    return d_series ? d_series->boundingRect() : QRectF(1.0, 1.0, -2.0, -2.0);
  }
  virtual void setRectOfInterest(const QRectF& rect) {
    if (d_series) d_series->setRectOfInterest(rect);
  }
  QwtSeriesData<T>* swapData(QwtSeriesData<T>* series) {
    QwtSeriesData<T>* swapped = d_series;
    d_series = series;
    return swapped;
  }

 private:
  QwtSeriesData<T>* d_series;
};

#endif
