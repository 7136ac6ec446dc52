// SPDX-License-Identifier: GPL-3.0-or-later
// The page's seven-segment cells and digit outlines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { digitGeometry, litSegments, SEGMENT_NAMES } from '../page/js/segments.js';

test('a cell lights the segments the module gives it, nothing without them', () => {
  const cases = [
    [{ ch: '8', segments: 'g' }, 'g'],
    [{ ch: '8', segments: '' }, ''],
    [{ ch: ' ', segments: 'abc' }, 'abc'],
    [{ ch: '8', segments: null }, ''],
    [{ ch: undefined }, ''],
    [null, ''],
  ];
  for (const [cell, lit] of cases) assert.equal(litSegments(cell), lit, JSON.stringify(cell));
});

test('a digit with its point stays inside its own cell, so neighbours never overlap', () => {
  for (const [w, h] of [[16, 22], [9.5, 12.5], [40, 55]]) {
    const { segments, point } = digitGeometry(w, h, 0.15);
    for (const name of SEGMENT_NAMES) {
      for (const [x, y] of segments[name]) {
        assert.ok(x >= 0 && x <= w && y >= 0 && y <= h, `${name} at ${x},${y} in ${w}x${h}`);
      }
    }
    assert.ok(point.cx - point.r >= 0 && point.cx + point.r <= w, `point in ${w}x${h}`);
    assert.ok(point.cy + point.r <= h, `point in ${w}x${h}`);
    // The point sits right of the lower end of segment c, not on it.
    const lowest = [...segments.c].sort((p, q) => q[1] - p[1]).slice(0, 2);
    assert.ok(point.cx - point.r > Math.max(...lowest.map(([x]) => x)), `point clear of c in ${w}x${h}`);
  }
});
