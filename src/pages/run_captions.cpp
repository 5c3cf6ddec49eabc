/*
 * Looks captions up in one table of running and paused pairs, to flip them or reset them to
 * running.
 */
#include "pages/run_captions.h"

namespace kaldren {

namespace {

struct Pair {
  const char* running;
  const char* paused;
};
constexpr Pair kPairs[] = {{"Stop", "Start"}, {"Пауза", "Возобн."}};

}  // namespace

std::string toggledPauseCaption(const std::string& caption) {
  for (const Pair& p : kPairs) {
    if (caption == p.running) return p.paused;
    // Matching stays within one pair, so "Возобн." gives "Пауза" and not "Stop".
    if (caption == p.paused) return p.running;
  }
  return caption;
}

std::string runningPauseCaption(const std::string& caption) {
  for (const Pair& p : kPairs)
    if (caption == p.running || caption == p.paused) return p.running;
  return caption;
}

}  // namespace kaldren
