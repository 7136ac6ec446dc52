// SPDX-License-Identifier: GPL-3.0-or-later
// The seven-segment digits of the LED display: the segments a cell lights and
// the outlines of a slanted digit, as the desktop draws them.

export const SEGMENT_NAMES = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];

// Segments a..g: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle. The module gives each cell the segments it lights
// (the display's font is the core's, shared with the desktop).
export function litSegments(cell) {
  return cell && typeof cell.segments === 'string' ? cell.segments : '';
}

// The outlines of the segments and the point's circle in a cell of w x h
// points with its top-left corner at (0, 0). The digit leans right.
export function digitGeometry(w, h, thicknessRatio = 0.15) {
  const t = thicknessRatio * w;
  const half = t / 2;
  const inset = 0.7 * t;
  const xr = 0.7 * w;
  const yTop = inset;
  const yMid = h / 2;
  const yBot = h - inset;
  const slant = (x, y) => [x + 0.12 * (h - y), y];
  const horizontal = (y) => [
    slant(inset + 1, y), slant(inset + 1 + half, y - half), slant(xr - 1 - half, y - half),
    slant(xr - 1, y), slant(xr - 1 - half, y + half), slant(inset + 1 + half, y + half)];
  const vertical = (x, y0, y1) => [
    slant(x, y0 + 1), slant(x + half, y0 + 1 + half), slant(x + half, y1 - 1 - half),
    slant(x, y1 - 1), slant(x - half, y1 - 1 - half), slant(x - half, y0 + 1 + half)];
  const segments = {
    a: horizontal(yTop), g: horizontal(yMid), d: horizontal(yBot),
    f: vertical(inset, yTop, yMid), e: vertical(inset, yMid, yBot),
    b: vertical(xr, yTop, yMid), c: vertical(xr, yMid, yBot),
  };
  const [cx, cy] = slant(xr + 1.3 * t, yBot);
  return { segments, point: { cx, cy, r: 0.6 * t } };
}

// A polygon as an SVG points attribute.
export function pointsAttribute(polygon) {
  return polygon.map(([x, y]) => `${+x.toFixed(3)},${+y.toFixed(3)}`).join(' ');
}
