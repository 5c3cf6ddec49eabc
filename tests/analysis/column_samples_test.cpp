// The sentence of a column that stopped at an empty cell above more numbers.
#include "analysis/column_samples.h"

#include <gtest/gtest.h>

#include <string>

#include "base/captions.h"

namespace kaldren {
namespace {

TEST(LeftOutText, FillsTheCaptionOnceInAnyOrder) {
  const std::string english(kaldren::english(Caption::ColumnLeftOut));
  const ColumnEnd end{38, 563};
  EXPECT_EQ(leftOutText(english, "Oil temp", 37, end),
            "Oil temp: 37 of 600 values used; row 38 is empty");
  // A translation places the numbers where its grammar wants them; a title that holds a
  // placeholder stays as it is.
  EXPECT_EQ(leftOutText("%4 / %3 / %2 / %1 %", "T %2", 37, end), "38 / 600 / 37 / T %2 %");
}

TEST(LeftOutText, NothingWhenNothingIsLeftOut) {
  const std::string english(kaldren::english(Caption::ColumnLeftOut));
  EXPECT_EQ(leftOutText(english, "U", 5, ColumnEnd{}), "");
  EXPECT_EQ(leftOutText(english, "U", 5, ColumnEnd{6, 0}), "");
  // No value used: the column holds no number, which has its own message.
  EXPECT_EQ(leftOutText(english, "U", 0, ColumnEnd{1, 4}), "");
}

}  // namespace
}  // namespace kaldren
