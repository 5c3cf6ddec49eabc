#include "qt/chart_time_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace kaldren::qt {
namespace {

std::vector<double> majors(const QwtScaleDiv& div) {
  const QList<double> ticks = div.ticks(QwtScaleDiv::MajorTick);
  return {ticks.begin(), ticks.end()};
}

TEST(TimeScale, StepsOfAClock) {
  struct Case {
    double rough, major, minor;
  } cases[] = {{1, 1, 0.5},
               {3, 5, 1},
               {75, 120, 30},
               {100, 120, 30},
               {450, 600, 120},
               {3000, 3600, 600},
               {20000, 21600, 3600},
               {86400, 86400, 21600},
               {100000, 172800, 86400},
               {400000, 432000, 86400}};
  for (const Case& c : cases) {
    const TimeStep s = timeStepFor(c.rough);
    EXPECT_EQ(s.major, c.major) << c.rough;
    EXPECT_EQ(s.minor, c.minor) << c.rough;
  }
}

TEST(TimeScale, TicksFallOnWholeStepsFromTheOrigin) {
  // Ten minutes: every two minutes, minor ticks every half minute.
  const QwtScaleDiv tenMinutes = TimeScaleEngine(0).divideScale(0, 599, 8, 5);
  EXPECT_EQ(majors(tenMinutes), (std::vector<double>{0, 120, 240, 360, 480}));
  EXPECT_EQ(tenMinutes.ticks(QwtScaleDiv::MinorTick).front(), 30);
  // Row 1 at 00:01:40 of its day: the ticks on the clock's whole ten minutes.
  EXPECT_EQ(majors(TimeScaleEngine(-100).divideScale(0, 3600, 8, 5)),
            (std::vector<double>{500, 1100, 1700, 2300, 2900, 3500}));
  // Zoomed past the start and reversed, still on whole steps.
  EXPECT_EQ(majors(TimeScaleEngine(0).divideScale(-130, 130, 4, 5)),
            (std::vector<double>{-120, 0, 120}));
}

TEST(TimeScale, BelowASecondTheDecimalStepsOfAPlainAxis) {
  const QwtScaleDiv time = TimeScaleEngine(0).divideScale(0, 0.5, 8, 5);
  const QwtScaleDiv plain = QwtLinearScaleEngine().divideScale(0, 0.5, 8, 5);
  EXPECT_EQ(majors(time), majors(plain));
}

}  // namespace
}  // namespace kaldren::qt
