// Sanitizer settings built into the test programs of a sanitized build, so that a plain
// `ctest` (and the test discovery after each link) runs with them. Settings in the
// environment still take precedence.

extern "C" {

// Every report ends the program: a test that triggers one fails.
const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }

// Only leaks inside system libraries are suppressed (see lsan.supp).
const char* __lsan_default_options() { return "suppressions=" KALDREN_LSAN_SUPPRESSIONS; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
