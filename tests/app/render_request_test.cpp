// The command line of a picture drawn without a window.
#include "app/render_request.h"

#include <gtest/gtest.h>

#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::thrownMessage;

// Puts the marker and a project name in front of the options under test. The cases about a missing
// project write out their arguments in full instead, since this would supply one.
std::vector<std::string> line(std::vector<std::string> rest) {
  rest.insert(rest.begin(), {"--render", "p.ksp"});
  return rest;
}

TEST(RenderRequest, ReadsEveryOptionInAnyOrder) {
  // The marker counts only as the first argument. Alone it is enough to ask for a render; that the
  // project is missing is for renderRequest to report.
  EXPECT_TRUE(asksRender({"--render"}));
  EXPECT_FALSE(asksRender({"p.ksp", "--render"}));
  const RenderRequest r = renderRequest(line({"--out", "a.PDF", "--dpi", "300", "--size",
                                              "3000x1500", "--data", "d.csv", "--page", "pseudo"}));
  EXPECT_EQ(r.project, "p.ksp");
  EXPECT_EQ(r.data, "d.csv");
  EXPECT_EQ(r.page, RenderPage::PseudoPhase);
  EXPECT_EQ(r.width, 3000);
  EXPECT_EQ(r.height, 1500);
  EXPECT_EQ(r.dpi, 300);
  // The ending is matched whatever its case: "a.PDF" gives Pdf.
  EXPECT_EQ(r.format, model::PictureFormat::Pdf);
  // Laid out as the chart would be on a 96 dpi screen, drawn 300/96 times finer.
  EXPECT_EQ(r.layoutWidth(), 960);
  // 1500 pixels * 96 / 300 dpi = 480.
  EXPECT_EQ(r.layoutHeight(), 480);

  // Only the two required options are given, so the size, resolution and data below are the
  // defaults. The dot in the folder "dir.v2" must not be taken for the start of the file's ending.
  const RenderRequest d = renderRequest(line({"--page", "phase", "--out", "dir.v2/x.svg"}));
  EXPECT_EQ(d.width, 1600);
  EXPECT_EQ(d.height, 900);
  EXPECT_EQ(d.dpi, 96);
  EXPECT_TRUE(d.data.empty());
  EXPECT_EQ(d.format, model::PictureFormat::Svg);
  // At 96 dpi the layout is as wide as the picture, with no scaling.
  EXPECT_EQ(d.layoutWidth(), 1600);
}

TEST(RenderRequest, RefusesWhatIsWrongOrMissing) {
  // Each row pairs a full argument list with the whole message expected. In the row with 100x100
  // at 600 dpi, both values are within their own ranges and only the combination is refused: 100 *
  // 96 / 600 leaves 16 layout pixels, while the 400 asked for give 64.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--render"}, "No project file is named after --render."},
      {{"--render", "--page", "phase"}, "No project file is named after --render."},
      {line({"--out", "a.png"}), "No page is named: give --page schedule, phase or pseudo."},
      {line({"--page", "schedule"}), "No picture file is named: give --out FILE.png."},
      {line({"--page", "five", "--out", "a.png"}),
       "The page \"five\" is none of schedule, phase and pseudo."},
      {line({"--page", "phase", "--out", "a.jpg"}),
       "The picture \"a.jpg\" does not end in .png, .svg, .pdf or .bmp."},
      {line({"--page", "phase", "--out", "dir.png/a"}),
       "The picture \"dir.png/a\" does not end in .png, .svg, .pdf or .bmp."},
      {line({"--page", "phase", "--out", "a.png", "--size", "0x10"}),
       "The size \"0x10\" is not a width and a height in pixels from 1 to 16000, written as "
       "1600x900."},
      {line({"--page", "phase", "--out", "a.png", "--size", "800x600x2"}),
       "The size \"800x600x2\" is not a width and a height in pixels from 1 to 16000, written as "
       "1600x900."},
      {line({"--page", "phase", "--out", "a.png", "--size", "16001x10"}),
       "The size \"16001x10\" is not a width and a height in pixels from 1 to 16000, written as "
       "1600x900."},
      {line({"--page", "phase", "--out", "a.png", "--dpi", "72.5"}),
       "The resolution \"72.5\" is not a whole number of dots per inch from 24 to 2400."},
      {line({"--page", "phase", "--out", "a.png", "--size", "100x100", "--dpi", "600"}),
       "A picture of 100x100 pixels at 600 dots per inch leaves the chart no room: it needs 400 "
       "pixels each way."},
      {line({"--page", "phase", "--out", "a.png", "--colour", "red"}),
       "The option \"--colour\" is not one of --render's."},
      {line({"--page", "phase", "--page", "schedule", "--out", "a.png"}),
       "The option --page is given twice."},
      {line({"--page", "phase", "--out"}), "The option --out has no value."},
  };
  for (const auto& c : cases) {
    // The last argument labels a failing row; several rows end in "a.png", so the message compared
    // tells those apart.
    EXPECT_EQ(thrownMessage([&] { renderRequest(c.args); }), c.message) << c.args.back();
  }
}

}  // namespace
}  // namespace kaldren
