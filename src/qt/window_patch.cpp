#include "qt/window_patch.h"

#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformgraphicsbuffer.h>

#include <QBackingStore>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "qt/frame_batch.h"

namespace kaldren::qt {

namespace {

struct Pending {
  QPointer<QWidget> window;
  QRegion area;  // the window's coordinates
};

std::vector<Pending> pending;
long long patches = 0;

bool onX11() {
  static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  return x11;
}

// The image the window's pixels go to the screen from, when the backing store lets one
// paint into it: not a copy the platform converts at the end of a paint (as for a server
// whose pixels keep red and blue the other way round).
QImage* screenImage(QBackingStore& store) {
  QPaintDevice* device = store.paintDevice();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->isNull() || image->devicePixelRatio() != 1.0 || image->depth() != 32) return nullptr;
  // Shared, the image would be copied by the first write, away from the screen's memory.
  if (!image->isDetached()) return nullptr;
  QPlatformGraphicsBuffer* buffer = store.handle() ? store.handle()->graphicsBuffer() : nullptr;
  if (!buffer || !buffer->lock(QPlatformGraphicsBuffer::SWReadAccess)) return nullptr;
  const bool same =
      static_cast<const QPlatformGraphicsBuffer*>(buffer)->data() == image->constBits();
  buffer->unlock();
  return same ? image : nullptr;
}

// Whether `other` (shown in the same parent as `r`'s coordinates) lies over any of `r`;
// a widget with a mask (an overlay drawing a few lines) covers only its mask.
bool covers(const QWidget& other, const QRect& r) {
  if (other.isWindow() || !other.isVisible() || !other.geometry().intersects(r)) return false;
  const QRegion mask = other.mask();
  return mask.isEmpty() || mask.translated(other.pos()).intersects(r);
}

// Nothing else of the window lies over `r` (`w`'s coordinates): no child of `w`, and no
// sibling stacked above `w` or above any widget `w` lies in.
bool uncovered(const QWidget& w, QRect r) {
  for (QObject* o : w.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child && covers(*child, r)) return false;
  }
  for (const QWidget* at = &w; !at->isWindow(); at = at->parentWidget()) {
    if (at->graphicsEffect()) return false;
    r.translate(at->pos());
    bool above = false;
    for (QObject* o : at->parentWidget()->children()) {
      auto* sibling = qobject_cast<QWidget*>(o);
      if (sibling == at)
        above = true;
      else if (above && sibling && covers(*sibling, r))
        return false;
    }
  }
  return true;
}

// Hands the frame's patches to the server: one flush a window.
void flushAll() {
  std::vector<Pending> areas;
  areas.swap(pending);
  for (const Pending& p : areas) {
    if (!p.window) continue;
    if (QBackingStore* store = p.window->backingStore())
      store->flush(p.area, p.window->windowHandle(), QPoint());
  }
}

// The image to patch `w` into, when it can be patched now (inside a frame, on X11, shown,
// opaque, in a window whose pixels can be painted into); none otherwise.
QImage* patchTarget(const QWidget& w) {
  if (!FrameBatch::open() || !onX11()) return nullptr;
  if (!w.isVisible() || !w.updatesEnabled() || !w.testAttribute(Qt::WA_OpaquePaintEvent))
    return nullptr;
  const QWidget* window = w.window();
  // Pixels of a native child window of its own go out through that window.
  if (w.nativeParentWidget() != window) return nullptr;
  const QWindow* handle = window->windowHandle();
  if (!handle || !handle->isExposed() || window->devicePixelRatioF() != 1.0) return nullptr;
  QBackingStore* store = window->backingStore();
  // A window resized since its last paint gets a new backing store with that paint.
  return store && store->size() == window->size() ? screenImage(*store) : nullptr;
}

}  // namespace

void showChanged(QWidget& w, const QRegion& area, const PatchPainter& paint) {
  if (area.isEmpty()) return;
  QImage* image = patchTarget(w);
  if (!image || !uncovered(w, area.boundingRect())) {
    w.update(area);
    return;
  }
  const QRegion shown = area & w.visibleRegion();
  if (shown.isEmpty()) return;
  QWidget* window = w.window();
  const QRect r(w.mapTo(window, QPoint()), w.size());
  if (!image->rect().contains(r)) {  // partly outside its window: left to Qt
    w.update(area);
    return;
  }
  {
    // The window's pixels under the widget, as an image of the widget's size: painted in
    // the widget's own coordinates, as its paint event paints.
    QImage under(image->bits() + r.top() * image->bytesPerLine() + r.left() * 4, r.width(),
                 r.height(), image->bytesPerLine(), image->format());
    QPainter painter(&under);
    if (paint) {
      painter.setClipRegion(shown);
      paint(painter);
    } else {
      w.render(&painter, QPoint(), shown, QWidget::DrawWindowBackground);
    }
  }
  ++patches;
  const QRegion onWindow = shown.translated(r.topLeft());
  if (pending.empty()) FrameBatch::refresh(&pending, flushAll);  // with the rest of the frame
  for (Pending& p : pending) {
    if (p.window == window) {
      p.area += onWindow;
      return;
    }
  }
  pending.push_back({window, onWindow});
}

long long windowPatches() { return patches; }

}  // namespace kaldren::qt
