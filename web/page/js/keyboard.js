// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator key a computer key stands for, as a model's description
// lists them: Return, the keypad's Enter, Backspace, Delete and typed characters.

// `event` needs `key` and `code` as a KeyboardEvent has them; answers the key
// code, or null when the computer key presses no calculator key.
export function calculatorKeyFor(event, computerKeys) {
  const list = Array.isArray(computerKeys) ? computerKeys : [];
  const key = typeof event.key === 'string' ? event.key : '';
  for (const k of list) {
    switch (k.identity) {
      case 'return':
        if (key === 'Enter' && event.code !== 'NumpadEnter') return k.code;
        break;
      case 'keypadEnter':
        if (key === 'Enter' && event.code === 'NumpadEnter') return k.code;
        break;
      case 'backspace':
        if (key === 'Backspace') return k.code;
        break;
      case 'delete':
        if (key === 'Delete') return k.code;
        break;
      case 'char':
        if (key === k.character) return k.code;
        break;
      default:
        break;
    }
  }
  // Letters count as typed, as on the desktop: a capital presses only a key
  // listed for the capital itself.
  return null;
}
