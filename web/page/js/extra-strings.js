// SPDX-License-Identifier: GPL-3.0-or-later
// The words the page shows before the module that holds every other text
// has loaded (or when it cannot load), in English and German.
const EARLY = {
  loading: ['Loading the calculator…', 'Der Rechner wird geladen…'],
  moduleLoadFailed: ['The calculator could not be loaded. Reload the page to try again.',
    'Der Rechner konnte nicht geladen werden. Laden Sie die Seite neu, um es erneut zu versuchen.'],
  // The module's words for a waiting update, for a build whose module
  // cannot load: the update is the way out of it.
  updateReady: ['A new version of Brambling is ready.', 'Eine neue Version von Brambling ist bereit.'],
  reloadForUpdate: ['Reload', 'Neu laden'],
};

export function extraStrings(lang) {
  const index = lang === 'de' ? 1 : 0;
  return Object.fromEntries(Object.entries(EARLY).map(([key, pair]) => [key, pair[index]]));
}

// A template's %1 replaced with a value.
export function fill(template, value) { return String(template).split('%1').join(value); }
