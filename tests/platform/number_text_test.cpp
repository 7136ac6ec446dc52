#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace brambling {
namespace {

TEST(NumberText, WritesScientificWithTheDigitsAsked) {
  EXPECT_EQ(NumberText::scientific(123.45, 9), "1.234500000e+02");
  EXPECT_EQ(NumberText::scientific(2.0 / 3.0, 9), "6.666666667e-01");
  EXPECT_EQ(NumberText::scientific(1e100, 9), "1.000000000e+100");
  EXPECT_EQ(NumberText::scientific(1e-99, 9), "1.000000000e-99");
}

struct ParseCase {
  std::string text;
  std::optional<double> value;
};

TEST(NumberText, ReadsPlainDecimalNumbersOnly) {
  const ParseCase cases[] = {
      {"1.5", 1.5},          {"-2e3", -2000},  {"0.1", 0.1},        {"12.", 12},
      {"6.02E23", 6.02e23},  {"1e-99", 1e-99}, {"", std::nullopt},  {"+1", std::nullopt},
      {" 1", std::nullopt},  {"1 ", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"0x10", std::nullopt}, {"1e999", std::nullopt}, {"1.2.3", std::nullopt}, {"-", std::nullopt},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(NumberText::parse(c.text), c.value) << c.text;
}

TEST(NumberText, ScientificReadsBackToTheSameDouble) {
  for (const double v : {1.0 / 3.0, 2.718281828459045, 6.02214076e23, 1.6e-19}) {
    EXPECT_EQ(NumberText::parse(NumberText::scientific(v, 16)), v);
  }
}

TEST(NumberText, BitsRoundTrip) {
  for (const double v : {0.0, -0.0, 1.5, -1e-300, std::numeric_limits<double>::max()}) {
    const double back = NumberText::fromBits(NumberText::bitsOf(v));
    EXPECT_EQ(back, v);
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  EXPECT_EQ(NumberText::bitsOf(1.0), 0x3FF0000000000000u);
}

}  // namespace
}  // namespace brambling
