#pragma once
// The command line of a picture drawn without a window:
//   kaldren --render PROJECT.ksp [--data FILE] --page schedule|phase|pseudo
//           [--size WxH] [--dpi N] --out FILE.png|.svg|.pdf|.bmp
// read into what to draw. The five schedules are not stored in a project, so they are
// no page here.
#include <string>
#include <vector>

#include "model/services.h"

namespace kaldren {

enum class RenderPage { Schedule, Phase, PseudoPhase };

struct RenderRequest {
  std::string project;
  std::string data;  // empty: the project's own table
  RenderPage page = RenderPage::Schedule;
  int width = 1600, height = 900;  // the picture's pixels
  int dpi = 96;                    // 96: fonts and lines as on a usual screen
  std::string out;
  model::PictureFormat format = model::PictureFormat::Png;

  // The chart's size on a screen of 96 dots per inch that gives the picture's pixels at
  // `dpi`: what the chart is laid out at before it is drawn finer.
  int layoutWidth() const;
  int layoutHeight() const;
};

// Whether the command line asks for a picture (its first parameter is --render).
bool asksRender(const std::vector<std::string>& args);

// The request of a command line that asks for a picture. Throws kaldren::Error naming
// what is wrong or missing.
RenderRequest renderRequest(const std::vector<std::string>& args);

// How the command is written, for its error messages.
std::string renderUsage();

}  // namespace kaldren
