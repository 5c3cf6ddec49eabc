// Column extraction as the main window applies it to the shared state.
#include <gtest/gtest.h>

#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

class Extract : public ::testing::Test {
 protected:
  Harness h;
  TForm1* f = nullptr;
  void SetUp() override {
    // U: 1, -3; V: no values; then an empty line starts a column with an empty title.
    h.files.files["/d/x.ksdb"] = Harness::lines({"3", "3", "U", "1", "-3", "V", ""});
    f = &h.createAndShow();
    h.open("/d/x.ksdb", 2);
    ASSERT_TRUE(h.messages.errors.empty());
  }
};

TEST_F(Extract, NumbersWithAbsoluteMaximum) {
  f->CM(0);
  EXPECT_EQ(f->state().Samples, (TArray{1, -3}));
  EXPECT_EQ(f->state().SampleCount, 2);
  EXPECT_EQ(f->state().SampleAbsMax, 3);
  EXPECT_FALSE(f->state().ExtractFailed);
  EXPECT_FALSE(f->Form4->GroupBox3.enabled());
}

TEST_F(Extract, EmptyColumnReportsAndKeepsMaximum) {
  f->CM(0);
  for (int col : {1, 2, 99, -1}) {
    SCOPED_TRACE(col);
    h.messages.clear();
    f->state().ExtractFailed = false;
    f->CM(col);
    EXPECT_EQ(h.messages.errors, (std::vector<std::string>{"There is no number in column!"}));
    EXPECT_TRUE(f->state().ExtractFailed);
    EXPECT_EQ(f->state().SampleCount, 0);
    EXPECT_TRUE(f->state().Samples.empty());
    EXPECT_EQ(f->state().SampleAbsMax, 3);
  }
}

TEST_F(Extract, TextCellFailsWithConversionMessageAndLeavesCounts) {
  f->CM(0);
  // A text database cannot hold a text cell inside a column, a plain text file can.
  // "1,5" converts (the cell's decimal mark is rewritten), "2" too, then "abc" fails.
  h.files.files["/d/w.txt"] = Harness::lines({"W", " 1,5", "2 ", "abc", "4"});
  h.open("/d/w.txt", 3);
  f->state().ExtractFailed = false;
  EXPECT_FALSE(f->dispatch([&] { f->CM(0); }));
  EXPECT_EQ(h.messages.errors,
            (std::vector<std::string>{"'abc' is not a valid floating point value"}));
  EXPECT_EQ(f->state().Samples, (TArray{1.5, 2, 0}));
  EXPECT_EQ(f->state().SampleCount, 2);
  EXPECT_EQ(f->state().SampleAbsMax, 3);
  EXPECT_FALSE(f->state().ExtractFailed);
  EXPECT_FALSE(f->Form4->GroupBox3.enabled());
}

}  // namespace
}  // namespace kaldren
