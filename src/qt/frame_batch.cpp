#include "qt/frame_batch.h"

#include <algorithm>

namespace kaldren::qt {

namespace {

struct Pending {
  const void* key;
  std::function<void()> fn;
};

int depth = 0;
std::vector<Pending> pending;

}  // namespace

FrameBatch::FrameBatch() { ++depth; }

FrameBatch::~FrameBatch() {
  if (depth > 1) {
    --depth;
    return;
  }
  // A refresh may change the model again (or open a batch of its own): what it asks
  // for runs in this same round, after it.
  for (size_t i = 0; i < pending.size(); ++i) {
    std::function<void()> fn = std::move(pending[i].fn);
    pending[i].key = nullptr;  // run: a new request for it is a new refresh
    if (fn) fn();
  }
  pending.clear();
  depth = 0;
}

bool FrameBatch::open() { return depth > 0; }

void FrameBatch::refresh(const void* key, std::function<void()> fn) {
  if (depth == 0) {
    fn();
    return;
  }
  const bool asked =
      std::any_of(pending.begin(), pending.end(), [key](const Pending& p) { return p.key == key; });
  if (!asked) pending.push_back({key, std::move(fn)});
}

}  // namespace kaldren::qt
