// SPDX-License-Identifier: GPL-3.0-or-later
// The tab's calculator session on the module, and what only the page can do
// for it: the browser storage it keeps everything in, the timing of its
// writes, the alert while the browser keeps nothing, and one live calculator
// per model across the page's tabs.
import * as store from './storage.js';
import { $, state, now } from './state.js';
import { button } from './dialogs.js';

// The storage object the session writes through (keys come with "brambling.").
const storage = {
  getItem: (key) => store.read(key),
  setItem: (key, value) => store.write(key, value),
  removeItem: (key) => store.remove(key),
};

const SETTLE_MS = 1000;
let settleTimer = 0;
let notKept = false;
let exportAction = null;

function languages() {
  return [...(navigator.languages?.length ? navigator.languages : [navigator.language || 'en'])];
}

// A new session from what storage holds now (the old one, if any, saved first).
export function openSession() {
  if (state.session) {
    state.session.delete();
    state.session = null;
  }
  state.session = new state.M.Session(storage, languages());
  state.lang = state.session.language();
  reportSetAside();
}

// ---- Alerts -------------------------------------------------------------------------

function alertBox() { return $('storage-alert'); }

function showAlert(lines, withExport) {
  const box = alertBox();
  box.replaceChildren();
  for (const line of lines) {
    const p = document.createElement('p');
    p.textContent = line;
    box.appendChild(p);
  }
  if (withExport && exportAction) box.appendChild(button(state.words.exportListing, exportAction));
  const close = button('×', () => { box.hidden = true; }, 'panel-close');
  close.setAttribute('aria-label', state.words.close ?? 'Close');
  box.appendChild(close);
  box.hidden = false;
}

// Values the session kept aside (damaged continuous memory or saved programs).
export function reportSetAside() {
  const found = state.session.takeSetAside();
  if (found.length) showAlert(found.map((value) => value.message), false);
}

// The export the not-kept alert offers.
export function setExportAction(action) { exportAction = action; }

// Said on screen while the browser keeps nothing, gone once a write succeeds.
export function kept(ok) {
  if (!ok && !notKept) showAlert([state.words.notKept], true);
  if (ok && notKept) alertBox().hidden = true;
  notKept = !ok;
  return ok;
}

// ---- When memory is written -----------------------------------------------------

export function saveNow() {
  clearTimeout(settleTimer);
  settleTimer = 0;
  if (!state.session || state.moved) return true;
  return kept(state.session.save());
}

function settle() {
  clearTimeout(settleTimer);
  settleTimer = setTimeout(() => {
    settleTimer = 0;
    if (state.held || !state.session.memorySettled()) settle();
    else saveNow();
  }, SETTLE_MS);
}

// After every change the display showed.
export function memoryChanged() {
  if (!state.session || state.moved) return;
  if (state.session.memoryChanged() === 'now') saveNow();
  else settle();
}

// The page goes away: a running program stops and everything is kept.
export function leave() {
  if (!state.session || state.moved) return;
  clearTimeout(settleTimer);
  kept(state.session.leave());
}

// ---- One live calculator per model across tabs --------------------------------------

const scope = new URL('.', document.baseURI).pathname;
const channel = 'BroadcastChannel' in window ? new BroadcastChannel(`brambling:${scope}`) : null;
const locks = navigator.locks ?? null;
let held = null;  // {id, release}
let onMoved = () => {};

const lockName = (id) => `brambling:${scope}:${id}`;
const handoverKey = (id) => `brambling.handover.${id}`;

// Waits until this tab's storage shows the other tab's hand-over (its last
// writes come before it), a second and a half at the most.
async function handedOver(id, token) {
  for (let waited = 0; waited < 1500; waited += 20) {
    if (store.read(handoverKey(id)) === token) return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// What the page does when another tab took the calculator on screen.
export function whenMoved(callback) { onMoved = callback; }

channel?.addEventListener('message', (event) => {
  const wanted = event.data?.take;
  if (!held || wanted !== held.id) return;
  // The newest tab takes over: this one keeps what it has at once, marks the
  // storage as handed over (another tab's copy of the storage may lag behind
  // the lock) and lets go.
  leave();
  store.write(handoverKey(wanted), String(event.data.token ?? ''));
  state.session?.setActive(held.id, false, now());
  state.moved = true;
  const { release } = held;
  held = null;
  release();
  onMoved(wanted);
});

// Lets go of the model this tab holds, after keeping it.
export function letGo() {
  if (!held) return;
  saveNow();
  const { release } = held;
  held = null;
  release();
}

// Takes the model `id` for this tab: the tab that has it keeps it and lets
// go; a tab that does not answer within five seconds is passed over.
export async function take(id) {
  letGo();
  if (!locks) return;
  const token = `${Date.now()}-${Math.random()}`;
  const holders = await locks.query().then((now) => now.held ?? [], () => []);
  const otherTab = holders.some((lock) => lock.name === lockName(id));
  channel?.postMessage({ take: id, token });
  await new Promise((granted) => {
    let done = false;
    const hold = (lock) => {
      if (done) return undefined;
      done = true;
      return new Promise((release) => {
        held = { id, release };
        granted(lock);
      });
    };
    locks.request(lockName(id), hold).catch(() => {});
    setTimeout(() => {
      if (!done) locks.request(lockName(id), { steal: true }, hold).catch(() => {});
    }, 5000);
  });
  if (otherTab) await handedOver(id, token);
}
