// SPDX-License-Identifier: GPL-3.0-or-later
// The page: one calculator per model on the module, its faceplate, the
// keyboard, the menu, programs and browser storage.
import { buildFaceplate, fitTexts, paintCells } from './faceplate.js';
import { addMessage, alertDialog, choiceDialog, confirmDialog, promptDialog, open as openDialog, button } from './dialogs.js';
import { extraStrings, fill } from './extra-strings.js';
import { calculatorKeyFor } from './keyboard.js';
import * as store from './storage.js';

const KEYS = {
  language: 'brambling.language',
  model: 'brambling.model',
  speed: 'brambling.programSpeed',
  // The microcode engine keeps the chip's registers, the simulation its own
  // image: each under a key of its own, so a change of engine loses neither.
  memory: (id, engine = 'simulation') =>
    (engine === 'microcode' ? `brambling.memory.${id}.microcode` : `brambling.memory.${id}`),
  loaded: (id) => `brambling.loaded.${id}`,
  programs: (kind) => `brambling.programs.${kind}`,
  rom: (file) => `brambling.rom.${file}`,
  engine: (id) => `brambling.engine.${id}`,
};

const state = {
  M: null,
  lang: 'en',
  catalogue: [],
  modelId: '',
  calculators: new Map(),  // id -> {calc, engine}
  description: null,
  words: {},
  view: null,
  lastChange: -1,
  lastCells: '',
  loopRunning: false,
  held: null,  // {code, source}
  saveTimer: 0,
  announceTimer: 0,
  lastAnnounced: '',
  programJSON: '',
  programTimer: 0,
  registersJSON: '',
  registersTimer: 0,
};

const $ = (id) => document.getElementById(id);
const now = () => performance.now() / 1000;
const parse = (json, fallback) => {
  try {
    return JSON.parse(json);
  } catch {
    return fallback;
  }
};

function entry(id = state.modelId) { return state.catalogue.find((m) => m.id === id); }
function current() { return state.calculators.get(state.modelId)?.calc ?? null; }

// ---- Language and model at start -------------------------------------------------------

function initialLanguage() {
  const stored = store.read(KEYS.language);
  if (stored === 'en' || stored === 'de') return stored;
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  return /^de\b/i.test(first) ? 'de' : 'en';
}

function initialModel() {
  const ids = state.catalogue.map((m) => m.id);
  let asked = null;
  try {
    asked = new URLSearchParams(window.location.search).get('model');
  } catch {
    asked = null;
  }
  if (asked && ids.includes(asked)) return asked;
  if (asked) {
    const found = state.M.findModel(asked);
    if (found && ids.includes(found)) return found;
  }
  const stored = store.read(KEYS.model);
  if (stored && ids.includes(stored)) return stored;
  return ids.includes('hp25c') ? 'hp25c' : ids[0];
}

function readWords() {
  state.words = { ...extraStrings(state.lang), ...parse(state.M.strings(state.lang, state.modelId), {}) };
}

// ---- Calculators, engines and continuous memory -------------------------------------

function romBytes(id) {
  const file = entry(id)?.romFile;
  if (!file) return null;
  const bytes = store.readBytes(KEYS.rom(file));
  return bytes instanceof Uint8Array && bytes.length ? bytes : null;
}

function wantedEngine(id) {
  const rom = romBytes(id);
  if (!rom) return 'simulation';
  const stored = store.read(KEYS.engine(id));
  if (stored === 'microcode' || stored === 'simulation') return stored;
  return entry(id)?.hasReplica === false ? 'microcode' : 'simulation';
}

function applySpeed(calc) {
  try {
    calc.setProgramSpeed(store.read(KEYS.speed) === 'fast');
  } catch (error) {
    console.warn(error);
  }
}

function makeCalculator(id, engine) {
  const rom = engine === 'microcode' ? romBytes(id) : null;
  let calc = new state.M.Calculator(id, rom);
  // A calculator that cannot run (an unusable ROM) leaves the kept memory alone.
  if (entry(id)?.continuousMemory && calc.canRun() && !restoreMemory(id, calc, engine)) {
    // A refused memory may have left part of itself behind: start on a new calculator.
    calc.delete();
    calc = new state.M.Calculator(id, rom);
  }
  applySpeed(calc);
  return calc;
}

function calculatorFor(id) {
  let slot = state.calculators.get(id);
  if (!slot) {
    const engine = wantedEngine(id);
    slot = { calc: makeCalculator(id, engine), engine };
    state.calculators.set(id, slot);
  }
  return slot.calc;
}

// Takes back the title and notes of the program that was loaded, kept beside
// continuous memory; a record that does not fit is dropped.
function restoreLoadedRecord(id, calc) {
  const raw = store.read(KEYS.loaded(id));
  if (raw === null) return;
  const record = parse(raw, null);
  let ok = false;
  try {
    ok = !!record && Array.isArray(record.steps) &&
      calc.restoreLoadedRecord(String(record.title ?? ''), String(record.name ?? ''), String(record.notes ?? ''), record.steps);
  } catch {
    ok = false;
  }
  if (!ok) store.remove(KEYS.loaded(id));
}

// Restores the kept continuous memory; false when it was damaged (then it is
// kept aside under another name and the user is told once).
function restoreMemory(id, calc, engine) {
  const key = KEYS.memory(id, engine);
  const bytes = store.readBytes(key);
  if (bytes === null) return true;
  if (bytes instanceof Uint8Array && bytes.length === 0) {
    // An empty value holds nothing to lose: the calculator starts fresh without a word.
    store.remove(key);
    return true;
  }
  let ok = false;
  if (bytes instanceof Uint8Array) {
    try {
      ok = calc.restoreMemory(bytes) === true;
    } catch {
      ok = false;
    }
  }
  if (ok) {
    restoreLoadedRecord(id, calc);
    return true;
  }
  // Keep the damaged memory aside and start fresh.
  const raw = store.read(key);
  if (raw !== null) store.write(`${key}.damaged`, raw);
  store.remove(key);
  queueMicrotask(() => {
    readWords();
    alertDialog(entry(id)?.name ?? '', state.words.memoryDamaged, state.words.close);
  });
  return false;
}

function memoryMaySave(calc) {
  return !state.held && !calc.isRunning();
}

function saveMemory(id, force = false) {
  const slot = state.calculators.get(id);
  if (!slot || !entry(id)?.continuousMemory) return;
  const calc = slot.calc;
  if (!force && !memoryMaySave(calc)) return;
  if (calc.isRunning()) return;  // never while a program runs
  try {
    const bytes = calc.savedMemory();
    if (bytes && bytes.length) store.writeBytes(KEYS.memory(id, slot.engine), bytes);
    const record = calc.loadedRecord();
    if (record && record !== 'null') store.write(KEYS.loaded(id), record);
    else store.remove(KEYS.loaded(id));
  } catch (error) {
    console.warn(error);
  }
}

function scheduleSave() {
  if (!entry()?.continuousMemory) return;
  clearTimeout(state.saveTimer);
  state.saveTimer = setTimeout(function attempt() {
    const calc = current();
    if (!calc) return;
    if (!memoryMaySave(calc)) {
      state.saveTimer = setTimeout(attempt, 500);
      return;
    }
    saveMemory(state.modelId);
  }, 500);
}

function saveAllMemories() {
  for (const id of state.calculators.keys()) saveMemory(id, true);
}

function persistUserFile(kind) {
  try {
    const bytes = state.M.userFile(kind);
    const ok = bytes && bytes.length ? store.writeBytes(KEYS.programs(kind), bytes) : (store.remove(KEYS.programs(kind)), true);
    if (!ok) showError(state.words.storageFailed);
  } catch (error) {
    showError(String(error?.message ?? error));
  }
}

function restoreUserFiles() {
  const kinds = new Set(state.catalogue.map((m) => m.memoryKind).filter(Boolean));
  for (const kind of kinds) {
    const bytes = store.readBytes(KEYS.programs(kind));
    if (bytes instanceof Uint8Array && bytes.length) {
      try {
        state.M.setUserFile(kind, bytes);
      } catch (error) {
        console.warn(error);
      }
    }
  }
}

// ---- Drawing ------------------------------------------------------------------------

function render() {
  const calc = calculatorFor(state.modelId);
  readWords();
  state.description = parse(state.M.description(state.modelId, state.lang), null);
  document.documentElement.lang = state.lang;
  document.title = `${state.description?.name ?? ''} — Brambling`;
  const container = $('calculator');
  container.setAttribute('aria-label', state.description?.name ?? '');
  state.view = buildFaceplate(container, state.description, state.words);
  bindFaceplate();
  fitTexts(container);
  state.lastChange = -1;
  state.lastCells = '';
  state.programJSON = '';
  buildMenu();
  updateProgramPanel(true);
  updateRegistersPanel(true);
  repaint();
  if (!calc.canRun()) {
    const why = calc.problem(state.lang);
    if (why) showError(why);
  }
}

function updateSwitches(calc) {
  const { power, mode } = state.view;
  const on = calc.isOn();
  power.setAttribute('aria-checked', String(on));
  power.classList.toggle('right', on);
  if (mode) {
    const right = calc.modeSwitchRight();
    mode.setAttribute('aria-checked', String(right));
    mode.classList.toggle('right', right);
  }
}

function repaint(force = false) {
  const calc = current();
  if (!calc || !state.view) return;
  const count = calc.changeCount();
  if (!force && count === state.lastChange) return;
  state.lastChange = count;
  const cellsJSON = calc.displayCells();
  if (cellsJSON !== state.lastCells) {
    state.lastCells = cellsJSON;
    paintCells(state.view.cells, parse(cellsJSON, []));
  }
  const text = calc.displayText();
  if (state.view.displayHook.textContent !== text) state.view.displayHook.textContent = text;
  updateSwitches(calc);
  scheduleAnnounce();
  scheduleSave();
  scheduleProgramUpdate();
  scheduleRegistersUpdate();
}

// The spoken display, once the display settles.
function scheduleAnnounce() {
  clearTimeout(state.announceTimer);
  state.announceTimer = setTimeout(() => {
    const calc = current();
    if (!calc || calc.isRunning()) return;
    const spoken = calc.spokenDisplay(state.lang);
    const label = `${state.words.display}: ${spoken}`;
    state.view.displayBox.setAttribute('aria-label', label);
    if (spoken !== state.lastAnnounced) {
      state.lastAnnounced = spoken;
      $('announce').textContent = spoken;
    }
  }, 450);
}

// ---- Time ---------------------------------------------------------------------------

function startLoop() {
  if (state.loopRunning) return;
  const calc = current();
  if (!calc || !calc.wantsTicks()) return;
  state.loopRunning = true;
  requestAnimationFrame(frame);
}

function frame() {
  const calc = current();
  if (!calc || !calc.wantsTicks()) {
    state.loopRunning = false;
    repaint();
    return;
  }
  try {
    calc.tick(now());
  } catch (error) {
    state.loopRunning = false;
    showError(String(error?.message ?? error));
    return;
  }
  repaint();
  requestAnimationFrame(frame);
}

// ---- Keys and switches --------------------------------------------------------------

function buttonFor(code) { return state.view?.keyButtons.get(code) ?? null; }

function press(code, source) {
  const calc = current();
  if (!calc) return;
  if (state.held) release();
  state.held = { code, source };
  buttonFor(code)?.classList.add('pressed');
  calc.keyDown(code);
  repaint();
  startLoop();
}

function release() {
  const calc = current();
  const held = state.held;
  if (!held) return;
  state.held = null;
  buttonFor(held.code)?.classList.remove('pressed');
  if (calc) calc.keyUp();
  repaint();
  startLoop();
}

function stroke(code) {
  const calc = current();
  if (!calc) return;
  if (state.held) release();
  const b = buttonFor(code);
  if (b) {
    b.classList.add('pressed');
    setTimeout(() => b.classList.remove('pressed'), 120);
  }
  calc.keyStroke(code);
  repaint();
  startLoop();
}

function bindFaceplate() {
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
    const calc = current();
    const on = !calc.isOn();
    if (state.held) release();
    calc.setPower(on);
    if (!on) saveMemory(state.modelId, true);
    repaint(true);
    startLoop();
  });
  if (mode) {
    mode.addEventListener('click', () => {
      const calc = current();
      calc.setModeSwitch(!calc.modeSwitchRight());
      repaint(true);
      startLoop();
    });
  }
}

function isTypingTarget(target) {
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
  // A Space typed to the calculator must not click the button that kept the focus.
  if (event.key === ' ' && state.held && state.held.source === `keyboard-${event.code || event.key}`) event.preventDefault();
  if (state.held && state.held.source === `keyboard-${event.code || event.key}`) release();
}

// ---- Copy and paste -----------------------------------------------------------------

function toast(message, refusal = false) {
  const t = state.view?.toast;
  if (!t) return;
  t.textContent = message;
  t.classList.toggle('refusal', refusal);
  t.classList.add('shown');
  clearTimeout(t.timer);
  t.timer = setTimeout(() => t.classList.remove('shown'), 2600);
}

function flashDisplay() {
  const box = state.view?.displayBox;
  if (!box) return;
  box.classList.remove('flash');
  void box.offsetWidth;
  box.classList.add('flash');
  setTimeout(() => box.classList.remove('flash'), 700);
}

function copyNumber() {
  const calc = current();
  const text = calc ? calc.copyText() : '';
  if (!text) {
    toast(calc ? calc.copyRefusal(state.lang) : state.words.copyNoNumber, true);
    return;
  }
  const done = () => toast(fill(state.words.copied, text));
  const failed = () => toast(state.words.clipboardFailed, true);
  try {
    navigator.clipboard.writeText(text).then(done, failed);
  } catch {
    failed();
  }
}

function pasteText(text) {
  const calc = current();
  if (!calc) return;
  const refusal = calc.paste(String(text ?? ''), state.lang);
  repaint();
  startLoop();
  if (refusal) {
    flashDisplay();
    toast(refusal, true);
  }
}

function pasteFromClipboard() {
  try {
    navigator.clipboard.readText().then(pasteText, () => toast(state.words.pasteUnavailable, true));
  } catch {
    toast(state.words.pasteUnavailable, true);
  }
}

function onCopy(event) {
  if (isTypingTarget(event.target) || document.querySelector('dialog[open]')) return;
  const selection = window.getSelection();
  if (selection && String(selection).length) return;  // the page's own text
  const calc = current();
  if (!calc) return;
  event.preventDefault();
  const text = calc.copyText();
  if (!text) {
    toast(calc.copyRefusal(state.lang), true);
    return;
  }
  event.clipboardData.setData('text/plain', text);
  toast(fill(state.words.copied, text));
}

function onPaste(event) {
  if (isTypingTarget(event.target) || document.querySelector('dialog[open]')) return;
  event.preventDefault();
  pasteText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
}

// ---- Errors -------------------------------------------------------------------------

function showError(message) {
  if (!message) return Promise.resolve();
  return alertDialog(state.description?.name ?? 'Brambling', message, state.words.close ?? 'Close');
}

// ---- Programs -----------------------------------------------------------------------

function kind() { return entry()?.memoryKind ?? ''; }

function afterLoad(result) {
  repaint(true);
  startLoop();
  updateProgramPanel(true);
  if (!result?.ok) return showError(result?.error || state.words.fileUnreadable);
  scheduleSave();
  return Promise.resolve();
}

async function loadBytes(bytes) {
  const calc = current();
  if (!calc || !kind()) return;
  let result = parse(calc.loadListing(bytes, -1, state.lang), null);
  if (result?.ok && Array.isArray(result.programs) && result.programs.length > 1) {
    const chosen = await choiceDialog(state.words.importListing, state.words.chooseProgram,
      [{ heading: '', items: result.programs.map((p) => ({ label: /^\d/.test(p.title) ? p.title : `${p.number}  ${p.title}`, value: p.number })) }],
      state.words.cancel);
    if (chosen !== null && chosen !== result.programs[0].number) {
      result = parse(calc.loadListing(bytes, chosen, state.lang), null);
    }
  }
  await afterLoad(result);
}

async function readFileBytes(file) {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    await showError(state.words.fileUnreadable);
    return null;
  }
}

async function importListing(file) {
  try {
    await importListingUnguarded(file);
  } catch (error) {
    await showError(String(error?.message ?? error));
  }
}

async function importListingUnguarded(file) {
  if (!file) return;
  if (!kind()) {
    await showError(state.words.noProgramMemory);
    return;
  }
  const bytes = await readFileBytes(file);
  if (bytes) await loadBytes(bytes);
}

async function loadApplication() {
  const groups = parse(state.M.applications(kind(), state.lang), []);
  const chosen = await choiceDialog(state.words.loadApplication, '', groups.map((g) => ({
    heading: g.collection,
    items: g.programs.map((p) => ({ label: p.title, detail: p.notes, value: { ...p, collection: g.collection } })),
  })), state.words.cancel, state.words.noApplications);
  if (!chosen) return;
  await afterLoad(parse(current().loadFile(chosen.file, chosen.number, state.lang, chosen.collection ?? ''), null));
}

async function loadSaved() {
  const saved = parse(state.M.userPrograms(kind(), state.lang), []);
  const chosen = await choiceDialog(state.words.loadProgram, '', [{
    heading: '', items: saved.map((p) => ({ label: p.title || p.name, detail: p.notes, value: p.number })),
  }], state.words.cancel, state.words.noSavedPrograms);
  if (chosen === null) return;
  await afterLoad(parse(current().loadListing(state.M.userFile(kind()), chosen, state.lang), null));
}

async function saveProgram() {
  const view = parse(current().programView(state.lang), {});
  const name = await promptDialog(state.words.saveNewTitle || state.words.saveProgram, state.words.nameInfo, state.words.namePlaceholder,
    state.words.save, state.words.cancel, view.title || '');
  if (!name) return;
  const saved = parse(state.M.userPrograms(kind(), state.lang), []);
  const same = saved.find((p) => (p.name || p.title || '').toLowerCase() === name.toLowerCase());
  let over = -1;
  if (same) {
    const replace = await confirmDialog(state.words.saveProgram, fill(state.words.replaceQuestionTemplate, name),
      state.words.replace, state.words.cancel);
    if (!replace) return;
    over = same.number;
  }
  const result = parse(current().saveUser(name, over, state.lang), null);
  if (!result?.ok) {
    await showError(result?.error || state.words.storageFailed);
    return;
  }
  persistUserFile(kind());
  updateProgramPanel(true);
}

async function deleteSaved() {
  const saved = parse(state.M.userPrograms(kind(), state.lang), []);
  const chosen = await choiceDialog(state.words.deleteProgram, '', [{
    heading: '', items: saved.map((p) => ({ label: p.title || p.name, detail: p.notes, value: p })),
  }], state.words.cancel, state.words.noSavedPrograms);
  if (!chosen) return;
  const question = state.M.deleteQuestion(chosen.number, chosen.name || chosen.title, state.lang);
  const sure = await confirmDialog(state.words.deleteProgram, question, state.words.deleteItem, state.words.cancel);
  if (!sure) return;
  const result = parse(state.M.removeUser(kind(), chosen.number, state.lang), null);
  if (!result?.ok) {
    await showError(result?.error || state.words.storageFailed);
    return;
  }
  persistUserFile(kind());
}

function exportListing() {
  const calc = current();
  let bytes;
  try {
    bytes = calc.exportListing();
  } catch (error) {
    showError(String(error?.message ?? error));
    return;
  }
  if (!bytes || !bytes.length) {
    showError(state.words.programUnavailable || state.words.noProgramMemory);
    return;
  }
  let name = '';
  try {
    name = calc.exportName();
  } catch {
    name = '';
  }
  if (!name) {
    const view = parse(calc.programView(state.lang), {});
    const base = String(view.title || '').replace(/[\\/:*?"<>|\u0000-\u001f]+/g, ' ').replace(/\s+/g, ' ').trim().slice(0, 80);
    name = base ? `${base}.txt` : 'program.txt';
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=ISO-8859-1' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function copyListing() {
  let text = '';
  try {
    const bytes = current().exportListing();
    if (!bytes || !bytes.length) {
      showError(state.words.programUnavailable || state.words.noProgramMemory);
      return;
    }
    text = new TextDecoder('iso-8859-1').decode(bytes);
  } catch (error) {
    showError(String(error?.message ?? error));
    return;
  }
  try {
    navigator.clipboard.writeText(text).then(() => toast(state.words.listingCopied),
      () => toast(state.words.clipboardFailed, true));
  } catch {
    toast(state.words.clipboardFailed, true);
  }
}

// The program panel: the steps with the pointer's step marked, title and notes.
function scheduleProgramUpdate() {
  if ($('program-panel').hidden) return;
  const calc = current();
  if (!calc) return;
  if (calc.isRunning()) {
    // While a program runs the list is read at most once a second.
    if (!state.programTimer) {
      state.programTimer = setTimeout(() => {
        state.programTimer = 0;
        updateProgramPanel(false);
      }, 1000);
    }
    return;
  }
  clearTimeout(state.programTimer);
  state.programTimer = setTimeout(() => {
    state.programTimer = 0;
    updateProgramPanel(false);
  }, 60);
}

function updateProgramPanel(force) {
  const panel = $('program-panel');
  if (panel.hidden) return;
  const calc = current();
  const heading = $('program-heading');
  heading.textContent = state.words.programWindowTitle || state.words.showProgram;
  $('program-close').setAttribute('aria-label', state.words.close);
  $('program-close').title = state.words.close;
  const json = kind() && calc ? calc.programView(state.lang) : '';
  if (!force && json === state.programJSON) return;
  state.programJSON = json;
  const view = parse(json, { available: false, steps: [] });
  const title = $('program-title');
  const notes = $('program-notes');
  const list = $('program-steps');
  list.replaceChildren();
  if (!view.available) {
    title.textContent = state.words.noProgramMemory;
    notes.textContent = '';
    return;
  }
  title.textContent = view.title || state.words.keyedProgram;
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
    const box = list;
    const top = currentItem.offsetTop - box.offsetTop;
    if (top < box.scrollTop || top + currentItem.offsetHeight > box.scrollTop + box.clientHeight) {
      box.scrollTop = Math.max(0, top - box.clientHeight / 2);
    }
  }
}

function showProgramPanel(show) {
  $('program-panel').hidden = !show;
  if (show) {
    if (narrowScreen()) $('registers-panel').hidden = true;
    updateProgramPanel(true);
  }
}

// A phone shows one panel at a time, over the calculator.
function narrowScreen() { return window.matchMedia('(max-width: 760px)').matches; }

// The registers panel: the stack, LAST X and the storage registers.
function scheduleRegistersUpdate() {
  if ($('registers-panel').hidden || state.registersTimer) return;
  const calc = current();
  const wait = calc && calc.isRunning() ? 1000 : 60;
  state.registersTimer = setTimeout(() => {
    state.registersTimer = 0;
    updateRegistersPanel(false);
  }, wait);
}

function updateRegistersPanel(force) {
  const panel = $('registers-panel');
  if (panel.hidden) return;
  $('registers-heading').textContent = fill(state.words.registersTitle, state.description?.name ?? '');
  $('registers-close').setAttribute('aria-label', state.words.close);
  $('registers-close').title = state.words.close;
  const calc = current();
  const json = calc && calc.registers ? calc.registers() : '[]';
  if (!force && json === state.registersJSON) return;
  state.registersJSON = json;
  const body = $('registers-table').tBodies[0];
  body.replaceChildren();
  for (const r of parse(json, [])) {
    const tr = body.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = r.name;
    tr.appendChild(th);
    tr.insertCell().textContent = r.value;
  }
}

function showRegistersPanel(show) {
  $('registers-panel').hidden = !show;
  if (show) {
    if (narrowScreen()) $('program-panel').hidden = true;
    updateRegistersPanel(true);
  }
}

// ---- ROM files and engines ----------------------------------------------------------

async function storeRomFiles(files) {
  const problems = [];
  for (const file of files) {
    const base = file.name.replace(/\.obj$/i, '');
    const match = state.catalogue.find((m) => m.romFile && m.romFile.toLowerCase() === base.toLowerCase());
    if (!match) {
      problems.push(fill(state.words.romNotMatched, file.name));
      continue;
    }
    const bytes = await readFileBytes(file);
    if (!bytes) continue;
    // Only a file the microcode engine can run on is kept.
    let why = '';
    try {
      const trial = new state.M.Calculator(match.id, bytes);
      why = trial.canRun() ? '' : trial.problem(state.lang) || fill(state.words.romNotMatched, file.name);
      trial.delete();
    } catch (error) {
      why = String(error?.message ?? error);
    }
    if (why) {
      problems.push(why);
      continue;
    }
    if (!store.writeBytes(KEYS.rom(match.romFile), bytes)) problems.push(state.words.romStorageFull);
  }
  buildMenu();
  if (problems.length) await showError(problems.join('\n'));
}

function romDialog() {
  const w = state.words;
  return openDialog(w.romFilesItem.replace(/…$/, ''), (dialog, settle, row) => {
    for (const text of [w.romFilesWebInfo, w.runWithoutROM]) addMessage(dialog, text);
    const list = document.createElement('ul');
    list.className = 'rom-list';
    const files = [...new Set(state.catalogue.map((m) => m.romFile).filter(Boolean))];
    const refresh = () => {
      list.replaceChildren();
      for (const file of files) {
        if (!store.read(KEYS.rom(file))) continue;
        const li = document.createElement('li');
        li.textContent = `${file}.obj `;
        li.appendChild(button(w.deleteItem, () => {
          store.remove(KEYS.rom(file));
          refresh();
          buildMenu();
        }));
        list.appendChild(li);
      }
      if (!list.children.length) {
        const li = document.createElement('li');
        li.textContent = w.romNone;
        list.appendChild(li);
      }
    };
    refresh();
    const heading = document.createElement('p');
    heading.textContent = w.romStored;
    dialog.append(heading, list);
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.obj';
    input.multiple = true;
    input.hidden = true;
    input.addEventListener('change', async () => {
      try {
        await storeRomFiles([...input.files]);
      } catch (error) {
        await showError(String(error?.message ?? error));
      }
      input.value = '';
      refresh();
    });
    dialog.appendChild(input);
    row(dialog, [button(w.romChoose, () => input.click()), button(w.close, () => settle(true), 'primary')]);
  });
}

function switchEngine(wanted) {
  const id = state.modelId;
  const engine = wanted === 'microcode' && romBytes(id) ? 'microcode' : 'simulation';
  const slot = state.calculators.get(id);
  store.write(KEYS.engine(id), engine);
  if (slot && slot.engine === engine) {
    buildMenu();
    return;
  }
  if (slot) {
    saveMemory(id, true);
    if (state.held) release();
    try {
      slot.calc.delete();
    } catch {
      // already gone
    }
    state.calculators.delete(id);
  }
  const calc = makeCalculator(id, engine);
  state.calculators.set(id, { calc, engine });
  calc.setActive(true, now());
  render();
  startLoop();
}

// ---- Model and language -------------------------------------------------------------

function showModel(id) {
  if (!entry(id)) return;
  const old = current();
  if (old) {
    if (state.held) release();
    saveMemory(state.modelId, true);
    old.setActive(false, now());
  }
  state.modelId = id;
  store.write(KEYS.model, id);
  try {
    const url = new URL(window.location.href);
    url.searchParams.set('model', id);
    history.replaceState(history.state, '', url);
  } catch {
    // the address stays as it is
  }
  const calc = calculatorFor(id);
  calc.setActive(true, now());
  render();
  startLoop();
}

function setLanguage(lang) {
  state.lang = lang === 'de' ? 'de' : 'en';
  store.write(KEYS.language, state.lang);
  state.catalogue = parse(state.M.catalogue(state.lang), state.catalogue);
  state.lastAnnounced = '';
  render();
}

// ---- Menu ---------------------------------------------------------------------------

function menuSelect(label, options, value, onChange) {
  const wrap = document.createElement('label');
  wrap.className = 'menu-field';
  const span = document.createElement('span');
  span.textContent = label;
  const select = document.createElement('select');
  for (const [v, text] of options) {
    const option = document.createElement('option');
    option.value = v;
    option.textContent = text;
    select.appendChild(option);
  }
  select.value = value;
  select.addEventListener('change', () => onChange(select.value));
  wrap.append(span, select);
  return wrap;
}

// The calculator takes the focus: typing goes on reaching its keys.
function focusCalculator() {
  $('calculator').focus({ preventScroll: true });
}

function menuItem(label, action) {
  return button(label, () => {
    closeMenu(false);
    focusCalculator();
    Promise.resolve().then(action).catch((error) => showError(String(error?.message ?? error)));
  }, 'menu-item');
}

function menuSection(title, children) {
  const section = document.createElement('section');
  if (title) {
    const h = document.createElement('h2');
    h.textContent = title;
    section.appendChild(h);
  }
  section.append(...children);
  return section;
}

function buildMenu() {
  const w = state.words;
  const menu = $('menu');
  // The control that had the focus keeps it across the rebuild.
  const controls = () => [...menu.querySelectorAll('select, button')];
  const focusedIndex = menu.contains(document.activeElement) ? controls().indexOf(document.activeElement) : -1;
  const menuButton = $('menu-button');
  menuButton.setAttribute('aria-label', w.menu);
  menuButton.title = w.menu;
  menu.setAttribute('aria-label', w.settingsTitle || w.menu);
  const settings = [
    menuSelect(w.model, state.catalogue.map((m) => [m.id, m.name]), state.modelId, (id) => {
      closeMenu(false);
      showModel(id);
      focusCalculator();
    }),
    menuSelect(w.languageLabel, [['en', w.english || 'English'], ['de', w.german || 'Deutsch']], state.lang, setLanguage),
  ];
  if (entry()?.programmable) {
    settings.push(menuSelect(w.programSpeed, [['calculator', w.speedOfCalculator], ['fast', w.speedFast]],
      store.read(KEYS.speed) === 'fast' ? 'fast' : 'calculator', (value) => {
        store.write(KEYS.speed, value);
        for (const { calc } of state.calculators.values()) applySpeed(calc);
      }));
  }
  const engineNow = state.calculators.get(state.modelId)?.engine ?? 'simulation';
  if (romBytes(state.modelId) || engineNow === 'microcode') {
    settings.push(menuSelect(w.engine, [['simulation', w.replicaEngine], ['microcode', w.microcode]],
      state.calculators.get(state.modelId)?.engine ?? 'simulation', (engine) => {
        closeMenu(false);
        switchEngine(engine);
      }));
  }
  const sections = [menuSection('', settings)];
  sections.push(menuSection('', [menuItem(w.copy, copyNumber), menuItem(w.paste, pasteFromClipboard),
    menuItem(w.showRegisters, () => showRegistersPanel(true))]));
  if (kind()) {
    sections.push(menuSection(w.programs, [
      menuItem(w.showProgram, () => showProgramPanel(true)),
      menuItem(w.loadApplication, loadApplication),
      menuItem(w.loadProgram, loadSaved),
      menuItem(w.saveProgram, saveProgram),
      menuItem(w.deleteProgram, deleteSaved),
      menuItem(w.importListing, () => $('listing-file').click()),
      menuItem(w.exportListing, exportListing),
      menuItem(w.copyListing, copyListing),
    ]));
  }
  sections.push(menuSection('', [menuItem(w.romFilesItem, romDialog)]));
  sections.push(menuSection(w.helpMenu, [menuItem(w.keyboardItem, keyboardHelp)]));
  const close = button('×', () => closeMenu(true), 'menu-close');
  close.setAttribute('aria-label', w.closeMenu);
  close.title = w.closeMenu;
  menu.replaceChildren(close, ...sections);
  if (focusedIndex >= 0) controls()[Math.min(focusedIndex, controls().length - 1)]?.focus();
  $('program-panel').setAttribute('aria-label', w.programWindowTitle || w.showProgram);
  $('registers-panel').setAttribute('aria-label', fill(w.registersTitle, state.description?.name ?? ''));
  $('drop-hint').textContent = w.dropListing;
}

function openMenu() {
  const menu = $('menu');
  menu.hidden = false;
  $('menu-button').setAttribute('aria-expanded', 'true');
  const first = menu.querySelector('select, button:not(.menu-close)');
  if (first) first.focus();
}

function closeMenu(returnFocus) {
  const menu = $('menu');
  if (menu.hidden) return;
  menu.hidden = true;
  $('menu-button').setAttribute('aria-expanded', 'false');
  if (returnFocus) $('menu-button').focus();
}

function keyboardHelp() {
  const w = state.words;
  const rows = state.description?.keyboardHelp ?? [];
  return openDialog(w.keyboardTitle, (dialog, settle, row) => {
    for (const text of [w.keyboardHelp, w.keyboardIntro]) addMessage(dialog, text);
    const table = document.createElement('table');
    table.className = 'keyboard-help';
    const head = table.createTHead().insertRow();
    for (const text of [w.computerKeyHeader, w.calculatorKeyHeader]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      head.appendChild(th);
    }
    const body = table.createTBody();
    for (const r of rows) {
      const tr = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      const kbd = document.createElement('kbd');
      kbd.textContent = r.computerKey;
      th.appendChild(kbd);
      tr.appendChild(th);
      tr.insertCell().textContent = r.calculatorKey;
    }
    const scroller = document.createElement('div');
    scroller.className = 'table-scroller';
    scroller.appendChild(table);
    dialog.appendChild(scroller);
    row(dialog, [button(w.close, () => settle(true), 'primary')]);
  });
}

// ---- Start --------------------------------------------------------------------------

function bindPage() {
  $('menu-button').addEventListener('click', () => ($('menu').hidden ? openMenu() : closeMenu(true)));
  document.addEventListener('pointerdown', (event) => {
    if ($('menu').hidden) return;
    if (event.target instanceof Element && event.target.closest('#menu, #menu-button')) return;
    closeMenu(false);
  });
  $('program-close').addEventListener('click', () => {
    showProgramPanel(false);
    focusCalculator();
  });
  $('program-panel').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      showProgramPanel(false);
      focusCalculator();
    }
  });
  $('registers-close').addEventListener('click', () => {
    showRegistersPanel(false);
    focusCalculator();
  });
  $('registers-panel').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      showRegistersPanel(false);
      focusCalculator();
    }
  });
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => release());
  document.addEventListener('copy', onCopy);
  document.addEventListener('paste', onPaste);
  $('listing-file').addEventListener('change', async () => {
    const input = $('listing-file');
    const file = input.files && input.files[0];
    input.value = '';
    await importListing(file);
  });
  let dragDepth = 0;
  const hasFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    dragDepth += 1;
    if (kind()) $('drop-hint').hidden = false;
  });
  document.addEventListener('dragover', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = kind() ? 'copy' : 'none';
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (!dragDepth) $('drop-hint').hidden = true;
  });
  document.addEventListener('drop', (event) => {
    if (!hasFiles(event)) return;
    event.preventDefault();
    dragDepth = 0;
    $('drop-hint').hidden = true;
    const file = event.dataTransfer.files && event.dataTransfer.files[0];
    if (file) importListing(file);
  });
  const leave = () => {
    if (state.held) release();
    saveAllMemories();
  };
  window.addEventListener('pagehide', leave);
  // A hidden page is off screen: time while it is hidden does not count.
  document.addEventListener('visibilitychange', () => {
    const calc = current();
    if (document.visibilityState === 'hidden') {
      leave();
      calc?.setActive(false, now());
    } else {
      calc?.setActive(true, now());
      repaint();
      startLoop();
    }
  });
}

function showStartProblem(message) {
  const box = $('start-problem');
  box.textContent = message;
  box.hidden = false;
}

async function start() {
  state.lang = initialLanguage();
  document.documentElement.lang = state.lang;
  const words = extraStrings(state.lang);
  $('loading').textContent = words.loading;
  try {
    const { default: createBrambling } = await import('../brambling.js');
    state.M = await createBrambling();
  } catch (error) {
    console.error(error);
    $('loading').hidden = true;
    showStartProblem(words.moduleLoadFailed);
    return;
  }
  $('loading').hidden = true;
  try {
    state.catalogue = parse(state.M.catalogue(state.lang), []);
    restoreUserFiles();
    state.modelId = initialModel();
    bindPage();
    showModel(state.modelId);
  } catch (error) {
    console.error(error);
    showStartProblem(words.moduleLoadFailed);
  }
}

start();
