#pragma once
// Model changes made together reach the widgets once. A timer's wake-up runs a frame's
// worth of ticks, and each tick may change a label, a caption or a progress bar; while a
// batch is open the widgets' refreshes wait for its end, when each runs once, in the
// order first asked for. Outside a batch a refresh runs at once, as before.
#include <functional>
#include <utility>
#include <vector>

namespace kaldren::qt {

class FrameBatch {
 public:
  // Opens a batch; one opened inside another joins it.
  FrameBatch();
  // The outermost batch runs the refreshes asked for while it was open.
  ~FrameBatch();
  FrameBatch(const FrameBatch&) = delete;
  FrameBatch& operator=(const FrameBatch&) = delete;

  static bool open();
  // Runs `fn` now, or at the end of the open batch; a second request with the same `key`
  // in that batch is dropped, as the one refresh shows the state at the batch's end.
  static void refresh(const void* key, std::function<void()> fn);
};

}  // namespace kaldren::qt
