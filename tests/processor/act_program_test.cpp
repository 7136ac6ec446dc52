#include <gtest/gtest.h>

#include <vector>

#include "act_harness.h"

using namespace brambling;
using namespace brambling::testing;

namespace {

// The addresses of the next `count` instructions.
std::vector<int> trace(ACT& chip, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(chip.pc);
    chip.executeCycle();
  }
  return out;
}

}  // namespace

TEST(ACTPrograms, CallInTheLastWordOfAPageGoesToAndReturnsToTheNextPage) {
  const char* source = R"(
        .org 0x0FF
        jsb sub             ; the page comes from the address after the call
  back: s 1 = 1
        .org 0x120
  sub:  a = a + 1 [w]
        return
  )";
  ACT chip = chipWith(source);
  chip.pc = 0x0FF;
  EXPECT_EQ(trace(chip, 4), (std::vector<int>{0x0FF, 0x120, 0x121, 0x100}));
  EXPECT_EQ(labelOf(source, "back"), 0x100);
  EXPECT_EQ(chip.s, 0x0002);
  EXPECT_EQ(text(chip.a), "00000000000001");
}

TEST(ACTPrograms, TestIsFollowedByItsBranchTargetWord) {
  const char* source = R"(
        if c[w] = 0 goto yes
        s 1 = 1              ; the test failed
        .org 0x40
  yes:  s 2 = 1
  )";
  struct Case {
    const char* c;
    int next;
    std::uint16_t status;
  };
  for (const Case& c : {Case{"0", 0x40, 0x4}, Case{"100", 2, 0x2}}) {
    ACT chip = chipWith(source);
    chip.c = digits(c.c);
    chip.executeCycle();
    EXPECT_EQ(chip.pc, c.next) << "c = " << c.c;
    EXPECT_FALSE(chip.carry) << "a test leaves no carry behind";
    chip.executeCycle();
    EXPECT_EQ(chip.s, c.status);
  }
}

TEST(ACTPrograms, BranchTargetStaysInTheQuarterOfTheTargetWord) {
  // The test is the last word of the first quarter, its target word the
  // first of the second: the target is taken inside the second quarter.
  ACT chip = chipWith(R"(
        .org 0x3FF
        if a >= c [w] goto there
        .org 0x480
  there: nop
  )");
  chip.pc = 0x3FF;
  chip.executeCycle();
  EXPECT_EQ(chip.pc, 0x480);
}

TEST(ACTPrograms, ComparisonsAndStatusTestsChooseTheirBranch) {
  struct Case {
    const char* test;
    bool taken;
  };
  const Case cases[] = {
      {"if a >= c [w] goto yes", true},   // 5 >= 3
      {"if a >= b [w] goto yes", false},  // 5 >= 7
      {"if a >= b [p] goto yes", true},   // digit 1 only: 0 >= 0
      {"if b = 0 [x] goto yes", false},
      {"if b = 0 [ms] goto yes", true},
      {"if a != 0 [w] goto yes", true},
      {"if c != 0 [ms] goto yes", false},
      {"if s 4 = 1 goto yes", true},
      {"if s 5 = 1 goto yes", false},
      {"if s 5 = 0 goto yes", true},
      {"if s15 = 0 goto yes", false},
      {"if p = 1 goto yes", true},
      {"if p != 1 goto yes", false},
      {"if p # 2 goto yes", true},
  };
  for (const auto& c : cases) {
    ACT chip = chipWith(std::string(c.test) + "\nnop\n.org 0x10\nyes: nop\n");
    chip.a = digits("5");
    chip.b = digits("7");
    chip.c = digits("3");
    chip.s = 0x8010;
    chip.p = 1;
    chip.executeCycle();
    EXPECT_EQ(chip.pc, c.taken ? 0x10 : 2) << c.test;
  }
}

TEST(ACTPrograms, ConditionalJumpFollowsTheCarryOfThePreviousWord) {
  const char* source = R"(
        a = a + 1 [x]
        if nc goto none
        s 1 = 1
        .org 0x20
  none: s 2 = 1
  )";
  struct Case {
    const char* a;
    int next;
  };
  for (const Case& c : {Case{"999", 2}, Case{"998", 0x20}}) {
    ACT chip = chipWith(source);
    chip.a = digits(c.a);
    run(chip, 2);
    EXPECT_EQ(chip.pc, c.next) << "a = " << c.a;
  }
}

TEST(ACTPrograms, GotoAfterACopyOrShiftIsAlwaysTaken) {
  for (const char* before : {"a = c [w]", "shift right a [w]", "a exchange b [x]", "p = 3"}) {
    ACT chip = chipWith(std::string(before) + "\ngoto far\n.org 0x80\nfar: nop\n");
    chip.a = digits("99999999999999");
    chip.carry = true;  // left over from an earlier word: cleared by `before`
    run(chip, 2);
    EXPECT_EQ(chip.pc, 0x80) << before;
  }
}

TEST(ACTPrograms, DelayedSelectWaitsForTheNextJumpOrCall) {
  ACT chip = chipWith(R"(
        delayed rom 2
        a = a + 1 [x]        ; carries: the jump below is not taken
        if nc goto 0x210     ; and leaves the select pending
        p = 5
        data register 1 -> c
        jsb 0x240
        .org 0x240
        return
  )");
  chip.a = digits("999");
  EXPECT_EQ(trace(chip, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 0x240}));
  EXPECT_FALSE(chip.delRomPending);
  EXPECT_EQ(chip.pc, 6) << "the call returns to the page it came from";
}

TEST(ACTPrograms, ComputedJumpsUseThePageOrAPendingSelect) {
  struct Case {
    const char* source;
    std::uint8_t key;
    int target;
  };
  const Case cases[] = {
      {".org 0x310\nkeys -> rom", 0x23, 0x323},
      {".org 0x310\ndelayed rom 5\nkeys -> rom", 0x23, 0x523},
      {".org 0x310\nkeys -> a\na -> rom", 0x47, 0x347},
      {".org 0x310\nkeys -> a\ndelayed rom 0xA\na -> rom", 0x47, 0xA47},
  };
  for (const auto& c : cases) {
    ACT chip = chipWith(c.source);
    chip.pc = 0x310;
    chip.pressKey(c.key);
    while (chip.pc >= 0x310 && chip.pc < 0x320) chip.executeCycle();
    EXPECT_EQ(chip.pc, c.target) << c.source;
    EXPECT_FALSE(chip.delRomPending) << c.source;
  }
}

TEST(ACTPrograms, SelectRomContinuesAtTheNextOffsetOfTheNewPage) {
  ACT chip = chipWith(R"(
        .org 0x010
        select rom 1
        .org 0x111
        s 3 = 1
  )");
  chip.pc = 0x010;
  EXPECT_EQ(trace(chip, 2), (std::vector<int>{0x010, 0x111}));
  EXPECT_EQ(chip.s, 0x8);
}

TEST(ACTPrograms, ThreeNestedCallsOverwriteTheOldestReturnAddress) {
  const char* source = R"(
        jsb one
  r1:   nop
        .org 0x20
  one:  jsb two
  r2:   nop
        .org 0x30
  two:  jsb three
  r3:   return
        .org 0x40
  three: return
  )";
  ACT chip = chipWith(source);
  run(chip, 3);
  EXPECT_EQ(chip.pc, 0x40);
  std::vector<int> returns;
  for (int i = 0; i < 3; ++i) {
    chip.executeCycle();
    returns.push_back(chip.pc);
    chip.pc = 0x40;  // execute the next return in place
  }
  EXPECT_EQ(returns, (std::vector<int>{labelOf(source, "r3"), labelOf(source, "r2"),
                                       labelOf(source, "r3")}));
}

TEST(ACTPrograms, ProgramCounterWrapsToTheStartOfTheRom) {
  ACT chip = chipWith(".org 0xFFF\ns 1 = 1\n.org 0\ns 2 = 1\n");
  chip.pc = 0xFFF;
  run(chip, 2);
  EXPECT_EQ(chip.pc & 0xFFF, 1);
  EXPECT_EQ(chip.s, 0x6);
}

TEST(ACTPrograms, LoadConstantLoopEndsWhenThePointerWrapsTo13) {
  ACT chip = chipWith(R"(
        p = 2
  loop: load constant 7
        if p != 13 goto loop
  done: nop
  )");
  int cycles = 0;
  while (chip.pc != 4 && cycles < 100) {
    chip.executeCycle();
    ++cycles;
  }
  EXPECT_EQ(cycles, 7);
  EXPECT_EQ(chip.p, 13);
  EXPECT_EQ(text(chip.c), "00000000000777");
}
