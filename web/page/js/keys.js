// SPDX-License-Identifier: GPL-3.0-or-later
// The faceplate's keys: where each key of a described keyboard sits, its
// colours, and the drawing inside its button. Measures in points of the body.
import { el, roundedRect, text } from './svg.js';

const ROW_TOPS = [135, 188, 243, 297, 350, 404, 458];
const KEY_HEIGHT = 30;
const FIVE_COLUMNS = [[28, 61], [76, 109], [124, 157], [172, 204], [220, 253]];
const FOUR_COLUMNS = [[28, 62], [88, 126], [151, 189], [214, 253]];
const KEY_TOP_SHARE = 0.68;
export const GOLD_PRINT = '#d4a73c';
export const COLOUR_NAMES = ['dark', 'light', 'gold', 'blue', 'black'];

// The key rectangles of a described keyboard: a row whose widths add up to 5
// uses the five narrow columns, one adding up to 4 the four wide ones; a key
// of width 2 spans two columns. Both fill the whole keyboard width.
export function keyRects(keys) {
  const rows = new Map();
  for (const key of keys) {
    if (!rows.has(key.row)) rows.set(key.row, []);
    rows.get(key.row).push(key);
  }
  const rects = new Map();
  for (const [row, rowKeys] of rows) {
    rowKeys.sort((a, b) => a.column - b.column);
    const units = rowKeys.reduce((sum, k) => sum + Math.max(1, k.width || 1), 0);
    const columns = units >= 5 ? FIVE_COLUMNS : FOUR_COLUMNS;
    let slot = 0;
    for (const key of rowKeys) {
      const span = Math.max(1, key.width || 1);
      const first = columns[Math.min(slot, columns.length - 1)];
      const last = columns[Math.min(slot + span - 1, columns.length - 1)];
      const top = ROW_TOPS[Math.min(Math.max(row, 0), ROW_TOPS.length - 1)];
      rects.set(key.code, { x: first[0], y: top, width: last[1] - first[0], height: KEY_HEIGHT });
      slot += span;
    }
  }
  return rects;
}

// Colours of a key top, its sloped front and its legends.
export function keyColours(colour, blackGLegends) {
  switch (colour) {
    case 'light':
      return { top: '#f1ecdd', topLow: '#d3ccb8', edge: '#fffaf0', front: '#c3bba4', frontLow: '#aaa28c', skirt: '#6f695a' };
    case 'gold':
      return { top: '#edb63a', topLow: '#cf931c', edge: '#f8d27a', front: '#b37d15', frontLow: '#99680e', skirt: '#5a3d08' };
    case 'blue':
      return { top: '#386ea8', topLow: '#23538e', edge: '#8cbcf0', front: '#2a62a4', frontLow: '#214f86', skirt: '#12304f' };
    case 'black':
      return { top: '#161616', topLow: '#080808', edge: '#3a3a3a', front: '#0d0d0d', frontLow: '#050505', skirt: '#000000' };
    default:
      return blackGLegends
        ? { top: '#2b2a28', topLow: '#151413', edge: '#4b4946', front: '#a29a6b', frontLow: '#8c845c', skirt: '#050505' }
        : { top: '#2b2a28', topLow: '#151413', edge: '#4b4946', front: '#1c1b1a', frontLow: '#0e0d0d', skirt: '#050505' };
  }
}

export function legendColour(name, onLightFace) {
  switch (name) {
    case 'black': return '#141414';
    case 'gold': return onLightFace ? '#6b4a08' : GOLD_PRINT;
    case 'blue': return onLightFace ? '#0d2f75' : '#5aa8ff';
    default: return '#f2f2f2';
  }
}

function mainLegendSize(key) {
  const t = key.main.text;
  if (key.colour === 'gold' || key.colour === 'blue' || key.colour === 'black') return 12;
  if (t === '•') return 12;
  if (['−', '+', '×', '÷'].includes(t)) return 13;
  if (/^[0-9]$/.test(t)) return 11.5;
  if ([...t].length === 1) return 9;
  return 8;
}

// The drawing inside a key's button, in the key's own points.
export function keyDrawing(key, rect, olive) {
  const w = rect.width;
  const h = rect.height;
  const split = KEY_TOP_SHARE * h;
  const id = `${COLOUR_NAMES.includes(key.colour) ? key.colour : 'dark'}${olive ? '-olive' : ''}`;
  const c = keyColours(key.colour, olive);
  const svg = el('svg', { viewBox: `-1 -1 ${w + 2} ${h + 3.5}`, 'aria-hidden': 'true', focusable: 'false', class: 'key-face' });
  roundedRect(svg, { x: -0.8, y: 0.2, width: w + 1.6, height: h + 1.8 }, 3.5, { fill: 'rgba(0,0,0,0.6)', class: 'key-shadow' });
  const body = el('g', { class: 'key-body' }, svg);
  roundedRect(body, { x: 0, y: 0, width: w, height: h }, 2.6, { fill: c.skirt });
  el('path', {
    d: `M1.9 ${split - 0.5} L${w - 1.9} ${split - 0.5} L${w - 0.6} ${h - 2.2} Q${w - 0.6} ${h - 0.6} ${w - 2.2} ${h - 0.6} ` +
       `L2.2 ${h - 0.6} Q0.6 ${h - 0.6} 0.6 ${h - 2.2} Z`,
    fill: `url(#key-front-${id})`,
  }, body);
  el('rect', { x: 1.9, y: split - 0.9, width: w - 3.8, height: 0.6, fill: 'rgba(0,0,0,0.35)' }, body);
  const top = { x: 1.9, y: 0.6, width: w - 3.8, height: split - 0.6 };
  roundedRect(body, top, 2.2, { fill: `url(#key-top-${id})` });
  roundedRect(body, top, 2.2, { fill: `url(#key-edge-${id})` });
  const lightTop = key.colour === 'light' || key.colour === 'gold';
  if (key.main.text) {
    const size = mainLegendSize(key);
    text(body, key.main.text, {
      x: w / 2, y: top.y + top.height / 2 + 0.3, 'font-size': size, 'text-anchor': 'middle',
      'dominant-baseline': 'central', fill: legendColour(key.main.colour, lightTop), 'data-max': top.width - 3,
    });
  }
  if (key.g.text) {
    const lightFront = key.colour === 'light' || key.colour === 'gold' || olive;
    text(body, key.g.text, {
      x: w / 2, y: (split + h) / 2 - 0.1, 'font-size': 6.5, 'text-anchor': 'middle', 'dominant-baseline': 'central',
      fill: legendColour(key.g.colour, lightFront), 'data-max': w - 4,
    });
  }
  el('rect', { x: 0, y: 0, width: w, height: h, rx: 2.6, fill: 'rgba(0,0,0,0)', class: 'key-press-shade' }, body);
  return svg;
}
