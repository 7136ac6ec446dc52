// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's modules share: the module, the tab's session, the model on
// screen, its description and words, and the faceplate drawn.
export const state = {
  M: null,
  session: null,   // the module's Session of this tab
  lang: 'en',
  catalogue: [],
  modelId: '',
  description: null,
  words: {},
  view: null,
  held: null,      // {code, source}
  moved: false,    // the calculator is live in another tab
};

export const $ = (id) => document.getElementById(id);
export const now = () => performance.now() / 1000;

export function entry(id = state.modelId) { return state.catalogue.find((m) => m.id === id); }
export function kind() { return entry()?.memoryKind ?? ''; }

// Text from a file or the user shown where the page has room for it: control
// characters made visible, cut to `max` characters.
export function shown(text, max = 120) {
  const visible = String(text ?? '').replace(/[\u0000-\u001f\u007f]/g,
    (c) => String.fromCharCode(c === '\u007f' ? 0x2421 : 0x2400 + c.charCodeAt(0)));
  return visible.length > max ? `${visible.slice(0, max - 1)}…` : visible;
}

// The calculator takes the focus: typing goes on reaching its keys.
export function focusCalculator() {
  $('calculator').focus({ preventScroll: true });
}
