#include "runtime/paper_tape.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/engine.h"
#include "models/calculator_model.h"
#include "models/key_code.h"
#include "runtime/engine_factory.h"

// The paper tape of a calculator fed as the window feeds it: each key as it
// goes to the engine, the display once the engine has settled.
namespace brambling {
namespace {

using Line = PaperTape::Line;

}  // namespace

void PrintTo(const PaperTape::Line& line, std::ostream* out) { *out << '"' << line.keys << "\" \"" << line.number << '"'; }

namespace {

// Presses the key of each word of `model` (digits one by one) on `engine`,
// feeding `tape` as the window does; "prgm" and "run" move the mode switch.
void press(const CalculatorModel& model, Engine& engine, PaperTape* tape, const std::string& words) {
  std::istringstream tokens{words};
  std::string token;
  while (tokens >> token) {
    std::vector<std::string> keys;
    if (token.find_first_not_of("0123456789.") == std::string::npos) {
      for (const char c : token) keys.emplace_back(1, c);
    } else {
      keys.push_back(token);
    }
    for (const std::string& word : keys) {
      const auto key = cli::parseKeyWord(word, model);
      ASSERT_TRUE(key.has_value()) << word;
      if (key->kind != cli::KeyWord::Kind::key) {
        engine.setModeSwitch(key->kind == cli::KeyWord::Kind::run);
        continue;
      }
      if (tape) tape->keyPressed(engine, key->keyCode);
      engine.keyStroke(key->keyCode);
      engine.settle(100000);
      if (tape) tape->engineChanged(engine);
    }
  }
}

struct TapeCase {
  const char* name;
  const CalculatorModel& model;
  const char* program;  // keyed in PRGM mode before the tape starts; none when empty
  const char* keys;
  std::vector<Line> lines;
};

TEST(PaperTape, RecordsEachFunctionWithTheNumberAfterIt) {
  const auto& hp25 = CalculatorModel::hp25();
  const auto& hp29c = CalculatorModel::hp29c();
  const auto& hp21 = CalculatorModel::hp21();
  const auto& hp22 = CalculatorModel::hp22();
  const auto& hp27 = CalculatorModel::hp27();
  const std::vector<TapeCase> cases{
      {"a short calculation", hp25, "", "2 enter 3 +", {{"2", "2"}, {"ENTER↑", "2.00"}, {"3", "3"}, {"+", "5.00"}}},
      {"a shifted function prints its shifted legend", hp25, "", "2 f 7", {{"2", "2"}, {"ln", "0.69"}}},
      {"STO and RCL with their register", hp25, "", "5 sto 3 clx rcl 3",
       {{"5", "5"}, {"STO 3", "5.00"}, {"CLx", "0.00"}, {"RCL 3", "5.00"}}},
      {"register arithmetic", hp25, "", "4 sto + 3", {{"4", "4"}, {"STO + 3", "4.00"}}},
      {"a display format with its digits", hp25, "", "2 f sst 4", {{"2", "2"}, {"FIX 4", "2.0000"}}},
      {"a number with a point and a sign", hp25, "", "1.25 chs enter", {{"1.25 CHS", "-1.25"}, {"ENTER↑", "-1.25"}}},
      {"CHS after a function is a function of its own", hp25, "", "3 enter chs",
       {{"3", "3"}, {"ENTER↑", "3.00"}, {"CHS", "-3.00"}}},
      {"an exponent is typed and shown", hp25, "", "1.5 eex 3 chs enter",
       {{"1.5 EEX 3 CHS", "1.5 -03"}, {"ENTER↑", "1.50 -03"}}},
      {"the HP-25 goes to a step of two digits", hp25, "", "gto 1 2", {{"GTO 12", "0.00"}}},
      {"a prefix left unfinished keeps its line", hp25, "", "7 sto enter",
       {{"7", "7"}, {"STO", "7"}, {"ENTER↑", "7.00"}}},
      {"a shift key alone leaves the number of the line before", hp25, "", "prgm enter f",
       {{"ENTER↑", "01 31"}}},
      {"a program run is one line with its result", hp25, "enter * r/s", "gto 0 0 3 r/s",
       {{"GTO 00", "0.00"}, {"3", "3"}, {"R/S", "9.00"}}},
      {"the HP-29C goes to a label of one digit", hp29c, "g lbl 1 g rtn", "gto 1 2",
       {{"GTO 1", "0.00"}, {"2", "2"}}},
      {"HP-29C registers after the point, and indirect ones", hp29c, "", "4 sto . 3 sto g i rcl . 3",
       {{"4", "4"}, {"STO .3", "4.00"}, {"STO i", "4.00"}, {"RCL .3", "4.00"}}},
      {"a subroutine run is one line with its result", hp29c, "g lbl 1 enter * g rtn", "3 gsb 1",
       {{"3", "3"}, {"GSB 1", "9.00"}}},
      {"DSP takes one digit on the HP-21", hp21, "", "dsp 4 5", {{"DSP 4", "0.0000"}, {"5", "5"}}},
      {"the exponent a format shows", hp21, "", "5 dsp . 3", {{"5", "5"}, {"DSP .3", "5.000 00"}}},
      {"the HP-21's blue key", hp21, "", "4 g chs", {{"4", "4"}, {"√x", "2.00"}}},
      {"HP-22 registers, financial and arithmetic", hp22, "", "6 sto n sto + 3",
       {{"6", "6"}, {"STO n", "6.00"}, {"STO + 3", "6.00"}}},
      {"HP-27 financial registers under f", hp27, "", "2 sto f pv f fix 3",
       {{"2", "2"}, {"STO PV", "2.00"}, {"FIX 3", "2.000"}}},
  };
  for (const TapeCase& c : cases) {
    SCOPED_TRACE(c.model.name + ": " + c.name);
    auto standalone = StandaloneEngine::replica(c.model);
    Engine& engine = standalone->engine();
    engine.setPower(true);
    if (std::string{c.program}.size() > 0) {
      engine.setModeSwitch(false);
      press(c.model, engine, nullptr, c.program);
      engine.setModeSwitch(true);
    }
    PaperTape tape{c.model};
    press(c.model, engine, &tape, c.keys);
    EXPECT_EQ(std::vector<Line>(tape.lines().begin(), tape.lines().end()), c.lines);
  }
}

TEST(PaperTape, KeysWhileAProgramRunsAddNoLineAndItsDisplayWaitsForTheStop) {
  PaperTape tape{CalculatorModel::hp25()};
  tape.key(KeyCode::runStop, false);
  tape.display("", true);
  tape.display("1.00", true);
  tape.key(KeyCode::runStop, true);  // stops it
  tape.display("7.00", false);
  ASSERT_EQ(tape.lines().size(), 1u);
  EXPECT_EQ(tape.lines().front(), (Line{"R/S", "7.00"}));
  EXPECT_EQ(tape.text(), "R/S\t7.00\n");
}

TEST(PaperTape, KeepsTheNewestLinesUpToItsBound) {
  PaperTape tape{CalculatorModel::hp25()};
  int changes = 0;
  const Subscription subscription = tape.subscribe([&] { ++changes; });
  for (std::size_t i = 0; i < PaperTape::maxLines + 5; ++i) {
    tape.key(KeyCode::plus, false);
    tape.display(std::to_string(i), false);
  }
  ASSERT_EQ(tape.lines().size(), PaperTape::maxLines);
  EXPECT_EQ(tape.lines().front().number, "5");
  EXPECT_EQ(tape.lines().back().number, std::to_string(PaperTape::maxLines + 4));
  const int before = changes;
  tape.display(std::to_string(PaperTape::maxLines + 4), false);  // the same again
  EXPECT_EQ(changes, before);
  tape.clear();
  EXPECT_TRUE(tape.lines().empty());
  EXPECT_EQ(tape.text(), "");
}

TEST(PaperTape, EachModelHasItsOwnTape) {
  PaperTapes tapes;
  tapes.tape(CalculatorModel::hp25()).key(KeyCode::plus, false);
  EXPECT_EQ(tapes.tape(CalculatorModel::hp25()).lines().size(), 1u);
  EXPECT_TRUE(tapes.tape(CalculatorModel::hp29c()).lines().empty());
}

}  // namespace
}  // namespace brambling
