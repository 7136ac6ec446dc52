// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator drawn from the module's description: the case, the LED
// window, the switches, the keys (HTML buttons laid over the drawing) and the
// nameplate. Faceplate measures are in points of the 288 x 556 body, the same
// measures the desktop draws with.
import { digitGeometry, litSegments, pointsAttribute, SEGMENT_NAMES } from './segments.js';
import { el, gradient, roundedRect, text } from './svg.js';
import { COLOUR_NAMES, GOLD_PRINT, keyColours, keyDrawing, keyRects } from './keys.js';

export const BODY = { width: 288, height: 556 };
const INSET = { x: 3, y: 8 };  // faceplate origin inside the body
const DISPLAY_WINDOW = { x: 22, y: 26, width: 244, height: 48 };
const DISPLAY_BEZEL = { x: 15, y: 21, width: 258, height: 60 };
const KEYBOARD_PANEL = { x: 13, y: 119, width: 255, height: 375 };
const NAMEPLATE = { x: 13, y: 501, width: 255, height: 33 };
const SLOT = { top: 88, height: 17 };
const POWER_SLOT = { left: 64, right: 106 };
const MODE_SLOT = { left: 175, right: 216 };
const KNOB = { width: 23, height: 13 };
const LED = { x: 34, y: 37, width: 16, height: 22, spacing: 2, thickness: 0.15, cells: 12 };
export const LED_ON = 'rgb(255,41,31)';
export const LED_OFF = 'rgba(115,8,8,0.16)';

// Shared gradients, once per page: every key and the case refer to them.
function ensureDefinitions() {
  if (document.getElementById('brambling-defs')) return;
  const holder = el('svg', { id: 'brambling-defs', width: 0, height: 0, 'aria-hidden': 'true', focusable: 'false' });
  holder.style.position = 'absolute';
  const defs = el('defs', {}, holder);
  for (const olive of [false, true]) {
    for (const name of COLOUR_NAMES) {
      const c = keyColours(name, olive);
      const id = `${name}${olive ? '-olive' : ''}`;
      gradient(defs, `key-top-${id}`, [[0, c.top], [1, c.topLow]]);
      gradient(defs, `key-front-${id}`, [[0, c.front], [1, c.frontLow]]);
      gradient(defs, `key-edge-${id}`, [[0, c.edge], [0.09, c.edge + '00'], [1, c.edge + '00']]);
    }
  }
  gradient(defs, 'case-dark', [[0, '#25231f'], [1, '#191715']]);
  gradient(defs, 'case-tan', [[0, '#b49c78'], [1, '#9a8261']]);
  gradient(defs, 'rim-dark', [[0, '#3a3733'], [0.5, 'rgba(0,0,0,0)'], [1, 'rgba(0,0,0,0.55)']]);
  gradient(defs, 'rim-tan', [[0, '#d8c6a6'], [0.5, 'rgba(0,0,0,0)'], [1, 'rgba(0,0,0,0.55)']]);
  gradient(defs, 'plate-edge-dark', [[0, 'rgba(0,0,0,0.35)'], [1, 'rgba(255,255,255,0.09)']]);
  gradient(defs, 'plate-edge-tan', [[0, 'rgba(0,0,0,0.35)'], [1, 'rgba(255,255,255,0.27)']]);
  gradient(defs, 'bezel', [[0, '#0b0a0a'], [1, '#161413']]);
  gradient(defs, 'bevel', [[0, 'rgba(0,0,0,0.8)'], [1, 'rgba(255,255,255,0.18)']]);
  gradient(defs, 'filter', [[0, '#331010'], [0.5, '#2a0606'], [1, '#1f0404']]);
  gradient(defs, 'filter-shade', [[0, 'rgba(0,0,0,0.6)'], [0.14, 'rgba(0,0,0,0)'], [1, 'rgba(0,0,0,0)']]);
  gradient(defs, 'gloss', [[0, 'rgba(255,255,255,0.08)'], [1, 'rgba(255,255,255,0.015)']]);
  gradient(defs, 'panel', [[0, '#161514'], [1, '#121110']]);
  gradient(defs, 'panel-bevel', [[0, 'rgba(0,0,0,0.67)'], [1, 'rgba(255,255,255,0.12)']]);
  gradient(defs, 'slot-inner', [[0, 'rgba(0,0,0,0.86)'], [0.4, 'rgba(0,0,0,0)'], [1, 'rgba(255,255,255,0.055)']]);
  gradient(defs, 'slot-edge', [[0, 'rgba(0,0,0,0.8)'], [1, 'rgba(255,255,255,0.24)']]);
  gradient(defs, 'metal', [[0, '#e0e0db'], [0.45, '#d3d3ce'], [1, '#8e8e88']]);
  gradient(defs, 'metal-bevel', [[0, 'rgba(255,255,255,0.55)'], [1, 'rgba(0,0,0,0.63)']]);
  gradient(defs, 'knob', [[0, '#dcdcd7'], [0.35, '#b9b9b4'], [1, '#7d7d78']]);
  gradient(defs, 'knob-edge', [[0, 'rgba(255,255,255,0.8)'], [1, 'rgba(0,0,0,0.67)']]);
  const grain = el('pattern', { id: 'brushed', width: 4, height: 0.9, patternUnits: 'userSpaceOnUse' }, defs);
  el('rect', { x: 0, y: 0, width: 4, height: 0.3, fill: 'rgba(255,255,255,0.10)' }, grain);
  el('rect', { x: 0, y: 0.55, width: 4, height: 0.2, fill: 'rgba(0,0,0,0.08)' }, grain);
  const glow = el('filter', { id: 'led-glow', x: '-10%', y: '-30%', width: '120%', height: '160%' }, defs);
  el('feGaussianBlur', { in: 'SourceGraphic', stdDeviation: 1.0, result: 'blur' }, glow);
  const merge = el('feMerge', {}, glow);
  el('feMergeNode', { in: 'blur' }, merge);
  el('feMergeNode', { in: 'SourceGraphic' }, merge);
  document.body.prepend(holder);
}

function percentBox(element, r) {
  element.style.left = `${((r.x + INSET.x) / BODY.width) * 100}%`;
  element.style.top = `${((r.y + INSET.y) / BODY.height) * 100}%`;
  element.style.width = `${(r.width / BODY.width) * 100}%`;
  element.style.height = `${(r.height / BODY.height) * 100}%`;
}

// Our own mark on the nameplate: a bramble berry with a leaf.
function berryMark(parent, cx, cy, unit) {
  const g = el('g', { transform: `translate(${cx} ${cy}) scale(${unit})` }, parent);
  const ink = '#2b2130';
  const shine = 'rgba(214,212,208,0.7)';
  el('path', { d: 'M0.5 -6.4 C1.4 -8.9 4.4 -9.6 6.4 -9.2 C5.6 -7.2 3.4 -5.6 0.5 -6.4 Z', fill: ink }, g);
  el('path', { d: 'M1.2 -6.7 Q3.6 -7.9 5.8 -9', stroke: shine, 'stroke-width': 0.18, fill: 'none', 'stroke-linecap': 'round' }, g);
  el('path', { d: 'M0 -4.3 Q0.1 -5.6 0.7 -6.6', stroke: ink, 'stroke-width': 0.5, fill: 'none', 'stroke-linecap': 'round' }, g);
  el('ellipse', { cx: 0, cy: 0.4, rx: 2.4, ry: 3.6, fill: ink }, g);
  const drupelets = [[-0.9, -3.2], [0.9, -3.2], [-1.8, -1.6], [0, -1.6], [1.8, -1.6], [-2.6, 0], [-0.9, 0], [0.9, 0],
    [2.6, 0], [-1.8, 1.6], [0, 1.6], [1.8, 1.6], [-0.9, 3.2], [0.9, 3.2], [0, 4.5]];
  for (const [x, y] of drupelets) el('circle', { cx: x, cy: y, r: 1, fill: ink }, g);
  for (const [x, y] of drupelets) el('circle', { cx: x - 0.32, cy: y - 0.36, r: 0.32, fill: shine }, g);
  for (const d of [-1, 1]) {
    el('path', { d: `M0 -4.6 Q${1.2 * d} -4.7 ${2.6 * d} -3.3 Q${1.0 * d} -3.7 0 -3.8 Z`, fill: ink }, g);
  }
}

function slot(parent, left, right) {
  const r = { x: left, y: SLOT.top, width: right - left, height: SLOT.height };
  roundedRect(parent, r, 3, { fill: '#060606' });
  roundedRect(parent, r, 3, { fill: 'url(#slot-inner)' });
  roundedRect(parent, r, 3, { fill: 'none', stroke: 'url(#slot-edge)', 'stroke-width': 0.7 });
}

function knob(parent) {
  const g = el('svg', { viewBox: `0 0 ${KNOB.width} ${KNOB.height}`, class: 'knob', 'aria-hidden': 'true', focusable: 'false' }, parent);
  roundedRect(g, { x: 0.3, y: 0.3, width: KNOB.width - 0.6, height: KNOB.height - 0.6 }, 2, { fill: 'url(#knob)' });
  const pitch = KNOB.width / 11.5;
  for (let n = -3; n <= 3; ++n) {
    const x = KNOB.width / 2 + n * pitch;
    el('line', { x1: x, x2: x, y1: 2.3, y2: KNOB.height - 2.3, stroke: 'rgba(40,40,38,0.67)', 'stroke-width': 0.5 }, g);
    el('line', { x1: x + pitch * 0.28, x2: x + pitch * 0.28, y1: 2.3, y2: KNOB.height - 2.3, stroke: 'rgba(255,255,255,0.6)', 'stroke-width': 0.4 }, g);
  }
  roundedRect(g, { x: 0.3, y: 0.3, width: KNOB.width - 0.6, height: KNOB.height - 0.6 }, 2, { fill: 'none', stroke: 'url(#knob-edge)', 'stroke-width': 0.65 });
  return g;
}

// A slide switch: a button over its slot and printed names, the knob inside.
function slideSwitch(container, name, slotEdges, label, description) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'switch';
  button.dataset.switch = name;
  button.setAttribute('role', 'switch');
  button.setAttribute('aria-label', label);
  button.setAttribute('aria-description', description);
  button.title = description;
  percentBox(button, { x: slotEdges.left, y: SLOT.top - 2, width: slotEdges.right - slotEdges.left, height: SLOT.height + 4 });
  const track = document.createElement('span');
  track.className = 'knob-track';
  const travel = slotEdges.right - slotEdges.left - 4 - KNOB.width;
  track.style.setProperty('--travel', `${(travel / (slotEdges.right - slotEdges.left)) * 100}%`);
  track.style.setProperty('--knob-width', `${(KNOB.width / (slotEdges.right - slotEdges.left)) * 100}%`);
  track.style.setProperty('--knob-height', `${(KNOB.height / (SLOT.height + 4)) * 100}%`);
  track.style.setProperty('--start', `${(2 / (slotEdges.right - slotEdges.left)) * 100}%`);
  knob(track);
  button.appendChild(track);
  container.appendChild(button);
  return button;
}

// Builds the calculator for a description into `container` (emptied first).
export function buildFaceplate(container, description, words) {
  ensureDefinitions();
  container.replaceChildren();
  const tan = !!description.tanCase;
  const olive = description.keys.some((k) => k.g && k.g.text && k.g.colour === 'black');
  const print = tan ? '#2b2117' : '#eeeeea';
  const svg = el('svg', { viewBox: `0 0 ${BODY.width} ${BODY.height}`, class: 'body', 'aria-hidden': 'true', focusable: 'false' });
  container.appendChild(svg);

  // The case with its recessed faceplate.
  roundedRect(svg, { x: 0.5, y: 0.5, width: BODY.width - 1, height: BODY.height - 1 }, 18,
    { fill: `url(#case-${tan ? 'tan' : 'dark'})`, stroke: `url(#rim-${tan ? 'tan' : 'dark'})`, 'stroke-width': 1.2 });
  roundedRect(svg, { x: 5, y: 5, width: BODY.width - 10, height: BODY.height - 10 }, 13,
    { fill: 'none', stroke: `url(#plate-edge-${tan ? 'tan' : 'dark'})`, 'stroke-width': 0.8 });
  const face = el('g', { transform: `translate(${INSET.x} ${INSET.y})` }, svg);

  // The display window: bezel, red filter, the digits, a soft gloss.
  roundedRect(face, DISPLAY_BEZEL, 6, { fill: 'url(#bezel)', stroke: 'url(#bevel)', 'stroke-width': 0.9 });
  const windowShape = roundedRect(face, DISPLAY_WINDOW, 2.5, { fill: 'url(#filter)', class: 'display-filter' });
  roundedRect(face, DISPLAY_WINDOW, 2.5, { fill: 'url(#filter-shade)' });
  const digits = el('g', { filter: 'url(#led-glow)', class: 'digits' }, face);
  const geometry = digitGeometry(LED.width, LED.height, LED.thickness);
  const cells = [];
  for (let n = 0; n < LED.cells; ++n) {
    const g = el('g', { transform: `translate(${LED.x + n * (LED.width + LED.spacing)} ${LED.y})` }, digits);
    const segments = {};
    for (const name of SEGMENT_NAMES) {
      segments[name] = el('polygon', { points: pointsAttribute(geometry.segments[name]), fill: LED_OFF }, g);
    }
    const point = el('circle', { cx: geometry.point.cx, cy: geometry.point.cy, r: geometry.point.r, fill: LED_OFF }, g);
    cells.push({ segments, point, lit: '', pointLit: false });
  }
  roundedRect(face, { x: DISPLAY_WINDOW.x + 2, y: DISPLAY_WINDOW.y + 1.5, width: DISPLAY_WINDOW.width - 4, height: DISPLAY_WINDOW.height * 0.45 - 1.5 },
    2, { fill: 'url(#gloss)' });
  roundedRect(face, DISPLAY_WINDOW, 2.5, { fill: 'none', stroke: 'rgba(0,0,0,0.86)', 'stroke-width': 0.7 });

  // The switch strip.
  const legendY = SLOT.top + SLOT.height / 2;
  const legend = (content, x, anchor) => text(face, content, {
    x, y: legendY, 'font-size': 6.4, 'letter-spacing': 0.26, 'text-anchor': anchor, 'dominant-baseline': 'central', fill: print,
  });
  slot(face, POWER_SLOT.left, POWER_SLOT.right);
  legend(description.power.left, POWER_SLOT.left - 3.5, 'end');
  legend(description.power.right, POWER_SLOT.right + 3.5, 'start');
  if (description.mode) {
    slot(face, MODE_SLOT.left, MODE_SLOT.right);
    legend(description.mode.left, MODE_SLOT.left - 3.5, 'end');
    legend(description.mode.right, MODE_SLOT.right + 3.5, 'start');
  }

  // The keyboard panel and the gold print above the keys.
  roundedRect(face, KEYBOARD_PANEL, 7, { fill: 'url(#panel)', stroke: 'url(#panel-bevel)', 'stroke-width': 0.8 });
  const rects = keyRects(description.keys);
  for (const key of description.keys) {
    if (!key.f || !key.f.text) continue;
    const r = rects.get(key.code);
    text(face, key.f.text, {
      x: r.x + r.width / 2, y: r.y - 2.8, 'font-size': 6.7, 'text-anchor': 'middle', fill: GOLD_PRINT, 'data-max': r.width + 8,
    });
  }
  const bracketKeys = (description.clearBracket || []).map((code) => rects.get(code)).filter(Boolean);
  if (bracketKeys.length) {
    const left = Math.min(...bracketKeys.map((r) => r.x + 1));
    const right = Math.max(...bracketKeys.map((r) => r.x + r.width - 1));
    const y = bracketKeys[0].y - 12;
    const mid = (left + right) / 2;
    const halfWord = 11;
    text(face, 'CLEAR', { x: mid, y, 'font-size': 5, 'letter-spacing': 0.6, 'text-anchor': 'middle', 'dominant-baseline': 'central', fill: GOLD_PRINT });
    el('path', {
      d: `M${left} ${y + 3} V${y} H${mid - halfWord - 3} M${mid + halfWord + 3} ${y} H${right} V${y + 3}`,
      stroke: GOLD_PRINT, 'stroke-width': 0.6, fill: 'none',
    }, face);
  }

  // The nameplate.
  roundedRect(face, NAMEPLATE, 4, { fill: 'url(#metal)' });
  roundedRect(face, NAMEPLATE, 4, { fill: 'url(#brushed)' });
  roundedRect(face, NAMEPLATE, 4, { fill: 'none', stroke: 'url(#metal-bevel)', 'stroke-width': 0.7 });
  const plateMiddle = NAMEPLATE.y + NAMEPLATE.height / 2;
  berryMark(face, NAMEPLATE.x + 16, plateMiddle + 2.3, 1.05);
  text(face, description.nameplate, {
    x: NAMEPLATE.x + NAMEPLATE.width - 11, y: plateMiddle, 'font-size': 15, 'text-anchor': 'end',
    'dominant-baseline': 'central', fill: '#161616', 'data-max': NAMEPLATE.width - 50,
  });

  // The display's text hook, laid over the window.
  const displayBox = document.createElement('div');
  displayBox.className = 'display-box';
  displayBox.tabIndex = 0;
  displayBox.setAttribute('role', 'img');
  displayBox.setAttribute('aria-label', words.display);
  percentBox(displayBox, DISPLAY_WINDOW);
  const displayHook = document.createElement('span');
  displayHook.id = 'display';
  displayBox.appendChild(displayHook);
  const toast = document.createElement('div');
  toast.className = 'toast';
  toast.setAttribute('role', 'status');
  percentBox(toast, { x: DISPLAY_WINDOW.x, y: DISPLAY_WINDOW.y + DISPLAY_WINDOW.height + 2, width: DISPLAY_WINDOW.width, height: 0 });
  container.append(displayBox);

  // Switches and keys.
  const power = slideSwitch(container, 'power', POWER_SLOT, words.powerSwitch,
    `${description.power.left} / ${description.power.right}`);
  const mode = description.mode
    ? slideSwitch(container, 'mode', MODE_SLOT, words.modeSwitch, `${description.mode.left} / ${description.mode.right}`)
    : null;
  const keyButtons = new Map();
  for (const key of description.keys) {
    const r = rects.get(key.code);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'key';
    button.dataset.key = String(key.code);
    button.setAttribute('aria-label', key.spokenName || key.main.text || String(key.code));
    if (key.spokenDescription) button.setAttribute('aria-description', key.spokenDescription);
    if (key.tooltip) button.title = key.tooltip;
    percentBox(button, r);
    button.appendChild(keyDrawing(key, r, olive));
    container.appendChild(button);
    keyButtons.set(key.code, button);
  }
  container.append(toast);
  return { svg, cells, displayBox, displayHook, windowShape, power, mode, keyButtons, toast };
}

// Lights the cells as the module describes them; touches only what changed.
export function paintCells(cells, described) {
  for (let n = 0; n < cells.length; ++n) {
    const cell = described[n] || { ch: ' ', point: false, segments: null };
    const lit = litSegments(cell);
    const target = cells[n];
    if (lit !== target.lit) {
      for (const name of SEGMENT_NAMES) target.segments[name].setAttribute('fill', lit.includes(name) ? LED_ON : LED_OFF);
      target.lit = lit;
    }
    const point = !!cell.point;
    if (point !== target.pointLit) {
      target.point.setAttribute('fill', point ? LED_ON : LED_OFF);
      target.pointLit = point;
    }
  }
}
