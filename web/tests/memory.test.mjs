// SPDX-License-Identifier: GPL-3.0-or-later
// Continuous memory lives in the browser's storage: what the HP-25C, the
// RA-25 VU and the HP-29C hold survives a reload as it survives switching
// off and on; the other models start afresh; damaged storage never stops
// the page from starting.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, cliDisplay } from './support.mjs';

const shared = sharedBrowser();

// Keys before the reload, then groups of keys after it, the display checked
// after each group; the command line's "off on" stands for the reload (a
// model with continuous memory keeps its registers and program through it,
// the others start afresh).
const reloads = [
  ['hp25c', '7 sto 3 prgm 4 2 run', ['rcl 3', 'gto 0 0 prgm sst']],
  ['ra25vu', '7 sto 3 prgm 4 2 run', ['rcl 3', 'gto 0 0 prgm sst']],
  ['hp29c', '5 sto . 3 prgm 4 2 run', ['rcl . 3', 'gto . 0 0 prgm sst']],
  ['hp25', '7 sto 3 prgm 4 2 run', ['rcl 3', 'gto 0 0 prgm sst']],
];

test('continuous memory survives a reload, other models start afresh', async (t) => {
  for (const [model, before, afterwards] of reloads) {
    await t.test(`${model}: ${before} / reload / ${afterwards.join(' / ')}`, async () => {
      const session = await shared.open({ model });
      try {
        await session.click(before);
        await session.reload();
        let keyed = `${before} off on`;
        for (const keys of afterwards) {
          keyed += ` ${keys}`;
          await session.click(keys);
          assert.equal(await session.display(), cliDisplay(model, keyed), keyed);
        }
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

// An earlier page kept the memory under "brambling.memory.<id>": it is taken over.
test('damaged continuous memory is set aside and the calculator starts afresh', async (t) => {
  for (const damaged of ['not base64 at all!', 'AAAA', '']) {
    await t.test(JSON.stringify(damaged), async () => {
      const session = await shared.open();
      try {
        await session.context.addInitScript((value) => {
          if (sessionStorage.getItem('planted')) return;
          sessionStorage.setItem('planted', '1');
          localStorage.setItem('brambling.memory.hp25c', value);
        }, damaged);
        await session.open('hp25c');
        assert.equal(await session.display(), ' 0.00');
        if (damaged !== '') {
          assert.match(await session.page.locator('#storage-alert').innerText(),
            /brambling\.replica\.hp25c\.damaged/, 'the page names where the value is kept');
        }
        await session.dismissDialogs();
        await session.click('1 2 enter 3 *');
        assert.equal(await session.display(), ' 36.00');
        if (damaged !== '') {
          const setAside = await session.page.evaluate(
            () => localStorage.getItem('brambling.replica.hp25c.damaged'));
          assert.equal(setAside, damaged);
        }
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

test('the page starts when its storage refuses every access', async () => {
  const session = await shared.open();
  try {
    await session.context.addInitScript(() => {
      const refuse = () => { throw new DOMException('storage is off', 'SecurityError'); };
      Object.defineProperty(window, 'localStorage', { get: refuse, configurable: true });
    });
    await session.open('hp25c');
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});
