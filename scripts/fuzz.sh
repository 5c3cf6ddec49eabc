#!/bin/sh
# Runs one fuzz target for a bounded time: scripts/fuzz.sh TARGET SECONDS [JOBS]
# (TARGET is a folder of tests/fuzz/corpus; "all" runs each in turn).
#
# The fuzz build is separate from the normal one and needs clang with libFuzzer:
#   apt-get install clang libclang-rt-14-dev
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKALDREN_FUZZ=ON -DKALDREN_GUI=OFF \
#       -DKALDREN_TESTS=OFF -DKALDREN_BENCH=OFF && cmake --build build-fuzz -j4
#
# New inputs collect in build-fuzz/corpus/TARGET, started from the stored corpus (the
# seeds and the regression inputs); a finding is written to build-fuzz/findings/TARGET.
# Once fixed, copy it into tests/fuzz/corpus/TARGET so the normal tests replay it.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KALDREN_FUZZ_BUILD:-$here/build-fuzz}
target=${1:?target}
seconds=${2:?seconds}
jobs=${3:-1}

if [ "$target" = all ]; then
  for t in $(ls "$here/tests/fuzz/corpus"); do "$0" "$t" "$seconds" "$jobs"; done
  exit 0
fi
[ -x "$build/fuzz_$target" ] || { echo "no $build/fuzz_$target: build with KALDREN_FUZZ=ON" >&2; exit 2; }
mkdir -p "$build/corpus/$target" "$build/findings/$target"
cp -n "$here/tests/fuzz/corpus/$target/"* "$build/corpus/$target/" 2>/dev/null || true
# Bounded memory and time per input, so a hang or an unbounded allocation is a finding.
set -- -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$target/"
if [ "$jobs" -gt 1 ]; then
  set -- "$@" -jobs="$jobs" -workers="$jobs"
fi
# Leaks inside system libraries are suppressed as in the tests, nothing of ours.
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# glib has no frame pointers: only a full unwind shows that a leak is libgsf's.
case $target in xls|xlsx) export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" ;; esac
cd "$build"
exec "$build/fuzz_$target" "$@" "$build/corpus/$target"
