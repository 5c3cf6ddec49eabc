// Loading a large text database: 20 columns of 65535 values each (a title and 65535
// values per column, the most a column yields), read into the table, and the same file
// through kaldren-cli table; and a 20-column x 65535-row .xlsx workbook (made here by
// libxlsxwriter) imported, against python3-openpyxl reading the same file in read-only
// mode, printed as "xlsx_vs_openpyxl ratio=<ours/openpyxl>".
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "data/column_extraction.h"
#include "data/excel_reader.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 20;
constexpr int kValues = 65535;

// A private folder for the generated files, removed when the program ends.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "kaldren-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path path_;
};

BenchDir& benchDir() {
  static BenchDir dir;
  return dir;
}

// Noisy sines as a data logger writes them, CR LF line ends; `digits` significant
// digits per value.
std::string makeKsdb(const std::string& name, int digits) {
  const std::string path = (benchDir().path_ / name).string();
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0.0, 0.02);
  std::string text = std::to_string(kColumns) + "\r\n" + std::to_string(kValues) + "\r\n";
  char buf[64];
  for (int c = 0; c < kColumns; ++c) {
    text += "Channel " + std::to_string(c + 1) + "\r\n";
    const double amplitude = 10.0 * (c + 1);
    for (int i = 0; i < kValues; ++i) {
      const double v = amplitude * (std::sin(i * 0.01 * (c + 1)) + noise(random));
      const auto end =
          std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits).ptr;
      text.append(buf, end);
      text += "\r\n";
    }
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// About 26 MB: values with 14 decimals ("-123.45678901234567"), the longest a logger
// writes; each cell is too long for the string's inline buffer.
const std::string& longValuesFile() {
  static const std::string path = makeKsdb("long.ksdb", 14);
  return path;
}

// About 13 MB: values with 4 decimals ("12.3456").
const std::string& shortValuesFile() {
  static const std::string path = makeKsdb("short.ksdb", 4);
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

void BM_CliTable(benchmark::State& state) {
  const std::string cmd = std::string("LC_ALL=C '") + KALDREN_BINARY_DIR "/kaldren-cli' table '" +
                          longValuesFile() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("kaldren-cli table failed");
      break;
    }
  }
}

// A title row and 65534 rows of noisy sines in 20 columns, written as Excel would keep
// them: numbers, shared-string titles.
const std::string& bigWorkbook() {
  static const std::string path = [] {
    const std::string p = (benchDir().path_ / "big.xlsx").string();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(p.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (int c = 0; c < kColumns; ++c)
      worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                             ("Channel " + std::to_string(c + 1)).c_str(), nullptr);
    for (int r = 1; r < kValues; ++r)
      for (int c = 0; c < kColumns; ++c)
        worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                               10.0 * (c + 1) * (std::sin(r * 0.01 * (c + 1)) + noise(random)),
                               nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR) std::abort();
    return p;
  }();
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
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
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
BENCHMARK(BM_ReadDecodeSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliTable)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  reportAgainstOpenpyxl();
  return 0;
}
