#pragma once
// A minimal multi-listener notification, used by model objects to tell the binding
// (and tests) that their state changed.
#include <functional>
#include <utility>
#include <vector>

// Qt defines `emit` as an empty macro; the member of that name must survive a Qt
// header included first.
#pragma push_macro("emit")
#undef emit

namespace kaldren::model {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  int connect(Slot slot) {
    slots_.emplace_back(++lastId_, std::move(slot));
    return lastId_;
  }
  void disconnect(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->first == id) {
        slots_.erase(it);
        return;
      }
  }
  void emit(Args... args) const {
    // Slots may connect further slots while we run; iterate over a snapshot size.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) slots_[i].second(args...);
  }
  bool empty() const { return slots_.empty(); }

 private:
  std::vector<std::pair<int, Slot>> slots_;
  int lastId_ = 0;
};

}  // namespace kaldren::model

#pragma pop_macro("emit")
