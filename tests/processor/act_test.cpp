#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "act_harness.h"

using namespace brambling;
using namespace brambling::testing;
using Reg = ACT::Reg;

TEST(ACTState, RomImageIsPaddedOrCutToFullSize) {
  struct Case {
    std::size_t words;
  };
  for (const Case& c : {Case{0}, Case{10}, Case{4096}, Case{5000}}) {
    std::vector<std::uint16_t> rom(c.words);
    std::iota(rom.begin(), rom.end(), std::uint16_t{1});
    ACT chip(rom);
    ASSERT_EQ(chip.rom.size(), 4096u);
    for (std::size_t i = 0; i < 4096; ++i)
      ASSERT_EQ(chip.rom[i], i < c.words ? i + 1 : 0) << "words " << c.words << " at " << i;
  }
}

TEST(ACTState, CreationGivesPowerOnState) {
  ACT chip(std::vector<std::uint16_t>{}, 48, true);
  EXPECT_EQ(chip.ramSize, 48);
  EXPECT_TRUE(chip.continuousMemory);
  ASSERT_EQ(chip.ram.size(), 48u);
  for (const auto& reg : chip.ram) EXPECT_EQ(reg, ACT::Packed{});
  EXPECT_EQ(chip.a, ACT::Digits{});
  EXPECT_EQ(chip.y, ACT::Packed{});
  EXPECT_EQ(chip.base, 10);
  EXPECT_EQ(chip.pc, 0);
  EXPECT_EQ(chip.p, 0);
  EXPECT_EQ(chip.s, 0);
  EXPECT_EQ(chip.stack, (std::array<std::uint16_t, 2>{0, 0}));
  EXPECT_FALSE(chip.displayOn || chip.carry || chip.prevCarry || chip.branch ||
               chip.delRomPending || chip.pCarry);

  ACT plain(std::vector<std::uint16_t>{});
  EXPECT_EQ(plain.ramSize, 16);
  EXPECT_FALSE(plain.continuousMemory);
}

TEST(ACTState, ResetKeepsMemoryScratchRegistersAndDataAddress) {
  ACT chip(std::vector<std::uint16_t>{});
  chip.ram[3] = {1, 2, 3, 4, 5, 6, 7};
  chip.m = {9, 9, 9, 9, 9, 9, 9};
  chip.n = {8, 8, 8, 8, 8, 8, 8};
  chip.ramAddr = 0x13;
  chip.a = digits("12345678901234");
  chip.a[14] = 7;
  chip.y = {1, 1, 1, 1, 1, 1, 1};
  chip.s = 0xFFFF;
  chip.p = 9;
  chip.f = 3;
  chip.pc = 0x123;
  chip.sp = 1;
  chip.stack = {5, 6};
  chip.base = 16;
  chip.displayOn = true;
  chip.delRomPending = true;
  chip.keyBuf = 0x42;

  chip.reset();

  EXPECT_EQ(chip.ram[3], (ACT::Packed{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(chip.m, (ACT::Packed{9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(chip.n, (ACT::Packed{8, 8, 8, 8, 8, 8, 8}));
  EXPECT_EQ(chip.ramAddr, 0x13);
  EXPECT_EQ(text(chip.a), "00000000000000");
  EXPECT_EQ(chip.a[14], 7) << "cells above the word are not part of clear registers";
  EXPECT_EQ(chip.y, ACT::Packed{});
  EXPECT_EQ(chip.s, 0);
  EXPECT_EQ(chip.p, 0);
  EXPECT_EQ(chip.f, 0);
  EXPECT_EQ(chip.pc, 0);
  EXPECT_EQ(chip.sp, 0);
  EXPECT_EQ(chip.stack, (std::array<std::uint16_t, 2>{0, 0}));
  EXPECT_EQ(chip.base, 10);
  EXPECT_FALSE(chip.displayOn);
  EXPECT_FALSE(chip.delRomPending);
  EXPECT_EQ(chip.keyBuf, 0);
}

TEST(ACTState, ClearMemoryZeroesEveryDataRegister) {
  ACT chip(std::vector<std::uint16_t>{}, 48);
  for (auto& reg : chip.ram) reg.fill(0x5A);
  chip.clearMemory();
  ASSERT_EQ(chip.ram.size(), 48u);
  for (const auto& reg : chip.ram) EXPECT_EQ(reg, ACT::Packed{});
}

TEST(ACTState, PressKeyLatchesCodeAndRaisesOnlyBit15) {
  ACT chip(std::vector<std::uint16_t>{});
  chip.s = 0x0421;
  chip.pressKey(0x23);
  EXPECT_EQ(chip.keyBuf, 0x23);
  EXPECT_EQ(chip.s, 0x8421);
}

TEST(ACTRegisters, PackedFormHoldsTwoDigitsPerByteLowDigitFirst) {
  ACT::Digits word{};
  for (int i = 0; i < ACT::wsize; ++i) word[i] = static_cast<std::uint8_t>(i + 2);
  const auto packed = ACT::compress(word);
  EXPECT_EQ(packed[0], 0x32);
  EXPECT_EQ(packed[6], 0xFE);

  ACT::Digits back{};
  back[14] = 11;
  back[15] = 12;
  ACT::decompress(packed, back);
  for (int i = 0; i < ACT::wsize; ++i) EXPECT_EQ(back[i], word[i]);
  EXPECT_EQ(back[14], 11);
  EXPECT_EQ(back[15], 12);
}

TEST(ACTRegisters, CompressDecompressRestoresEveryDigitValue) {
  for (int value = 0; value < 16; ++value) {
    ACT::Digits word{};
    for (int i = 0; i < ACT::wsize; ++i) word[i] = static_cast<std::uint8_t>((value + i) % 16);
    ACT::Digits back{};
    ACT::decompress(ACT::compress(word), back);
    EXPECT_EQ(text(back), text(word));
  }
}

TEST(ACTRegisters, AddOneDigit) {
  struct Case {
    int base;
    int x, y;
    bool carryIn;
    int digit;
    bool carryOut;
  };
  const Case cases[] = {
      {10, 9, 9, true, 9, true},
      {10, 4, 5, false, 9, false},
      {10, 5, 5, false, 0, true},
      {16, 9, 9, false, 2, true},
      {16, 7, 8, false, 15, false},
      {16, 15, 0, true, 0, true},
      // Digits above 9 in decimal mode are reduced once only.
      {10, 12, 9, false, 11, true},
      // A result beyond four bits keeps its low four bits, as a packed cell would.
      {10, 15, 15, true, 5, true},
  };
  for (const Case& c : cases) {
    ACT chip(std::vector<std::uint16_t>{});
    chip.base = static_cast<std::uint8_t>(c.base);
    chip.first = chip.last = 0;
    chip.a[0] = static_cast<std::uint8_t>(c.x);
    chip.b[0] = static_cast<std::uint8_t>(c.y);
    chip.carry = c.carryIn;
    chip.regAdd(Reg::a, Reg::b);
    EXPECT_EQ(chip.a[0], c.digit) << c.base << ": " << c.x << " + " << c.y << " + " << c.carryIn;
    EXPECT_EQ(chip.carry, c.carryOut) << c.base << ": " << c.x << " + " << c.y;
  }
}

TEST(ACTRegisters, FieldArithmeticRipplesThroughTheRange) {
  struct Case {
    const char* name;
    int base;
    const char* a;
    const char* b;
    bool add;
    bool carryIn;
    const char* result;
    bool carryOut;
  };
  const Case cases[] = {
      {"0 - 1 borrows through every digit", 10, "0000", "0001", false, false, "00009999", true},
      {"1000 - 1 borrows up to the 1", 10, "1000", "0001", false, false, "00000999", false},
      {"carry in subtracts one more", 10, "0005", "0002", false, true, "00000002", false},
      {"hexadecimal borrow", 16, "0000", "0001", false, false, "0000ffff", true},
      {"9999 + 1 carries out of the field", 10, "9999", "0001", true, false, "00000000", true},
      {"add stays inside the field", 10, "19999", "0001", true, false, "00010000", true},
  };
  for (const Case& c : cases) {
    ACT chip(std::vector<std::uint16_t>{});
    chip.base = static_cast<std::uint8_t>(c.base);
    chip.first = 0;
    chip.last = 3;
    chip.a = digits(c.a);
    chip.b = digits(c.b);
    chip.carry = c.carryIn;
    if (c.add)
      chip.regAdd(Reg::a, Reg::b);
    else
      chip.regSub(Reg::a, Reg::a, Reg::b);
    EXPECT_EQ(text(chip.a), std::string(6, '0') + c.result) << c.name;
    EXPECT_EQ(chip.carry, c.carryOut) << c.name;
  }
}

TEST(ACTRegisters, AbsentOperandsStandForZero) {
  ACT chip(std::vector<std::uint16_t>{});
  chip.first = 0;
  chip.last = 13;
  chip.c = digits("5");
  chip.regSub(std::nullopt, std::nullopt, Reg::c);
  EXPECT_TRUE(chip.carry) << "0 - 5 borrows";
  EXPECT_EQ(text(chip.c), "00000000000005") << "without a destination only the borrow counts";

  chip.carry = true;
  chip.regAdd(Reg::c, std::nullopt);
  EXPECT_EQ(text(chip.c), "00000000000006");
  EXPECT_FALSE(chip.carry);
}

TEST(ACTRegisters, ZeroTestsLookOnlyAtTheField) {
  ACT chip(std::vector<std::uint16_t>{});
  chip.a = digits("10000000000000");
  chip.first = 0;
  chip.last = 12;
  chip.regTestEqual(Reg::a);
  EXPECT_TRUE(chip.carry);
  chip.regTestNonequal(Reg::a);
  EXPECT_FALSE(chip.carry);
  chip.last = 13;
  chip.regTestEqual(Reg::a);
  EXPECT_FALSE(chip.carry);
  chip.regTestNonequal(Reg::a);
  EXPECT_TRUE(chip.carry);
}

TEST(ACTRegisters, ClearRegistersLeavesScratchStatusPointerAndF) {
  ACT chip(std::vector<std::uint16_t>{});
  chip.a = chip.b = chip.c = digits("99999999999999");
  chip.y = chip.z = chip.t = chip.m = chip.n = {1, 2, 3, 4, 5, 6, 7};
  chip.s = 0x1234;
  chip.p = 5;
  chip.f = 6;
  chip.opClearReg();
  for (const auto* reg : {&chip.a, &chip.b, &chip.c}) EXPECT_EQ(text(*reg), "00000000000000");
  for (const auto* reg : {&chip.y, &chip.z, &chip.t}) EXPECT_EQ(*reg, ACT::Packed{});
  EXPECT_EQ(chip.m, (ACT::Packed{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(chip.n, (ACT::Packed{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(chip.s, 0x1234);
  EXPECT_EQ(chip.p, 5);
  EXPECT_EQ(chip.f, 6);
}
