#include <gtest/gtest.h>

#include <set>

#include "models/key_code.h"

namespace brambling {
namespace {

const std::set<int> namedKeys{
    KeyCode::sst,   KeyCode::bst,   KeyCode::gto,    KeyCode::f,     KeyCode::g,
    KeyCode::swap,  KeyCode::rollDown, KeyCode::sto, KeyCode::rcl,   KeyCode::sigmaPlus,
    KeyCode::enter, KeyCode::chs,   KeyCode::eex,    KeyCode::clx,   KeyCode::minus,
    KeyCode::plus,  KeyCode::times, KeyCode::divide, KeyCode::point, KeyCode::runStop,
};

TEST(Keyboard, HoldsTheTenDigitsAndTwentyNamedKeysEachOnce) {
  std::multiset<int> all;
  for (const auto& row : Keyboard::rows) all.insert(row.begin(), row.end());
  std::multiset<int> expected(namedKeys.begin(), namedKeys.end());
  for (int digit = 0; digit <= 9; ++digit) expected.insert(digit);
  EXPECT_EQ(namedKeys.size(), 20u);
  EXPECT_EQ(all, expected);
}

TEST(Keyboard, RowsOfFiveThenFour) {
  ASSERT_EQ(Keyboard::rows.size(), 7u);
  const std::size_t widths[] = {5, 5, 4, 4, 4, 4, 4};
  for (std::size_t r = 0; r < 7; ++r) EXPECT_EQ(Keyboard::rows[r].size(), widths[r]) << "row " << r + 1;
}

// Every key but a digit is named after its place; the digits stand where the
// unused codes would be.
TEST(Keyboard, CodesFollowRowAndColumn) {
  for (std::size_t r = 0; r < Keyboard::rows.size(); ++r) {
    for (std::size_t c = 0; c < Keyboard::rows[r].size(); ++c) {
      const int code = Keyboard::rows[r][c];
      const int place = 10 * static_cast<int>(r + 1) + static_cast<int>(c + 1);
      if (code <= 9) {
        EXPECT_GE(r, 3u) << "digit " << code;
        EXPECT_NE(c, 0u) << "digit " << code;
      } else {
        EXPECT_EQ(code, place);
      }
    }
  }
}

TEST(Keyboard, DigitsStandInTheUnusedPlaces) {
  const std::pair<int, int> places[] = {{42, 7}, {43, 8}, {44, 9}, {52, 4}, {53, 5},
                                        {54, 6}, {62, 1}, {63, 2}, {64, 3}, {72, 0}};
  for (const auto& [place, digit] : places) {
    const auto row = static_cast<std::size_t>(place / 10 - 1);
    const auto column = static_cast<std::size_t>(place % 10 - 1);
    EXPECT_EQ(Keyboard::rows[row][column], digit) << place;
    EXPECT_FALSE(namedKeys.contains(place)) << place;
  }
}

}  // namespace
}  // namespace brambling
