#include "localization/language.h"
#include "runtime/display_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "models/calculator_model.h"
#include "models/key_code.h"
#include "replica/hp25/calculator.h"
#include "replica/display_format.h"

namespace brambling {
namespace {

// A display row written as in the calculator's manuals: one character per
// cell, "." lighting the point of the cell before it.
DisplayRow row(std::string_view text) { return replica::padded(replica::rawCells(text)); }

struct CopyCase {
  std::string shown;
  std::optional<std::string> copied;
};

class CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTest, ReadsTheNumberOnTheDisplay) {
  EXPECT_EQ(DisplayNumber::copyText(row(GetParam().shown)), GetParam().copied)
      << "«" << GetParam().shown << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTest,
    ::testing::Values(
        CopyCase{" 12345.68", "12345.68"}, CopyCase{"-1.23     -05", "-1.23e-5"},
CopyCase{" 1.23      05", "1.23e5"},
        CopyCase{" 123.      03", "123e3"}, CopyCase{" 50.      -03", "50e-3"},
        CopyCase{" 6.6666667-01", "6.6666667e-1"}, CopyCase{" 0.00", "0.00"},
        CopyCase{"-1.50", "-1.50"}, CopyCase{" 7.", "7"}, CopyCase{" 0.", "0"},
        CopyCase{" 1.        00", "1"}, CopyCase{" 1.5      -00", "1.5"},
        CopyCase{" 0.666666667", "0.666666667"}, CopyCase{" 123456789.0", "123456789.0"},
        CopyCase{" 9.9999999 99", "9.9999999e99"},
        // no number on the display
        CopyCase{"", std::nullopt}, CopyCase{" Error", std::nullopt},
        CopyCase{" 05 23 51 03", std::nullopt}, CopyCase{" 01       51", std::nullopt},
        CopyCase{" 10       51", std::nullopt}, CopyCase{" 00", std::nullopt},
        CopyCase{" 12345678 -05", std::nullopt},  // typed mantissa cut off by the exponent
        CopyCase{" 1.2 3", std::nullopt}, CopyCase{" 1.2.3", std::nullopt},
        CopyCase{" 1.23  05 06", std::nullopt}, CopyCase{" 1.23     5", std::nullopt},
        CopyCase{"-", std::nullopt}, CopyCase{" 8.8.8.8.", std::nullopt},
        CopyCase{" 1.23  PrE", std::nullopt}));

TEST(Copy, CellsWithTheirOwnSegmentsAreText) {
  auto cells = row(" 1.23");
  cells[3].segments = SegmentSet{Segment::a, Segment::d};
  EXPECT_EQ(DisplayNumber::copyText(cells), std::nullopt);
}

constexpr int point = KeyCode::point;
constexpr int eex = KeyCode::eex;
constexpr int chs = KeyCode::chs;

struct PasteCase {
  std::string text;
  std::optional<std::vector<int>> keys;
};

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, PressesTheKeysOfTheNumber) {
  EXPECT_EQ(DisplayNumber::pasteKeys(GetParam().text), GetParam().keys) << GetParam().text;
}

using Keys = std::vector<int>;

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTest,
    ::testing::Values(
        PasteCase{"12.5", Keys{1, 2, point, 5}}, PasteCase{"-12.5", Keys{1, 2, point, 5, chs}},
        PasteCase{"  3,14\n", Keys{3, point, 1, 4}}, PasteCase{"+7", Keys{7}},
        PasteCase{"\u22125", Keys{5, chs}}, PasteCase{".5", Keys{point, 5}},
        PasteCase{"5.", Keys{5}}, PasteCase{"007", Keys{7}}, PasteCase{"1500", Keys{1, 5, 0, 0}},
        PasteCase{"1.50", Keys{1, point, 5}}, PasteCase{"0.001", Keys{point, 0, 0, 1}},
        PasteCase{"0", Keys{0}}, PasteCase{"-0,000", Keys{0}}, PasteCase{"0e500", Keys{0}},
        PasteCase{"1.5e3", Keys{1, point, 5, eex, 3}}, PasteCase{"1E+05", Keys{1, eex, 5}},
        PasteCase{"-1.23e-5", Keys{1, point, 2, 3, chs, eex, 5, chs}},
        PasteCase{"15e2", Keys{1, point, 5, eex, 3}}, PasteCase{"1.5e0", Keys{1, point, 5}},
        PasteCase{"1e99", Keys{1, eex, 9, 9}}, PasteCase{"1e-99", Keys{1, eex, 9, 9, chs}},
        PasteCase{"9999999999", Keys{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        // more digits than the mantissa holds: rounded, scientific when too large
        PasteCase{"3.14159265358979", Keys{3, point, 1, 4, 1, 5, 9, 2, 6, 5, 4}},
        PasteCase{"12345678901", Keys{1, point, 2, 3, 4, 5, 6, 7, 8, 9, eex, 1, 0}},
        PasteCase{"99999999999", Keys{1, eex, 1, 1}}, PasteCase{"9.99999999999", Keys{1, 0}},
        PasteCase{"0.00000000001234", Keys{1, point, 2, 3, 4, eex, 1, 1, chs}},
        PasteCase{"0.000000001", Keys{point, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        // beyond the exponent's two digits, and texts that are no number
        PasteCase{"1e100", std::nullopt}, PasteCase{"1e-100", std::nullopt},
        PasteCase{"1e99999999999999999999", std::nullopt}, PasteCase{"", std::nullopt},
        PasteCase{"  ", std::nullopt}, PasteCase{"abc", std::nullopt}, PasteCase{".", std::nullopt},
        PasteCase{"1.2.3", std::nullopt}, PasteCase{"1.234,5", std::nullopt},
        PasteCase{"e5", std::nullopt}, PasteCase{"1e", std::nullopt}, PasteCase{"1e+", std::nullopt},
        PasteCase{"--1", std::nullopt}, PasteCase{"1 2", std::nullopt},
        PasteCase{"1e5x", std::nullopt}, PasteCase{"0x10", std::nullopt},
        PasteCase{"\u0661\u0662", std::nullopt}, PasteCase{"1\xFF", std::nullopt}));

// Grouped digits are read whole in the language's way of writing numbers,
// or refused; never as another number.
struct LanguagePasteCase {
  Language language;
  std::string text;
  std::optional<std::vector<int>> keys;
};

class LanguagePasteTest : public ::testing::TestWithParam<LanguagePasteCase> {};

TEST_P(LanguagePasteTest, ReadsGroupsOrRefuses) {
  const auto& c = GetParam();
  EXPECT_EQ(DisplayNumber::pasteKeys(c.text, {}, DisplayNumber::numberConventions(c.language)), c.keys)
      << rawValue(c.language) << " " << c.text;
}

constexpr Language en = Language::english;
constexpr Language de = Language::german;

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguagePasteTest,
    ::testing::Values(
        // grouped with the language's mark
        LanguagePasteCase{en, "1,000", Keys{1, 0, 0, 0}}, LanguagePasteCase{en, "3,500", Keys{3, 5, 0, 0}},
        LanguagePasteCase{en, "1,234,567", Keys{1, 2, 3, 4, 5, 6, 7}},
        LanguagePasteCase{en, "1,234.5", Keys{1, 2, 3, 4, point, 5}},
        LanguagePasteCase{en, "-1,000", Keys{1, 0, 0, 0, chs}},
        LanguagePasteCase{en, "+12,000.25", Keys{1, 2, 0, 0, 0, point, 2, 5}},
        LanguagePasteCase{en, "1,500e3", Keys{1, point, 5, eex, 6}},
        LanguagePasteCase{de, "1.000", Keys{1, 0, 0, 0}}, LanguagePasteCase{de, "3.500", Keys{3, 5, 0, 0}},
        LanguagePasteCase{de, "1.234.567", Keys{1, 2, 3, 4, 5, 6, 7}},
        LanguagePasteCase{de, "1.234,5", Keys{1, 2, 3, 4, point, 5}},
        LanguagePasteCase{de, "−1.000,5", Keys{1, 0, 0, 0, point, 5, chs}},
        LanguagePasteCase{de, "2.500E-2", Keys{2, point, 5, eex, 1}},
        // grouped by blanks, in either language
        LanguagePasteCase{en, "1 000 000", Keys{1, 0, 0, 0, 0, 0, 0}},
        LanguagePasteCase{en, "12 345.5", Keys{1, 2, 3, 4, 5, point, 5}},
        LanguagePasteCase{de, "12 345,5", Keys{1, 2, 3, 4, 5, point, 5}},
        // a single mark that groups nothing is the decimal mark
        LanguagePasteCase{en, "1.000", Keys{1}}, LanguagePasteCase{en, "3,14", Keys{3, point, 1, 4}},
        LanguagePasteCase{en, "0,001", Keys{point, 0, 0, 1}}, LanguagePasteCase{de, "1,000", Keys{1}},
        LanguagePasteCase{de, "3.14", Keys{3, point, 1, 4}}, LanguagePasteCase{de, "0.500", Keys{point, 5}},
        // grouped wrongly or in the other language's way: refused
        LanguagePasteCase{en, "1.234,5", std::nullopt}, LanguagePasteCase{de, "1,234.5", std::nullopt},
        LanguagePasteCase{en, "1.000.000", std::nullopt}, LanguagePasteCase{de, "1,000,000", std::nullopt},
        LanguagePasteCase{en, "1,00,000", std::nullopt}, LanguagePasteCase{de, "1.00.000", std::nullopt},
        LanguagePasteCase{en, "12,34,567", std::nullopt}, LanguagePasteCase{en, "1,000,00", std::nullopt},
        LanguagePasteCase{en, ",000,000", std::nullopt}, LanguagePasteCase{de, "1.0000.000", std::nullopt},
        // mixed separators
        LanguagePasteCase{en, "1 000,5", std::nullopt}, LanguagePasteCase{de, "1 000.5", std::nullopt},
        LanguagePasteCase{en, "1,000 000", std::nullopt}, LanguagePasteCase{en, "1,000.000.5", std::nullopt},
        LanguagePasteCase{de, "1.000,000,5", std::nullopt}, LanguagePasteCase{en, "1 00", std::nullopt},
        LanguagePasteCase{en, "1,000.5 e3", std::nullopt}, LanguagePasteCase{de, "- 1.000", std::nullopt}));

TEST(Paste, StrokesClearAnErrorOrEndAnEntryFirst) {
  const auto& hp25 = CalculatorModel::hp25();
  const auto en = Language::english;
  EXPECT_EQ(DisplayNumber::pasteStrokes("12", hp25, row(" 0.00"), false, en), (Keys{1, 2}));
  EXPECT_EQ(DisplayNumber::pasteStrokes("12", hp25, row(" 0.00"), true, en),
            (Keys{KeyCode::enter, 1, 2}));
  EXPECT_EQ(DisplayNumber::pasteStrokes("12", hp25, row(" Error"), true, en),
            (Keys{KeyCode::clx, 1, 2}));
  EXPECT_EQ(DisplayNumber::pasteStrokes("1,5", hp25, row(" 0.00"), false, Language::german),
            (Keys{1, point, 5}));
  EXPECT_EQ(DisplayNumber::pasteStrokes("abc", hp25, row(" Error"), false, en), std::nullopt);
}

TEST(Paste, ARefusalQuotesTheTextOnOneShortLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},
      {"  two\n\tlines  ", "two lines"},
      {"a\u00A0\u2009b", "a b"},
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(25, 'x'), std::string(23, 'x') + "\u2026"},
      {"\u00E4\u00F6\u00FC" + std::string(30, 'y'), "\u00E4\u00F6\u00FC" + std::string(20, 'y') + "\u2026"},
      {"", ""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(DisplayNumber::quotedForRefusal(text), quoted) << text;
}

TEST(Paste, AKeyboardWithoutEEXTakesOnlyNumbersThatFitPlainly) {
  const auto hp22 = DisplayNumber::keyboardTraits(CalculatorModel::hp22());
  EXPECT_FALSE(hp22.hasExponentKey);
  EXPECT_EQ(DisplayNumber::pasteKeys("1.5e3", hp22), (Keys{1, 5, 0, 0}));
  EXPECT_EQ(DisplayNumber::pasteKeys("-2,5e-2", hp22), (Keys{point, 0, 2, 5, chs}));
  EXPECT_EQ(DisplayNumber::pasteKeys("1e10", hp22), std::nullopt);
  EXPECT_EQ(DisplayNumber::pasteKeys("0.00000000001", hp22), std::nullopt);
  for (const auto& model : CalculatorModel::all()) {
    if (model.id != "hp22") {
      EXPECT_TRUE(DisplayNumber::keyboardTraits(model).hasExponentKey) << model.id;
    }
  }
}

// Pasting into the replica engine and copying its display gives the number
// back: while it is being typed, and after ENTER in the calculator's format.
struct RoundTrip {
  std::string pasted;
  std::string whileTyping;
  std::string afterEnter;
};

class ReplicaRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ReplicaRoundTripTest, CopyGivesThePastedNumberBack) {
  HP25Calculator calculator;
  const auto keys = DisplayNumber::pasteKeys(GetParam().pasted);
  ASSERT_TRUE(keys.has_value());
  for (const int key : *keys) calculator.press(key);
  EXPECT_EQ(DisplayNumber::copyText(calculator.displayCells()), GetParam().whileTyping);
  calculator.press(KeyCode::enter);
  EXPECT_EQ(DisplayNumber::copyText(calculator.displayCells()), GetParam().afterEnter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplicaRoundTripTest,
    ::testing::Values(RoundTrip{"12345.678", "12345.678", "12345.68"},
                      RoundTrip{"-1.23e-5", "-1.23e-5", "-1.23e-5"},
                      RoundTrip{"1,5E3", "1.5e3", "1500.00"}, RoundTrip{"0.5", "0.5", "0.50"},
                      RoundTrip{"-7", "-7", "-7.00"}, RoundTrip{"0.001", "0.001", "1.00e-3"},
                      // while the exponent is typed the mantissa shows eight digits
                      RoundTrip{"6.02214076e23", "6.0221407e23", "6.02e23"},
                      RoundTrip{"123456789012", "1.2345678e11", "1.23e11"}));

TEST(ReplicaRoundTrip, ProgramModeAndErrorsHaveNothingToCopy) {
  HP25Calculator calculator;
  for (const int key : {1, KeyCode::enter, 0, KeyCode::divide}) calculator.press(key);
  EXPECT_EQ(DisplayNumber::copyText(calculator.displayCells()), std::nullopt);
  calculator.press(KeyCode::clx);
  calculator.setProgramMode(true);
  for (const int key : {KeyCode::sto, KeyCode::plus, 3}) calculator.press(key);
  EXPECT_EQ(DisplayNumber::copyText(calculator.displayCells()), std::nullopt);
}

}  // namespace
}  // namespace brambling
