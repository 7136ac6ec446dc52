#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "programs/program_code_table.h"

using namespace brambling;

namespace {

const ProgramCodeTable& table(bool hp29) {
  return hp29 ? ProgramCodeTable::hp29() : ProgramCodeTable::hp25();
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::set<int> codesWithout(const std::map<StepCode, std::string>& map) {
  std::set<int> missing;
  for (int code = 0; code < 256; ++code) {
    if (!map.count(static_cast<StepCode>(code))) missing.insert(code);
  }
  return missing;
}

std::set<int> range(int first, int last) {
  std::set<int> codes;
  for (int code = first; code <= last; ++code) codes.insert(code);
  return codes;
}

std::set<int> unite(std::initializer_list<std::set<int>> sets) {
  std::set<int> all;
  for (const auto& set : sets) all.insert(set.begin(), set.end());
  return all;
}

}  // namespace

TEST(ProgramCodeTable, SizesOfTheBuiltInTables) {
  EXPECT_EQ(ProgramCodeTable::hp25().mnemonics.size(), 194u);
  EXPECT_EQ(ProgramCodeTable::hp25().keyCodes.size(), 194u);
  EXPECT_EQ(ProgramCodeTable::hp25().codes.size(), 194u);
  EXPECT_EQ(ProgramCodeTable::hp29().mnemonics.size(), 237u);
  EXPECT_EQ(ProgramCodeTable::hp29().keyCodes.size(), 232u);
  EXPECT_EQ(ProgramCodeTable::hp29Aliases().size(), 50u);
  EXPECT_EQ(ProgramCodeTable::hp29().codes.size(), 237u + 50u);
}

TEST(ProgramCodeTable, CodesWithoutMnemonicOrKeyCodes) {
  const std::set<int> hp25None = unite({range(0x80, 0x9F),
                                        range(0xAA, 0xAF),
                                        range(0xBA, 0xBF),
                                        range(0xCA, 0xCF),
                                        {0xD6, 0xD7},
                                        range(0xDD, 0xDF),
                                        {0xE6},
                                        range(0xED, 0xEF),
                                        range(0xFD, 0xFF)});
  EXPECT_EQ(hp25None.size(), 62u);
  EXPECT_EQ(codesWithout(ProgramCodeTable::hp25().mnemonics), hp25None);
  EXPECT_EQ(codesWithout(ProgramCodeTable::hp25().keyCodes), hp25None);

  const std::set<int> hp29None =
      unite({{0x5D}, range(0x7A, 0x7F), range(0x8A, 0x8F), range(0xFA, 0xFF)});
  EXPECT_EQ(codesWithout(ProgramCodeTable::hp29().mnemonics), hp29None);
  EXPECT_EQ(codesWithout(ProgramCodeTable::hp29().keyCodes),
            unite({hp29None, {0x1F, 0x2F, 0x3F, 0x4C, 0x4D}}));
}

TEST(ProgramCodeTable, InvariantsHoldInBothTables) {
  for (const bool hp29 : {false, true}) {
    SCOPED_TRACE(hp29 ? "HP-29C" : "HP-25");
    const ProgramCodeTable& codes = table(hp29);
    std::set<std::string> keyTexts;
    for (const auto& [code, keys] : codes.keyCodes) {
      EXPECT_TRUE(keyTexts.insert(keys).second) << "duplicate key codes " << keys;
      EXPECT_LE(keys.size(), 8u) << keys;
      EXPECT_EQ(codes.codeForKeyCodes(keys), code) << keys;
      for (std::size_t pos = 0; pos < keys.size(); pos += 3) {
        EXPECT_TRUE(ProgramCodeTable::isKeyCodeToken(keys.substr(pos, 2))) << keys;
        if (pos + 2 < keys.size()) {
          EXPECT_EQ(keys[pos + 2], ' ') << keys;
        }
      }
    }
    std::set<std::string> upperMnemonics;
    for (const auto& [code, mnemonic] : codes.mnemonics) {
      EXPECT_TRUE(upperMnemonics.insert(upper(mnemonic)).second) << "duplicate " << mnemonic;
      // No mnemonic looks like a key-code token, or a step line would read it as one.
      EXPECT_FALSE(ProgramCodeTable::isKeyCodeToken(mnemonic.substr(0, mnemonic.find(' '))))
          << mnemonic;
    }
    for (int code = 0; code < 256; ++code) {
      const std::string mnemonic = codes.mnemonic(static_cast<StepCode>(code));
      EXPECT_EQ(codes.code(mnemonic), code) << mnemonic;
      EXPECT_EQ(codes.code(upper(mnemonic)), code) << mnemonic;
    }
  }
}

TEST(ProgramCodeTable, SamplesAcrossTheTables) {
  struct Row {
    bool hp29;
    int code;
    const char* keyCodes;
    const char* mnemonic;
  };
  const Row rows[] = {
      {false, 0x00, "13 00", "GTO 00"},
      {false, 0x09, "13 09", "GTO 09"},
      {false, 0x10, "13 10", "GTO 10"},
      {false, 0x49, "13 49", "GTO 49"},
      {false, 0x0A, "23 00", "STO 0"},
      {false, 0x7B, "24 07", "RCL 7"},
      {false, 0x3D, "23 51 03", "STO + 3"},
      {false, 0x1C, "23 41 01", "STO - 1"},
      {false, 0x6E, "23 61 06", "STO * 6"},
      {false, 0x7F, "23 71 07", "STO / 7"},
      {false, 0x50, "14 11 00", "FIX 0"},
      {false, 0x69, "14 12 09", "SCI 9"},
      {false, 0x74, "14 13 04", "ENG 4"},
      {false, 0xC0, "00", "0"},
      {false, 0xC9, "09", "9"},
      {false, 0xA0, "14 00", "->H.MS"},
      {false, 0xB7, "15 07", "e^x"},
      {false, 0xD1, "14 51", "x>=y"},
      {false, 0xDC, "14 25", "E-"},
      {false, 0xE5, "15 74", "NOP"},
      {false, 0xEC, "15 25", "g E+"},
      {false, 0xF5, "74", "R/S"},
      {false, 0xFC, "25", "E+"},
      {true, 0x00, "74", "R/S"},
      {true, 0x06, "14 34", "CLE"},
      {true, 0x0E, "23 71 22", "STO / i"},
      {true, 0x0F, "24 25", "RCL E+"},
      {true, 0x10, "00", "0"},
      {true, 0x19, "09", "9"},
      {true, 0x1F, "", "PRX"},
      {true, 0x20, "14 72", "->H.MS"},
      {true, 0x2B, "14 41", "x<=y"},
      {true, 0x3A, "15 73", "PI"},
      {true, 0x4C, "", "PRE+"},
      {true, 0x4F, "15 34", "DEG"},
      {true, 0x49, "14 11 09", "FIX 9"},
      {true, 0x5E, "14 25", "E-"},
      {true, 0x6E, "15 12", "RTN"},
      {true, 0x70, "12 00", "GSB 0"},
      {true, 0x87, "13 07", "GTO 7"},
      {true, 0x90, "24 00", "RCL 0"},
      {true, 0x9D, "24 .3", "RCL .3"},
      {true, 0xA9, "23 09", "STO 9"},
      {true, 0xBA, "23 41 .0", "STO - .0"},
      {true, 0xCF, "23 51 .5", "STO + .5"},
      {true, 0xDC, "23 61 .2", "STO * .2"},
      {true, 0xEF, "23 71 .5", "STO / .5"},
      {true, 0xF9, "15 13 09", "LBL 9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mnemonic);
    const ProgramCodeTable& codes = table(row.hp29);
    const auto code = static_cast<StepCode>(row.code);
    EXPECT_EQ(codes.mnemonic(code), row.mnemonic);
    EXPECT_EQ(codes.keyCodeText(code), row.keyCodes);
    EXPECT_EQ(codes.keyCodes.count(code), *row.keyCodes ? 1u : 0u);
  }
}

// The keys pressed for a step where its key codes write them otherwise: a
// step number as one token, a shifted digit key by its row and column, the
// indirect i without its g, a register after the point.
TEST(ProgramCodeTable, KeysThatEnterAStep) {
  struct Row {
    bool hp29;
    int code;
    std::vector<int> keys;
  };
  const Row rows[] = {
      {false, 0x12, {13, 1, 2}},      // GTO 12
      {false, 0x3D, {23, 51, 3}},     // STO + 3
      {false, 0xA7, {14, 7}},         // ln
      {false, 0x54, {14, 11, 4}},     // FIX 4
      {false, 0xF4, {73}},            // .
      {true, 0x81, {13, 1}},          // GTO 1
      {true, 0x21, {14, 1}},          // INT, "14 62"
      {true, 0x3A, {15, 73}},         // PI, "15 73"
      {true, 0x0A, {23, 15, 22}},     // STO i, "23 22"
      {true, 0x0C, {23, 51, 15, 22}}, // STO + i
      {true, 0xCF, {23, 51, 73, 5}},  // STO + .5
      {true, 0xF9, {15, 13, 9}},      // LBL 9
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const ProgramCodeTable& codes = table(row.hp29);
    EXPECT_EQ(codes.keys.at(static_cast<StepCode>(row.code)), row.keys);
    EXPECT_EQ(codes.codeForKeys(row.keys), row.code);
  }
  // Every step that can be keyed has its keys, and no two steps share them.
  for (const bool hp29 : {false, true}) {
    const ProgramCodeTable& codes = table(hp29);
    EXPECT_EQ(codes.keys.size(), codes.keyCodes.size());
    EXPECT_EQ(codes.codesByKeys.size(), codes.keys.size());
  }
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeys({13, 5, 0}), std::nullopt);
}

TEST(ProgramCodeTable, KeyCodeTableTextsHaveSixPiecesToALine) {
  const std::string& hp25 = ProgramCodeTable::hp25KeyCodeTable();
  const std::string& hp29 = ProgramCodeTable::hp29KeyCodeTable();
  EXPECT_EQ(std::count(hp25.begin(), hp25.end(), '\n') + 1, 33);
  EXPECT_EQ(std::count(hp29.begin(), hp29.end(), '\n') + 1, 39);
  EXPECT_NE(hp25.back(), '\n');
  EXPECT_EQ(hp25.substr(0, hp25.find('\n')),
            "00 13 00; 01 13 01; 02 13 02; 03 13 03; 04 13 04; 05 13 05");
  EXPECT_EQ(hp29.substr(0, hp29.find('\n')), "00 74; 01 31; 02 32; 03 33; 04 34; 05 14 33");
  EXPECT_EQ(hp29.substr(hp29.rfind('\n') + 1),
            "F6 15 13 06; F7 15 13 07; F8 15 13 08; F9 15 13 09");
  EXPECT_EQ(hp25.substr(hp25.rfind('\n') + 1), "FB 22; FC 25");
}

TEST(ProgramCodeTable, BuildingReadsOnlyWellFormedPieces) {
  const ProgramCodeTable codes({{0x01, "ONE"}, {0x02, "Two"}},
                               {{"two", 0x07}, {"uno", 0x01}, {"ZWEI", 0x02}},
                               "01 14 00;02  15   01\r\n"
                               "ff 41; 100 51; 0x 61; 7; zz 71\n\n"
                               ";;  1a 22 ");
  EXPECT_EQ(codes.keyCodes, (std::map<StepCode, std::string>{
                                {0x01, "14 00"}, {0x02, "15 01"}, {0xFF, "41"}, {0x1A, "22"}}));
  EXPECT_EQ(codes.codeForKeyCodes("15 01"), 0x02);
  // The mnemonic wins over an alias spelt the same.
  EXPECT_EQ(codes.code("two"), 0x02);
  EXPECT_EQ(codes.code("Uno"), 0x01);
  EXPECT_EQ(codes.code("zwei"), 0x02);
  EXPECT_EQ(codes.codes.size(), 4u);
}

TEST(ProgramCodeTable, CodeForMnemonicNormalisesAndReadsTheHashForm) {
  struct Case {
    bool hp29;
    const char* text;
    std::optional<int> code;
  };
  const Case cases[] = {
      {false, "sto   +  3", 0x3D},
      {false, "gto 07", 0x07},
      {false, "GTO 7", std::nullopt},
      {false, "\tRcl\t 7 \n", 0x7B},
      {false, "g  e+", 0xEC},
      {false, "ENT", std::nullopt},
      {false, "", std::nullopt},
      {false, "   ", std::nullopt},
      {false, "#80", 0x80},
      {true, "GTO 7", 0x87},
      {true, "sto x .2", 0xDC},
      {true, "STO : .5", 0xEF},
      {true, "sto x i", 0x0D},
      {true, "x", 0x1D},
      {true, ":", 0x1E},
      {true, "x=0?", 0x3E},
      {true, "X=0", 0x3E},
      {true, "GTO 07", std::nullopt},
      {true, "RCL\xC2\xA0.3", 0x9D},          // no-break space
      {true, "RCL\xE3\x80\x80.3", 0x9D},      // ideographic space
      {true, "RCL\xC2\xA1.3", std::nullopt},  // inverted exclamation mark is no space
      {true, "#5d", 0x5D},
      {false, "#4f", 0x4F},
      {false, "#4F", 0x4F},
      {true, "#4f", 0x4F},
      {true, "#4F", 0x4F},
      {true, "#0", 0x00},
      {true, "#000ff", 0xFF},
      {true, "#", std::nullopt},
      {true, "#100", std::nullopt},
      {true, "#fff", std::nullopt},
      {true, "#-1", std::nullopt},
      {true, "#+1", std::nullopt},
      {true, "#4G", std::nullopt},
      {true, "# 4F", std::nullopt},
      {true, "  #4f  ", 0x4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto code = table(c.hp29).code(c.text);
    EXPECT_EQ(code ? std::optional<int>(*code) : std::nullopt, c.code);
  }
}

TEST(ProgramCodeTable, EveryAliasReadsBackInTheHp29TableOnly) {
  for (const auto& [alias, code] : ProgramCodeTable::hp29Aliases()) {
    EXPECT_EQ(ProgramCodeTable::hp29().code(alias), code) << alias;
    EXPECT_EQ(ProgramCodeTable::hp29().mnemonics.count(code), 1u) << alias;
  }
  EXPECT_EQ(ProgramCodeTable::hp29Aliases().at("STO x 7"), 0xD7);
  EXPECT_EQ(ProgramCodeTable::hp29Aliases().at("STO : .0"), 0xEA);
  EXPECT_EQ(ProgramCodeTable::hp25().code("LSTX"), std::nullopt);
}

TEST(ProgramCodeTable, MnemonicForCodesWithoutOne) {
  EXPECT_EQ(ProgramCodeTable::hp25().mnemonic(0x80), "#80");
  EXPECT_EQ(ProgramCodeTable::hp25().mnemonic(0xFF), "#FF");
  EXPECT_EQ(ProgramCodeTable::hp29().mnemonic(0x1F), "PRX");
  EXPECT_EQ(ProgramCodeTable::hp29().mnemonic(0x5D), "#5D");
  EXPECT_EQ(ProgramCodeTable::hp29().mnemonic(0x0A), "STO i");
}

TEST(ProgramCodeTable, CodeForKeyCodesIsExact) {
  EXPECT_EQ(ProgramCodeTable::hp29().codeForKeyCodes("24 .3"), 0x9D);
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeyCodes("14 11 02"), 0x52);
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeyCodes("14  11 02"), std::nullopt);
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeyCodes(" 14 11 02"), std::nullopt);
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeyCodes("24 .3"), std::nullopt);
  EXPECT_EQ(ProgramCodeTable::hp25().codeForKeyCodes(""), std::nullopt);
}

TEST(ProgramCodeTable, KeyCodeTokenForm) {
  for (const char* token : {"07", ".5", "99", "00", ".0"}) {
    EXPECT_TRUE(ProgramCodeTable::isKeyCodeToken(token)) << token;
  }
  for (const char* token : {"7", "007", "5.", "ab", "..", "", "0a", "-1", "\xC2\xB2"}) {
    EXPECT_FALSE(ProgramCodeTable::isKeyCodeToken(token)) << token;
  }
}
