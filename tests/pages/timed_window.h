#pragma once
// A main window whose columns lie on times the test gives, as the window's extraction
// hands them to the pages once the table has a time base of its own; and the cells'
// decimals the readout's statistics are shown to.
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pages/schedule_fixture.h"

namespace kaldren::testing {

class TimedForm : public TForm1 {
 public:
  using TForm1::TForm1;
  // By column index: the seconds of its samples from row 1, and its cells' decimals.
  std::map<int, std::vector<double>> times;
  std::map<int, int> decimals;
  ClockTime clock;

  std::optional<ColumnSamples> CM(int column) override {
    std::optional<ColumnSamples> c = TForm1::CM(column);
    if (!c) return c;
    if (const auto t = times.find(column); t != times.end()) {
      c->times = t->second;
      c->times.resize(std::min<size_t>(c->times.size(), c->SampleCount));
      c->clock = clock;
    }
    if (const auto d = decimals.find(column); d != decimals.end()) c->decimals = d->second;
    return c;
  }
};

// `n` times `step` seconds apart from `first`.
inline std::vector<double> evenTimes(int n, double step, double first = 0) {
  std::vector<double> out;
  for (int k = 0; k < n; ++k) out.push_back(first + k * step);
  return out;
}

class TimedWindow : public LoadedWindow {
 protected:
  TimedWindow() {
    h.makeForm = [](model::Services& s, model::Dispatcher& d, ProgramContext c) {
      return std::unique_ptr<TForm1>(std::make_unique<TimedForm>(s, d, std::move(c)));
    };
  }
  TimedForm& timed() { return static_cast<TimedForm&>(*f); }
};

}  // namespace kaldren::testing
