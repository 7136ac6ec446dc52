// SPDX-License-Identifier: GPL-3.0-or-later
// Errors shown to the user in a dialog, never thrown at them.
import { alertDialog } from './dialogs.js';
import { state, shown } from './state.js';

// At most a screenful: each line cut to a sane length.
export function showError(message) {
  if (!message) return Promise.resolve();
  const lines = String(message).split('\n').slice(0, 20).map((line) => shown(line, 400));
  return alertDialog(state.description?.name ?? 'Brambling', lines.join('\n'), state.words.close ?? 'Close');
}

// Runs an action and shows what it threw.
export async function guarded(action) {
  try {
    await action();
  } catch (error) {
    await showError(String(error?.message ?? error));
  }
}
