// SPDX-License-Identifier: GPL-3.0-or-later
// The page's menu (model, language, speed, engine, clipboard, programs, ROM
// files, help) and the keyboard help it opens.
import { addMessage, button, open as openDialog } from './dialogs.js';
import { fill } from './extra-strings.js';
import { $, state, entry, kind, focusCalculator } from './state.js';
import { copyNumber, pasteFromClipboard } from './clipboard.js';
import { showProgramPanel, showRegistersPanel } from './panels.js';
import {
  copyListing, deleteSaved, exportListing, loadApplication, loadSaved, saveProgram,
} from './programs.js';
import { romDialog } from './roms.js';
import { showError } from './errors.js';
import { reopen, setLanguage, setSpeed, setEngine, showModel } from './view.js';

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

export function buildMenu() {
  const w = state.words;
  const session = state.session;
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
      showModel(id).then(focusCalculator);
    }),
    menuSelect(w.languageLabel, [['en', w.english || 'English'], ['de', w.german || 'Deutsch']], state.lang, setLanguage),
  ];
  if (entry()?.programmable) {
    settings.push(menuSelect(w.programSpeed, [['calculator', w.speedOfCalculator], ['fast', w.speedFast]],
      session.fastSpeed() ? 'fast' : 'calculator', (value) => setSpeed(value === 'fast')));
  }
  const microcodeNow = session.usesMicrocode(state.modelId);
  if (entry()?.hasReplica && (session.microcodeAvailable(state.modelId) || microcodeNow)) {
    settings.push(menuSelect(w.engine, [['simulation', w.replicaEngine], ['microcode', w.microcode]],
      microcodeNow ? 'microcode' : 'simulation', (engine) => {
        closeMenu(false);
        setEngine(engine === 'microcode');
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
  sections.push(menuSection('', [menuItem(w.romFilesItem, async () => {
    if (await romDialog()) reopen();
  })]));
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

export function openMenu() {
  const menu = $('menu');
  menu.hidden = false;
  $('menu-button').setAttribute('aria-expanded', 'true');
  const first = menu.querySelector('select, button:not(.menu-close)');
  if (first) first.focus();
}

export function closeMenu(returnFocus) {
  const menu = $('menu');
  if (menu.hidden) return;
  menu.hidden = true;
  $('menu-button').setAttribute('aria-expanded', 'false');
  if (returnFocus) $('menu-button').focus();
}

export function bindMenu() {
  $('menu-button').addEventListener('click', () => ($('menu').hidden ? openMenu() : closeMenu(true)));
  document.addEventListener('pointerdown', (event) => {
    if ($('menu').hidden) return;
    if (event.target instanceof Element && event.target.closest('#menu, #menu-button')) return;
    closeMenu(false);
  });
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
