// SPDX-License-Identifier: GPL-3.0-or-later
// ROM files the user gives the page: each checked by the module before it is
// kept in browser storage, where the session finds it at its next start.
import * as store from './storage.js';
import { addMessage, button, open as openDialog } from './dialogs.js';
import { fill } from './extra-strings.js';
import { state, shown } from './state.js';
import { readFileBytes } from './programs.js';
import { showError } from './errors.js';

const romKey = (file) => `brambling.rom.${file}`;

async function storeRomFiles(files) {
  const problems = [];
  for (const file of files) {
    const name = shown(file.name, 120);
    const base = file.name.replace(/\.obj$/i, '');
    const match = state.catalogue.find((m) => m.romFile && m.romFile.toLowerCase() === base.toLowerCase());
    if (!match) {
      problems.push(fill(state.words.romNotMatched, name));
      continue;
    }
    const bytes = await readFileBytes(file);
    if (!bytes) continue;
    const why = state.M.romProblem(match.id, bytes, name, state.lang);
    if (why) {
      problems.push(why);
      continue;
    }
    if (!store.writeBytes(romKey(match.romFile), bytes)) problems.push(state.words.romStorageFull);
  }
  if (problems.length) await showError(problems.join('\n'));
}

// The dialog of ROM files; answers whether any changed.
export function romDialog() {
  const w = state.words;
  let changed = false;
  return openDialog(w.romFilesItem.replace(/…$/, ''), (dialog, settle, row) => {
    for (const text of [w.romFilesWebInfo, w.runWithoutROM]) addMessage(dialog, text);
    const list = document.createElement('ul');
    list.className = 'rom-list';
    const files = [...new Set(state.catalogue.map((m) => m.romFile).filter(Boolean))];
    const refresh = () => {
      list.replaceChildren();
      for (const file of files) {
        if (!store.read(romKey(file))) continue;
        const li = document.createElement('li');
        li.textContent = `${file}.obj `;
        li.appendChild(button(w.deleteItem, () => {
          store.remove(romKey(file));
          changed = true;
          refresh();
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
        changed = true;
      } catch (error) {
        await showError(String(error?.message ?? error));
      }
      input.value = '';
      refresh();
    });
    dialog.appendChild(input);
    row(dialog, [button(w.romChoose, () => input.click()), button(w.close, () => settle(true), 'primary')]);
  }).then(() => changed);
}
