// `kaldren --render` run as a script runs it, with no display and no platform named:
// the program must draw on Qt's offscreen platform by itself. The pictures are read
// back (PNG by Qt, SVG as XML, PDF through poppler's tools) and must show the curves.
#include <QImage>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "cli/cli_process.h"
#include "support/installed_key.h"
#include "support/key_file.h"

namespace kaldren::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(KALDREN_SOURCE_DIR) + "/examples/";
const std::string kProject = kExamples + "engine_test.ksp";

// The key as the set-up script writes it, with some values `changed`.
std::string settingsKey(const std::map<std::string, int>& changed) {
  return kaldren::testing::keyFileText(kaldren::testing::installedKey(changed));
}

// Pixels of a clear colour (a curve's), as opposed to white, black and the greys of the
// frame, grid and text.
int colouredPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int hi = std::max({c.red(), c.green(), c.blue()});
      const int lo = std::min({c.red(), c.green(), c.blue()});
      if (hi - lo > 60) ++n;
    }
  return n;
}

class RenderProcess : public CliProcess {
 protected:
  void SetUp() override {
    CliProcess::SetUp();
    config_ = dir_ / "config";
    fs::create_directories(config_);
  }
  // kaldren --render with `args`, no DISPLAY and no QT_QPA_PLATFORM, the settings
  // under a folder of the test's own.
  CliRun render(const std::vector<std::string>& args) {
    std::vector<std::string> all = {
        "-u",
        "DISPLAY",
        "-u",
        "QT_QPA_PLATFORM",
        "-u",
        "WAYLAND_DISPLAY",
        "XDG_CONFIG_HOME=" + config_.string(),
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" KALDREN_LSAN_SUPPRESSIONS,
        std::string(KALDREN_BINARY_DIR) + "/kaldren",
        "--render"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("env", all);
  }
  std::string out(const std::string& name) const { return (dir_ / name).string(); }
  // The files of the test's folder besides its own (a picture, a temporary left over).
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n != "out" && n != "err" && n != "config" && !inputs_.count(n)) names.insert(n);
    }
    return names;
  }
  std::string input(const std::string& name, const std::string& text) {
    inputs_.insert(name);
    return write(name, text);
  }

  fs::path config_;
  std::set<std::string> inputs_;
};

TEST_F(RenderProcess, SchedulePngHasTheSizeAndTheCurves) {
  const CliRun r =
      render({kProject, "--page", "schedule", "--size", "1600x900", "--out", out("x.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(out("x.png")), "PNG"));
  EXPECT_EQ(image.size(), QSize(1600, 900));
  // Two curves of about 1300 pixels' width each.
  EXPECT_GT(colouredPixels(image), 2500);
  EXPECT_EQ(written(), (std::set<std::string>{"x.png"}));
  EXPECT_EQ(r.err, "");
}

TEST_F(RenderProcess, SizeAndResolutionAsAsked) {
  struct Case {
    std::vector<std::string> size;  // the size and resolution asked, if any
    QSize pixels;
    int dpi;
  };
  for (const Case& c : {Case{{}, {1600, 900}, 96}, Case{{"--size", "900x600"}, {900, 600}, 96},
                        Case{{"--size", "1200x800", "--dpi", "300"}, {1200, 800}, 300}}) {
    std::vector<std::string> args = {kProject, "--page", "schedule", "--out", out("s.png")};
    args.insert(args.end(), c.size.begin(), c.size.end());
    const CliRun r = render(args);
    ASSERT_EQ(r.status, 0) << r.err;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out("s.png")), "PNG"));
    EXPECT_EQ(image.size(), c.pixels);
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
    EXPECT_GT(colouredPixels(image), 1000);
  }
}

TEST_F(RenderProcess, PhaseSvgParsesAndHoldsThePortrait) {
  const CliRun r = render({kProject, "--page", "phase", "--out", out("p.svg")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(out("p.svg"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QXmlStreamReader xml(QByteArray::fromStdString(text));
  // The stroke in force at each element: the portrait is a long line of a clear colour.
  std::vector<QString> strokes{"black"};
  long portraitPoints = 0;
  bool root = true;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto a = xml.attributes();
      if (root) {
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        EXPECT_EQ(a.value("viewBox"), QStringLiteral("0 0 1600 900"));
        root = false;
      }
      strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back());
      const QColor c(strokes.back());
      const bool clear =
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
      if (xml.name() == QStringLiteral("polyline") && clear)
        portraitPoints += a.value("points").count(' ');
    } else if (xml.isEndElement()) {
      strokes.pop_back();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(portraitPoints, 1000);
  EXPECT_NE(text.find("Vibration-Spline"), std::string::npos);
}

TEST_F(RenderProcess, PseudoPhasePdfHoldsItsCaptionsAndCurve) {
  const CliRun r = render({kProject, "--page", "pseudo", "--out", out("q.pdf")});
  ASSERT_EQ(r.status, 0) << r.err;
  const CliRun text = runProgram(KALDREN_PDFTOTEXT, {out("q.pdf"), "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Pressure-Spline"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Temperature-Spline"), std::string::npos) << text.out;
  // At 96 dots per inch the page is the picture's 1600 x 900 pixels.
  const CliRun png =
      runProgram(KALDREN_PDFTOPPM, {"-r", "96", "-png", "-singlefile", out("q.pdf"), out("q")});
  ASSERT_EQ(png.status, 0) << png.err;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(out("q.png")), "PNG"));
  EXPECT_EQ(image.size(), QSize(1600, 900));
  EXPECT_GT(colouredPixels(image), 500);
}

TEST_F(RenderProcess, AnotherDataFileTakesTheSameCurves) {
  // The project's table came from engine_test.ksdb: a copy of it elsewhere, named as
  // the data, draws the very same picture.
  std::ifstream in(kExamples + "engine_test.ksdb", std::ios::binary);
  const std::string data = input("run2.ksdb", std::string((std::istreambuf_iterator<char>(in)),
                                                          std::istreambuf_iterator<char>()));
  ASSERT_EQ(render({kProject, "--page", "schedule", "--out", out("own.png")}).status, 0);
  const CliRun r =
      render({kProject, "--data", data, "--page", "schedule", "--out", out("other.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  QImage own, other;
  ASSERT_TRUE(own.load(QString::fromStdString(out("own.png"))));
  ASSERT_TRUE(other.load(QString::fromStdString(out("other.png"))));
  EXPECT_GT(colouredPixels(other), 2500);
  EXPECT_TRUE(own == other);
}

TEST_F(RenderProcess, TheSettingsKeyIsReadAndNeverWritten) {
  const fs::path keyDir = config_ / "SoftWare";
  const fs::path key = keyDir / "Kaldren System.reg";
  // No key: none is made.
  ASSERT_EQ(render({kProject, "--page", "schedule", "--out", out("none.png")}).status, 0);
  EXPECT_FALSE(fs::exists(keyDir));
  int pixels[2] = {0, 0};
  for (const int fat : {0, 1}) {
    const std::string text = settingsKey({{"GraphLineTypeThin", !fat}, {"GraphLineTypeFat", fat}});
    fs::create_directories(keyDir);
    std::ofstream(key, std::ios::binary) << text;
    const auto stamp = fs::last_write_time(key);
    const CliRun r = render({kProject, "--page", "schedule", "--out", out("k.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(key), text);
    EXPECT_EQ(fs::last_write_time(key), stamp);
    EXPECT_EQ(std::distance(fs::directory_iterator(keyDir), fs::directory_iterator()), 1);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(out("k.png"))));
    pixels[fat] = colouredPixels(image);
  }
  // Fat lines, as the key asks, cover clearly more of the picture.
  EXPECT_GT(pixels[1], pixels[0] * 3 / 2);
  // "Dark charts" in the key draws the picture dark, as the screen shows it.
  std::ofstream(key, std::ios::binary) << settingsKey({{"DarkCharts", 1}});
  const CliRun dark = render({kProject, "--page", "schedule", "--out", out("dark.png")});
  ASSERT_EQ(dark.status, 0) << dark.err;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(out("dark.png"))));
  EXPECT_LT(image.pixelColor(image.width() / 2, image.height() / 4).lightness(), 80);
}

TEST_F(RenderProcess, APortraitBesideItsSchedulesHasItsCaptionsOnItsAxes) {
  // The window makes the portrait nearly square beside its two schedules; the picture
  // takes the size asked, and the caption of the vertical axis stays beside that axis.
  fs::create_directories(config_ / "SoftWare");
  std::ofstream(config_ / "SoftWare" / "Kaldren System.reg", std::ios::binary)
      << settingsKey({{"PP2GS", 1}});
  const CliRun r = render({kProject, "--page", "phase", "--out", out("p.svg")});
  ASSERT_EQ(r.status, 0) << r.err;
  QXmlStreamReader xml(QByteArray::fromStdString(slurp(out("p.svg"))));
  QString transform, captionAt;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QStringLiteral("g"))
      transform = xml.attributes().value("transform").toString();
    if (xml.isCharacters() && xml.text() == QStringLiteral("d(Vibration-Spline)"))
      captionAt = transform;
  }
  ASSERT_FALSE(xml.hasError());
  // Half the 1600 pixels' width and the page's 20 beside it.
  EXPECT_EQ(captionAt, QStringLiteral("matrix(1,0,0,1,820,26)"));
}

// The timing kept beside a project draws its picture; one that cannot be read is said
// and the picture drawn with the default timing.
TEST_F(RenderProcess, TheTimingBesideTheProjectIsReadAndABrokenOneSaid) {
  std::ifstream in(kProject, std::ios::binary);
  const std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string path = input("p.ksp", project);
  struct Case {
    std::string companion, err;
  };
  for (const Case& c : {Case{"time=interval\r\ninterval=0.001\r\n", ""},
                        Case{"time=weekly\r\n",
                             "The settings kept beside the project in \"p.ksp.kaldren\" "
                             "cannot be read: line 1 \"time=weekly\": the time base is one of "
                             "default, interval, column or date_time. The project opens with the "
                             "default time base.\n"}}) {
    SCOPED_TRACE(c.companion);
    input("p.ksp.kaldren", c.companion);
    fs::remove(out("x.png"));
    const CliRun r = render({path, "--page", "schedule", "--out", out("x.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(written(), (std::set<std::string>{"x.png"}));
  }
}

struct Failure {
  const char* name;
  std::vector<std::string> args;  // "@" is the test's folder
  const char* message;
};

class RenderFailure : public RenderProcess, public ::testing::WithParamInterface<Failure> {};

TEST_P(RenderFailure, SaysWhyAndLeavesNoPicture) {
  input("bad.ksp", "not a project\r\n");
  // A table without the columns the project's curves are drawn from.
  input("short.txt", "a b\r\n1 2\r\n3 4\r\n");
  std::vector<std::string> args;
  for (std::string a : GetParam().args) {
    if (const size_t at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir_.string());
    args.push_back(a == "PROJECT" ? kProject : a);
  }
  const CliRun r = render(args);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_TRUE(written().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFailure,
    ::testing::Values(
        Failure{"MissingProject",
                {"@/nothere.ksp", "--page", "schedule", "--out", "@/a.png"},
                "Cannot open file"},
        Failure{"BadProject",
                {"@/bad.ksp", "--page", "schedule", "--out", "@/a.png"},
                "Cannot open \"bad.ksp\""},
        Failure{"CurveCannotBeDrawn",
                {"PROJECT", "--data", "@/short.txt", "--page", "schedule", "--out", "@/a.png"},
                "There is no number in column"},
        Failure{"DataNotReadable",
                {"PROJECT", "--data", "@/gone.txt", "--page", "phase", "--out", "@/a.png"},
                "Cannot open file"},
        Failure{"WriteError",
                {"PROJECT", "--page", "pseudo", "--out", "@/no/such/folder/a.png"},
                "Cannot write file"},
        Failure{"FiveSchedulesAreNoPage",
                {"PROJECT", "--page", "five", "--out", "@/a.png"},
                "The page \"five\" is none of schedule, phase and pseudo."},
        Failure{"NoPicture", {"PROJECT", "--page", "schedule"}, "No picture file is named"},
        Failure{"UnknownFormat",
                {"PROJECT", "--page", "schedule", "--out", "@/a.jpg"},
                "does not end in .png, .svg, .pdf or .bmp"},
        Failure{"BadSize",
                {"PROJECT", "--page", "schedule", "--size", "1600", "--out", "@/a.png"},
                "The size \"1600\" is not a width and a height"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kaldren::testing
