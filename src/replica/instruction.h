#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brambling {

// One program step of the replica engine, and one complete instruction of its
// key decoder: the key codes that enter it, prefixes first. The valid forms:
//   [k]              a key without prefix, not SST or BST (digits 0-9 are
//                    key codes 0-9)
//   [sto, r]         [rcl, r]            r = 0..7
//   [sto, op, r]     op one of minus, plus, times, divide; r = 0..7
//   [gto, n]         n = 0..49 (the step number, not a key code)
//   [p, k]           p = f or g, k a key carrying a function under p
//   [p, k, n]        FIX/SCI/ENG n: k the key of that function, n = 0..9
// Unwritten steps hold [gto, 0]. The key-code text of an instruction is its
// codes printed with two digits and joined by single spaces ("23 51 03"), the
// same text the HP-25 program code table uses.
using Instruction = std::vector<int>;

// The content of a step never written: GTO 00.
Instruction emptyProgramStep();

// Whether `instruction` has one of the forms above. In [f, k] and [g, k], k
// is any key but a prefix key, and not the key of CLEAR PREFIX or CLEAR PRGM
// (they act while keying and are never steps) nor of FIX, SCI or ENG (they
// need their digit). A k without a function under the prefix makes a step
// that does nothing; keying never records one, but program listings may hold
// one (g with Sigma+).
bool isValidInstruction(const Instruction& instruction);

// "23 51 03" for [sto, plus, 3].
std::string instructionKeyText(const Instruction& instruction);

// The instruction of a key-code text (tokens of two decimal digits separated
// by single spaces); absent when the text is malformed or not a valid
// instruction.
std::optional<Instruction> instructionFromKeyText(std::string_view text);

}  // namespace brambling
