/*
 * Runs the built kaldren-cli through the shell and collects what it leaves behind. Each test
 * starts with an empty folder; write() puts input files there and returns their paths, and run()
 * quotes the words, sends both output streams to the files "out" and "err" in that folder and
 * reads them back into a CliRun. The next run overwrites these two files, so input files must not
 * bear their names. parsePairs turns printed points back into doubles for exact comparison.
 */
#pragma once
// kaldren-cli run as a user's script runs it: files written to a fresh folder, the
// program's status, standard output and standard error read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kaldren::testing {

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side apart. A parameterized
    // test has a slash in its name, so more than one level of folders may have to be made.
    dir_ = std::filesystem::temp_directory_path() /
           ("kaldren_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts; binary mode keeps \r\n as given.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  // kaldren-cli with `args`, in `locale` (LC_ALL).
  CliRun run(const std::vector<std::string>& args, const std::string& locale = "C") {
    return runProgram(std::string(KALDREN_BINARY_DIR) + "/kaldren-cli", args, locale);
  }
  // A copy of kaldren-cli (or another program) at `program`.
  CliRun runProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& locale = "C") {
    std::string cmd = "LC_ALL=" + locale + " " + quoted(program);
    for (const auto& a : args) cmd.append(" ").append(quoted(a));
    cmd.append(" >").append(quoted((dir_ / "out").string()));
    cmd.append(" 2>").append(quoted((dir_ / "err").string()));
    CliRun r;
    const int raw = std::system(cmd.c_str());
    // A program ended by a signal has no exit status and reports -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }

  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string quoted(const std::string& word) {
    std::string q = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and opens
    // them again: it's becomes 'it'\''s'.
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  std::filesystem::path dir_;
};

// Lines of "a<TAB>b", each number read back exactly.
inline bool parsePairs(const std::string& text, std::vector<double>& a, std::vector<double>& b) {
  // Appends to both vectors without clearing them. A line without a tab, or with anything left
  // after a number, gives false, and the pairs before it stay.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    double x = 0, y = 0;
    if (std::from_chars(line.data(), line.data() + tab, x).ptr != line.data() + tab) return false;
    const char* end = line.data() + line.size();
    if (std::from_chars(line.data() + tab + 1, end, y).ptr != end) return false;
    a.push_back(x);
    b.push_back(y);
  }
  return true;
}

}  // namespace kaldren::testing
