// "Construct" on the "Schedule" page for a column of 65535 numbers, from the click to
// the curve in the model's series (extraction, smoothing, scaling, 65535 appends); the
// painting is measured by bench_animation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>

#include "app/form1.h"
#include "app/startup.h"
#include "base/error.h"
#include "model/dialogs.h"

namespace {

using namespace kaldren;

// One object plays all four services, so the form runs without windows or disk; both file dialogs
// answer false, as if cancelled.
struct Quiet : model::MessageService,
               model::WindowService,
               model::FileDialogService,
               model::FileSystem {
  std::string file;
  // Throwing ends the run at the first error, so a failed Construct is never timed as a good one.
  void showError(const std::string& t) override { throw std::runtime_error(t); }
  void showInfo(const std::string&) override {}
  void showModal(model::Form&) override {}
  void closeModal(model::Form&) override {}
  void terminate() override {}
  void sleepMs(int) override {}
  bool execute(model::OpenDialog&) override { return false; }
  bool execute(model::SaveDialog&) override { return false; }
  // Any path exists and reads as `file`, so the name given to the form needs no real file behind
  // it.
  bool fileExists(const std::string&) override { return true; }
  std::string readFile(const std::string&) override { return file; }
  void writeFile(const std::string&, const std::string&) override {}
};

void BM_Construct(benchmark::State& state) {
  Quiet q;
  q.file = "Signal\n";
  for (int k = 0; k < 65535; ++k)
    q.file += std::to_string(100 * std::sin(k * 0.001) + 3 * std::sin(k * 0.37)) + "\n";
  // `q` is declared before the dispatcher and the form, so it outlives both.
  model::Services services{&q, &q, &q, &q};
  model::Dispatcher dispatcher(q);
  TForm1 form(services, dispatcher, ProgramContext{'.', {"/bench/signal.txt"}, {}});
  createMain(form);
  const int mode = static_cast<int>(state.range(0));
  (mode == 0   ? form.schedule.RadioButton3
   : mode == 1 ? form.schedule.RadioButton1
               : form.schedule.RadioButton2)
      .setChecked(true);
  for (auto _ : state) {
    form.schedule.consGraphClick();
    benchmark::DoNotOptimize(form.schedule.Series1.count());
    // Clearing stays outside the timing, and keeps curves from piling up from one pass to the
    // next.
    state.PauseTiming();
    form.schedule.ClearActionExecute();
    state.ResumeTiming();
  }
}
// Arg 0 selects RadioButton3 (raw) and 1 selects RadioButton1 (least squares); RadioButton2 would
// need another value, such as 2.
BENCHMARK(BM_Construct)->Arg(0)->Arg(1)->ArgName("raw0_lsm1")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
