// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of a program: a dialog with a search box over a list that draws
// only the rows in view, so a listing of a hundred thousand programs opens
// at once. Rows are headings or items; a disabled item (a faulty program)
// cannot be chosen. Escape or Cancel answers null.
import { open, addMessage, button } from './dialogs.js';
import { shown } from './state.js';

const ROW = 48;       // px, every row alike
const EXTRA = 8;      // rows drawn beyond the visible ones

// groups = [{heading, items: [{label, detail, value, disabled}]}]
export function chooseFrom(title, intro, groups, words, emptyText = '') {
  const all = [];
  for (const group of groups) {
    if (group.heading) all.push({ heading: shown(group.heading, 120) });
    for (const item of group.items) {
      all.push({ ...item, label: shown(item.label, 120), detail: shown(item.detail ?? '', 160) });
    }
  }
  return open(title, (dialog, settle, row) => {
    addMessage(dialog, intro);
    const search = document.createElement('input');
    search.type = 'search';
    search.className = 'choice-search';
    search.placeholder = words.searchPrograms;
    search.setAttribute('aria-label', words.searchPrograms);
    search.autofocus = true;
    const scroller = document.createElement('div');
    scroller.className = 'choice-list virtual';
    const spacer = document.createElement('div');
    spacer.className = 'choice-spacer';
    scroller.appendChild(spacer);
    const empty = document.createElement('p');
    empty.textContent = emptyText;
    let rows = all;

    const draw = () => {
      spacer.style.height = `${rows.length * ROW}px`;
      const first = Math.max(0, Math.floor(scroller.scrollTop / ROW) - EXTRA);
      const last = Math.min(rows.length, Math.ceil((scroller.scrollTop + (scroller.clientHeight || 480)) / ROW) + EXTRA);
      const drawn = [];
      for (let i = first; i < last; ++i) drawn.push(rowElement(rows[i], i));
      spacer.replaceChildren(...drawn);
      empty.hidden = rows.some((r) => !r.heading) || !emptyText;
    };
    const rowElement = (item, index) => {
      let element;
      if (item.heading) {
        element = document.createElement('h3');
        element.textContent = item.heading;
      } else {
        element = button('', () => settle(item.value), 'choice');
        element.disabled = !!item.disabled;
        const name = document.createElement('span');
        name.className = 'choice-title';
        name.textContent = item.label;
        element.appendChild(name);
        if (item.detail) {
          const detail = document.createElement('span');
          detail.className = 'choice-detail';
          detail.textContent = item.detail;
          element.appendChild(detail);
        }
      }
      element.classList.add('choice-row');
      element.style.top = `${index * ROW}px`;
      return element;
    };
    search.addEventListener('input', () => {
      const words = search.value.trim().toLowerCase();
      rows = words ? all.filter((r) => !r.heading && `${r.label} ${r.detail}`.toLowerCase().includes(words)) : all;
      scroller.scrollTop = 0;
      draw();
    });
    scroller.addEventListener('scroll', () => requestAnimationFrame(draw), { passive: true });
    if (all.length > 8) dialog.appendChild(search);
    dialog.append(scroller, empty);
    row(dialog, [button(words.cancel, () => settle(null))]);
    requestAnimationFrame(draw);
    draw();
  }, 'choice-dialog').then((value) => (value === undefined ? null : value));
}
