// One libFuzzer program per target: KALDREN_FUZZ_TARGET names the check it runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kaldren::fuzz::Check check = kaldren::fuzz::checkFor(KALDREN_FUZZ_TARGET);
  const std::string problem = check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    // An oracle difference is a finding like a crash: libFuzzer keeps the input.
    std::fprintf(stderr, "%s: %s\n", KALDREN_FUZZ_TARGET, problem.c_str());
    std::abort();
  }
  return 0;
}
