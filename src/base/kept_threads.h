#pragma once
// Short work split between a few threads that are kept between calls: the pixel columns
// of a long curve, worked out each frame in a fraction of a millisecond, where starting
// threads, or waking sleeping ones, costs about as much as the work. The work is cut in
// more pieces than threads and each thread takes the next piece left, so the calling
// thread never waits for one that wakes late. A kept thread that has done its pieces
// looks out for the next call a little while (the next curve of a frame comes within a
// fraction of a millisecond) before it sleeps.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/on_threads.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kaldren {

class KeptThreads {
 public:
  // `helpers` threads beside the calling one.
  explicit KeptThreads(size_t helpers) {
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { serve(); });
  }
  ~KeptThreads() {
    {
      const std::scoped_lock hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    threads_.clear();  // joins
  }
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;

  // Threads that can work side by side: the calling one and the kept ones.
  size_t width() const { return threads_.size() + 1; }

  // Runs fn(i) for each piece i in [0, n), on the calling thread and whichever kept
  // threads come. All have ended when it returns; the exception of the first piece that
  // threw one is thrown again here. A call while another runs (from another thread) runs
  // its pieces one after another on its own thread.
  void run(size_t n, const std::function<void(size_t)>& fn) {
    std::unique_lock busy(calls_, std::try_to_lock);
    if (!busy || n <= 1 || threads_.empty()) {
      for (size_t i = 0; i < n; ++i) fn(i);
      return;
    }
    failed_.assign(n, nullptr);
    bool sleeping = false;
    {
      const std::scoped_lock hold(lock_);
      job_ = &fn;
      pieces_ = n;
      next_.store(0);
      done_.store(0);
      open_ = true;
      sleeping = sleepers_ > 0;
      round_.fetch_add(1, std::memory_order_release);
    }
    if (sleeping) wake_.notify_all();
    work(fn, n);
    while (done_.load(std::memory_order_acquire) < n) pause();
    // No kept thread starts on this call any more; those at work on it finish.
    {
      const std::scoped_lock hold(lock_);
      open_ = false;
    }
    while (inside_.load(std::memory_order_acquire) > 0) pause();
    job_ = nullptr;
    for (const std::exception_ptr& e : failed_)
      if (e) std::rethrow_exception(e);
  }

  // One for the whole program: as many threads as the usable cores, four at most.
  static KeptThreads& shared() {
    static KeptThreads threads(std::min<size_t>(usableCores(), 4) - 1);
    return threads;
  }

 private:
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
  }

  // Takes pieces until none is left.
  void work(const std::function<void(size_t)>& fn, size_t n) {
    for (size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < n;) {
      try {
        fn(i);
      } catch (...) {
        failed_[i] = std::current_exception();
      }
      done_.fetch_add(1, std::memory_order_release);
    }
  }

  void serve() {
    unsigned seen = 0;
    for (;;) {
      // Looks out for the next call a while, letting other threads of the core run,
      // then sleeps until it comes.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
      while (round_.load(std::memory_order_acquire) == seen) {
        for (int k = 0; k < 256 && round_.load(std::memory_order_relaxed) == seen; ++k) pause();
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::yield();
      }
      const std::function<void(size_t)>* job = nullptr;
      size_t n = 0;
      {
        std::unique_lock hold(lock_);
        ++sleepers_;
        wake_.wait(hold, [&] { return stop_ || round_.load() != seen; });
        --sleepers_;
        if (stop_) return;
        seen = round_.load();
        if (!open_) continue;
        inside_.fetch_add(1);
        job = job_;
        n = pieces_;
      }
      work(*job, n);
      inside_.fetch_sub(1, std::memory_order_release);
    }
  }

  std::mutex calls_;  // one call at a time
  std::mutex lock_;
  std::condition_variable wake_;
  // The call at work, set under lock_.
  const std::function<void(size_t)>* job_ = nullptr;
  size_t pieces_ = 0;
  bool open_ = false;
  bool stop_ = false;
  size_t sleepers_ = 0;
  std::vector<std::exception_ptr> failed_;
  std::atomic<unsigned> round_{0};
  std::atomic<size_t> next_{0}, done_{0}, inside_{0};
  std::vector<std::jthread> threads_;
};

}  // namespace kaldren
