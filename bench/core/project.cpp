// Saving and reopening a project of 20 columns x 65535 values with six curves on the
// "Schedule" page and both portraits recorded, through the window's commands on the
// real disk. The save composes the file and writes it whole (temporary file, sync,
// rename); the open reads and checks it, places the cells and replays the eight
// Constructs. Prints, after Google Benchmark's own table:
//
//   project_save ms=<median>
//   project_open ms=<median>
//   project_save_vs_fsync ratio=<median save / median plain write>
//
// The last sets the save beside the floor of any save that reaches the disk: as many
// bytes written over a file of that size in the same folder, synced and closed. The two
// alternate in one run, so both meet the same disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/startup.h"
#include "bench_files.h"
#include "data/file_write.h"
#include "data/text_lines.h"
#include "model/dispatcher.h"

namespace {

using namespace kaldren;

struct Platform : model::MessageService,
                  model::WindowService,
                  model::FileDialogService,
                  model::FileSystem {
  std::deque<std::string> answers;
  void showError(const std::string& t) override { throw std::runtime_error(t); }
  void showInfo(const std::string&) override {}
  void showModal(model::Form&) override {}
  void closeModal(model::Form&) override {}
  void terminate() override {}
  void sleepMs(int) override {}
  template <class D>
  bool answer(D& d) {
    if (answers.empty()) return false;
    d.fileName = answers.front();
    answers.pop_front();
    return true;
  }
  bool execute(model::OpenDialog& d) override { return answer(d); }
  bool execute(model::SaveDialog& d) override { return answer(d); }
  bool fileExists(const std::string& p) override { return std::filesystem::is_regular_file(p); }
  std::string readFile(const std::string& p) override { return readFileBytes(p); }
  void writeFile(const std::string& p, const std::string& b) override { writeFileReplacing(p, b); }
  // As the program's disk writes.
  void writeFileFrom(const std::string& p, const std::function<std::string_view()>& next) override {
    writeFileReplacing(p, next);
  }
};

struct Bench {
  std::string dir;
  Platform platform;
  model::Services services{&platform, &platform, &platform, &platform};
  model::Dispatcher dispatcher{platform};
  std::unique_ptr<TForm1> form;

  Bench() {
    char pattern[] = "/tmp/kaldren-bench-project-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    // 20 columns of 65535 values, as a text database.
    std::string text = "20\n65535\n";
    for (int c = 0; c < 20; ++c) {
      text += "Quantity " + std::to_string(c + 1) + "\n";
      for (int k = 0; k < 65535; ++k) {
        const double v = 100 * std::sin(k * 0.001 * (c + 1)) + 3 * std::sin(k * 0.37);
        text += std::to_string(std::round(v * 1000) / 1000) + "\n";
      }
    }
    writeFileReplacing(dir + "/big.ksdb", text);

    form = std::make_unique<TForm1>(services, dispatcher, ProgramContext{'.', {}, {}});
    createMain(*form);
    TForm1& f = *form;
    f.OpenDialog1.filterIndex = 2;  // the text database reader
    platform.answers.push_back(dir + "/big.ksdb");
    f.OpenAction.userExecute();
    // Six curves: raw and least squares, with and without derivative.
    SchedulePage& s = f.schedule;
    for (int k = 0; k < 6; ++k) {
      s.ComboBox1.setItemIndex(k);
      (k % 3 == 0 ? s.RadioButton3 : s.RadioButton1).setChecked(true);
      s.CheckBox5.setChecked(k % 3 == 2);
      s.consGraphClick();
    }
    if (f.state().SeriesOnSchedule != 6) throw std::runtime_error("six curves expected");
    // Both portraits: built by their pages where those can, else recorded as they would
    // be, so the reopening replays their Constructs all the same.
    f.phase.ComboBox2.setItemIndex(7);
    f.phase.Button5.click();
    f.pseudoPhase.ComboBox3.setItemIndex(8);
    f.pseudoPhase.ComboBox4.setItemIndex(9);
    f.pseudoPhase.Button6.click();
    AnalysisState& st = f.state();
    if (!st.PhaseBuilt) {
      st.PhaseBuilt = true;
      st.PhaseColumn = 7;
      st.PhaseSmoothing = 1;
      st.PhaseDegree = 7;
    }
    if (!st.PseudoBuilt) {
      st.PseudoBuilt = true;
      st.PseudoColumnX = 8;
      st.PseudoColumnY = 9;
      st.PseudoSmoothing = 1;
      st.PseudoDegree = 7;
    }
  }
  ~Bench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void save() {
    platform.answers.push_back(dir + "/big.ksp");
    form->SaveProjectasAction.userExecute();
  }
  // The floor: `bytes` written and synced over a file of as many bytes beside the
  // project, as a plain program writes over its file (the old bytes freed as the save's
  // rename frees them), and for reference into a new file. The times in ms.
  double plainWrite(const std::string& bytes, bool over) {
    const std::string path = dir + "/plain.bin";
    if (!over) ::unlink(path.c_str());
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("cannot write " + path);
      done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot sync " + path);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  void open() {
    platform.answers.push_back(dir + "/big.ksp");
    form->OpenProjectAction.userExecute();
    if (form->state().SeriesOnSchedule != 6) throw std::runtime_error("the replay lost curves");
  }
};

Bench& sharedBench() {
  static Bench b;
  return b;
}

void BM_ProjectSave(benchmark::State& state) {
  Bench& b = sharedBench();
  for (auto _ : state) b.save();
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectOpen(benchmark::State& state) {
  Bench& b = sharedBench();
  b.save();
  for (auto _ : state) b.open();
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Fn>
double medianMs(Fn fn, int runs = 9) {
  std::vector<double> ms;
  for (int k = 0; k < runs; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Bench& b = sharedBench();
  const double save = medianMs([&] { b.save(); });
  const double open = medianMs([&] { b.open(); });
  std::printf("project_save ms=%.1f\nproject_open ms=%.1f\n", save, open);
  // The save and the floors in turns, the same bytes each time.
  const std::string bytes = readFileBytes(b.dir + "/big.ksp");
  b.plainWrite(bytes, false);
  std::vector<double> saves, overs, news;
  for (int k = 0; k < 15; ++k) {
    saves.push_back(medianMs([&] { b.save(); }, 1));
    overs.push_back(b.plainWrite(bytes, true));
    news.push_back(b.plainWrite(bytes, false));
  }
  const double saveMs = bench::medianOf(saves), overMs = bench::medianOf(overs);
  std::printf(
      "project_save_vs_fsync ratio=%.2f\n"
      "  (save %.1f ms; write and fsync over the old file %.1f ms, into a new one %.1f ms)\n",
      saveMs / overMs, saveMs, overMs, bench::medianOf(news));
  std::printf("  (%zu bytes)\n",
              static_cast<size_t>(std::filesystem::file_size(b.dir + "/big.ksp")));
  return 0;
}
