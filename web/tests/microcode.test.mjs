// SPDX-License-Identifier: GPL-3.0-or-later
// A ROM object file opened from disk drives the microcode engine in the
// page as it drives `brambling-cli --engine microcode`. The ROM is our own
// stand-in firmware (tests/fixtures/firmware/keyecho.asm), assembled here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { sharedBrowser, repoRoot, cliPath } from './support.mjs';

const actasm = path.resolve(repoRoot, process.env.BRAMBLING_ACTASM ?? 'build/test/tools/actasm/actasm');

const shared = sharedBrowser();
let romDir;
before(() => {
  romDir = mkdtempSync(path.join(tmpdir(), 'brambling-rom-'));
});
after(() => {
  if (romDir) rmSync(romDir, { recursive: true, force: true });
});

function assemble(name) {
  assert.ok(existsSync(actasm), `${actasm} is missing: build it or set BRAMBLING_ACTASM`);
  const file = path.join(romDir, `${name}.obj`);
  const result = spawnSync(actasm, ['-o', file, 'tests/fixtures/firmware/keyecho.asm'],
    { cwd: repoRoot, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return file;
}

// The chip runs on while the calculator is switched on, so the page's time
// loop never rests on the microcode engine: wait for the display instead.
async function displayBecomes(page, expected) {
  await page.waitForFunction((text) => document.querySelector('#display')?.textContent === text,
    expected, { timeout: 10_000 }).catch(() => {});
  return page.locator('#display').textContent();
}

async function press(page, code) {
  const key = page.locator(`[data-key="${code}"]`);
  await key.click();
}

function cliMicrocode(model, words) {
  const result = spawnSync(cliPath, ['keys', '--model', model, '--engine', 'microcode', '--rom-dir', romDir,
    ...words.split(/\s+/).filter(Boolean)], { encoding: 'latin1', cwd: repoRoot });
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.replace(/\n$/, '');
}

test('a ROM file opened from disk runs on the microcode engine and stays in the browser', async () => {
  const rom = assemble('HP25');
  const session = await shared.open({ model: 'hp25' });
  const { page } = session;
  try {
    const words = await session.strings();
    await page.click('#menu-button');
    await page.getByRole('button', { name: words.romFilesItem }).click();
    await page.locator('dialog[open] input[type="file"]').setInputFiles(rom);
    await page.locator('dialog[open] li', { hasText: 'HP25.obj' }).waitFor();
    await page.keyboard.press('Escape');

    await page.click('#menu-button');
    await page.getByLabel(words.engine).selectOption('microcode');
    await page.keyboard.press('Escape');
    const started = cliMicrocode('hp25', '');
    assert.equal(await displayBecomes(page, started), started);

    const seven = await session.code('7');
    const eight = await session.code('8');
    await press(page, seven);
    const once = cliMicrocode('hp25', '7');
    assert.equal(await displayBecomes(page, once), once);
    await press(page, eight);
    const twice = cliMicrocode('hp25', '7 8');
    assert.equal(await displayBecomes(page, twice), twice);

    // The file and the choice outlive a reload; nothing of it left the page.
    await page.reload();
    assert.equal(await displayBecomes(page, started), started);
    await page.click('#menu-button');
    assert.equal(await page.getByLabel(words.engine).inputValue(), 'microcode');
    await page.keyboard.press('Escape');
    await press(page, seven);
    assert.equal(await displayBecomes(page, once), once);
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});
