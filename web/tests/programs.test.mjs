// SPDX-License-Identifier: GPL-3.0-or-later
// Programs in the page: a shipped application loaded through the program
// menu runs to the answer brambling-cli gives; a listing imported through
// the file picker exports again byte for byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { sharedBrowser, cliDisplay, cliPath, repoRoot } from './support.mjs';

const shared = sharedBrowser();

// Opens the page's menu when needed and chooses the item.
async function menu(session, label) {
  const { page } = session;
  const item = page.getByRole('button', { name: label, exact: true });
  if (!await item.isVisible()) {
    await page.locator('button[aria-expanded="false"][aria-controls]').first().click();
  }
  await item.click();
}

// Chooses the entry of the open dialog that reads `title`.
async function choose(session, title) {
  const dialog = session.page.locator('dialog[open]');
  await dialog.getByRole('button').filter({ hasText: title }).first().click();
  await dialog.waitFor({ state: 'detached' }).catch(() => {});
  await session.page.waitForFunction(() => !document.querySelector('dialog[open]'));
  await session.settle();
}

const applications = [
  { model: 'hp25', file: 'Resources/HP25ApplicationsMathematics.txt', number: 2, title: 'GCD and LCM',
    keys: ['8 4 enter 3 6 r/s', 'r/s'] },
  { model: 'hp25c', file: 'Resources/HP25ApplicationsMathematics.txt', number: 1, title: 'Quadratic equation',
    keys: ['1 enter 3 chs enter 2 r/s', 'r/s', 'r/s'] },
  { model: 'hp29c', file: 'Resources/HP29CMathematics.txt', number: 2, title: 'Factorial', keys: ['5 r/s'] },
];

test('a shipped application loaded from the menu runs to its answer', async (t) => {
  for (const app of applications) {
    await t.test(`${app.model}: ${app.title}`, async () => {
      const session = await shared.open({ model: app.model, fastPrograms: true });
      try {
        await menu(session, (await session.strings()).loadApplication);
        await choose(session, app.title);
        let keyed = '';
        for (const keys of app.keys) {
          keyed += ` ${keys}`;
          await session.click(keys);
          const expected = cliDisplay(app.model, keyed, ['--load', `${app.file}#${app.number}`]);
          assert.equal(await session.display(), expected, keyed);
        }
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

// A listing in the form `brambling-cli listing format` writes, with a title
// and instructions in ISO 8859-1 (the degree sign is byte 0xB0).
function canonicalListing(kind, lastStep) {
  const raw = Buffer.from(`${kind}\n\n# Celsius from Fahrenheit: key in \u00b0F and press R/S.\n` +
    'PROGRAM 1\nNAME \u00b0F to \u00b0C\n01 3\n02 2\n03 -\n04 5\n05 *\n06 9\n07 /\n' +
    `08 ${lastStep}\nEND\n`, 'latin1');
  const folder = mkdtempSync(path.join(tmpdir(), 'brambling-web-'));
  const file = path.join(folder, 'celsius.txt');
  writeFileSync(file, raw);
  const formatted = spawnSync(cliPath, ['listing', 'format', file]);
  rmSync(folder, { recursive: true, force: true });
  assert.equal(formatted.status, 0, String(formatted.stderr));
  assert.ok(formatted.stdout.includes(0xb0));
  return formatted.stdout;
}

async function importFile(session, name, bytes) {
  const input = session.page.locator('input[type="file"]:not([accept*=".obj"])').first();
  await input.setInputFiles({ name, mimeType: 'text/plain', buffer: bytes });
  await session.settle();
}

async function exported(session) {
  const [download] = await Promise.all([
    session.page.waitForEvent('download'),
    menu(session, (await session.strings()).exportListing),
  ]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: await readFile(file) };
}

test('an imported listing exports byte for byte', async (t) => {
  for (const [model, kind, lastStep] of [['hp25c', 'HP25', 'R/S'], ['hp29c', 'HP29', 'RTN']]) {
    await t.test(model, async () => {
      const listing = canonicalListing(kind, lastStep);
      const session = await shared.open({ model, acceptDownloads: true });
      try {
        await importFile(session, 'celsius.txt', listing);
        await session.click('2 1 2 r/s');
        assert.equal(await session.display(), ' 100.00');
        const { name, bytes } = await exported(session);
        assert.match(name, /\.txt$/);
        assert.equal(bytes.toString('latin1'), listing.toString('latin1'));
        assert.equal(Buffer.compare(bytes, listing), 0);
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

test('a listing of several programs offers them to choose from', async () => {
  const listing = await readFile(path.join(repoRoot, 'Resources/HP25ApplicationsMathematics.txt'));
  const session = await shared.open({ model: 'hp25', fastPrograms: true });
  try {
    await importFile(session, 'HP25ApplicationsMathematics.txt', listing);
    await choose(session, 'GCD and LCM');
    await session.click('8 4 enter 3 6 r/s');
    assert.equal(await session.display(), ' 12.00');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});

test('a saved copy of a shipped program shows its German instructions in German', async () => {
  const session = await shared.open({ locale: 'de-DE' });
  try {
    await session.open('hp25c');
    const words = await session.page.evaluate(async () => {
      const { default: createBrambling } = await import(new URL('brambling.js', location.href).href);
      return (await createBrambling()).strings('de', 'hp25c');
    });
    await menu(session, words.loadApplication);
    await choose(session, 'Zinseszins');
    await menu(session, words.saveProgram);
    const dialog = session.page.locator('dialog[open]');
    await dialog.locator('input').fill('Kopie');
    await dialog.locator('button[type="submit"]').click();
    await session.page.waitForFunction(() => !document.querySelector('dialog[open]'));
    await menu(session, words.loadApplication);
    await choose(session, 'Kreditrate');
    await menu(session, words.loadProgram);
    await choose(session, 'Kopie');
    await menu(session, words.showProgram);
    const notes = await session.page.locator('#program-notes').innerText();
    assert.match(notes, /^Zinseszins/);
    assert.doesNotMatch(notes, /Finanzen: vier Programme|Compound interest/);
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});
