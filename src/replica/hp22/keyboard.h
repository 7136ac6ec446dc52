#pragma once

#include <optional>

#include "replica/key_decoder.h"
#include "replica/keystroke_grouper.h"

// The HP-22 keyboard as its simulation reads it: what each legend of its
// description does, unshifted and after the gold key (the digits after the
// gold key set the number of decimal places, which the decoder handles).
namespace brambling::HP22Keyboard {

const KeyDecoder& decoder();

// What `key` does, unshifted or after the gold key; none for a code that is
// not a key of the keyboard.
std::optional<KeyAction> action(int key, bool gold);

// The gold shift key, where the other models have Σ+.
int goldKey();

// Where a keyed function ends: STO takes a register digit, a financial key
// or an arithmetic key and a digit; RCL a register digit or a financial key.
const KeystrokeGrouper& grouper();

}  // namespace brambling::HP22Keyboard
