// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start: the module, the tab's session, the model asked for in the
// address (or the one kept), and every listener of the page.
import { extraStrings } from './extra-strings.js';
import { $, state } from './state.js';
import { bindKeyboard, release } from './input.js';
import { bindClipboard } from './clipboard.js';
import { bindMenu } from './menu.js';
import { bindPanels } from './panels.js';
import { bindListingInput, exportListing } from './programs.js';
import { leave, openSession, saveNow, setExportAction } from './session.js';
import { repaint, startLoop } from './loop.js';
import { showModel } from './view.js';
import { now } from './state.js';

function askedModel() {
  let asked = null;
  try {
    asked = new URLSearchParams(window.location.search).get('model');
  } catch {
    asked = null;
  }
  return asked ? state.M.findModel(asked) : '';
}

function bindPage() {
  bindMenu();
  bindPanels();
  bindKeyboard();
  bindClipboard();
  bindListingInput();
  setExportAction(exportListing);
  // Closed or reloaded: a running program stops, as switching off stops it,
  // and everything is kept.
  window.addEventListener('pagehide', () => {
    if (state.held) release();
    leave();
  });
  // A hidden page is off screen: what it has is kept, and time while it is
  // hidden does not count.
  document.addEventListener('visibilitychange', () => {
    if (!state.session || state.moved) return;
    if (document.visibilityState === 'hidden') {
      if (state.held) release();
      saveNow();
      state.session.setActive(state.modelId, false, now());
    } else {
      state.session.setActive(state.modelId, true, now());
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
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  const words = extraStrings(/^de\b/i.test(first) ? 'de' : 'en');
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
  try {
    openSession();
    state.catalogue = state.M.catalogue(state.lang);
    const id = askedModel() || state.session.modelId();
    bindPage();
    await showModel(id);
  } catch (error) {
    console.error(error);
    showStartProblem(words.moduleLoadFailed);
  }
  $('loading').hidden = true;
}

start();
