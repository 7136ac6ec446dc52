#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brambling {

// The calculators' single processor chip: working registers A, B, C, the
// stack registers Y, Z, T, the scratch registers M and N, the status word,
// the pointer, a two-entry return stack, data-register RAM and the microcode
// ROM. The state is public on purpose: the driver reads the display
// registers, ORs key status bits into `s`, and moves continuous memory in and
// out of `ram`.
//
// Instruction words are 10 bits wide. The ROM stores 16-bit cells as they
// were read from the object file; wherever the chip uses a ROM word (as an
// instruction or as the target word after a test) only its low 10 bits are
// read, so no stray high bit can select a table entry, field or address
// outside the defined set.
class ACT {
 public:
  static constexpr int wsize = 14;     // digits in one register word
  static constexpr int expsize = 3;    // digits of the exponent field
  static constexpr int romSize = 4096; // instruction words: 16 pages of 256

  // One register in working form: one digit (0-15) per cell, index = digit
  // position. Cells 14 and 15 exist so that a pointer of 14 addresses a cell.
  using Digits = std::array<std::uint8_t, 16>;
  // One register in packed form: byte i holds digit 2i in its low nibble and
  // digit 2i+1 in its high nibble.
  using Packed = std::array<std::uint8_t, 7>;

  enum class Reg { a, b, c };

  explicit ACT(std::span<const std::uint16_t> rom, int ramSize = 16,
               bool continuousMemory = false);

  // Power-on state of the registers and flags; keeps data registers, m, n
  // and the data address.
  void reset();
  // Replaces every data register with zeros.
  void clearMemory();
  // Latches a key code and raises the key-down status bit 15.
  void pressKey(std::uint8_t code);
  // Fetches, decodes and executes one instruction.
  void executeCycle();

  static Packed compress(const Digits& digits);
  static void decompress(const Packed& packed, Digits& into);

  // Field arithmetic over digits first..last (see the arithmetic
  // instructions); an absent operand stands for a register of zeros.
  void regZero(Reg r);
  void regCopy(Reg from, Reg to);
  void regExch(Reg x, Reg y);
  void regAdd(Reg dst, std::optional<Reg> src);
  void regSub(std::optional<Reg> dst, std::optional<Reg> x, std::optional<Reg> y);
  void regTestEqual(Reg r);
  void regTestNonequal(Reg r);
  void opClearReg();
  void opCToData();

  // Translate the operand of "p = value" and "if p = value" into pointer
  // values; the chip's own encoding.
  static constexpr std::array<std::uint8_t, 16> pSetMap{14, 4, 7, 8, 11, 2, 10, 12,
                                                        1,  3, 13, 6, 0, 9, 5,  14};
  static constexpr std::array<std::uint8_t, 16> pTestMap{4, 8, 12, 2, 9,  1,  6, 3,
                                                         1, 13, 5, 0, 11, 10, 7, 4};

  Digits a{}, b{}, c{};
  Packed y{}, z{}, t{};
  Packed m{}, n{};
  std::uint16_t s = 0;  // status word; bit 15 = a key is down
  int p = 0;            // pointer register, 0-14
  std::uint8_t f = 0;
  std::uint8_t keyBuf = 0;
  std::vector<Packed> ram;
  int ramSize = 16;
  bool continuousMemory = false;
  std::uint8_t ramAddr = 0;  // high nibble: bank of 16, low nibble: register
  std::uint16_t pc = 0;      // bits 8-11: page, bits 0-7: word in the page
  std::uint8_t delRom = 0;
  int sp = 0;
  std::array<std::uint16_t, 2> stack{0, 0};
  bool carry = false;
  bool prevCarry = false;
  bool branch = false;
  bool delRomPending = false;
  bool displayOn = false;
  bool pCarry = false;
  std::uint16_t opcode = 0;  // the last word fetched, as its low 10 bits
  int op6 = 0;
  std::uint8_t base = 10;
  int first = 0;
  int last = 0;
  std::array<std::uint16_t, romSize> rom{};

 private:
  Digits& reg(Reg r) { return r == Reg::a ? a : r == Reg::b ? b : c; }
  void add(Digits& dst, const Digits* src);
  void sub(Digits* dst, const Digits* x, const Digits* y);
  bool fieldIsZero(const Digits& r) const;
  bool dataAddressValid() const;
  void jumpTo(unsigned offset);
  void computedJump(unsigned offset);
  void executeArithmetic();
  void executeSpecial();
  void executeRegisterGroup();
  void executeJumpGroup();
  void executeDataGroup();
};

}  // namespace brambling
