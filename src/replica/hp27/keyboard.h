#pragma once

#include <optional>

#include "replica/key_decoder.h"
#include "replica/keystroke_grouper.h"

// The HP-27 keyboard as its simulation reads it: what each legend of its
// description does, unshifted, after the gold f key and after the black g
// key.
namespace brambling::HP27Keyboard {

const KeyDecoder& decoder();

// What `key` does on `layer`; none for a code that is not a key of the
// keyboard.
std::optional<KeyAction> action(int key, KeyLayer layer);

int fKey();
int gKey();

// Where a keyed function ends: STO and RCL take a register digit, f and a
// financial key, or an arithmetic key and a digit; FIX, SCI and ENG a digit.
const KeystrokeGrouper& grouper();

}  // namespace brambling::HP27Keyboard
