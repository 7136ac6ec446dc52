#include <gtest/gtest.h>

#include "models/calculator_model.h"
#include "models/key_code.h"
#include "models/key_map.h"

namespace brambling {
namespace {

using Identity = KeyEvent::Identity;

KeyEvent typed(std::u32string characters) { return {Identity::other, std::move(characters)}; }

TEST(KeyMap, SpecialKeysWinWhateverTheyCarry) {
  const std::pair<Identity, int> cases[] = {
      {Identity::returnKey, KeyCode::enter},
      {Identity::keypadEnter, KeyCode::enter},
      {Identity::deleteBackward, KeyCode::clx},
      {Identity::deleteForward, KeyCode::clx},
  };
  for (const auto& model : CalculatorModel::all()) {
    for (const auto& [identity, code] : cases) {
      for (const std::u32string characters : {U"", U"\r", U"7", U"x"}) {
        EXPECT_EQ(KeyMap::code({identity, characters}, model), code) << model.id;
      }
    }
  }
}

TEST(KeyMap, CharactersTheSameOnEveryModel) {
  struct Case {
    std::u32string characters;
    std::optional<int> code;
  };
  const Case cases[] = {
      {U"0", 0},
      {U"5", 5},
      {U"9", 9},
      {U".", KeyCode::point},
      {U",", KeyCode::point},
      {U"+", KeyCode::plus},
      {U"-", KeyCode::minus},
      {U"*", KeyCode::times},
      {U"/", KeyCode::divide},
      {U"c", KeyCode::chs},
      {U"e", KeyCode::eex},
      {U"C", std::nullopt},
      {U"E", std::nullopt},
      {U"S", std::nullopt},
      {U"", std::nullopt},
      {U"\u00B2", std::nullopt},
      {U"\u0660", std::nullopt},  // an Arabic-Indic zero is no digit here
      {U"=", std::nullopt},
      {U"12", 1},                 // only the first character counts
      {U"+x", KeyCode::plus},
  };
  for (const auto& model : CalculatorModel::all()) {
    for (const auto& c : cases) {
      EXPECT_EQ(KeyMap::code(typed(c.characters), model), c.code) << model.id;
    }
  }
}

TEST(KeyMap, LettersFollowTheModel) {
  struct Case {
    const char* model;
    char32_t character;
    std::optional<int> code;
  };
  const Case cases[] = {
      {"hp25", U' ', KeyCode::runStop}, {"hp25", U't', KeyCode::gto},
      {"hp25", U'f', KeyCode::f},       {"hp25", U's', KeyCode::sto},
      {"hp29c", U' ', KeyCode::runStop}, {"hp25qx", U't', KeyCode::gto},
      {"hp21", U' ', std::nullopt},     {"hp22", U' ', std::nullopt},
      {"hp27", U' ', std::nullopt},     {"hp27", U't', std::nullopt},
      {"hp21", U's', KeyCode::rcl},     {"hp21", U'r', KeyCode::sigmaPlus},
      {"hp21", U'f', std::nullopt},     {"hp22", U'f', KeyCode::sigmaPlus},
      {"hp22", U'g', std::nullopt},     {"hp25", U'S', std::nullopt},
      {"hp25", U'x', KeyCode::swap},    {"hp25", U'd', KeyCode::rollDown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyMap::code(typed(std::u32string(1, c.character)), CalculatorModel::with(c.model)), c.code)
        << c.model << " " << static_cast<int>(c.character);
  }
}

// "c" and "e" are tested before the model's letters, so no model can take them.
TEST(KeyMap, FixedCharactersComeBeforeLetterKeys) {
  auto model = CalculatorModel::hp25();
  model.letterKeys[U'c'] = KeyCode::sst;
  model.letterKeys[U'1'] = KeyCode::sst;
  EXPECT_EQ(KeyMap::code(typed(U"c"), model), KeyCode::chs);
  EXPECT_EQ(KeyMap::code(typed(U"1"), model), 1);
}

}  // namespace
}  // namespace brambling
