#include "processor/act.h"

#include <algorithm>
#include <utility>

namespace brambling {

namespace {

// Instruction words are 10 bits; see the class comment.
constexpr std::uint16_t wordMask = 0x3FF;

struct FieldRange {
  int first;
  int last;
};

// Field selects 2-7; 0 and 1 depend on the pointer.
constexpr std::array<FieldRange, 8> fixedFields{{
    {0, 0},    // pointer digit (p..p)
    {0, 0},    // word up to the pointer (0..p)
    {2, 2},    // exponent sign
    {0, 2},    // exponent
    {13, 13},  // sign
    {3, 12},   // mantissa
    {0, 13},   // whole word
    {3, 13},   // mantissa and sign
}};

}  // namespace

ACT::ACT(std::span<const std::uint16_t> romWords, int ramSize_, bool continuousMemory_)
    : ram(static_cast<std::size_t>(std::max(ramSize_, 0)), Packed{}),
      ramSize(std::max(ramSize_, 0)),
      continuousMemory(continuousMemory_) {
  std::copy_n(romWords.begin(), std::min<std::size_t>(romWords.size(), romSize), rom.begin());
  reset();
}

void ACT::reset() {
  base = 10;
  carry = prevCarry = branch = delRomPending = displayOn = pCarry = false;
  delRom = 0;
  sp = 0;
  keyBuf = 0;
  pc = 0;
  p = 0;
  s = 0;
  f = 0;
  opcode = 0;
  opClearReg();
  stack = {0, 0};
}

void ACT::clearMemory() {
  ram.assign(static_cast<std::size_t>(ramSize), Packed{});
}

void ACT::pressKey(std::uint8_t code) {
  keyBuf = code;
  s |= 0x8000;
}

ACT::Packed ACT::compress(const Digits& digits) {
  Packed out{};
  for (int i = 0; i < 7; ++i)
    out[i] = static_cast<std::uint8_t>((digits[2 * i] & 0xF) | (digits[2 * i + 1] << 4));
  return out;
}

void ACT::decompress(const Packed& packed, Digits& into) {
  for (int i = 0; i < 7; ++i) {
    into[2 * i] = packed[i] & 0xF;
    into[2 * i + 1] = static_cast<std::uint8_t>(packed[i] >> 4);
  }
}

// Digit cells hold four bits, as they would in packed form: a sum or
// difference that leaves 0-15 (only possible with digits above 9 in decimal
// mode) keeps its low four bits.
//
// The loops copy the field bounds and base into locals: digit stores are
// byte stores, which may alias any member, and would otherwise force a
// reload of the bounds after every digit.
void ACT::add(Digits& dst, const Digits* src) {
  const int from = first, to = last;
  const unsigned radix = base;
  unsigned cy = carry ? 1 : 0;
  for (int i = from; i <= to; ++i) {
    const unsigned sum = dst[i] + (src ? (*src)[i] : 0u) + cy;
    cy = sum >= radix ? 1 : 0;
    dst[i] = static_cast<std::uint8_t>((sum - cy * radix) & 0xF);
  }
  carry = cy != 0;
}

void ACT::sub(Digits* dst, const Digits* x, const Digits* y) {
  const int from = first, to = last;
  const int radix = base;
  int borrow = carry ? 1 : 0;
  for (int i = from; i <= to; ++i) {
    const int d = (x ? (*x)[i] : 0) - (y ? (*y)[i] : 0) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (dst) (*dst)[i] = static_cast<std::uint8_t>((d + borrow * radix) & 0xF);
  }
  carry = borrow != 0;
}

bool ACT::fieldIsZero(const Digits& r) const {
  const int to = last;
  for (int i = first; i <= to; ++i)
    if (r[i] != 0) return false;
  return true;
}

void ACT::regZero(Reg r) {
  Digits& d = reg(r);
  const int to = last;
  for (int i = first; i <= to; ++i) d[i] = 0;
}

void ACT::regCopy(Reg from, Reg to) {
  const Digits& src = reg(from);
  Digits& dst = reg(to);
  const int end = last;
  for (int i = first; i <= end; ++i) dst[i] = src[i];
}

void ACT::regExch(Reg x, Reg y) {
  Digits& u = reg(x);
  Digits& v = reg(y);
  const int to = last;
  for (int i = first; i <= to; ++i) std::swap(u[i], v[i]);
}

void ACT::regAdd(Reg dst, std::optional<Reg> src) {
  add(reg(dst), src ? &reg(*src) : nullptr);
}

void ACT::regSub(std::optional<Reg> dst, std::optional<Reg> x, std::optional<Reg> y) {
  sub(dst ? &reg(*dst) : nullptr, x ? &reg(*x) : nullptr, y ? &reg(*y) : nullptr);
}

void ACT::regTestEqual(Reg r) { carry = fieldIsZero(reg(r)); }

void ACT::regTestNonequal(Reg r) { carry = !fieldIsZero(reg(r)); }

void ACT::opClearReg() {
  std::fill_n(a.begin(), wsize, 0);
  std::fill_n(b.begin(), wsize, 0);
  std::fill_n(c.begin(), wsize, 0);
  y = z = t = Packed{};
}

// The size of `ram` is checked as well as `ramSize`, so that a driver that
// swaps in a register file of another length cannot make the chip touch
// memory outside it.
bool ACT::dataAddressValid() const {
  return ramAddr < ramSize && ramAddr < ram.size();
}

void ACT::opCToData() {
  if (dataAddressValid()) ram[ramAddr] = compress(c);
}

void ACT::jumpTo(unsigned offset) {
  if (delRomPending) {
    pc = static_cast<std::uint16_t>((delRom << 8) | (offset & 0xFF));
    delRomPending = false;
  } else {
    pc = static_cast<std::uint16_t>((pc & 0xFF00) | (offset & 0xFF));
  }
}

void ACT::computedJump(unsigned offset) {
  unsigned page = pc >> 8;
  if (delRomPending) {
    page = delRom;
    delRomPending = false;
  }
  pc = static_cast<std::uint16_t>((page << 8) + offset);
}

void ACT::executeCycle() {
  pCarry = opcode == 0x1D0;
  opcode = rom[pc & 0xFFF] & wordMask;
  op6 = opcode >> 6;
  ++pc;
  prevCarry = carry;
  carry = false;

  switch (opcode & 3) {
    case 0:
      executeSpecial();
      break;
    case 1:
      stack[sp & 1] = pc;
      sp = (sp + 1) & 1;
      jumpTo(opcode >> 2);
      break;
    case 2:
      executeArithmetic();
      break;
    case 3:
      if (!prevCarry) jumpTo(opcode >> 2);
      break;
  }

  if (branch) {
    branch = false;
    if (carry) {
      carry = false;
      ++pc;
    } else {
      pc = static_cast<std::uint16_t>((pc & 0xFC00) | (rom[pc & 0xFFF] & wordMask));
    }
  }
}

void ACT::executeArithmetic() {
  const int field = (opcode >> 2) & 7;
  // The pointer is kept to a cell index even if it was set from outside.
  const int pointer = p & 0xF;
  switch (field) {
    case 0:
      first = last = pointer;
      break;
    case 1:
      first = 0;
      last = pointer;
      break;
    default:
      first = fixedFields[field].first;
      last = fixedFields[field].last;
  }
  carry = false;

  switch (opcode >> 5) {
    case 0: regZero(Reg::a); break;
    case 1: regZero(Reg::b); break;
    case 2: regExch(Reg::a, Reg::b); break;
    case 3: regCopy(Reg::a, Reg::b); break;
    case 4: regExch(Reg::a, Reg::c); break;
    case 5: regCopy(Reg::c, Reg::a); break;
    case 6: regCopy(Reg::b, Reg::c); break;
    case 7: regExch(Reg::b, Reg::c); break;
    case 8: regZero(Reg::c); break;
    case 9: add(a, &b); break;
    case 10: add(a, &c); break;
    case 11: add(c, &c); break;
    case 12: add(c, &a); break;
    case 13: carry = true; add(a, nullptr); break;
    case 14: {
      const int from = first, to = last;
      for (int i = to; i > from; --i) a[i] = a[i - 1];
      a[from] = 0;
      break;
    }
    case 15: carry = true; add(c, nullptr); break;
    case 16: sub(&a, &a, &b); break;
    case 17: sub(&c, &a, &c); break;
    case 18: carry = true; sub(&a, &a, nullptr); break;
    case 19: carry = true; sub(&c, &c, nullptr); break;
    case 20: sub(&c, nullptr, &c); break;
    case 21: carry = true; sub(&c, nullptr, &c); break;
    case 22: branch = true; regTestNonequal(Reg::b); break;
    case 23: branch = true; regTestNonequal(Reg::c); break;
    case 24: branch = true; sub(nullptr, &a, &c); break;
    case 25: branch = true; sub(nullptr, &a, &b); break;
    case 26: branch = true; regTestEqual(Reg::a); break;
    case 27: branch = true; regTestEqual(Reg::c); break;
    case 28: sub(&a, &a, &c); break;
    case 29:
    case 30:
    case 31: {
      Digits& r = (opcode >> 5) == 29 ? a : (opcode >> 5) == 30 ? b : c;
      const int from = first, to = last;
      for (int i = from; i < to; ++i) r[i] = r[i + 1];
      r[to] = 0;
      break;
    }
  }
}

void ACT::executeSpecial() {
  const int n = op6;
  switch ((opcode >> 2) & 0xF) {
    case 0:
      break;
    case 1:
      s = static_cast<std::uint16_t>(s | (1u << n));
      break;
    case 2:
      executeRegisterGroup();
      break;
    case 3:
      s = static_cast<std::uint16_t>(s & ~(1u << n));
      break;
    case 4:
      executeJumpGroup();
      break;
    case 5:
      branch = true;
      carry = ((s >> n) & 1) == 0;
      break;
    case 6:
      c[p & 0xF] = static_cast<std::uint8_t>(n);
      p = p == 0 ? 13 : p - 1;
      break;
    case 7:
      branch = true;
      carry = ((s >> n) & 1) != 0;
      break;
    case 8:
      pc = static_cast<std::uint16_t>((n << 8) | (pc & 0xFF));
      break;
    case 9:
      branch = true;
      carry = p != pTestMap[n];
      break;
    case 10:
      ramAddr = static_cast<std::uint8_t>((ramAddr & 0xF0) + n);
      opCToData();
      break;
    case 11:
      branch = true;
      carry = p == pTestMap[n];
      break;
    case 12:
      executeDataGroup();
      break;
    case 13:
      delRom = static_cast<std::uint8_t>(n);
      delRomPending = true;
      break;
    case 14:
      if (n != 0) ramAddr = static_cast<std::uint8_t>((ramAddr & 0xF0) | n);
      if (dataAddressValid()) decompress(ram[ramAddr], c);
      break;
    case 15:
      p = pSetMap[n];
      break;
  }
}

void ACT::executeRegisterGroup() {
  switch (op6) {
    case 0:
      opClearReg();
      break;
    case 1:
      s &= 0x8026;
      break;
    case 2:
      displayOn = !displayOn;
      break;
    case 3:
      displayOn = false;
      break;
    case 4: {
      const Packed old = compress(c);
      decompress(m, c);
      m = old;
      break;
    }
    case 5:
      decompress(m, c);
      break;
    case 6: {
      const Packed old = compress(c);
      decompress(n, c);
      n = old;
      break;
    }
    case 7:
      decompress(n, c);
      break;
    case 8:
      decompress(y, a);
      y = z;
      z = t;
      break;
    case 9: {
      const Packed old = compress(c);
      decompress(y, c);
      y = z;
      z = t;
      t = old;
      break;
    }
    case 10:
      decompress(y, a);
      break;
    case 11:
      t = z;
      z = y;
      y = compress(c);
      break;
    case 12:
      base = 10;
      break;
    case 13:
      break;
    case 14:
      a[0] = f;
      break;
    case 15:
      std::swap(a[0], f);
      break;
  }
}

void ACT::executeJumpGroup() {
  switch (op6) {
    case 0:
      computedJump(keyBuf);
      break;
    case 1:
      a[2] = static_cast<std::uint8_t>(keyBuf >> 4);
      a[1] = keyBuf & 0xF;
      break;
    case 2:
      computedJump(static_cast<unsigned>(a[2]) * 16 + a[1]);
      break;
    case 4:
      base = 16;
      break;
    case 5: {
      const std::uint8_t top = a[13];
      for (int i = 13; i > 0; --i) a[i] = a[i - 1];
      a[0] = top;
      break;
    }
    case 6:
      p = p == 0 ? 13 : p - 1;
      break;
    case 7:
      if (!(pCarry && p == 0)) {
        ++p;
        if (p >= 14) p = 0;
      }
      break;
    case 8:
      sp = (sp + 1) & 1;
      pc = stack[sp];
      break;
    default:
      break;
  }
}

void ACT::executeDataGroup() {
  switch (op6) {
    case 9:
      ramAddr = static_cast<std::uint8_t>(c[1] * 16 + c[0]);
      break;
    case 10: {
      if (continuousMemory) break;
      const int bank = ramAddr & 0xF0;
      const int end = std::min({bank + 16, ramSize, static_cast<int>(ram.size())});
      for (int r = bank; r < end; ++r) ram[r] = Packed{};
      break;
    }
    case 11:
      opCToData();
      break;
    default:
      break;
  }
}

}  // namespace brambling
