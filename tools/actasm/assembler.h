#pragma once

// Assembler for the ACT microcode.
//
// One statement per line. A line may start with a label (`name:`), may hold
// one instruction or directive, and may end with a comment after `;`.
// Keywords are case-insensitive; labels are case-sensitive.
//
// Numbers: decimal (`12`), octal with a leading 0 or 0o (`017`, `0o17`),
// hexadecimal with 0x (`0xF`).
//
// Directives:
//   .org ADDR        continue assembling at ADDR (0-4095)
//   .word N          one raw 16-bit word; N may also be a label (its address)
//
// Field selects, written in brackets anywhere in an arithmetic or register
// test line (`a = a + c [m]`, `if c[w] = 0 goto L`):
//   [p] pointer digit   [wp] word up to the pointer   [xs] exponent sign
//   [x] exponent        [s] sign    [m] mantissa   [w] whole word
//   [ms] mantissa and sign
//
// Arithmetic (one word each):
//   a = 0      b = 0      c = 0      b = a      a = c      c = b
//   a exchange b          a exchange c          b exchange c
//   a = a + b  a = a + c  c = c + c  c = a + c  a = a + 1  c = c + 1
//   a = a - b  c = a - c  a = a - c  a = a - 1  c = c - 1
//   c = 0 - c  c = 0 - c - 1
//   shift left a          shift right a    shift right b    shift right c
//
// Tests take two words: the test, then its branch-target word. The branch
// is taken when the condition holds; otherwise execution goes on after the
// target word. The target must lie in the same 1024-word quarter as the
// target word.
//   if b = 0 [f] goto L      if c = 0 [f] goto L
//   if a >= c [f] goto L     if a >= b [f] goto L
//   if a != 0 [f] goto L     if c != 0 [f] goto L      (`#` for `!=` too)
//   if s N = 1 goto L        if s N = 0 goto L         (status bit 0-15;
//                                                       `sN` works as well)
//   if p = V goto L          if p != V goto L          (V: 0-13)
//
// Jumps and calls (one word; the target must be in the page of the next
// word, unless a `delayed rom` naming the target's page came earlier and no
// call, `goto` or computed jump has used it since; an `if nc goto` may be
// passed over, so it leaves the select pending and its target must lie in
// the selected page as well):
//   if nc goto L     jump when the previous instruction left no carry
//   goto L           the same word; it is an unconditional jump only after
//                    an instruction that cannot carry, so the assembler
//                    refuses it right after an addition or subtraction
//                    (write `if nc goto L` there)
//   jsb L            call; the return stack holds two entries
//   return
//   keys -> rom      jump to the key code within the page
//   a -> rom         jump to a[2]*16 + a[1] within the page
//   select rom N     continue in page N at the next offset
//   delayed rom N    the next jump or call goes to page N
//
// Pointer:  p = V (0-14)   p = p + 1   p = p - 1
// Status:   s N = 1   s N = 0   clear status
// Registers: clear registers   load constant N   keys -> a
//   m exchange c   c = m   n exchange c   c = n   (m1/m2 name m/n too)
//   stack -> a   rotate down   a = y   push c
//   f -> a   f exchange a   rotate left a
// Modes:    decimal   hexadecimal   display toggle   display off   nop
// Data registers:
//   c -> data register N    data register N -> c    (N: 0-15)
//   c -> data               data -> c               c -> data address
//   clear data registers

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brambling::actasm {

struct AssemblyError {
  int line = 0;  // 1-based
  std::string message;
};

struct Assembly {
  std::vector<std::uint16_t> rom = std::vector<std::uint16_t>(4096, 0);
  std::map<std::string, int> labels;
  std::vector<AssemblyError> errors;
  bool ok() const { return errors.empty(); }
};

Assembly assemble(std::string_view source);

// ROM object text: one octal "address:word" line for every non-zero word.
std::string objectText(const std::vector<std::uint16_t>& rom);

}  // namespace brambling::actasm
