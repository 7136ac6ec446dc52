// SPDX-License-Identifier: GPL-3.0-or-later
// SVG elements for the faceplate: making them, its lettering, gradients,
// rounded boxes, and texts shrunk to the room they have.
const SVG = 'http://www.w3.org/2000/svg';
const FONT = '"Helvetica Neue", Helvetica, Arial, "Liberation Sans", "DejaVu Sans", sans-serif';

export function el(name, attributes = {}, parent = null) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (parent) parent.appendChild(node);
  return node;
}

export function text(parent, content, attributes) {
  const node = el('text', { 'font-family': FONT, 'font-weight': 700, ...attributes }, parent);
  node.textContent = content;
  return node;
}

export function gradient(defs, id, stops, vertical = true) {
  const g = el('linearGradient', { id, x1: 0, y1: 0, x2: vertical ? 0 : 1, y2: vertical ? 1 : 0 }, defs);
  for (const [offset, colour] of stops) el('stop', { offset, 'stop-color': colour }, g);
  return g;
}

export function roundedRect(parent, r, radius, attributes) {
  return el('rect', { x: r.x, y: r.y, width: r.width, height: r.height, rx: radius, ry: radius, ...attributes }, parent);
}

// Shrinks an SVG text to `max` points wide when it is wider (after it is shown).
export function fitTexts(root) {
  for (const node of root.querySelectorAll('text[data-max]')) {
    node.removeAttribute('textLength');
    const max = Number(node.dataset.max);
    let width = 0;
    try { width = node.getComputedTextLength(); } catch { width = 0; }
    if (width > max) {
      node.setAttribute('textLength', String(max));
      node.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
  }
}
