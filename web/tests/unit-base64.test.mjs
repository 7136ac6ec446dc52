// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes kept in browser storage as base64.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { base64ToBytes, bytesToBase64 } from '../page/js/base64.js';

test('bytes come back unchanged, every byte value and beyond one conversion chunk', () => {
  const all = Uint8Array.from({ length: 256 }, (_, i) => i);
  const long = Uint8Array.from({ length: 0x8000 * 2 + 7 }, (_, i) => (i * 131) % 256);
  for (const bytes of [new Uint8Array(0), Uint8Array.of(0), Uint8Array.of(255, 254), all, long]) {
    assert.deepEqual(base64ToBytes(bytesToBase64(bytes)), bytes);
  }
});

test('text that is not base64 reads as null, never as other bytes', () => {
  for (const broken of ['a', 'ab$c', '====', 'QUJD=A', '@@@@', null, undefined, 42]) {
    assert.equal(base64ToBytes(broken), null, String(broken));
  }
});

test('line breaks and padding as other tools write them are accepted', () => {
  assert.deepEqual(base64ToBytes('QUJD\nREVG'), Uint8Array.from([65, 66, 67, 68, 69, 70]));
  assert.deepEqual(base64ToBytes('QQ=='), Uint8Array.of(65));
});
