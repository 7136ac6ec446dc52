// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator on screen: which model, in which language, drawn from the
// module's description; and what the page shows when another tab took it.
import { buildFaceplate } from './faceplate.js';
import { fitTexts } from './svg.js';
import { button } from './dialogs.js';
import { extraStrings } from './extra-strings.js';
import { $, state, entry, now, focusCalculator } from './state.js';
import { bindFaceplate, release } from './input.js';
import { invalidate, repaint, startLoop } from './loop.js';
import { buildMenu } from './menu.js';
import { updateProgramPanel, updateRegistersPanel } from './panels.js';
import { openSession, saveNow, take, whenMoved } from './session.js';
import { showError } from './errors.js';

function readWords() {
  state.words = { ...extraStrings(state.lang), ...state.M.strings(state.lang, state.modelId) };
}

export function render() {
  readWords();
  state.description = state.M.description(state.modelId, state.lang);
  document.documentElement.lang = state.lang;
  document.title = `${state.description?.name ?? ''} — Brambling`;
  const container = $('calculator');
  container.setAttribute('aria-label', state.description?.name ?? '');
  state.view = buildFaceplate(container, state.description, state.words);
  bindFaceplate();
  fitTexts(container);
  invalidate();
  buildMenu();
  updateProgramPanel(true);
  updateRegistersPanel(true);
  repaint(true);
  if (!state.session.canRun(state.modelId)) {
    const why = state.session.problem(state.modelId);
    if (why) showError(why);
  }
}

function movedBox() { return $('moved'); }

function showMoved() {
  const box = movedBox();
  const text = document.createElement('p');
  text.textContent = state.words.calculatorMoved;
  box.replaceChildren(text, button(state.words.takeBack, () => showModel(state.modelId).then(focusCalculator), 'primary'));
  box.hidden = false;
}

whenMoved(() => {
  if (state.held) state.held = null;
  showMoved();
});

// Puts the model on screen: this tab takes it from any other, and the
// session starts afresh from what storage holds.
export async function showModel(id) {
  if (!entry(id)) return;
  if (state.held) release();
  await take(id);
  openSession();
  state.session.setModel(id);
  state.modelId = id;
  state.moved = false;
  movedBox().hidden = true;
  try {
    const url = new URL(window.location.href);
    url.searchParams.set('model', id);
    history.replaceState(history.state, '', url);
  } catch {
    // the address stays as it is
  }
  state.session.setActive(id, true, now());
  render();
  startLoop();
}

// The session again from storage (new ROM files), the model kept.
export function reopen() {
  saveNow();
  openSession();
  state.session.setActive(state.modelId, true, now());
  render();
  startLoop();
}

export function setLanguage(lang) {
  state.session.setLanguage(lang);
  state.lang = state.session.language();
  saveNow();
  render();
}

export function setSpeed(fast) {
  state.session.setFastSpeed(fast);
  saveNow();
}

export function setEngine(microcode) {
  state.session.setUseMicrocode(microcode);
  saveNow();
  render();
  startLoop();
}
