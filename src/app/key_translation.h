#pragma once

#include "models/key_map.h"

class QKeyEvent;

namespace brambling {

// The toolkit-free form of a Qt key event for KeyMap: Return, keypad Enter,
// Backspace and Delete by their key, everything else by the typed text.
KeyEvent keyEventFrom(const QKeyEvent& event);

// Whether Control, Alt or Meta (Command on macOS) is held: such keys belong to
// menus and shortcuts, never to the calculator. Shift and keypad do not count.
bool hasCommandModifier(const QKeyEvent& event);

}  // namespace brambling
