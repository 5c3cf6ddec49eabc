/*
 * Runs the start-up steps in a fixed order through a host, and wraps the main window's creation
 * and first showing in dispatched events.
 */
#include "app/startup.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "app/form1.h"

namespace kaldren {

int splashMilliseconds() {
  const char* v = std::getenv("KALDREN_SPLASH_MS");
  if (!v || !*v) return 3000;
  int ms = 3000;
  const auto [end, ec] = std::from_chars(v, v + std::strlen(v), ms);
  // The whole value must be a number: "500" gives 500, while "500ms", "-1" or an overflowing one
  // gives 3000.
  if (ec != std::errc() || *end != '\0' || ms < 0) return 3000;
  return ms;
}

int runProgram(StartupHost& host) {
  host.showSplash();
  host.initApplication();
  host.sleepMs(splashMilliseconds());
  host.destroySplash();
  host.createMainWindow();
  host.showMainWindow();
  return host.runMessageLoop();
}

void createMain(TForm1& form) {
  // The dialogs are created first, so they exist even when reading the file fails.
  form.dispatch([&] { form.FormCreate(); });
}

void showMain(TForm1& form) {
  // Dispatched separately, so the layout still runs when FormShow() fails.
  form.dispatch([&] { form.FormShow(); });
  form.dispatch([&] { form.FormResize(); });
}

}  // namespace kaldren
