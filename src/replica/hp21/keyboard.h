#pragma once

#include <optional>

#include "replica/key_decoder.h"
#include "replica/keystroke_grouper.h"

// The HP-21 keyboard as its simulation reads it: what each legend of its
// description does, unshifted and after the blue key.
namespace brambling::HP21Keyboard {

const KeyDecoder& decoder();

// What `key` does, unshifted or after the blue key; none for a code that is
// not a key of the keyboard.
std::optional<KeyAction> action(int key, bool blue);

// The key code of the blue shift key.
int blueKey();

// Where a keyed function ends: DSP takes a digit (FIX) or the point and a
// digit (SCI); STO and RCL, with M alone, take nothing.
const KeystrokeGrouper& grouper();

}  // namespace brambling::HP21Keyboard
