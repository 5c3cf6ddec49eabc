/*
 * Checks how text becomes numbers and how text is shown in messages. One shared table of cases
 * runs through both isNumericLine and strToFloat, under either separator, so the test for a number
 * and the conversion have to agree on each case. Separate tables then fix exact values, the limits
 * of int and the wording of refusals. The last test changes the environment through a guard that
 * restores it, because the system separator depends on the locale set there.
 */
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "base/error.h"
#include "data/number_cases.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

// Used only in failure output: a NUL becomes a visible \0, and the digit strings of several
// hundred characters are cut to 40.
std::string printable(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out.size() > 40 ? out.substr(0, 40) + "..." : out;
}

TEST(NumberGrammar, AcceptsExactlyTheGrammarWithEitherSeparator) {
  for (const auto& c : testing::numberCases()) {
    for (char sep : {'.', ','})
      EXPECT_EQ(isNumericLine(c.text, sep), c.numeric) << "'" << printable(c.text) << "' " << sep;
  }
}

// A refused text must throw Error and nothing else, and an accepted one must not throw, even where
// its value underflows to zero.
TEST(NumberGrammar, StrToFloatFollowsTheSameGrammar) {
  for (const auto& c : testing::numberCases()) {
    for (char sep : {'.', ','}) {
      if (c.numeric)
        EXPECT_NO_THROW(strToFloat(c.text, sep)) << printable(c.text);
      else
        EXPECT_THROW(strToFloat(c.text, sep), Error) << printable(c.text);
    }
  }
}

TEST(StrToFloat, Values) {
  struct Case {
    const char* text;
    char sep;
    double value;
  };
  // "-,25e2" shows several rules at once: a sign, no digit before the mark, a comma under a point
  // locale and an exponent, giving -0.25 * 100 = -25.
  const Case cases[] = {
      {"1.5", '.', 1.5},
      {"1,5", ',', 1.5},
      // Either mark in either locale.
      {"1,5", '.', 1.5},
      {"1.5", ',', 1.5},
      {"-,25e2", '.', -25},
      {"1,000", '.', 1},
      {"1,7976931348623157e308", '.', std::numeric_limits<double>::max()},
      {"-2.5e3", '.', -2500},
      {"+.5", '.', 0.5},
      {"5.", '.', 5},
      {" 7 ", '.', 7},
      {"12.3456", '.', 12.3456},
      {"0.1", '.', 0.1},  // correctly rounded, as from_chars gives
      {"1e-400", '.', 0},
      {"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
      {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
  };
  for (const auto& c : cases) EXPECT_EQ(strToFloat(c.text, c.sep), c.value) << c.text;
  // -0 equals 0 in a comparison, so only the sign bit shows that the minus survived, also through
  // underflow.
  EXPECT_TRUE(std::signbit(strToFloat("-0", '.')));
  EXPECT_TRUE(std::signbit(strToFloat("-1e-400", '.')));
}

TEST(StrToFloat, MessageQuotesTheText) {
  EXPECT_EQ(testing::thrownMessage([] { strToFloat("1.5.", ','); }),
            "'1.5.' is not a valid floating point value");
}

TEST(StrToInt, Values) {
  struct Case {
    const char* text;
    int value;
  };
  // Both ends of the int range are here, and the values one past them are among the refusals
  // below. The lowest is written as a difference because 2147483648 itself does not fit an int.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {" -7 ", -7},
      {"+5", 5},
      {"\t3\t", 3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(strToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesWithTheIntegerMessage) {
  // A fraction or an exponent is refused even where the value is whole, as in "1.0" and "1e3",
  // though strToFloat takes such forms.
  const char* bad[] = {"",    " ",    "+",          "-",           "1.0",
                       "1e3", "0x10", "12a",        "1 2",         "- 1",
                       "++1", "3,",   "2147483648", "-2147483649", "99999999999999999999"};
  for (const char* text : bad)
    EXPECT_EQ(testing::thrownMessage([&] { strToInt(text); }),
              std::string("'") + text + "' is not a valid integer value");
}

TEST(MessageQuote, KeepsShortTextAndCutsLongOrNulText) {
  using namespace std::string_literals;
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Time", "Time"},
      {"\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
       "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F"},  // Cyrillic kept
      {"2\0x"s, "2\\0x"},
      {"a\tb", "a\\tb"},
      {"1\r\n2\n", "1\\r\\n2\\n"},
      {"\x01\x1B[31m\x7F", "\\x01\\x1B[31m\\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageQuote(c.text), c.shown) << c.shown;
  const std::string longText(5000, 'x');
  const std::string quoted = messageQuote(longText);
  EXPECT_LT(quoted.size(), 120u);
  EXPECT_EQ(quoted.substr(quoted.size() - 3), "...");
  // A cut never splits a two-byte character: 99 ASCII bytes, then Cyrillic.
  std::string mixed(99, 'a');
  // The text is 119 bytes, and the first of these characters takes bytes 100 and 101, so a cut
  // after 100 would keep half of it.
  for (int i = 0; i < 10; ++i) mixed += "\xD0\x96";
  const std::string cut = messageQuote(mixed);
  EXPECT_EQ(cut, std::string(99, 'a') + "...");
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. A
    // variable that was not set leaves old_ empty, so the destructor can tell it from one set to
    // an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemDecimalSeparator, CLocaleAndUnknownLocaleGivePoint) {
  {
    // LC_ALL overrides the other locale variables, so the result does not hang on the machine's
    // settings. Each guard has its own block, so the first value is restored before the second is
    // set.
    EnvGuard all("LC_ALL", "C");
    EXPECT_EQ(systemDecimalSeparator(), '.');
  }
  {
    EnvGuard all("LC_ALL", "xx_NOWHERE.bogus");
    EXPECT_EQ(systemDecimalSeparator(), '.');
  }
}

}  // namespace
}  // namespace kaldren
