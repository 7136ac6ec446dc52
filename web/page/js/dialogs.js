// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs built on <dialog>: each answers a promise and hands the focus
// back to where it was.

function make(title, className = '') {
  const dialog = document.createElement('dialog');
  dialog.className = `panel-dialog ${className}`.trim();
  const heading = document.createElement('h2');
  heading.textContent = title;
  heading.id = `dialog-title-${Math.random().toString(36).slice(2)}`;
  dialog.setAttribute('aria-labelledby', heading.id);
  dialog.appendChild(heading);
  return dialog;
}

function buttonRow(dialog, buttons) {
  const row = document.createElement('div');
  row.className = 'dialog-buttons';
  for (const b of buttons) row.appendChild(b);
  dialog.appendChild(row);
  return row;
}

export function button(label, onClick, className = '') {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  if (className) b.className = className;
  if (onClick) b.addEventListener('click', onClick);
  return b;
}

// Shows a dialog; `settle` is handed to `fill`, and the promise answers what
// it is called with (undefined when the dialog is cancelled with Escape).
export function open(title, fill, className = '') {
  const previous = document.activeElement;
  const dialog = make(title, className);
  return new Promise((resolve) => {
    let done = false;
    const settle = (value) => {
      if (done) return;
      done = true;
      dialog.close();
      dialog.remove();
      if (previous && typeof previous.focus === 'function' && previous.isConnected) previous.focus();
      resolve(value);
    };
    dialog.addEventListener('cancel', (event) => { event.preventDefault(); settle(undefined); });
    dialog.addEventListener('keydown', (event) => event.stopPropagation());
    dialog.addEventListener('keyup', (event) => event.stopPropagation());
    fill(dialog, settle, buttonRow);
    document.body.appendChild(dialog);
    dialog.showModal();
    const first = dialog.querySelector('[autofocus]') || dialog.querySelector('input, select, button');
    if (first) first.focus();
  });
}

// A paragraph of text added to a dialog; nothing for an empty text.
export function addMessage(dialog, text) {
  if (!text) return;
  const p = document.createElement('p');
  p.className = 'dialog-message';
  p.textContent = text;
  dialog.appendChild(p);
}

export function alertDialog(title, message, closeLabel) {
  return open(title, (dialog, settle) => {
    dialog.setAttribute('role', 'alertdialog');
    addMessage(dialog, message);
    buttonRow(dialog, [button(closeLabel, () => settle(true))]);
  });
}

export function confirmDialog(title, message, yesLabel, noLabel) {
  return open(title, (dialog, settle) => {
    dialog.setAttribute('role', 'alertdialog');
    addMessage(dialog, message);
    buttonRow(dialog, [button(noLabel, () => settle(false)), button(yesLabel, () => settle(true), 'primary')]);
  }).then((answer) => answer === true);
}

// Asks for a line of text; answers it trimmed, or null when cancelled.
export function promptDialog(title, info, placeholder, okLabel, cancelLabel, initial = '') {
  return open(title, (dialog, settle) => {
    const form = document.createElement('form');
    form.method = 'dialog';
    const label = document.createElement('label');
    label.textContent = info;
    const input = document.createElement('input');
    input.type = 'text';
    input.placeholder = placeholder;
    input.value = initial;
    input.autofocus = true;
    input.maxLength = 200;
    label.appendChild(input);
    form.appendChild(label);
    dialog.appendChild(form);
    const ok = button(okLabel, null, 'primary');
    ok.type = 'submit';
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const value = input.value.trim();
      if (value) settle(value);
      else input.focus();
    });
    const row = buttonRow(form, [button(cancelLabel, () => settle(null)), ok]);
    row.remove();
    form.appendChild(row);
  }).then((value) => (typeof value === 'string' ? value : null));
}
