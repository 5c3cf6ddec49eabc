#pragma once
// The pause/resume command of every page's run shows what its next press does: "Stop"
// while drawing, "Start" while paused, or the Russian pair once a language file has set
// it. A caption that is neither pair (one a language file made up) is left as it is.
#include <string>

namespace kaldren {

// The caption after a press: the other of its pair.
std::string toggledPauseCaption(const std::string& caption);
// The caption of a run that is not paused (the first of its pair), for a run's end.
std::string runningPauseCaption(const std::string& caption);

}  // namespace kaldren
