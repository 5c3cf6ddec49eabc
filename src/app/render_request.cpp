/*
 * Turns the arguments of a --render command line into a RenderRequest, or throws an Error that
 * says what is wrong. After the project file come pairs of an option and its value, in any order,
 * and each value goes to a reader that checks it before storing it in the request. What depends on
 * several options, or on one being absent, is checked after the last pair. The layout size is
 * derived from the pixels and the resolution whenever it is asked for.
 */
#include "app/render_request.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/error.h"

namespace kaldren {

namespace {

constexpr std::string_view kRender = "--render";
// Large enough for a poster at print resolution, small enough that the image of it
// fits in memory (4 bytes a pixel).
constexpr int kMaxSide = 16000;
constexpr int kMinDpi = 24, kMaxDpi = 2400;
// A chart narrower or lower than this has no room for its axes and legend.
constexpr int kMinLayout = 64;

// The whole text must be the number: "12px", " 12", "+12" and a number too large for an int give
// none. A minus sign is accepted, so callers check the range themselves.
std::optional<int> wholeNumber(std::string_view text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Changes ASCII letters only and keeps the length, so a position found in the result is valid in
// the original text.
std::string lower(std::string_view s) {
  std::string l(s);
  for (char& c : l)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return l;
}

// Splits at the first x of either case: "1600X900" gives 1600 and 900, while "1x2x3" fails because
// "2x3" is no number. The request is changed only when both sides are good.
void readSize(const std::string& text, RenderRequest& r) {
  const size_t x = lower(text).find('x');
  const std::optional<int> w =
      x == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, x));
  const std::optional<int> h =
      x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) {
    throw Error("The size \"" + text + "\" is not a width and a height in pixels from 1 to " +
                std::to_string(kMaxSide) + ", written as 1600x900.");
  }
  r.width = *w;
  r.height = *h;
}

void readDpi(const std::string& text, RenderRequest& r) {
  const std::optional<int> n = wholeNumber(text);
  if (!n || *n < kMinDpi || *n > kMaxDpi) {
    throw Error("The resolution \"" + text + "\" is not a whole number of dots per inch from " +
                std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi) + ".");
  }
  r.dpi = *n;
}

void readPage(const std::string& text, RenderRequest& r) {
  if (text == "schedule")
    r.page = RenderPage::Schedule;
  else if (text == "phase")
    r.page = RenderPage::Phase;
  else if (text == "pseudo")
    r.page = RenderPage::PseudoPhase;
  else
    throw Error("The page \"" + text + "\" is none of schedule, phase and pseudo.");
}

void readOut(const std::string& text, RenderRequest& r) {
  // A dot before the last slash belongs to a folder, so "out.d/chart" has no extension. Case does
  // not matter: ".PNG" is a PNG picture.
  const size_t dot = text.rfind('.');
  const size_t slash = text.rfind('/');
  const std::string ext = dot == std::string::npos || (slash != std::string::npos && slash > dot)
                              ? std::string()
                              : lower(std::string_view(text).substr(dot));
  if (ext == ".png")
    r.format = model::PictureFormat::Png;
  else if (ext == ".svg")
    r.format = model::PictureFormat::Svg;
  else if (ext == ".pdf")
    r.format = model::PictureFormat::Pdf;
  else if (ext == ".bmp")
    r.format = model::PictureFormat::Bmp;
  else
    throw Error("The picture \"" + text + "\" does not end in .png, .svg, .pdf or .bmp.");
  // Stored only once the format is known, so a request with a file name also has the format that
  // goes with it.
  r.out = text;
}

}  // namespace

// The pixels brought to 96 per inch and rounded to the nearest whole number: 1600 at 300 dpi gives
// (153600 + 150) / 300 = 512. The resolution must not be 0.
int RenderRequest::layoutWidth() const { return (width * 96 + dpi / 2) / dpi; }
int RenderRequest::layoutHeight() const { return (height * 96 + dpi / 2) / dpi; }

bool asksRender(const std::vector<std::string>& args) {
  return !args.empty() && args.front() == kRender;
}

std::string renderUsage() {
  return "kaldren --render PROJECT.ksp [--data FILE] --page schedule|phase|pseudo "
         "[--size WxH] [--dpi N] --out FILE.png|.svg|.pdf|.bmp";
}

RenderRequest renderRequest(const std::vector<std::string>& args) {
  RenderRequest r;
  bool page = false;
  // The first argument is taken to be --render, as asksRender() tells. A second one that begins
  // with two dashes counts as an option, not as a project file.
  if (args.size() < 2 || args[1].empty() || args[1].rfind("--", 0) == 0)
    throw Error("No project file is named after --render.");
  r.project = args[1];
  std::vector<std::string> seen;
  for (size_t k = 2; k < args.size(); k += 2) {
    const std::string& option = args[k];
    if (option != "--data" && option != "--page" && option != "--size" && option != "--dpi" &&
        option != "--out")
      throw Error("The option \"" + option + "\" is not one of --render's.");
    // A repeated option is refused, so neither value silently wins over the other.
    for (const std::string& s : seen)
      if (s == option) throw Error("The option " + option + " is given twice.");
    seen.push_back(option);
    if (k + 1 >= args.size() || args[k + 1].empty())
      throw Error("The option " + option + " has no value.");
    const std::string& value = args[k + 1];
    if (option == "--data") {
      r.data = value;
    } else if (option == "--page") {
      readPage(value, r);
      page = true;
    } else if (option == "--size") {
      readSize(value, r);
    } else if (option == "--dpi") {
      readDpi(value, r);
    } else {
      // Only --out is left, since the check above lets just these five options through. A new
      // option needs both its name there and a branch here.
      readOut(value, r);
    }
  }
  // The flag is needed because r.page holds some page even when none was given.
  if (!page) throw Error("No page is named: give --page schedule, phase or pseudo.");
  if (r.out.empty()) throw Error("No picture file is named: give --out FILE.png.");
  // Waits for all the options because --dpi may follow --size. At 300 dpi a side of 100 pixels has
  // a layout of 32 and is refused; the message then asks for (64 * 300 + 95) / 96 = 200 pixels,
  // whose layout is 64.
  if (r.layoutWidth() < kMinLayout || r.layoutHeight() < kMinLayout) {
    throw Error("A picture of " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                " pixels at " + std::to_string(r.dpi) +
                " dots per inch leaves the chart no room: it needs " +
                std::to_string((kMinLayout * r.dpi + 95) / 96) + " pixels each way.");
  }
  return r;
}

}  // namespace kaldren
