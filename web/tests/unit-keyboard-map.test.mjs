// SPDX-License-Identifier: GPL-3.0-or-later
// Computer keys to calculator keys, from a description's list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calculatorKeyFor } from '../page/js/keyboard.js';

const keys = [
  { identity: 'return', character: '', code: 31 },
  { identity: 'backspace', character: '', code: 34 },
  { identity: 'delete', character: '', code: 35 },
  { identity: 'char', character: '7', code: 7 },
  { identity: 'char', character: ' ', code: 74 },
  { identity: 'char', character: 's', code: 23 },
  { identity: 'char', character: 'E', code: 33 },
  { identity: 'char', character: 'e', code: 44 },
];

test('computer keys find their calculator keys', () => {
  const cases = [
    [{ key: 'Enter', code: 'Enter' }, 31],
    [{ key: 'Backspace', code: 'Backspace' }, 34],
    [{ key: 'Delete', code: 'Delete' }, 35],
    [{ key: '7', code: 'Numpad7' }, 7],
    [{ key: ' ', code: 'Space' }, 74],
    [{ key: 's', code: 'KeyS' }, 23],
    [{ key: 'S', code: 'KeyS' }, null],  // letters count as typed, as on the desktop
    [{ key: 'E', code: 'KeyE' }, 33],  // a capital with a key of its own keeps it
    [{ key: 'e', code: 'KeyE' }, 44],
    [{ key: 'q', code: 'KeyQ' }, null],
    [{ key: 'Shift', code: 'ShiftLeft' }, null],
    [{ key: 'Unidentified', code: '' }, null],
  ];
  for (const [event, code] of cases) assert.equal(calculatorKeyFor(event, keys), code, JSON.stringify(event));
});

test('the keypad’s Enter counts only where the model lists it', () => {
  const numpad = { key: 'Enter', code: 'NumpadEnter' };
  assert.equal(calculatorKeyFor(numpad, keys), null);
  assert.equal(calculatorKeyFor(numpad, [...keys, { identity: 'keypadEnter', character: '', code: 31 }]), 31);
  assert.equal(calculatorKeyFor({ key: 'Enter', code: 'Enter' }, [{ identity: 'keypadEnter', character: '', code: 31 }]), null);
});

test('a missing list presses nothing', () => {
  assert.equal(calculatorKeyFor({ key: '7', code: 'Digit7' }, undefined), null);
});
