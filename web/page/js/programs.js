// SPDX-License-Identifier: GPL-3.0-or-later
// The program actions of the menu: load an application, a saved program or
// a listing file the user gives, save, replace and delete saved programs,
// save and copy the listing. The session does each; the page asks and shows.
import { confirmDialog, promptDialog } from './dialogs.js';
import { fill } from './extra-strings.js';
import { $, state, kind, shown } from './state.js';
import { chooseFrom } from './chooser.js';
import { copyListingText } from './clipboard.js';
import { repaint, startLoop } from './loop.js';
import { updateProgramPanel } from './panels.js';
import { kept, reportSetAside, saveNow } from './session.js';
import { showError } from './errors.js';

// What a program action answered: an error shown, else the change kept.
async function after(error) {
  repaint(true);
  startLoop();
  updateProgramPanel(true);
  reportSetAside();
  if (error) {
    if (error === state.words.storageFailed) kept(false);
    await showError(error);
    return;
  }
  saveNow();
}

function programItems(programs) {
  return programs.map((p) => ({
    label: /^\d/.test(p.title) ? p.title : `${p.number}  ${p.title}`,
    detail: p.notes,
    value: p.number,
    disabled: p.faulty,
  }));
}

// A file the user gave, read into the module only when it is not too large.
export async function readFileBytes(file) {
  if (file.size > state.M.maxInputBytes) {
    await showError(fill(state.words.fileTooLargeTemplate, shown(file.name, 120)));
    return null;
  }
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    await showError(state.words.fileUnreadable);
    return null;
  }
}

// A listing file: one program loads at once, of several the user chooses
// one (a faulty one cannot be chosen); nothing changes until then.
export async function importListing(file) {
  if (!file) return;
  if (!kind()) {
    await showError(state.words.noProgramMemory);
    return;
  }
  const bytes = await readFileBytes(file);
  if (!bytes) return;
  const listing = state.session.readListing(bytes, file.name, state.modelId);
  if (listing.error) {
    await showError(listing.error);
    return;
  }
  let number = listing.programs[0].number;
  if (listing.programs.length > 1) {
    number = await chooseFrom(state.words.importListing, state.words.chooseProgram,
      [{ heading: '', items: programItems(listing.programs) }], state.words);
    if (number === null) return;
  }
  await after(state.session.loadFromListing(state.modelId, number));
}

export async function loadApplication() {
  const groups = state.session.applications(state.modelId);
  const chosen = await chooseFrom(state.words.loadApplication, '', groups.map((g) => ({
    heading: g.title,
    items: g.programs.map((p) => ({ label: p.title, detail: p.notes, value: { collection: g.collection, number: p.number }, disabled: p.faulty })),
  })), state.words, state.words.noApplications);
  if (!chosen) return;
  await after(state.session.loadApplication(state.modelId, chosen.collection, chosen.number));
}

export async function loadSaved() {
  const saved = state.session.userPrograms(state.modelId);
  reportSetAside();
  const chosen = await chooseFrom(state.words.loadProgram, '', [{ heading: '', items: programItems(saved) }],
    state.words, state.words.noSavedPrograms);
  if (chosen === null) return;
  await after(state.session.loadSaved(state.modelId, chosen));
}

export async function saveProgram() {
  const view = state.session.programView(state.modelId);
  const name = await promptDialog(state.words.saveNewTitle || state.words.saveProgram, state.words.nameInfo,
    state.words.namePlaceholder, state.words.save, state.words.cancel, view.changed ? '' : shown(view.title || '', 80));
  if (!name) return;
  // The question names the saved program it would replace, as the store holds it now.
  const same = state.session.userPrograms(state.modelId)
    .find((p) => (p.name || p.title || '').toLowerCase() === name.toLowerCase());
  let over = -1;
  if (same) {
    const replace = await confirmDialog(state.words.saveProgram,
      fill(state.words.replaceQuestionTemplate, shown(same.name || same.title, 80)), state.words.replace, state.words.cancel);
    if (!replace) return;
    over = same.number;
  }
  await after(state.session.saveProgram(state.modelId, name, over));
}

export async function deleteSaved() {
  const saved = state.session.userPrograms(state.modelId);
  reportSetAside();
  const chosen = await chooseFrom(state.words.deleteProgram, '', [{
    heading: '', items: saved.map((p) => ({ label: p.title || p.name, detail: p.notes, value: p })),
  }], state.words, state.words.noSavedPrograms);
  if (!chosen) return;
  const question = state.M.deleteQuestion(chosen.number, shown(chosen.name || chosen.title, 80), state.lang);
  if (!await confirmDialog(state.words.deleteProgram, question, state.words.deleteItem, state.words.cancel)) return;
  await after(state.session.removeProgram(state.modelId, chosen.number));
}

function listingBytes() {
  const bytes = state.session.exportListing(state.modelId);
  if (bytes && bytes.length) return bytes;
  showError(state.words.programUnavailable || state.words.noProgramMemory);
  return null;
}

export function exportListing() {
  const bytes = listingBytes();
  if (!bytes) return;
  const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=ISO-8859-1' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = state.session.exportName(state.modelId);
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

export function copyListing() {
  const bytes = listingBytes();
  if (bytes) copyListingText(new TextDecoder('iso-8859-1').decode(bytes));
}

// Listings given by the file chooser or dropped on the page.
export function bindListingInput() {
  $('listing-file').addEventListener('change', async () => {
    const input = $('listing-file');
    const file = input.files && input.files[0];
    input.value = '';
    await importListing(file).catch((error) => showError(String(error?.message ?? error)));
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
    if (file) importListing(file).catch((error) => showError(String(error?.message ?? error)));
  });
}
