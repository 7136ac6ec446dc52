// SPDX-License-Identifier: GPL-3.0-or-later
// Every model computes in the page, by pointer and by computer keyboard, and
// a table of the core tests' key sequences shows in the page exactly what
// brambling-cli shows for them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, cliDisplay, models } from './support.mjs';

const shared = sharedBrowser();

// One page per model; each case starts from a calculator as switched on.
async function perModel(t, cases, run, { checkFace = false } = {}) {
  for (const model of new Set(cases.map((c) => c.model))) {
    const session = await shared.open({ model, fastPrograms: true });
    try {
      if (checkFace) await t.test(`${model}: every key a named button`, () => everyKeyNamed(session));
      let fresh = true;
      for (const c of cases.filter((x) => x.model === model)) {
        await t.test(`${model}: ${c.keys}`, async () => {
          if (!fresh) await session.reset();
          fresh = false;
          await run(session, c);
          session.assertNoErrors();
        });
      }
    } finally {
      await session.close();
    }
  }
}

// Owners' handbook examples, keyed once with the pointer and once on the
// computer keyboard.
const handbook = [
  { model: 'hp21', keys: '1 6 enter 3 0 enter 1 1 enter 1 7 + +', display: ' 58.00' }, // p. 34
  { model: 'hp21', keys: '3 5 enter 4 5 + 5 5 enter 6 9 + *', display: ' 9920.00' }, // p. 34
  { model: 'hp22', keys: '3 6 0 n . 5 i 1 0 0 0 0 0 pv pmt', display: ' 599.55', keyboard: false },
  { model: 'hp22', keys: '5 0 enter 6 0 f delta%', display: ' 20.00' },
  { model: 'hp25', keys: '1 2 enter 3 *', display: ' 36.00' },
  { model: 'hp25', keys: '9 eex 9 9 enter 1 0 *', display: ' 9.9999999 99' }, // p. 87
  { model: 'hp25c', keys: '9 eex 9 9 sto 1 1 0 sto * 1', display: ' 0F' }, // p. 87
  { model: 'ra25vu', keys: '1 2 enter 3 *', display: ' 36.00' },
  { model: 'hp27', keys: '1 0 0 0 chs sto 0 5 0 0 sto 1 7 0 0 sto 2 2 f n g irr', display: ' 12.32', keyboard: false },
  { model: 'hp27', keys: '2 f 2', display: ' 1.41' },
  { model: 'hp29c', keys: 'prgm g lbl 1 g 2 g rtn run 3 gsb 1', display: ' 9.00', keyboard: false },
  { model: 'hp29c', keys: '2 enter 3 *', display: ' 6.00' },
];

// The page shows the model's keys, each once, as a button with a name.
async function everyKeyNamed(session) {
  const description = await session.description();
  const keys = await session.page.evaluate(() => [...document.querySelectorAll('[data-key]')].map((key) => ({
    code: Number(key.dataset.key), button: key.tagName === 'BUTTON', name: key.getAttribute('aria-label') ?? '',
  })));
  assert.deepEqual(keys.map((k) => k.code).sort((a, b) => a - b),
    description.keys.map((k) => k.code).sort((a, b) => a - b));
  for (const key of keys) {
    assert.ok(key.button, `key ${key.code} is a button`);
    assert.notEqual(key.name.trim(), '', `key ${key.code} has a name`);
  }
}

test('every model computes its handbook examples by pointer and by keyboard', async (t) => {
  assert.deepEqual([...new Set(handbook.map((c) => c.model))].sort(), [...models].sort());
  await perModel(t, handbook, async (session, c) => {
    assert.equal(await session.display(), ' 0.00');
    await session.click(c.keys);
    assert.equal(await session.display(), c.display, 'by pointer');
    if (c.keyboard === false) return; // keys without a computer key
    await session.reset();
    await session.type(c.keys);
    assert.equal(await session.display(), c.display, 'by keyboard');
  }, { checkFace: true });
});

test('on a phone held upright the whole calculator fits and keys work by touch', async () => {
  const session = await shared.open({ model: 'hp25c', phone: true });
  try {
    const overflow = await session.page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than the phone`);
    const centres = Object.values(await session.keyCentres());
    assert.ok(centres.every((c) => c.x > 0 && c.x < 360), 'every key within the width');
    await session.click('1 2 enter 3 *', { touch: true });
    assert.equal(await session.display(), ' 36.00');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});

test('the page speaks the browser\'s language', async (t) => {
  for (const [locale, lang] of [['de-DE', 'de'], ['en-GB', 'en'], ['fr-FR', 'en']]) {
    await t.test(locale, async () => {
      const session = await shared.open({ model: 'hp25', locale });
      try {
        assert.equal(await session.page.evaluate(() => document.documentElement.lang), lang);
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

// Key sequences of the core's tests, across the models: entry, errors,
// display formats, statistics, money, storage, switches, keyed programs and
// their runs. The page must show what the command line shows.
const sameAsCli = [
  ['hp21', '2 dsp . 1'],
  ['hp21', '5 sto 3 g + clx rcl'],
  ['hp21', 'run 1 g #14'],
  ['hp21', '5 enter 0 /'],
  ['hp22', '3 0 f n 1 2 f 12/ rcl i'],
  ['hp22', '5 0 enter 6 0 f delta%'],
  ['hp22', 'prgm 3 6 0 n . 5 i 1 0 0 0 0 0 pv pmt'],
  ['hp25', '1 eex 3 chs'],
  ['hp25', '1 2 3 . 4 5 6 7 f sci 3'],
  ['hp25', '1 2 3 4 5 f eng 2'],
  ['hp25', '1 enter 0 /'],
  ['hp25', '2 enter 4 sigma+ 3 enter 8 sigma+ f xbar'],
  ['hp25', 'prgm sto + 3'],
  ['hp25', 'prgm 2 * r/s run gto 0 0 2 1 r/s'],
  ['hp25c', '7 sto 3 off on rcl 3'],
  ['hp25c', 'prgm 1 2 bst'],
  ['ra25vu', '4 sigma+ 6 sigma+ 8 sigma+ f s'],
  ['hp27', '1 2 3 . 4 5 6 7 8 9 f eng 2'],
  ['hp27', '3 0 f sin'],
  ['hp29c', '2 0 sto 0 7 sto g i clx g i'],
  ['hp29c', 'prgm g lbl 1 - g rtn run 7 enter 3 gsb 1'],
  ['hp29c', '1 eex 9 9 enter *'],
];

test('key sequences show what brambling-cli shows', async (t) => {
  const cases = sameAsCli.map(([model, keys]) => ({ model, keys }));
  await perModel(t, cases, async (session, { model, keys }) => {
    await session.click(keys);
    assert.equal(await session.display(), cliDisplay(model, keys));
  });
});

test('a paste refusal goes away with the next paste that keys a number', async () => {
  const session = await shared.open({ model: 'hp25' });
  const paste = (text) => session.page.evaluate((value) => {
    const data = new DataTransfer();
    data.setData('text/plain', value);
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, text);
  try {
    const refusal = session.page.locator('.toast.refusal.shown');
    await paste('hello');
    await refusal.waitFor();
    await paste('1000');
    await session.settle();
    assert.equal(await refusal.count(), 0, 'the refusal is gone at once');
    assert.equal(await session.display(), cliDisplay('hp25', '1 0 0 0'));
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});
