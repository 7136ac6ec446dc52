// SPDX-License-Identifier: GPL-3.0-or-later
// Words the page needs beyond the module's tables, in English and German.
const EXTRA = {
  menu: ['Menu', 'Menü'],
  closeMenu: ['Close menu', 'Menü schließen'],
  replaceQuestionTemplate: ['A saved program is called “%1”. Replace it?', 'Ein gespeichertes Programm heißt „%1“. Ersetzen?'],
  replace: ['Replace', 'Ersetzen'],
  powerSwitch: ['Power switch', 'Ein-/Ausschalter'],
  modeSwitch: ['Mode switch', 'Betriebsartschalter'],
  clipboardFailed: ['The browser did not let the page use the clipboard.', 'Der Browser hat der Seite die Zwischenablage nicht freigegeben.'],
  choosePrograms: ['The listing holds several programs. Which one should be loaded?', 'Die Liste enthält mehrere Programme. Welches soll geladen werden?'],
  romNotMatched: ['“%1” is not the ROM file of any of these calculators.', '„%1“ ist keine ROM-Datei eines dieser Rechner.'],
  romStored: ['Stored ROM files:', 'Gespeicherte ROM-Dateien:'],
  romNone: ['No ROM file is stored.', 'Keine ROM-Datei gespeichert.'],
  romChoose: ['Choose ROM files…', 'ROM-Dateien wählen…'],
  romStorageFull: ['The browser would not keep the file (its storage is full or blocked).', 'Der Browser hat die Datei nicht behalten (sein Speicher ist voll oder gesperrt).'],
  storageFailed: ['The browser would not keep the programs (its storage is full or blocked).', 'Der Browser hat die Programme nicht behalten (sein Speicher ist voll oder gesperrt).'],
  simulation: ['Simulation', 'Simulation'],
  pasteUnavailable: ['The page may not read the clipboard. Paste with Ctrl+V instead.', 'Die Seite darf die Zwischenablage nicht lesen. Bitte mit Strg+V einfügen.'],
  fileUnreadable: ['The file could not be read.', 'Die Datei konnte nicht gelesen werden.'],
  loading: ['Loading the calculator…', 'Der Rechner wird geladen…'],
  moduleLoadFailed: ['The calculator could not be loaded. Reload the page to try again.', 'Der Rechner konnte nicht geladen werden. Laden Sie die Seite neu, um es erneut zu versuchen.'],
  showRegisters: ['Show registers …', 'Register anzeigen …'],
  registersTitle: ['Registers — %1', 'Register — %1'],
  listingCopied: ['Listing copied', 'Liste kopiert'],
  copied: ['Copied %1', '%1 kopiert'],
};

export function extraStrings(lang) {
  const index = lang === 'de' ? 1 : 0;
  return Object.fromEntries(Object.entries(EXTRA).map(([key, pair]) => [key, pair[index]]));
}

// A template's %1 replaced with a value.
export function fill(template, value) { return String(template).split('%1').join(value); }
