#include <gtest/gtest.h>

#include "act_harness.h"

using namespace brambling;
using namespace brambling::testing;

namespace {

struct ArithmeticCase {
  const char* source;
  int p;
  int base;
  const char* a;
  const char* b;
  const char* c;
  const char* wantA;
  const char* wantB;
  const char* wantC;
  bool carry;
};

std::string padded(const char* value) {
  return std::string(14 - std::string(value).size(), '0') + value;
}

}  // namespace

TEST(ACTInstructions, ArithmeticWorksOnItsFieldOnly) {
  const ArithmeticCase cases[] = {
      {"a = 0 [m]", 0, 10, "12345678901234", "", "", "10000000000234", "", "", false},
      {"b = 0 [x]", 0, 10, "", "99999999999999", "", "", "99999999999000", "", false},
      {"a exchange b [ms]", 0, 10, "11111111111111", "22222222222222", "", "22222222222111",
       "11111111111222", "", false},
      {"b = a [wp]", 4, 10, "98765432109876", "", "", "98765432109876", "09876", "", false},
      {"a exchange c [xs]", 0, 10, "500", "", "900", "900", "", "500", false},
      {"a = c [s]", 0, 10, "", "", "90000000000001", "90000000000000", "", "90000000000001",
       false},
      {"c = b [p]", 3, 10, "", "15000", "", "", "15000", "5000", false},
      {"b exchange c [w]", 0, 10, "", "12", "34", "", "34", "12", false},
      {"c = 0 [w]", 0, 10, "", "", "99999999999999", "", "", "", false},
      {"a = a + b [m]", 0, 10, "1000", "09999999999000", "", "", "09999999999000", "", true},
      {"a = a + b [w]", 0, 16, "9", "9", "", "12", "9", "", false},
      {"a = a + c [x]", 0, 10, "1999", "", "1", "1000", "", "1", true},
      {"c = c + c [w]", 0, 10, "", "", "5", "", "", "10", false},
      {"c = a + c [w]", 0, 10, "25", "", "17", "25", "", "42", false},
      {"a = a + 1 [x]", 0, 10, "999", "", "", "", "", "", true},
      {"shift left a [m]", 0, 10, "12345678901234", "", "", "13456789010234", "", "", false},
      {"c = c + 1 [w]", 0, 16, "", "", "ff", "", "", "100", false},
      {"a = a - b [w]", 0, 10, "5", "7", "", "99999999999998", "7", "", true},
      {"c = a - c [x]", 0, 10, "100", "", "1", "100", "", "99", false},
      {"a = a - 1 [w]", 0, 10, "", "", "", "99999999999999", "", "", true},
      {"c = c - 1 [p]", 2, 10, "", "", "300", "", "", "200", false},
      {"c = 0 - c [w]", 0, 10, "", "", "1", "", "", "99999999999999", true},
      {"c = 0 - c [w]", 0, 10, "", "", "", "", "", "", false},
      {"c = 0 - c - 1 [w]", 0, 10, "", "", "5", "", "", "99999999999994", true},
      {"a = a - c [ms]", 0, 10, "20000000001000", "", "10000000001000", "10000000000000", "",
       "10000000001000", false},
      {"shift right a [w]", 0, 10, "12345678901234", "", "", "01234567890123", "", "", false},
      {"shift right b [x]", 0, 10, "", "1123", "", "", "1012", "", false},
      {"shift right c [wp]", 1, 10, "", "", "12345678901234", "", "", "12345678901203", false},
  };
  for (const auto& c : cases) {
    ACT chip = chipWith(c.source);
    chip.p = c.p;
    chip.base = static_cast<std::uint8_t>(c.base);
    chip.a = digits(c.a);
    chip.b = digits(c.b);
    chip.c = digits(c.c);
    chip.executeCycle();
    EXPECT_EQ(text(chip.a), padded(c.wantA)) << c.source;
    EXPECT_EQ(text(chip.b), padded(c.wantB)) << c.source;
    EXPECT_EQ(text(chip.c), padded(c.wantC)) << c.source;
    EXPECT_EQ(chip.carry, c.carry) << c.source;
    EXPECT_EQ(chip.pc, 1) << c.source;
  }
}

TEST(ACTInstructions, PointerFourteenAddressesTheCellAboveTheWord) {
  // "p = 14" assembles to operand 0; operand 15 is the chip's other encoding of 14.
  for (const char* setPointer : {"p = 14", ".word 0x3FC"}) {
    ACT chip = chipWith(std::string(setPointer) + "\na = a + 1 [p]\nload constant 7\n");
    run(chip, 1);
    EXPECT_EQ(chip.p, 14) << setPointer;
    run(chip, 1);
    EXPECT_EQ(chip.a[14], 1) << setPointer;
    EXPECT_EQ(text(chip.a), "00000000000000") << setPointer;
    run(chip, 1);
    EXPECT_EQ(chip.c[14], 7) << setPointer;
    EXPECT_EQ(chip.p, 13) << setPointer;
  }
}

TEST(ACTInstructions, PointerIncrementStopsAtZeroRightAfterWrapping) {
  ACT chip = chipWith("p = 12\np = p + 1\np = p + 1\np = p + 1\np = p + 1\nnop\np = p + 1\n");
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    chip.executeCycle();
    seen.push_back(chip.p);
  }
  // 12 -> 13 -> 0 -> 0 (held while the previous word was also p + 1), and
  // only a different word in between lets it count on.
  EXPECT_EQ(seen, (std::vector<int>{12, 13, 0, 0, 0, 0, 1}));
}

TEST(ACTInstructions, PointerDecrementAndLoadConstantWrapFromZeroTo13) {
  ACT chip = chipWith("p = 0\nload constant 9\np = 0\np = p - 1\np = 14\np = p - 1\n");
  run(chip, 2);
  EXPECT_EQ(chip.c[0], 9);
  EXPECT_EQ(chip.p, 13);
  run(chip, 2);
  EXPECT_EQ(chip.p, 13);
  run(chip, 2);
  EXPECT_EQ(chip.p, 13);
}

TEST(ACTInstructions, EveryPointerValueCanBeSetAndTested) {
  for (int value = 0; value <= 13; ++value) {
    const std::string v = std::to_string(value);
    ACT chip = chipWith("p = " + v + "\nif p = " + v + " goto yes\nnop\n.org 0x20\nyes: nop\n");
    run(chip, 2);
    EXPECT_EQ(chip.p, value);
    EXPECT_EQ(chip.pc, 0x20) << "p = " << value;
  }
}

TEST(ACTInstructions, StatusBitsSetClearAndClearStatus) {
  ACT chip = chipWith("s 3 = 1\ns15 = 1\ns 0 = 1\ns 0 = 0\nclear status\n");
  run(chip, 4);
  EXPECT_EQ(chip.s, 0x8008);
  chip.s = 0xFFFF;
  run(chip, 1);
  EXPECT_EQ(chip.s, 0x8026);
}

TEST(ACTInstructions, StackRegisterMoves) {
  const ACT::Packed y{1}, z{2}, t{3};
  struct Case {
    const char* source;
    const char* a;
    const char* c;
    ACT::Packed y, z, t;
  };
  const Case cases[] = {
      {"push c", "0", "5", {5}, y, z},
      {"rotate down", "0", "1", z, t, {5}},
      {"stack -> a", "1", "5", z, t, t},
      {"a = y", "1", "5", y, z, t},
  };
  for (const auto& c : cases) {
    ACT chip = chipWith(c.source);
    chip.c = digits("5");
    chip.y = y;
    chip.z = z;
    chip.t = t;
    chip.executeCycle();
    EXPECT_EQ(text(chip.a), padded(c.a)) << c.source;
    EXPECT_EQ(text(chip.c), padded(c.c)) << c.source;
    EXPECT_EQ(chip.y, c.y) << c.source;
    EXPECT_EQ(chip.z, c.z) << c.source;
    EXPECT_EQ(chip.t, c.t) << c.source;
  }
}

TEST(ACTInstructions, ScratchRegisterMoves) {
  ACT chip = chipWith("m exchange c\nc = m\nn exchange c\nc = n\n");
  chip.c = digits("12345678901234");
  chip.m = {0x21};
  chip.n = {0x43};
  run(chip, 1);
  EXPECT_EQ(text(chip.c), padded("21"));
  EXPECT_EQ(chip.m, ACT::compress(digits("12345678901234")));
  run(chip, 1);
  EXPECT_EQ(text(chip.c), "12345678901234");
  run(chip, 1);
  EXPECT_EQ(text(chip.c), padded("43"));
  EXPECT_EQ(chip.n, ACT::compress(digits("12345678901234")));
  chip.c = digits("0");
  run(chip, 1);
  EXPECT_EQ(text(chip.c), "12345678901234");
}

TEST(ACTInstructions, FRegisterAndKeyCodeMoves) {
  ACT chip = chipWith("f -> a\nf exchange a\nkeys -> a\n");
  chip.f = 7;
  chip.a = digits("3");
  run(chip, 1);
  EXPECT_EQ(text(chip.a), padded("7"));
  chip.a = digits("4");
  run(chip, 1);
  EXPECT_EQ(chip.f, 4);
  EXPECT_EQ(text(chip.a), padded("7"));
  chip.pressKey(0x5C);
  run(chip, 1);
  EXPECT_EQ(text(chip.a), padded("5c7"));
}

TEST(ACTInstructions, RotateLeftTurnsTheWholeWordWhateverTheField) {
  ACT chip = chipWith("b = 0 [p]\nrotate left a\n");
  chip.a = digits("92345678901234");
  run(chip, 2);
  EXPECT_EQ(chip.first, chip.last);
  EXPECT_EQ(text(chip.a), "23456789012349");
}

TEST(ACTInstructions, ArithmeticModeSwitches) {
  ACT chip = chipWith("hexadecimal\na = a + 1 [w]\ndecimal\na = a + 1 [w]\n");
  chip.a = digits("9");
  run(chip, 2);
  EXPECT_EQ(chip.base, 16);
  EXPECT_EQ(text(chip.a), padded("a"));
  chip.a = digits("9");
  run(chip, 2);
  EXPECT_EQ(chip.base, 10);
  EXPECT_EQ(text(chip.a), padded("10"));
}

TEST(ACTInstructions, DisplayToggleAndOff) {
  ACT chip = chipWith("display toggle\ndisplay toggle\ndisplay toggle\ndisplay off\n");
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    chip.executeCycle();
    seen.push_back(chip.displayOn);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST(ACTInstructions, DataRegistersAreAddressedByBankAndRegister) {
  ACT chip = chipWith(R"(
        c -> data register 5
        c = 0 [w]
        data register 5 -> c
        load constant 2          ; c = 12342, p -> 13
        p = 1
        load constant 1          ; c = 12312: address 0x12
        c -> data address
        c -> data
        c = 0 [w]
        data -> c
        c -> data register 3     ; 0x13
  )", 48);
  chip.c = digits("12345");
  run(chip, 3);
  EXPECT_EQ(chip.ram[5], ACT::compress(digits("12345")));
  EXPECT_EQ(text(chip.c), padded("12345"));
  run(chip, 4);
  EXPECT_EQ(chip.ramAddr, 0x12);
  run(chip, 1);
  EXPECT_EQ(chip.ram[0x12], ACT::compress(digits("12312")));
  run(chip, 2);
  EXPECT_EQ(text(chip.c), padded("12312"));
  run(chip, 1);
  EXPECT_EQ(chip.ramAddr, 0x13);
  EXPECT_EQ(chip.ram[0x13], ACT::compress(digits("12312")));
}

TEST(ACTInstructions, DataRegistersBeyondTheMemoryAreIgnored) {
  ACT chip = chipWith("c -> data register 4\nc -> data\ndata register 2 -> c\ndata -> c\n");
  chip.ramAddr = 0x10;  // bank 1 of a 16-register chip
  chip.c = digits("777");
  run(chip, 2);
  for (const auto& reg : chip.ram) EXPECT_EQ(reg, ACT::Packed{});
  EXPECT_EQ(chip.ramAddr, 0x14);
  run(chip, 2);
  EXPECT_EQ(chip.ramAddr, 0x12);
  EXPECT_EQ(text(chip.c), padded("777"));
}

TEST(ACTInstructions, ClearDataRegistersClearsOneBankUnlessMemoryIsContinuous) {
  struct Case {
    int ramSize;
    bool continuous;
    int ramAddr;
    int clearedFrom, clearedTo;  // exclusive end
  };
  const Case cases[] = {
      {48, false, 0x13, 16, 32},
      {48, false, 0x05, 0, 16},
      {40, false, 0x2F, 32, 40},
      {48, false, 0x30, 0, 0},
      {48, true, 0x13, 0, 0},
  };
  for (const auto& c : cases) {
    ACT chip = chipWith("clear data registers", c.ramSize, c.continuous);
    for (auto& reg : chip.ram) reg.fill(0x99);
    chip.ramAddr = static_cast<std::uint8_t>(c.ramAddr);
    chip.executeCycle();
    for (int r = 0; r < c.ramSize; ++r) {
      const bool cleared = r >= c.clearedFrom && r < c.clearedTo;
      EXPECT_EQ(chip.ram[r][0], cleared ? 0 : 0x99)
          << "register " << r << " with address " << c.ramAddr << " size " << c.ramSize;
    }
  }
}

TEST(ACTInstructions, UnassignedWordsDoNothing) {
  // Group 2 operand 13, group 4 operands 3 and 9-15, group 12 operands other
  // than 9-11, group 0.
  ACT chip = chipWith(R"(
      .word 0x348
      .word 0x0D0
      .word 0x250
      .word 0x3D0
      .word 0x030
      .word 0x3F0
      .word 0x3C0
  )");
  chip.a = digits("123");
  chip.c = digits("456");
  chip.s = 0x0F0F;
  const ACT before = chip;
  run(chip, 7);
  EXPECT_EQ(chip.pc, 7);
  EXPECT_EQ(chip.a, before.a);
  EXPECT_EQ(chip.c, before.c);
  EXPECT_EQ(chip.s, before.s);
  EXPECT_EQ(chip.p, before.p);
  EXPECT_EQ(chip.base, before.base);
  EXPECT_EQ(chip.ram, before.ram);
  EXPECT_EQ(chip.ramAddr, before.ramAddr);
  EXPECT_EQ(chip.sp, before.sp);
}

TEST(ACTInstructions, WordsAboveTenBitsAreReadAsTheirLowTenBits) {
  // 0xFDD0 carries 0x1D0 (p = p + 1) in its low ten bits; the branch-target
  // word 0xF405 carries offset 5 of the test's quarter.
  ACT chip = chipWith(R"(
      .word 0xFDD0
      if c = 0 [w] goto 0     ; target word replaced below
  )");
  chip.rom[2] = 0xF405;
  chip.executeCycle();
  EXPECT_EQ(chip.p, 1);
  EXPECT_EQ(chip.opcode, 0x1D0);
  chip.executeCycle();
  EXPECT_EQ(chip.pc, 5);
}
