// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page puts the keys of a described keyboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keyRects } from '../page/js/keys.js';

const ROWS = [[11, 12, 13, 14, 15], [21, 22, 23, 24, 25], [31, 32, 33, 34], [41, 7, 8, 9], [51, 4, 5, 6], [61, 1, 2, 3], [71, 0, 73, 74]];
const keys = ROWS.flatMap((codes, row) => codes.map((code, column) => ({ code, row, column, width: code === 31 ? 2 : 1 })));

test('rows of five and rows of four keys span the same keyboard width', () => {
  const rects = keyRects(keys);
  const edges = ROWS.map((codes) => {
    const first = rects.get(codes[0]);
    const last = rects.get(codes[codes.length - 1]);
    return [first.x, last.x + last.width];
  });
  for (const [left, right] of edges) assert.deepEqual([left, right], edges[0]);
});

test('keys of a row never overlap and follow their columns left to right', () => {
  const rects = keyRects([...keys].reverse());
  for (const codes of ROWS) {
    for (let n = 1; n < codes.length; ++n) {
      const a = rects.get(codes[n - 1]);
      const b = rects.get(codes[n]);
      assert.ok(a.x + a.width < b.x, `${codes[n - 1]} before ${codes[n]}`);
      assert.equal(a.y, b.y);
    }
  }
});

test('the wide ENTER key covers two columns of the row above', () => {
  const rects = keyRects(keys);
  const enter = rects.get(31);
  assert.equal(enter.x, rects.get(21).x);
  assert.equal(enter.x + enter.width, rects.get(22).x + rects.get(22).width);
  assert.equal(rects.get(32).x, rects.get(23).x);
});
