#pragma once

#include <optional>
#include <string>

#include "programs/program_code_table.h"
#include "replica/keystroke_grouper.h"

// The HP-29C's keyboard as the key decoder sees it. Keys pressed one after
// the other are gathered into one program line: the keys of a line of the
// HP-29C program code table (programs/program_code_table.h) make it, and a
// few sequences are keyboard operations that are never lines (SST, g BST,
// g DEL, f CLEAR PRGM, GTO . nn). The paper tape groups the keys the same
// way.
namespace brambling::HP29CKeyboard {

using Keys = KeystrokeGrouper::Keys;

// Keyboard operations that act while keying and are never program lines.
enum class Command { singleStep, backStep, deleteLine, clearProgram };

// Where a keyed line or keyboard operation ends.
const KeystrokeGrouper& grouper();

// The keyboard operation of keys: SST, g BST, g DEL, f CLEAR PRGM.
std::optional<Command> command(const Keys& keys);

// The line GTO . nn moves to.
std::optional<int> lineToGoTo(const Keys& keys);

// The line keys enter: g i alone is RCL i, any other keys the line of the
// code table with those keys. None for keys that make no line.
std::optional<StepCode> line(const Keys& keys);

// Gathered keys as PRGM mode shows them: each key as its code, a digit as
// "00".."09", the point as "." with the digit after it ("23 51", "23 .",
// "13 .1").
std::string shown(const Keys& gathered);

}  // namespace brambling::HP29CKeyboard
