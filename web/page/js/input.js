// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and switches: the faceplate's buttons under the pointer, Space or
// Enter on a chosen key, and the computer keyboard.
import { calculatorKeyFor } from './keyboard.js';
import { $, state, focusCalculator } from './state.js';
import { repaint, startLoop } from './loop.js';
import { closeMenu } from './menu.js';
import { clearRefusal } from './clipboard.js';

function buttonFor(code) { return state.view?.keyButtons.get(code) ?? null; }

function live() { return state.session && !state.moved; }

export function press(code, source) {
  if (!live()) return;
  if (state.held) release();
  state.held = { code, source };
  clearRefusal();
  buttonFor(code)?.classList.add('pressed');
  state.session.keyDown(state.modelId, code);
  repaint();
  startLoop();
}

export function release() {
  const held = state.held;
  if (!held) return;
  state.held = null;
  buttonFor(held.code)?.classList.remove('pressed');
  if (live()) state.session.keyUp(state.modelId);
  repaint();
  startLoop();
}

function stroke(code) {
  if (!live()) return;
  if (state.held) release();
  clearRefusal();
  const b = buttonFor(code);
  if (b) {
    b.classList.add('pressed');
    setTimeout(() => b.classList.remove('pressed'), 120);
  }
  state.session.keyStroke(state.modelId, code);
  repaint();
  startLoop();
}

export function bindFaceplate() {
  const { keyButtons, power, mode } = state.view;
  for (const [code, b] of keyButtons) {
    b.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();  // keeps the focus where it was
      press(code, `pointer-${event.pointerId}`);
    });
    const up = (event) => {
      if (state.held && state.held.source === `pointer-${event.pointerId}`) release();
    };
    b.addEventListener('pointerup', up);
    b.addEventListener('pointercancel', up);
    b.addEventListener('pointerleave', up);
    // Space or Enter on the focused key (or a click without a pointer press).
    b.addEventListener('click', (event) => {
      if (event.detail === 0) stroke(code);
    });
    b.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  // A pointer press leaves the focus where it was, so Enter goes on typing ENTER.
  for (const control of [power, mode]) control?.addEventListener('pointerdown', (event) => event.preventDefault());
  power.addEventListener('click', () => {
    if (!live()) return;
    if (state.held) release();
    state.session.setPower(state.modelId, !state.session.isOn(state.modelId));
    repaint(true);
    startLoop();
  });
  mode?.addEventListener('click', () => {
    if (!live()) return;
    state.session.setModeSwitch(state.modelId, !state.session.modeSwitchRight(state.modelId));
    repaint(true);
    startLoop();
  });
}

export function isTypingTarget(target) {
  if (!(target instanceof Element)) return false;
  if (target.closest('dialog, #menu')) return true;
  return target.matches('input, textarea, select, [contenteditable=""], [contenteditable="true"]');
}

function onKeyDown(event) {
  if (event.key === 'Escape' && !$('menu').hidden) {
    closeMenu(true);
    event.preventDefault();
    return;
  }
  if (isTypingTarget(event.target) || document.querySelector('dialog[open]')) return;
  if (event.key === 'Escape' && event.target instanceof Element && event.target.closest('#calculator .key, #calculator .switch, #calculator .display-box')) {
    // Escape lets go of the chosen key: typing goes to the calculator again.
    focusCalculator();
    event.preventDefault();
    return;
  }
  if (event.ctrlKey || event.metaKey || event.altKey) return;  // copy and paste come as their own events
  // Space or Enter on a button chosen by keyboard works that button; a button
  // that only kept the focus after a click lets the typing through.
  const target = event.target instanceof Element ? event.target : null;
  const chosen = target?.closest('button');
  if (chosen && (event.key === 'Enter' || event.key === ' ') && chosen.matches(':focus-visible')) return;
  const code = calculatorKeyFor(event, state.description?.computerKeys);
  if (code === null) return;
  event.preventDefault();
  if (event.repeat) return;
  press(code, `keyboard-${event.code || event.key}`);
}

function onKeyUp(event) {
  const source = `keyboard-${event.code || event.key}`;
  // A Space typed to the calculator must not click the button that kept the focus.
  if (event.key === ' ' && state.held && state.held.source === source) event.preventDefault();
  if (state.held && state.held.source === source) release();
}

export function bindKeyboard() {
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => release());
}
