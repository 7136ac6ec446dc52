// SPDX-License-Identifier: GPL-3.0-or-later
// Time and drawing: the frames that tick the calculator while it wants
// time, the display and switches drawn after each change, and the spoken
// display once it settles.
import { paintCells } from './faceplate.js';
import { $, state, now } from './state.js';
import { memoryChanged } from './session.js';
import { scheduleProgramUpdate, scheduleRegistersUpdate } from './panels.js';
import { showError } from './errors.js';

let lastChange = -1;
let lastCells = '';
let loopRunning = false;
let announceTimer = 0;
let lastAnnounced = '';

// The next repaint draws everything, changed or not.
export function invalidate() {
  lastChange = -1;
  lastCells = '';
  lastAnnounced = '';
}

function updateSwitches() {
  const { power, mode } = state.view;
  const on = state.session.isOn(state.modelId);
  power.setAttribute('aria-checked', String(on));
  power.classList.toggle('right', on);
  if (mode) {
    const right = state.session.modeSwitchRight(state.modelId);
    mode.setAttribute('aria-checked', String(right));
    mode.classList.toggle('right', right);
  }
}

export function repaint(force = false) {
  const session = state.session;
  if (!session || !state.view || state.moved) return;
  const count = session.changeCount();
  if (!force && count === lastChange) return;
  const changed = count !== lastChange;
  lastChange = count;
  const cells = session.displayCells(state.modelId);
  const key = JSON.stringify(cells);
  if (key !== lastCells) {
    lastCells = key;
    paintCells(state.view.cells, cells);
  }
  const text = session.displayText(state.modelId);
  if (state.view.displayHook.textContent !== text) state.view.displayHook.textContent = text;
  updateSwitches();
  scheduleAnnounce();
  if (changed) memoryChanged();
  scheduleProgramUpdate();
  scheduleRegistersUpdate();
}

// The spoken display, once the display settles.
function scheduleAnnounce() {
  clearTimeout(announceTimer);
  announceTimer = setTimeout(() => {
    const session = state.session;
    if (!session || state.moved || session.isRunning(state.modelId)) return;
    const spoken = session.spokenDisplay(state.modelId);
    state.view.displayBox.setAttribute('aria-label', `${state.words.display}: ${spoken}`);
    if (spoken !== lastAnnounced) {
      lastAnnounced = spoken;
      $('announce').textContent = spoken;
    }
  }, 450);
}

export function startLoop() {
  if (loopRunning || !state.session || state.moved) return;
  if (!state.session.wantsTicks(state.modelId)) return;
  loopRunning = true;
  requestAnimationFrame(frame);
}

function frame() {
  const session = state.session;
  if (!session || state.moved || !session.wantsTicks(state.modelId)) {
    loopRunning = false;
    repaint();
    return;
  }
  try {
    session.tick(state.modelId, now());
  } catch (error) {
    loopRunning = false;
    showError(String(error?.message ?? error));
    return;
  }
  repaint();
  requestAnimationFrame(frame);
}
