// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste of the displayed number, the toast that says what happened,
// and copy of the program listing.
import { fill } from './extra-strings.js';
import { state } from './state.js';
import { isTypingTarget } from './input.js';
import { repaint, startLoop } from './loop.js';

export function toast(message, refusal = false) {
  const t = state.view?.toast;
  if (!t) return;
  t.textContent = message;
  t.classList.toggle('refusal', refusal);
  t.classList.add('shown');
  clearTimeout(t.timer);
  t.timer = setTimeout(() => t.classList.remove('shown'), 2600);
}

// A refusal goes away with the next successful paste or key.
export function clearRefusal() {
  const t = state.view?.toast;
  if (t && t.classList.contains('refusal')) t.classList.remove('shown');
}

function flashDisplay() {
  const box = state.view?.displayBox;
  if (!box) return;
  box.classList.remove('flash');
  void box.offsetWidth;
  box.classList.add('flash');
  setTimeout(() => box.classList.remove('flash'), 700);
}

function writeClipboard(text, doneMessage) {
  const failed = () => toast(state.words.clipboardFailed, true);
  try {
    navigator.clipboard.writeText(text).then(() => toast(doneMessage), failed);
  } catch {
    failed();
  }
}

export function copyNumber() {
  const session = state.session;
  const text = session ? session.copyText(state.modelId) : '';
  if (!text) {
    toast(session ? session.copyRefusal(state.modelId) : state.words.copyNoNumber, true);
    return;
  }
  writeClipboard(text, fill(state.words.copied, text));
}

function pasteText(text) {
  if (!state.session || state.moved) return;
  const refusal = state.session.paste(state.modelId, String(text ?? ''));
  repaint();
  startLoop();
  if (refusal) {
    flashDisplay();
    toast(refusal, true);
  } else {
    clearRefusal();
  }
}

export function pasteFromClipboard() {
  try {
    navigator.clipboard.readText().then(pasteText, () => toast(state.words.pasteUnavailable, true));
  } catch {
    toast(state.words.pasteUnavailable, true);
  }
}

// The program as a listing file holds it, on the clipboard.
export function copyListingText(text) { writeClipboard(text, state.words.listingCopied); }

function onCopy(event) {
  if (isTypingTarget(event.target) || document.querySelector('dialog[open]')) return;
  const selection = window.getSelection();
  if (selection && String(selection).length) return;  // the page's own text
  if (!state.session) return;
  event.preventDefault();
  const text = state.session.copyText(state.modelId);
  if (!text) {
    toast(state.session.copyRefusal(state.modelId), true);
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

export function bindClipboard() {
  document.addEventListener('copy', onCopy);
  document.addEventListener('paste', onPaste);
}
