#pragma once
// The message a call fails with, for the tests that hold it against the exact text (or a
// part of it): every test asks for it the same way.
#include <string>
#include <utility>

#include "base/error.h"

namespace kaldren::testing {

// What `fn` throws as an Error, or "" when it returns. Anything else it throws goes on to
// the test, which then fails with it.
template <class Fn>
std::string thrownMessage(Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace kaldren::testing
