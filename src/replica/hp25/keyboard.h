#pragma once

#include <optional>

#include "replica/key_decoder.h"
#include "replica/keystroke_grouper.h"

// The HP-25 keyboard's shifted functions as its simulation reads them: what
// each f and g legend of its description does. The key-top functions are
// the HP-25's step codes themselves (replica/hp25/instruction_set.h).
namespace brambling::HP25Keyboard {

const KeyDecoder& decoder();

// The function of `key` under `prefix`: a prefix equal to the f key reads the
// f legends, any other prefix the g legends. Absent when the key has none.
std::optional<CalculatorFunction> function(int prefix, int key);

// Where a keyed function ends: the keys of each step of the HP-25 code
// table (programs/program_code_table.h).
const KeystrokeGrouper& grouper();

}  // namespace brambling::HP25Keyboard
