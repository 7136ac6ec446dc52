#include <gtest/gtest.h>

#include <set>

#include "models/calculator_model.h"
#include "models/key_code.h"
#include "programs/program_code_table.h"

namespace brambling {
namespace {

struct ModelRow {
  const char* id;
  const char* name;
  const char* romFile;
  const char* image;
  const char* knob;
  double off, on;
  const char* left;  // nullptr: no mode switch
  const char* right;
  bool startsRight;
  int ram;
  bool continuous;
  const char* programHeader;  // nullptr: no program memory
  double speed;
  bool blackLabels;
};

const ModelRow modelRows[] = {
    {"hp21", "HP-21", "HP21", "hp21", "knob21", 67, 79, "DEG", "RAD", false, 16, false, nullptr, 3200, false},
    {"hp22", "HP-22", "HP22", "hp22", "knob22", 67, 80, "BEGIN", "END", true, 16, false, nullptr, 3200, false},
    {"hp25", "HP-25", "HP25", "hp25", "knob", 67, 80, "PRGM", "RUN", true, 16, false, "HP25", 1600, false},
    {"hp25c", "HP-25C", "HP25", "hp25c", "knob25c", 67, 80, "PRGM", "RUN", true, 16, true, "HP25", 1600, false},
    {"hp25qx", "RA-25 VU", "HP25", "hp25qx", "knob25c", 67, 80, "PRGM", "RUN", true, 16, true, "HP25", 1600, false},
    {"hp27", "HP-27", "HP27", "hp27", "knob27", 67, 79, nullptr, nullptr, false, 16, false, nullptr, 3200, true},
    {"hp29c", "HP-29C", "HP29C", "hp29c", "knob29c", 67, 80, "PRGM", "RUN", true, 48, true, "HP29", 3200, false},
};

TEST(CalculatorModel, CatalogueHoldsTheSevenModelsInMenuOrder) {
  const auto& all = CalculatorModel::all();
  ASSERT_EQ(all.size(), std::size(modelRows));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& m = all[i];
    const auto& row = modelRows[i];
    SCOPED_TRACE(row.id);
    EXPECT_EQ(m.id, row.id);
    EXPECT_EQ(m.name, row.name);
    EXPECT_EQ(m.romFile, row.romFile);
    EXPECT_EQ(m.image, row.image);
    EXPECT_EQ(m.knob, row.knob);
    EXPECT_EQ(m.powerKnobOff, row.off);
    EXPECT_EQ(m.powerKnobOn, row.on);
    EXPECT_EQ(m.modeKnobLeft, 178);
    EXPECT_EQ(m.modeKnobRight, 190);
    if (row.left) {
      ASSERT_TRUE(m.modeSwitchLabels);
      EXPECT_EQ(*m.modeSwitchLabels, (ModeSwitchLabels{row.left, row.right}));
    } else {
      EXPECT_FALSE(m.modeSwitchLabels);
    }
    EXPECT_EQ(m.modeSwitchStartsRight, row.startsRight);
    EXPECT_EQ(m.blackLabels, row.blackLabels);
    EXPECT_EQ(m.statusAlwaysSet, 32);
    EXPECT_EQ(m.ramRegisters, row.ram);
    EXPECT_EQ(m.continuousMemory, row.continuous);
    if (row.programHeader) {
      ASSERT_TRUE(m.programMemory);
      EXPECT_EQ(m.programMemory->header, row.programHeader);
    } else {
      EXPECT_FALSE(m.programMemory);
    }
    EXPECT_EQ(m.instructionsPerSecond, row.speed);
  }
}

TEST(CalculatorModel, StaticAccessorsAreTheCatalogueEntries) {
  const CalculatorModel* models[] = {&CalculatorModel::hp21(),  &CalculatorModel::hp22(),
                                     &CalculatorModel::hp25(),  &CalculatorModel::hp25c(),
                                     &CalculatorModel::ra25vu(), &CalculatorModel::hp27(),
                                     &CalculatorModel::hp29c()};
  for (std::size_t i = 0; i < std::size(models); ++i) {
    EXPECT_EQ(models[i]->id, modelRows[i].id);
    EXPECT_EQ(&CalculatorModel::with(models[i]->id), &CalculatorModel::all()[i]);
  }
  EXPECT_EQ(CalculatorModel::hp25InstructionsPerSecond, 1600);
}

TEST(CalculatorModel, WithFallsBackToTheHP25) {
  const std::pair<const char*, const char*> cases[] = {
      {"hp25qx", "RA-25 VU"}, {"hp29c", "HP-29C"}, {"hp21", "HP-21"},
      {"nothing", "HP-25"},   {"", "HP-25"},       {"HP25", "HP-25"},
      {"hp25 ", "HP-25"},     {"hp25C", "HP-25"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(CalculatorModel::with(id).name, name) << id;
}

TEST(CalculatorModel, FindTakesTheIdOrTheNameAsOneWordInAnyCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"hp25qx", "hp25qx"}, {"ra25vu", "hp25qx"}, {"RA25VU", "hp25qx"}, {"HP29C", "hp29c"},
      {"hp-25c", nullptr},  {"ra-25 vu", nullptr}, {"", nullptr},        {"hp25 ", nullptr},
  };
  for (const auto& [word, id] : cases) {
    const CalculatorModel* model = CalculatorModel::find(word);
    if (id) {
      ASSERT_NE(model, nullptr) << word;
      EXPECT_EQ(model->id, id) << word;
    } else {
      EXPECT_EQ(model, nullptr) << word;
    }
  }
}

TEST(CalculatorModel, ComputedProperties) {
  struct Row {
    const char* id;
    bool modeSwitch, keySequences, replica;
  };
  const Row rows[] = {
      {"hp21", true, false, true},   {"hp22", true, false, true},  {"hp25", true, false, true},
      {"hp25c", true, false, true},  {"hp25qx", true, true, true}, {"hp27", false, false, true},
      {"hp29c", true, false, true},
  };
  for (const auto& row : rows) {
    const auto& m = CalculatorModel::with(row.id);
    EXPECT_EQ(m.id, row.id);
    EXPECT_EQ(m.hasModeSwitch(), row.modeSwitch) << row.id;
    EXPECT_EQ(m.hasKeySequences(), row.keySequences) << row.id;
    EXPECT_EQ(m.hasReplica(), row.replica) << row.id;
  }
}

TEST(CalculatorModel, EqualityIsByIdOnly) {
  auto changed = CalculatorModel::hp25();
  changed.blueLabels.clear();
  changed.name = "Other";
  EXPECT_EQ(changed, CalculatorModel::hp25());
  auto renamed = CalculatorModel::hp25();
  renamed.id = "hp25c";
  EXPECT_EQ(renamed, CalculatorModel::hp25c());
  EXPECT_NE(CalculatorModel::hp25c(), CalculatorModel::ra25vu());
}

// Key code, HP-21 wiring, shared wiring; in keyboard order.
const std::tuple<int, int, int> wiring[] = {
    {11, 0xB4, 0xB3}, {12, 0xB3, 0xB2}, {13, 0xB2, 0xB1}, {14, 0xB1, 0xB0}, {15, 0xB0, 0xB4},
    {21, 0x44, 0x43}, {22, 0x43, 0x42}, {23, 0x42, 0x41}, {24, 0x41, 0x40}, {25, 0x40, 0x44},
    {31, 0xD4, 0xD3}, {32, 0xD2, 0xD1}, {33, 0xD1, 0xD0}, {34, 0xD0, 0xD4},
    {41, 0x64, 0x63}, {7, 0x63, 0x62},  {8, 0x62, 0x61},  {9, 0x61, 0x60},
    {51, 0xA4, 0xA3}, {4, 0xA3, 0xA2},  {5, 0xA2, 0xA1},  {6, 0xA1, 0xA0},
    {61, 0x74, 0x73}, {1, 0x73, 0x72},  {2, 0x72, 0x71},  {3, 0x71, 0x70},
    {71, 0x94, 0x93}, {0, 0x93, 0x92},  {73, 0x92, 0x91}, {74, 0x91, 0x90},
};

TEST(CalculatorModel, KeyWiring) {
  std::map<int, std::uint8_t> hp21, shared;
  for (const auto& [key, a, b] : wiring) {
    hp21[key] = static_cast<std::uint8_t>(a);
    shared[key] = static_cast<std::uint8_t>(b);
  }
  ASSERT_EQ(shared.size(), 30u);
  EXPECT_EQ(CalculatorModel::hp25KeyCodes(), shared);
  for (const auto& m : CalculatorModel::all()) {
    EXPECT_EQ(m.actKeyCodes, m.id == "hp21" ? hp21 : shared) << m.id;
    for (const auto& row : Keyboard::rows) {
      for (const int key : row) EXPECT_TRUE(m.actKeyCodes.contains(key)) << m.id << " " << key;
    }
  }
}

// Key code, then the labels of HP-21, HP-25 family, HP-27 and HP-29C;
// an empty text means no label.
struct LabelRow {
  int key;
  const char* hp21;
  const char* hp25;
  const char* hp27;
  const char* hp29;
};

#define XP "\u02E3"   // superscript x
#define INV "\u207B\u00B9"
#define TO "\u2192"

const LabelRow labelRows[] = {
    {11, "y" XP, "", "L.R.", "BST"},
    {12, "SIN" INV, "", "s", "RTN"},
    {13, "COS" INV, "", "\u0394%", "LBL"},
    {14, "TAN" INV, "", "", ""},
    {21, TO "R", "%", "r", "%"},
    {22, TO "P", "1/x", "VAR", "i"},
    {23, "LN", "", "N.D.", "DSZ"},
    {24, "LOG", "", "NPV", "ISZ"},
    {25, "10" XP, "", "IRR", "DEL"},
    {31, "", "", "RESET", ""},
    {32, "\u221Ax", "DEG", "DEG", "GRD"},
    {33, "\u03C0", "RAD", "RAD", "RAD"},
    {34, "CLR", "GRD", "GRD", "DEG"},
    {41, "M\u2212", "x<0", "", "x<0"},
    {7, "", "e" XP, "e" XP, "e" XP},
    {8, "", "10" XP, "10" XP, "10" XP},
    {9, "", TO "P", TO "P", TO "P"},
    {51, "M+", "x\u22650", "", "x>0"},
    {4, "", "sin" INV, "sin" INV, "SIN" INV},
    {5, "", "cos" INV, "cos" INV, "COS" INV},
    {6, "", "tan" INV, "tan" INV, "TAN" INV},
    {61, "M\u00D7", "x\u22600", "", "x\u22600"},
    {1, "", "FRAC", "H.MS\u2212", "FRAC"},
    {2, "", "x\u00B2", "x\u00B2", "x\u00B2"},
    {3, "", "ABS", "1/x", "ABS"},
    {71, "M\u00F7", "x=0", "", "x=0"},
    {0, "", TO "H", TO "H", TO "H"},
    {73, "", "\u03C0", "\u03C0", "\u03C0"},
    {74, "", "NOP", "%\u03A3", "1/x"},
};

#undef XP
#undef INV
#undef TO

std::map<int, std::string> labelsOf(const char* LabelRow::*column) {
  std::map<int, std::string> labels;
  for (const auto& row : labelRows) {
    if (*(row.*column)) labels[row.key] = row.*column;
  }
  return labels;
}

TEST(CalculatorModel, BlueLabels) {
  const auto hp21 = labelsOf(&LabelRow::hp21);
  const auto hp25 = labelsOf(&LabelRow::hp25);
  const auto hp27 = labelsOf(&LabelRow::hp27);
  const auto hp29 = labelsOf(&LabelRow::hp29);
  EXPECT_EQ(hp21.size(), 16u);
  EXPECT_EQ(hp25.size(), 21u);
  EXPECT_EQ(hp27.size(), 24u);
  EXPECT_EQ(hp29.size(), 27u);

  const std::pair<const char*, std::map<int, std::string>> expected[] = {
      {"hp21", hp21}, {"hp22", {}},   {"hp25", hp25}, {"hp25c", hp25},
      {"hp25qx", hp25}, {"hp27", hp27}, {"hp29c", hp29},
  };
  for (const auto& [id, labels] : expected) EXPECT_EQ(CalculatorModel::with(id).blueLabels, labels) << id;
}

TEST(CalculatorModel, LabelsUseTheMinusSignNotTheHyphen) {
  EXPECT_EQ(CalculatorModel::hp21().blueLabels.at(KeyCode::minus), "M\xE2\x88\x92");
  EXPECT_EQ(CalculatorModel::hp27().blueLabels.at(1), "H.MS\xE2\x88\x92");
}

TEST(CalculatorModel, LetterKeys) {
  using Letters = std::map<char32_t, int>;
  const Letters hp25{{U'f', 14}, {U'g', 15}, {U's', 23}, {U'r', 24},
                     {U'x', 21}, {U'd', 22}, {U't', 13}, {U' ', 74}};
  const std::pair<const char*, Letters> expected[] = {
      {"hp21", {{U'g', 15}, {U'x', 21}, {U'd', 22}, {U's', 24}, {U'r', 25}}},
      {"hp22", {{U'f', 25}, {U's', 23}, {U'r', 24}, {U'x', 21}, {U'd', 22}}},
      {"hp25", hp25},
      {"hp25c", hp25},
      {"hp25qx", hp25},
      {"hp27", {{U'f', 14}, {U'g', 15}, {U's', 23}, {U'r', 24}, {U'x', 21}, {U'd', 22}}},
      {"hp29c", hp25},
  };
  for (const auto& [id, letters] : expected) EXPECT_EQ(CalculatorModel::with(id).letterKeys, letters) << id;
}

TEST(CalculatorModel, ProgramMemoryKinds) {
  EXPECT_EQ(CalculatorModel::hp25ProgramMemory(), ProgramMemory::hp25());
  EXPECT_EQ(CalculatorModel::hp29ProgramMemory(), ProgramMemory::hp29());
  for (const char* id : {"hp25", "hp25c", "hp25qx"}) {
    EXPECT_EQ(CalculatorModel::with(id).programMemory, ProgramMemory::hp25()) << id;
  }
  EXPECT_EQ(CalculatorModel::hp29c().programMemory, ProgramMemory::hp29());
}

}  // namespace
}  // namespace brambling
