// Loading a large text database: 20 columns of 65535 values each (a title and 65535
// values per column, the most a column yields), read into the table, and the same file
// through kaldren-cli table; the same values as delimited text (a title row, semicolons,
// decimal commas) read with the settings detected; and a 20-column x 65535-row .xlsx workbook (made
// here by libxlsxwriter) imported, against python3-openpyxl reading the same file in read-only
// mode, printed as "xlsx_vs_openpyxl ratio=<ours/openpyxl>".
//
// Two side-by-side figures, each from fresh processes, as a user's first open is:
//   load_vs_split  the load inside a fresh process (the call kaldren-cli table makes,
//                  printing aside) over a plain program that only reads the file and
//                  splits it into cell views; "_nothp" the same with transparent huge
//                  pages off in both processes (prctl PR_SET_THP_DISABLE);
//   peak_vs_file   the peak resident memory of kaldren-cli table above its own floor
//                  (the same command on a tiny file), over the file's size; the largest
//                  of the 1-, 20-, 100- and 255-column tables;
//   print_wide_vs_narrow  the time per cell of kaldren-cli table above its floor, output
//                  to /dev/null, on 8190 columns x 65535 rows of one-character cells (a
//                  1 GiB .ksdb) over that on 20 columns (400 columns shown beside);
//   csv_peak_vs_bound  the peak resident memory of a load of delimited text above the
//                  floor of the same load of a tiny file, over the memory bound the
//                  readers state for the file (3.5 times its size and 32 MiB): at most
//                  1 for every shape, the largest printed last; beside it what the
//                  reader reckons the load takes, which must not be below the peak;
//   xlsx_peak_vs_ksdb  the peak resident memory of the 20-column workbook's load above
//                  that of a one-cell workbook, over the same for its table as a .ksdb
//                  (and for a 100-column workbook, "_100");
//   xlsx_vs_inflate  the 20-column workbook's load over reading its file and inflating
//                  its sheet alone, in alternating rounds of one run; and
//   xlsx_wide_100  the load of a 100-column x 65534-row workbook;
//   xlsx_wide_130  and of a 130-column one.
// The fresh processes are this program started again in a child mode (see main).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_files.h"
#include "data/column_extraction.h"
#include "data/csv_reader.h"
#include "data/excel_reader.h"
#include "data/ksdb_reader.h"
#include "data/memory_bound.h"
#include "data/number_text.h"
#include "data/readers.h"
#include "data/text_lines.h"
#include "long_csv_bench.h"
#include "numeric/number_format.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kaldren::usableCores;
using kaldren::bench::BenchDir;
using kaldren::bench::kLongColumns;
using kaldren::bench::kLongRows;
using kaldren::bench::longCsvFile;
using kaldren::bench::medianOf;
using kaldren::bench::splitLongCsv;
using kaldren::bench::timedRun;

constexpr int kColumns = 20;
constexpr int kValues = 65535;

BenchDir& benchDir() {
  static BenchDir dir;
  return dir;
}

// Noisy sines as a data logger writes them, CR LF line ends; `digits` decimals per
// value. Written in slices, so that the 255-column file (about 350 MB) never sits in
// this program's memory.
std::string makeKsdb(const std::string& name, int columns, int digits) {
  const std::string path = (benchDir().path_ / name).string();
  std::ofstream file(path, std::ios::binary);
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0.0, 0.02);
  std::string text = std::to_string(columns) + "\r\n" + std::to_string(kValues) + "\r\n";
  char buf[64];
  for (int c = 0; c < columns; ++c) {
    text += "Channel " + std::to_string(c + 1) + "\r\n";
    const double amplitude = 10.0 * (c + 1);
    for (int i = 0; i < kValues; ++i) {
      const double v = amplitude * (std::sin(i * 0.01 * (c + 1)) + noise(random));
      const auto end =
          std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits).ptr;
      text.append(buf, end);
      text += "\r\n";
    }
    if (text.size() > (1 << 20)) {
      file.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file.flush()) std::abort();
  return path;
}

// About 26 MB: values with 14 decimals ("-123.45678901234567"), the longest a logger
// writes; each cell is too long for the string's inline buffer.
const std::string& longValuesFile() {
  static const std::string path = makeKsdb("long.ksdb", kColumns, 14);
  return path;
}

// About 13 MB: values with 4 decimals ("12.3456").
const std::string& shortValuesFile() {
  static const std::string path = makeKsdb("short.ksdb", kColumns, 4);
  return path;
}

enum class Memory { Reused, Fresh };

// Reused: the pages freed by the previous load serve the next, as when the user opens
// another file. Fresh: the memory goes back to the system between loads, so every load
// pays for new pages, as the first one in a program does.
void BM_LoadKsdb(benchmark::State& state, const std::string& (*file)(), Memory memory) {
  const std::string& path = file();
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
  std::optional<kaldren::DataTable> table;
  for (auto _ : state) {
    table.emplace();
    kaldren::readKsdbFile(path, '.', *table);
    benchmark::DoNotOptimize(table->cell(kColumns - 1, kValues));
    state.PauseTiming();
    table.reset();  // freeing 1.3 million cells is not part of loading
    if (memory == Memory::Fresh) ::malloc_trim(0);
    state.ResumeTiming();
  }
}

// The short values' table as a spreadsheet exports it in a comma locale: a title row,
// then 65534 rows of 20 values with decimal commas between semicolons (about 13 MB).
const std::string& csvFile() {
  static const std::string path = [] {
    const std::string p = (benchDir().path_ / "short.csv").string();
    std::ofstream file(p, std::ios::binary);
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::string text;
    for (int c = 0; c < kColumns; ++c)
      text += (c ? ";Channel " : "Channel ") + std::to_string(c + 1);
    text += "\r\n";
    char buf[64];
    for (int i = 0; i < kValues - 1; ++i) {
      for (int c = 0; c < kColumns; ++c) {
        const double v = 10.0 * (c + 1) * (std::sin(i * 0.01 * (c + 1)) + noise(random));
        char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4).ptr;
        std::replace(buf, end, '.', ',');
        if (c) text += ';';
        text.append(buf, end);
      }
      text += "\r\n";
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file.flush()) std::abort();
    return p;
  }();
  return path;
}

void BM_LoadCsv(benchmark::State& state) {
  const std::string& path = csvFile();
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
  std::optional<kaldren::DataTable> table;
  for (auto _ : state) {
    table.emplace();
    kaldren::readCsvFile(path, *table);
    benchmark::DoNotOptimize(table->cell(kColumns - 1, kValues - 1));
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
}

void BM_ReadDecodeSplit(benchmark::State& state) {
  const std::string& path = longValuesFile();
  for (auto _ : state) {
    const std::string text = kaldren::decodeText(kaldren::readFileBytes(path));
    benchmark::DoNotOptimize(kaldren::countLines(text));
  }
}

void BM_ExtractColumn(benchmark::State& state) {
  kaldren::DataTable table;
  kaldren::readKsdbFile(longValuesFile(), '.', table);
  kaldren::TArray samples;
  for (auto _ : state) {
    kaldren::extractColumn(table, 0, '.', samples);
    benchmark::DoNotOptimize(samples.data());
  }
}

const std::string kCli = KALDREN_BINARY_DIR "/kaldren-cli";

void BM_CliTable(benchmark::State& state) {
  const std::string cmd = "LC_ALL=C '" + kCli + "' table '" + longValuesFile() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("kaldren-cli table failed");
      break;
    }
  }
}

// ---- Fresh processes -------------------------------------------------------------

// Runs `args` with stdout into a pipe and returns what it printed; empty on failure.
std::string runChild(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  if (err == 0) {
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  if (err != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return {};
  return out;
}

std::string selfExe() { return fs::read_symlink("/proc/self/exe").string(); }

// A child started with "nothp" after its file runs with transparent huge pages off.
void disableHugePages() {
  if (::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) std::_Exit(1);
}

// Child mode "--fresh-load FILE": the load of kaldren-cli table, in nanoseconds.
int freshLoad(const char* path) {
  const auto t0 = std::chrono::steady_clock::now();
  kaldren::DataTable table;
  kaldren::readTableFile(path, kaldren::fileKindOf(path), kaldren::systemDecimalSeparator(), table);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(table.cell(0, 1));
  std::printf("%lld\n", static_cast<long long>((t1 - t0).count()));
  std::fflush(stdout);
  std::_Exit(0);  // freeing the table is not part of the load
}

// Child mode "--fresh-split FILE": a plain program that reads the file whole into a
// buffer and splits it into a view per line (CR LF, LF or CR line ends), in nanoseconds.
int freshSplit(const char* path) {
  const auto t0 = std::chrono::steady_clock::now();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
  const auto size = static_cast<size_t>(st.st_size);
  char* data = static_cast<char*>(std::malloc(size + 1));
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, data + got, size - got);
    if (n <= 0) return 1;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Room for the most lines the file can have: pages that no line reaches are never
  // touched, so the reader pays neither for growing the vector nor for its copies.
  std::vector<std::string_view> cells;
  cells.reserve(size + 1);
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    const char* e = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (e == nullptr) e = end;
    // A CR alone also ends a line; the files here use CR LF.
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(e - p)));
    cells.emplace_back(p, static_cast<size_t>((cr ? cr : e) - p));
    p = cr && cr + 1 < e ? cr + 1 : e + 1;
  }
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(cells.data());
  std::printf("%lld\n", static_cast<long long>((t1 - t0).count()));
  std::fflush(stdout);
  std::_Exit(0);
}

// Child mode "--peak PROGRAM ARGS...": runs the program with stdout to /dev/null and
// prints its peak resident memory in KiB. This child is a fresh process with a small
// heap, so the peak reported is the program's own, not a copy of the benchmark's.
int peakOf(char** argv) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execv(argv[0], argv);
    std::_Exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

// Argument 1: with transparent huge pages off in both children.
void BM_FreshLoadVsSplit(benchmark::State& state) {
  const std::string& path = longValuesFile();
  const std::string self = selfExe();
  const bool noHugePages = state.range(0) != 0;
  constexpr int kRounds = 21;
  std::vector<double> load, split, ratio;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      // Alternating the order, so neither reader always follows the other's page cache
      // work or the machine's quiet moments.
      double l = 0, s = 0;
      for (int k = 0; k < 2; ++k) {
        const bool loadNow = (r + k) % 2 == 0;
        std::vector<std::string> args = {self, loadNow ? "--fresh-load" : "--fresh-split", path};
        if (noHugePages) args.emplace_back("nothp");
        const std::string out = runChild(args);
        if (out.empty()) {
          state.SkipWithError("a fresh load failed");
          return;
        }
        (loadNow ? l : s) = std::stod(out) / 1e6;
      }
      load.push_back(l);
      split.push_back(s);
      ratio.push_back(l / s);
    }
  }
  const double median = medianOf(ratio);
  state.counters["load_ms"] = medianOf(load);
  state.counters["split_ms"] = medianOf(split);
  state.counters["ratio"] = median;
  std::printf(
      "%s ratio=%.3f (median of %d rounds; load %.1f ms, split %.1f ms; "
      "lowest ratio %.3f)\n",
      noHugePages ? "load_vs_split_nothp" : "load_vs_split", median, kRounds, medianOf(load),
      medianOf(split), *std::min_element(ratio.begin(), ratio.end()));
}

long peakKiB(const std::string& file) {
  const std::string out = runChild({selfExe(), "--peak", kCli, "table", file});
  return out.empty() ? -1 : std::stol(out);
}

void BM_PeakVsFile(benchmark::State& state) {
  const std::string tiny = (benchDir().path_ / "tiny.ksdb").string();
  std::ofstream(tiny, std::ios::binary) << "2\r\n2\r\nA\r\n1\r\nB\r\n2\r\n";
  ::setenv("LC_ALL", "C", 1);
  double worst = 0;
  for (auto _ : state) {
    // The least of three runs: the peak barely moves, but another process may briefly
    // hold the machine's memory.
    auto peak = [&](const std::string& file) {
      long best = -1;
      for (int k = 0; k < 3; ++k) {
        const long p = peakKiB(file);
        if (p > 0 && (best < 0 || p < best)) best = p;
      }
      return best;
    };
    const long floor = peak(tiny);
    for (int columns : {1, 20, 100, 255}) {
      const std::string file = makeKsdb("peak" + std::to_string(columns) + ".ksdb", columns, 14);
      const double size = static_cast<double>(fs::file_size(file));
      const long top = peak(file);
      fs::remove(file);
      if (floor < 0 || top < 0) {
        state.SkipWithError("kaldren-cli table failed");
        return;
      }
      const double ratio = static_cast<double>(top - floor) * 1024 / size;
      worst = std::max(worst, ratio);
      std::printf(
          "peak_vs_file columns=%d file=%.1f MiB peak=%.1f MiB floor=%.1f MiB "
          "ratio=%.3f\n",
          columns, size / 1048576, top / 1024.0, floor / 1024.0, ratio);
      state.counters["ratio_" + std::to_string(columns)] = ratio;
    }
  }
  state.counters["ratio"] = worst;
  std::printf("peak_vs_file ratio=%.3f (the largest)\n", worst);
}

// ---- Printing wide tables ------------------------------------------------------

// A table of one-character cells: line 0 and 1 the counts, then each column's title "T"
// and 65534 one-digit values, LF line ends. At 8190 columns that is 1 GiB, just under
// the most a table file may have. Written in slices.
std::string makeOneCharKsdb(const std::string& name, int columns) {
  const std::string path = (benchDir().path_ / name).string();
  std::ofstream file(path, std::ios::binary);
  std::string column = "T\n";
  for (int i = 1; i < kValues; ++i) column += static_cast<char>('0' + i % 10), column += '\n';
  const std::string counts = std::to_string(columns) + '\n' + std::to_string(kValues) + '\n';
  file.write(counts.data(), static_cast<std::streamsize>(counts.size()));
  for (int c = 0; c < columns; ++c)
    file.write(column.data(), static_cast<std::streamsize>(column.size()));
  if (!file.flush()) std::abort();
  return path;
}

// The least of `rounds` runs of kaldren-cli table on `file` (the other processes of the
// machine only ever add to a run), fewer when one run takes over a minute; negative
// when a run fails.
double tableSeconds(const std::string& file, int rounds) {
  std::vector<double> times;
  for (int k = 0; k < rounds; ++k) {
    const double t = timedRun({kCli, "table", file}, "/dev/null") / 1000;
    if (t < 0) return -1;
    times.push_back(t);
    if (t > 60) break;
  }
  return *std::min_element(times.begin(), times.end());
}

// Bytes the system still has, from /proc/meminfo; 0 when unknown.
double availableMemory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  double kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return 0;
}

// kaldren-cli table on 20, 400 and 8190 columns of 65535 one-character rows, its output
// to /dev/null: the time per cell of the whole command above its floor (the same command
// on a tiny file), and "print_wide_vs_narrow ratio=" the 8190 columns' over the 20's.
// Each file is removed once timed.
void BM_PrintWideVsNarrow(benchmark::State& state) {
  constexpr int kWide = 8190;
  constexpr double kWideBytes = 2.0 * kWide * kValues;
  const auto space = fs::space(benchDir().path_);
  // The file, the table (its text and 2 bytes a cell) and a margin.
  if (static_cast<double>(space.available) < 2 * kWideBytes || availableMemory() < 4 * kWideBytes) {
    state.SkipWithError("too little free disk or memory for the 1 GiB table");
    std::printf("print_wide_vs_narrow ratio=unavailable (too little free disk or memory)\n");
    return;
  }
  const std::string tiny = (benchDir().path_ / "tiny-print.ksdb").string();
  std::ofstream(tiny, std::ios::binary) << "1\n2\nT\n1\n";
  ::setenv("LC_ALL", "C", 1);
  std::vector<double> perCell;
  for (auto _ : state) {
    const double floor = tableSeconds(tiny, 21);
    for (int columns : {20, 400, kWide}) {
      const std::string file =
          makeOneCharKsdb("print" + std::to_string(columns) + ".ksdb", columns);
      const double t = tableSeconds(file, columns == kWide ? 3 : 11);
      fs::remove(file);
      if (floor < 0 || t < 0) {
        state.SkipWithError("kaldren-cli table failed");
        return;
      }
      const double cells = static_cast<double>(columns) * kValues;
      perCell.push_back((t - floor) / cells * 1e9);
      std::printf("print_columns columns=%d seconds=%.3f floor=%.4f ns_per_cell=%.2f\n", columns, t,
                  floor, perCell.back());
      state.counters["ns_per_cell_" + std::to_string(columns)] = perCell.back();
    }
  }
  const double ratio = perCell.back() / perCell.front();
  state.counters["ratio"] = ratio;
  std::printf("print_wide_vs_narrow ratio=%.3f (time per cell, 8190 over 20 columns; 400: %.3f)\n",
              ratio, perCell[1] / perCell.front());
}

// Child mode "--load FILE": the load of kaldren-cli table alone, nothing printed.
int loadOnly(const char* path) {
  kaldren::DataTable table;
  kaldren::readTableFile(path, kaldren::fileKindOf(path), '.', table);
  benchmark::DoNotOptimize(table.cell(0, 0));
  std::_Exit(0);
}

long loadPeakKiB(const std::string& file) {
  long best = -1;
  for (int k = 0; k < 3; ++k) {
    const std::string out = runChild({selfExe(), "--peak", selfExe(), "--load", file});
    const long p = out.empty() ? -1 : std::stol(out);
    if (p > 0 && (best < 0 || p < best)) best = p;
  }
  return best;
}

// Delimited text of the shapes that cost the most a byte: the empty fields of a wide
// export (one byte a cell), one-character cells, and the logger export of BM_LoadCsv.
void BM_CsvPeakVsBound(benchmark::State& state) {
  const std::string tiny = (benchDir().path_ / "tiny.csv").string();
  std::ofstream(tiny, std::ios::binary) << "A,B\r\n1,2\r\n";
  auto write = [](const std::string& name, const std::string& row, size_t rows) {
    const std::string p = (benchDir().path_ / name).string();
    std::ofstream file(p, std::ios::binary);
    for (size_t r = 0; r < rows; ++r)
      file.write(row.data(), static_cast<std::streamsize>(row.size()));
    if (!file.flush()) std::abort();
    return p;
  };
  std::string oneChar;
  for (int c = 0; c < 256; ++c) oneChar += c ? ",1" : "1";
  oneChar += "\n";
  const std::pair<const char*, std::string> shapes[] = {
      {"wide_empty", write("wide_empty.csv", std::string(65534, ',') + "\n", 1001)},
      {"one_char", write("one_char.csv", oneChar, 65535)},
      {"logger", csvFile()},
  };
  double worst = 0;
  for (auto _ : state) {
    const long floor = loadPeakKiB(tiny);
    for (const auto& [name, file] : shapes) {
      const double size = static_cast<double>(fs::file_size(file));
      const long top = loadPeakKiB(file);
      if (floor < 0 || top < 0) {
        state.SkipWithError("a load failed");
        return;
      }
      const double bound = static_cast<double>(kaldren::MemoryBound::forFile(fs::file_size(file)));
      const double peak = static_cast<double>(top - floor) * 1024;
      // What the reader reckons it takes, which it checks against the bound.
      const kaldren::TextBuffer text = kaldren::readFileText(file);
      const double reckoned = static_cast<double>(
          kaldren::csvReadingMemory(text.view(), kaldren::detectCsvSettings(text.view())));
      worst = std::max(worst, peak / bound);
      std::printf(
          "csv_peak_vs_bound shape=%s file=%.1f MiB peak=%.1f MiB reckoned=%.1f MiB "
          "bound=%.1f MiB peak_vs_file=%.3f ratio=%.3f\n",
          name, size / 1048576, peak / 1048576, reckoned / 1048576, bound / 1048576, peak / size,
          peak / bound);
      state.counters[std::string("ratio_") + name] = peak / bound;
    }
  }
  state.counters["ratio"] = worst;
  std::printf("csv_peak_vs_bound ratio=%.3f (the largest)\n", worst);
}

// A value of the workbooks: a noisy sine per column, the same for the .xlsx and the
// .ksdb of one table.
double workbookValue(std::mt19937& random, std::normal_distribution<double>& noise, int r, int c) {
  return 10.0 * (c + 1) * (std::sin(r * 0.01 * (c + 1)) + noise(random));
}

// A title row and 65534 rows of noisy sines in `columns` columns, written as Excel would
// keep them: numbers, shared-string titles.
std::string makeWorkbook(const std::string& name, int columns, int rows = kValues) {
  const std::string p = (benchDir().path_ / name).string();
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(p.c_str(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0.0, 0.02);
  for (int c = 0; c < columns; ++c)
    worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                           ("Channel " + std::to_string(c + 1)).c_str(), nullptr);
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                             workbookValue(random, noise, r, c), nullptr);
  if (workbook_close(wb) != LXW_NO_ERROR) std::abort();
  return p;
}

// The table of makeWorkbook(columns) as a .ksdb: the titles, and each value as the
// workbook reader writes a number.
std::string makeWorkbookKsdb(const std::string& name, int columns) {
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0.0, 0.02);
  std::vector<double> values(static_cast<size_t>(columns) * (kValues - 1));
  for (int r = 1; r < kValues; ++r)
    for (int c = 0; c < columns; ++c)
      values[static_cast<size_t>(c) * (kValues - 1) + static_cast<size_t>(r - 1)] =
          workbookValue(random, noise, r, c);
  const std::string path = (benchDir().path_ / name).string();
  std::ofstream file(path, std::ios::binary);
  std::string text = std::to_string(columns) + "\r\n" + std::to_string(kValues - 1) + "\r\n";
  for (int c = 0; c < columns; ++c) {
    text += "Channel " + std::to_string(c + 1) + "\r\n";
    for (int i = 0; i < kValues - 1; ++i)
      text +=
          kaldren::formatNumber(values[static_cast<size_t>(c) * (kValues - 1) + i], '.') + "\r\n";
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  }
  if (!file.flush()) std::abort();
  return path;
}

// 20 columns: 16.7 MiB, 64 MB of sheet XML.
const std::string& bigWorkbook() {
  static const std::string path = makeWorkbook("big.xlsx", kColumns);
  return path;
}

void BM_LoadXlsx(benchmark::State& state) {
  const std::string& path = bigWorkbook();
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
  std::optional<kaldren::DataTable> table;
  for (auto _ : state) {
    table.emplace();
    kaldren::readWorkbookFile(path, '.', *table);
    benchmark::DoNotOptimize(table->cell(kColumns - 1, kValues - 1));
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
}

// Seconds of our import, the best of three.
double ourXlsxSeconds() {
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    kaldren::DataTable table;
    const auto t0 = std::chrono::steady_clock::now();
    kaldren::readWorkbookFile(bigWorkbook(), '.', table);
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Seconds openpyxl takes to open the workbook read-only and pass over every value once
// (timed inside Python, so the interpreter's start does not count); negative when
// Debian's python3 has no openpyxl.
double openpyxlSeconds() {
  const std::string script = (benchDir().path_ / "openpyxl_read.py").string();
  std::ofstream(script) << "import sys, time\n"
                           "import openpyxl\n"
                           "t0 = time.perf_counter()\n"
                           "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                           "n = 0\n"
                           "for row in wb.worksheets[0].iter_rows(values_only=True):\n"
                           "    n += len(row)\n"
                           "wb.close()\n"
                           "print(time.perf_counter() - t0, n)\n";
  const std::string cmd = "/usr/bin/python3 '" + script + "' '" + bigWorkbook() + "' 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  double seconds = -1;
  long cells = 0;
  if (std::fscanf(p, "%lf %ld", &seconds, &cells) != 2) seconds = -1;
  if (::pclose(p) != 0) seconds = -1;
  return seconds;
}

void reportAgainstOpenpyxl() {
  const double ours = ourXlsxSeconds();
  const double theirs = openpyxlSeconds();
  if (theirs <= 0) {
    std::printf("xlsx_vs_openpyxl ratio=unavailable (python3-openpyxl missing) ours=%.3fs\n", ours);
    return;
  }
  std::printf("xlsx_vs_openpyxl ratio=%.3f ours=%.3fs openpyxl=%.3fs\n", ours / theirs, ours,
              theirs);
}

// The peak resident memory of a workbook's load above that of a one-cell workbook,
// over the same for its table as a .ksdb (above a two-cell .ksdb).
void reportXlsxPeak() {
  const std::string tinyKsdb = (benchDir().path_ / "tiny_floor.ksdb").string();
  std::ofstream(tinyKsdb, std::ios::binary) << "2\r\n1\r\nA\r\n1\r\nB\r\n2\r\n";
  const std::string tinyXlsx = makeWorkbook("tiny_floor.xlsx", 2, 2);
  const long ksdbFloor = loadPeakKiB(tinyKsdb), xlsxFloor = loadPeakKiB(tinyXlsx);
  for (const int columns : {kColumns, 100}) {
    const std::string tag = columns == kColumns ? "" : "_" + std::to_string(columns);
    const std::string xlsx =
        columns == kColumns ? bigWorkbook() : makeWorkbook("wide.xlsx", columns);
    const std::string ksdb = makeWorkbookKsdb("same" + std::to_string(columns) + ".ksdb", columns);
    const long xlsxTop = loadPeakKiB(xlsx), ksdbTop = loadPeakKiB(ksdb);
    if (xlsxTop < 0 || ksdbTop < 0 || xlsxFloor < 0 || ksdbFloor < 0) {
      std::printf(
          "xlsx_peak_vs_ksdb%s ratio=unavailable (a load failed: xlsx %ld KiB, ksdb %ld KiB)\n",
          tag.c_str(), xlsxTop, ksdbTop);
      continue;
    }
    const double x = static_cast<double>(xlsxTop - xlsxFloor) / 1024;
    const double k = static_cast<double>(ksdbTop - ksdbFloor) / 1024;
    std::printf(
        "xlsx_peak_vs_ksdb%s ratio=%.3f (%d x %d; xlsx %.1f MiB, ksdb %.1f MiB above "
        "floors of %.1f and %.1f MiB)\n",
        tag.c_str(), x / k, columns, kValues - 1, x, k, xlsxFloor / 1024.0, ksdbFloor / 1024.0);
  }
}

// Seconds to read the workbook's file and inflate its sheet, with nothing else done.
double inflateSheetSeconds(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) std::abort();
  zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
  if (!f) std::abort();
  std::vector<char> buf(size_t{1} << 20);
  size_t total = 0;
  for (zip_int64_t n; (n = zip_fread(f, buf.data(), buf.size())) > 0;)
    total += static_cast<size_t>(n);
  zip_fclose(f);
  zip_discard(z);
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double xlsxLoadSeconds(const std::string& path, kaldren::DataTable& table) {
  const auto t0 = std::chrono::steady_clock::now();
  kaldren::readWorkbookFile(path, '.', table);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The load of the 20-column workbook against the inflation of its sheet alone, in
// alternating rounds; and the load of a 100-column one.
void reportXlsxVsInflate() {
  std::vector<double> load, inflate;
  for (int r = 0; r < 7; ++r) {
    kaldren::DataTable table;
    load.push_back(xlsxLoadSeconds(bigWorkbook(), table));
    inflate.push_back(inflateSheetSeconds(bigWorkbook()));
  }
  std::printf("xlsx_vs_inflate ratio=%.3f (median of 7: load %.1f ms, inflate %.1f ms)\n",
              medianOf(load) / medianOf(inflate), medianOf(load) * 1e3, medianOf(inflate) * 1e3);
  const std::string wide = (benchDir().path_ / "wide.xlsx").string();
  try {
    std::vector<double> ms;
    int rows = 0;
    for (int r = 0; r < 3; ++r) {
      kaldren::DataTable table;
      ms.push_back(xlsxLoadSeconds(wide, table) * 1e3);
      rows = table.rowCount() - 1;
    }
    std::printf("xlsx_wide_100 rows=%d ms=%.1f (median of 3; below its title row)\n", rows,
                medianOf(ms));
  } catch (const std::exception& e) {
    std::printf("xlsx_wide_100 rows=0 ms=refused (%s)\n", e.what());
  }
  const std::string wider = makeWorkbook("wide130.xlsx", 130);
  try {
    kaldren::DataTable table;
    const double ms = xlsxLoadSeconds(wider, table) * 1e3;
    std::printf("xlsx_wide_130 rows=%d ms=%.1f (once; below its title row)\n", table.rowCount() - 1,
                ms);
  } catch (const std::exception& e) {
    std::printf("xlsx_wide_130 rows=0 ms=refused (%s)\n", e.what());
  }
}
// A fresh `kaldren-cli stats` of the long file (every value read, on the cores this
// process may use) against the one-thread split of it, and the peak of that load per
// value.
void BM_LongCsv20M(benchmark::State& state) {
  const std::string path = longCsvFile(benchDir().path_);
  if (path.empty()) {
    state.SkipWithError("cannot write the long file");
    return;
  }
  ::setenv("LC_ALL", "C", 1);
  constexpr int kRounds = 3;
  std::vector<double> load, split;
  long peak = -1;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      const double l = timedRun({kCli, "stats", path, "0"}, "/dev/null");
      const std::string s = runChild({selfExe(), "--split-long", path});
      if (l < 0 || s.empty()) {
        state.SkipWithError("the long load failed");
        return;
      }
      load.push_back(l);
      split.push_back(std::stod(s) / 1e6);
    }
    const std::string p = runChild({selfExe(), "--peak", kCli, "stats", path, "0"});
    peak = p.empty() ? -1 : std::stol(p);
  }
  const double ratio = medianOf(load) / medianOf(split);
  const double values = static_cast<double>(kLongRows * kLongColumns);
  const double perValue = static_cast<double>(peak) * 1024 / values;
  state.counters["ratio"] = ratio;
  state.counters["bytes_per_value"] = perValue;
  std::printf(
      "long_csv_20M_vs_split cores=%zu ratio=%.3f (median of %d: load %.0f ms, split %.0f ms; "
      "%.0f MB)\n",
      usableCores(), ratio, kRounds, medianOf(load), medianOf(split),
      static_cast<double>(fs::file_size(path)) / 1e6);
  std::printf("long_csv_20M_peak_per_value bytes=%.3f (peak %.1f MiB over %.0f values)\n", perValue,
              static_cast<double>(peak) / 1024, values);
  fs::remove(path);
}

}  // namespace

BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadKsdb, LongValues, longValuesFile, Memory::Reused)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadKsdb, ShortValues, shortValuesFile, Memory::Reused)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadKsdb, LongValuesFreshMemory, longValuesFile, Memory::Fresh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadKsdb, ShortValuesFreshMemory, shortValuesFile, Memory::Fresh)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDecodeSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshLoadVsSplit)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PeakVsFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintWideVsNarrow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvPeakVsBound)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongCsv20M)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  const bool fresh = argc == 3 || (argc == 4 && std::strcmp(argv[3], "nothp") == 0);
  if (fresh && argc == 4) disableHugePages();
  if (fresh && std::strcmp(argv[1], "--fresh-load") == 0) return freshLoad(argv[2]);
  if (fresh && std::strcmp(argv[1], "--fresh-split") == 0) return freshSplit(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--peak") == 0) return peakOf(argv + 2);
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return loadOnly(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--split-long") == 0) return splitLongCsv(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  reportAgainstOpenpyxl();
  reportXlsxPeak();
  reportXlsxVsInflate();
  return 0;
}
