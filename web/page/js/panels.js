// SPDX-License-Identifier: GPL-3.0-or-later
// The program panel (the steps with the pointer's step marked, the title and
// instructions of what was loaded) and the registers panel.
import { fill } from './extra-strings.js';
import { $, state, kind, shown, focusCalculator } from './state.js';

let programKey = '';
let programTimer = 0;
let registersKey = '';
let registersTimer = 0;

function running() { return !!state.session && state.session.isRunning(state.modelId); }

export function scheduleProgramUpdate() {
  if ($('program-panel').hidden || state.moved) return;
  if (running()) {
    // While a program runs the list is read at most once a second.
    if (!programTimer) {
      programTimer = setTimeout(() => {
        programTimer = 0;
        updateProgramPanel(false);
      }, 1000);
    }
    return;
  }
  clearTimeout(programTimer);
  programTimer = setTimeout(() => {
    programTimer = 0;
    updateProgramPanel(false);
  }, 60);
}

export function updateProgramPanel(force) {
  if ($('program-panel').hidden || !state.session) return;
  $('program-heading').textContent = state.words.programWindowTitle || state.words.showProgram;
  $('program-close').setAttribute('aria-label', state.words.close);
  $('program-close').title = state.words.close;
  const view = kind() ? state.session.programView(state.modelId) : { available: false, steps: [] };
  const key = JSON.stringify(view);
  if (!force && key === programKey) return;
  programKey = key;
  const title = $('program-title');
  const notes = $('program-notes');
  const list = $('program-steps');
  list.replaceChildren();
  if (!view.available) {
    title.textContent = view.title || state.words.noProgramMemory;
    notes.textContent = '';
    return;
  }
  title.textContent = shown(view.title || state.words.keyedProgram, 160);
  $('program-changed').textContent = view.pointer < 0 && view.running ? state.words.stepUnknown : '';
  notes.textContent = view.notes || '';
  let currentItem = null;
  view.steps.forEach((step, index) => {
    const li = document.createElement('li');
    // The line names its step number itself, as the desktop's program window shows it.
    const line = String(step.text ?? '');
    li.textContent = line.startsWith(step.number) ? line : `${step.number}  ${line}`;
    if (index === view.pointer) {
      li.setAttribute('aria-current', 'step');
      currentItem = li;
    }
    list.appendChild(li);
  });
  if (currentItem) {
    const top = currentItem.offsetTop - list.offsetTop;
    if (top < list.scrollTop || top + currentItem.offsetHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = Math.max(0, top - list.clientHeight / 2);
    }
  }
}

// A phone shows one panel at a time, over the calculator.
function narrowScreen() { return window.matchMedia('(max-width: 760px)').matches; }

export function showProgramPanel(show) {
  $('program-panel').hidden = !show;
  if (show) {
    if (narrowScreen()) $('registers-panel').hidden = true;
    updateProgramPanel(true);
  }
}

export function scheduleRegistersUpdate() {
  if ($('registers-panel').hidden || registersTimer || state.moved) return;
  registersTimer = setTimeout(() => {
    registersTimer = 0;
    updateRegistersPanel(false);
  }, running() ? 1000 : 60);
}

export function updateRegistersPanel(force) {
  if ($('registers-panel').hidden || !state.session) return;
  $('registers-heading').textContent = fill(state.words.registersTitle, state.description?.name ?? '');
  $('registers-close').setAttribute('aria-label', state.words.close);
  $('registers-close').title = state.words.close;
  const registers = state.session.registers(state.modelId);
  const key = JSON.stringify(registers);
  if (!force && key === registersKey) return;
  registersKey = key;
  const body = $('registers-table').tBodies[0];
  body.replaceChildren();
  for (const r of registers) {
    const tr = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = r.name;
    tr.appendChild(th);
    tr.insertCell().textContent = r.value;
  }
}

export function showRegistersPanel(show) {
  $('registers-panel').hidden = !show;
  if (show) {
    if (narrowScreen()) $('program-panel').hidden = true;
    updateRegistersPanel(true);
  }
}

export function bindPanels() {
  const closer = (panel, show) => {
    $(`${panel}-close`).addEventListener('click', () => {
      show(false);
      focusCalculator();
    });
    $(`${panel}-panel`).addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      show(false);
      focusCalculator();
    });
  };
  closer('program', showProgramPanel);
  closer('registers', showRegistersPanel);
}
