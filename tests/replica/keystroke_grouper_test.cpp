#include "replica/keystroke_grouper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/key_code.h"
#include "programs/program_code_table.h"
#include "replica/hp21/keyboard.h"
#include "replica/hp22/keyboard.h"
#include "replica/hp25/keyboard.h"
#include "replica/hp27/keyboard.h"
#include "replica/hp29c/keyboard.h"

namespace brambling::testing {
namespace {

using Ending = KeystrokeGrouper::Ending;
using Keys = KeystrokeGrouper::Keys;

// Every step of a code table, keyed on a calculator that gathers nothing,
// is one function that ends with its last key: no step begins another, and
// no key of one is taken for something else.
TEST(KeystrokeGrouper, EveryStepKeyedIsOneCompleteFunction) {
  const std::pair<const KeystrokeGrouper*, const ProgramCodeTable*> models[] = {
      {&HP25Keyboard::grouper(), &ProgramCodeTable::hp25()},
      {&HP29CKeyboard::grouper(), &ProgramCodeTable::hp29()},
  };
  for (const auto& [grouper, table] : models) {
    ASSERT_EQ(table->keys.size(), table->keyCodes.size());
    for (const auto& [code, keys] : table->keys) {
      SCOPED_TRACE(table->mnemonic(code));
      Keys gathered;
      std::vector<KeystrokeGrouper::Group> ended;
      for (const int key : keys) {
        EXPECT_TRUE(ended.empty());
        ended = grouper->press(gathered, key);
      }
      EXPECT_TRUE(gathered.empty());
      EXPECT_EQ(ended, (std::vector<KeystrokeGrouper::Group>{{keys, Ending::complete}}));
    }
  }
}

struct Printed {
  std::string text;
  Ending ending;
  friend bool operator==(const Printed&, const Printed&) = default;
};

void PrintTo(const Printed& printed, std::ostream* out) {
  *out << '"' << printed.text << "\" " << static_cast<int>(printed.ending);
}

// Keys that leave a function unfinished end it as the calculator does, and
// each group prints its legends.
TEST(KeystrokeGrouper, KeysThatCompleteNothingEndWhatWasGathered) {
  using namespace KeyCode;
  struct Case {
    const char* name;
    const KeystrokeGrouper& grouper;
    Keys keys;
    std::vector<Printed> groups;
    Keys gathered{};
  };
  const auto& hp21 = HP21Keyboard::grouper();
  const auto& hp22 = HP22Keyboard::grouper();
  const auto& hp25 = HP25Keyboard::grouper();
  const auto& hp27 = HP27Keyboard::grouper();
  const auto& hp29c = HP29CKeyboard::grouper();
  const Case cases[] = {
      {"a register the HP-25 lacks", hp25, {sto, 8}, {{"STO", Ending::abandoned}, {"8", Ending::complete}}},
      {"arithmetic then no register", hp25, {sto, plus, 9},
       {{"STO +", Ending::abandoned}, {"9", Ending::complete}}},
      {"a key with no f function goes with the f", hp25, {f, sto}, {{"f STO", Ending::shifted}}},
      {"a shift key replaces the one before it", hp25, {f, g, 7}, {{"eˣ", Ending::complete}}},
      {"a key that is no step", hp25, {sst, 1}, {{"SST", Ending::complete}, {"1", Ending::complete}}},
      {"a prefix waits", hp25, {gto, 1}, {}, {gto, 1}},
      {"a g pressed last goes on with the key", hp29c, {sto, g, 7},
       {{"STO", Ending::abandoned}, {"eˣ", Ending::complete}}},
      {"STO g i", hp29c, {sto, g, rollDown}, {{"STO i", Ending::complete}}},
      {"a line number after GTO .", hp29c, {gto, point, 0, 7}, {{"GTO .07", Ending::complete}}},
      {"GTO . without its digits", hp29c, {gto, point, enter},
       {{"GTO .", Ending::abandoned}, {"ENTER↑", Ending::complete}}},
      {"SCI after f", hp29c, {f, bst, 3}, {{"SCI 3", Ending::complete}}},
      {"the blue key before a key without a blue legend", hp21, {g, enter}, {{"g ENTER↑", Ending::shifted}}},
      {"the HP-21's STO (a place right of the HP-25's) takes no register", hp21, {rcl, 3},
       {{"STO", Ending::complete}, {"3", Ending::complete}}},
      {"DSP and a key that is no digit", hp21, {runStop, enter},
       {{"DSP", Ending::abandoned}, {"ENTER↑", Ending::complete}}},
      {"RCL of a financial register", hp22, {rcl, 13}, {{"RCL PMT", Ending::complete}}},
      {"the HP-22 has no RCL arithmetic", hp22, {rcl, plus, 3},
       {{"RCL", Ending::abandoned}, {"+", Ending::complete}, {"3", Ending::complete}}},
      {"the HP-27 has", hp27, {rcl, plus, 3}, {{"RCL + 3", Ending::complete}}},
      {"STO f and a key that is no financial register", hp27, {sto, f, 7},
       {{"STO", Ending::abandoned}, {"ln", Ending::complete}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys gathered;
    std::vector<Printed> groups;
    for (const int key : c.keys) {
      for (const auto& group : c.grouper.press(gathered, key)) {
        groups.push_back({c.grouper.text(group.keys), group.ending});
      }
    }
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(gathered, c.gathered);
  }
}

}  // namespace
}  // namespace brambling::testing
