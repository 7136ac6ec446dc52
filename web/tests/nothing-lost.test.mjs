// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing the user keyed or saved is lost: two tabs of one model hand the
// calculator over, saved programs of two tabs both stay, a cancelled choice
// changes nothing, damaged values are kept aside with a word, a browser that
// refuses to keep anything is said on screen, and a page closed mid-run
// keeps what it had. Oversized and empty files are refused with the user's
// file named.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, Session, cliDisplay } from './support.mjs';

const shared = sharedBrowser();

async function menu(session, label) {
  const { page } = session;
  const item = page.getByRole('button', { name: label, exact: true });
  if (!await item.isVisible()) await page.locator('#menu-button').click();
  await item.click();
}

async function importFile(session, name, text) {
  const input = session.page.locator('#listing-file');
  await input.setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text, 'latin1') });
  await session.settle();
}

// A second tab of the same browser profile on `model`.
async function secondTab(first, model) {
  const page = await first.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  const tab = new Session(first.context, page, errors, first.baseUrl);
  await tab.open(model);
  return tab;
}

const moved = (session) => session.page.locator('#moved');
const alert = (session) => session.page.locator('#storage-alert');

async function savePrograms(session, name) {
  const words = await session.strings();
  await menu(session, words.saveProgram);
  const dialog = session.page.locator('dialog[open]');
  await dialog.locator('input').fill(name);
  await dialog.locator('button[type="submit"]').click();
  await session.page.waitForFunction(() => !document.querySelector('dialog[open]'));
}

async function savedNames(session) {
  const words = await session.strings();
  await menu(session, words.loadProgram);
  const names = await session.page.locator('dialog[open] .choice-title').allTextContents();
  await session.page.keyboard.press('Escape');
  return names;
}

test('the newest tab takes the calculator over with all that was keyed, and gives it back', async () => {
  const a = await shared.open({ model: 'hp25c' });
  try {
    await a.click('7 sto 3 prgm 4 2 run');
    const b = await secondTab(a, 'hp25c');
    await moved(a).waitFor();
    await b.click('rcl 3');
    assert.equal(await b.display(), ' 7.00');
    await b.click('2 sto 4');
    await moved(a).getByRole('button').click();
    await moved(b).waitFor();
    await moved(a).waitFor({ state: 'hidden' });
    await a.settle();
    await a.click('rcl 4');
    assert.equal(await a.display(), ' 2.00');
    await a.click('prgm');
    // Each hand-over starts the calculator again from what was kept, as
    // switching it off and on does.
    assert.equal(await a.display(), cliDisplay('hp25c', '7 sto 3 prgm 4 2 run off on rcl 3 2 sto 4 off on rcl 4 prgm'),
      'one calculator went from tab to tab');
    a.assertNoErrors();
  } finally {
    await a.close();
  }
});

test('two tabs saving programs keep both', async () => {
  const a = await shared.open({ model: 'hp25c' });
  try {
    await a.click('prgm 1 run');
    const b = await secondTab(a, 'hp25');
    await b.click('prgm 2 run');
    await savePrograms(a, 'FromA');
    await savePrograms(b, 'FromB');
    assert.deepEqual((await savedNames(b)).filter((n) => /From/.test(n)).length, 2);
    assert.equal((await savedNames(a)).filter((n) => /From/.test(n)).length, 2);
  } finally {
    await a.close();
  }
});

const twoPrograms = 'HP25\n\nPROGRAM 1\nNAME Broken\n01 NOSUCHKEY\nEND\n\nPROGRAM 2\nNAME Five\n01 5\nEND\n';

test('a listing loads nothing until a program is chosen, and a faulty one cannot be', async () => {
  const session = await shared.open({ model: 'hp25c' });
  try {
    await session.click('prgm 9 run');
    await importFile(session, 'mine.txt', twoPrograms);
    const dialog = session.page.locator('dialog[open]');
    assert.ok(await dialog.getByRole('button').filter({ hasText: 'Broken' }).isDisabled());
    await session.page.keyboard.press('Escape');
    await session.click('gto 0 0 r/s');
    assert.equal(await session.display(), ' 9.00', 'Escape left the keyed program alone');

    await importFile(session, 'mine.txt', twoPrograms);
    await dialog.getByRole('button').filter({ hasText: 'Five' }).click();
    await session.settle();
    await session.click('clx gto 0 0 r/s');
    assert.equal(await session.display(), ' 5.00');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});

test('damaged saved programs are kept aside with a word', async () => {
  const session = await shared.open();
  try {
    await session.context.addInitScript(() => {
      if (sessionStorage.getItem('planted')) return;
      sessionStorage.setItem('planted', '1');
      localStorage.setItem('brambling.programs.HP25', 'not base64 at all!');
    });
    await session.open('hp25c');
    await session.click('prgm 1 run');
    await savePrograms(session, 'Fresh');
    await alert(session).waitFor();
    assert.match(await alert(session).innerText(), /brambling\.programs\.HP25\.damaged/);
    const kept = await session.page.evaluate(() => localStorage.getItem('brambling.programs.HP25.damaged'));
    assert.equal(kept, 'not base64 at all!');
    assert.ok((await savedNames(session)).some((n) => n.includes('Fresh')));
  } finally {
    await session.close();
  }
});

test('damaged continuous memory is kept aside under a key the message names', async () => {
  const session = await shared.open();
  try {
    await session.context.addInitScript(() => {
      if (sessionStorage.getItem('planted')) return;
      sessionStorage.setItem('planted', '1');
      localStorage.setItem('brambling.replica.hp25c', 'AAAA');
    });
    await session.open('hp25c');
    await alert(session).waitFor();
    assert.match(await alert(session).innerText(), /brambling\.replica\.hp25c\.damaged/);
    assert.equal(await session.page.evaluate(() => localStorage.getItem('brambling.replica.hp25c.damaged')), 'AAAA');
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
  } finally {
    await session.close();
  }
});

test('a browser that refuses to keep anything is said on screen until it keeps again', async () => {
  const session = await shared.open();
  try {
    await session.context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function refusing(key, value) {
        if (window.refuseStorage) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    });
    await session.open('hp25c');
    await session.page.evaluate(() => { window.refuseStorage = true; });
    await session.click('7 sto 3 off');
    await alert(session).waitFor();
    const words = await session.strings();
    assert.ok((await alert(session).innerText()).includes(words.notKept));
    assert.ok(await alert(session).getByRole('button', { name: words.exportListing }).isVisible());
    await session.page.evaluate(() => { window.refuseStorage = false; });
    await session.click('on');
    await alert(session).waitFor({ state: 'hidden' });
  } finally {
    await session.close();
  }
});

test('a page closed while a program runs keeps its program and registers', async () => {
  const session = await shared.open({ model: 'hp25c' });
  try {
    // 01 1, 02 STO + 0, 03 GTO 01: counts in R0 for ever.
    await session.click('prgm 1 sto + 0 gto 0 1 run gto 0 0');
    await session.page.locator(`[data-key="${await session.code('r/s')}"]`).click();
    await session.page.waitForTimeout(1500);
    await session.page.reload();
    await session.ready();
    await session.click('rcl 0');
    assert.notEqual(await session.display(), ' 0.00', 'the count is kept');
    await session.click('gto 0 0 prgm sst');
    assert.equal(await session.display(), cliDisplay('hp25c', 'prgm 1 sto + 0 gto 0 1 run gto 0 0 prgm sst'),
      'the program is kept');
  } finally {
    await session.close();
  }
});

test('oversized and empty files are refused naming the file', async () => {
  const session = await shared.open({ model: 'hp25c' });
  try {
    await session.page.locator('#listing-file').setInputFiles({
      name: 'huge listing.txt', mimeType: 'text/plain', buffer: Buffer.alloc(17 * 1024 * 1024, 0x20),
    });
    const dialog = session.page.locator('dialog[open]');
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /huge listing\.txt/);
    await session.page.keyboard.press('Escape');

    const words = await session.strings();
    await menu(session, words.romFilesItem);
    for (const [name, bytes, why] of [['HP25.obj', Buffer.alloc(0), /empty/], ['HP25.obj', Buffer.alloc(600 * 1024, 0x41), /larger/]]) {
      await session.page.locator('dialog[open] input[type="file"]').setInputFiles({ name, mimeType: 'application/octet-stream', buffer: bytes });
      const refusal = session.page.locator('dialog[open][role="alertdialog"]');
      await refusal.waitFor();
      assert.match(await refusal.innerText(), why);
      await refusal.getByRole('button').click();
    }
    assert.equal(await session.page.evaluate(() => localStorage.getItem('brambling.rom.HP25')), null);
  } finally {
    await session.close();
  }
});

test('a listing of a hundred thousand programs offers them through a search, drawing only what is in view', async () => {
  const session = await shared.open({ model: 'hp25c' });
  try {
    let text = 'HP25\n';
    for (let n = 1; n <= 100000; n += 1) text += `\nPROGRAM ${n}\nNAME Program ${n}\n01 ${n % 10}\nEND\n`;
    await importFile(session, 'many.txt', text);
    const dialog = session.page.locator('dialog[open]');
    await dialog.waitFor();
    assert.ok(await dialog.locator('.choice-row').count() < 100, 'only the rows in view are drawn');
    await dialog.getByRole('searchbox').fill('Program 99997');
    await dialog.getByRole('button').filter({ hasText: 'Program 99997' }).click();
    await session.settle();
    await session.click('clx gto 0 0 r/s');
    assert.equal(await session.display(), ' 7.00');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});
