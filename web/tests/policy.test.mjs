// SPDX-License-Identifier: GPL-3.0-or-later
// The page runs under a strict Content-Security-Policy, whether the host
// sends one or only the page's own declares it: scripts from its own files
// only, no eval (the module's glue makes no functions from text), and no
// inline scripts or styles.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedBrowser, startServer, openSession } from './support.mjs';

const shared = sharedBrowser();

test('under a host\'s strict policy the page starts, computes and opens its menu and dialogs', async () => {
  const server = await startServer(undefined, {
    headers: { 'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'" },
  });
  const session = await openSession(shared.browser, server.url);
  try {
    const { page } = session;
    const violations = [];
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) violations.push(message.text());
    });
    for (const model of ['hp25', 'hp29c']) {
      await session.open(model);
      await session.click('1 2 enter 3 *');
      assert.equal(await session.display(), ' 36.00', model);
      await session.type('4 +');
      assert.equal(await session.display(), ' 40.00', model);
    }
    await page.click('#menu-button');
    await page.locator('#menu').getByRole('button').first().waitFor();
    const item = page.locator('#menu button', { hasText: (await session.strings()).keyboardItem });
    await item.click();
    await page.locator('dialog[open]').waitFor();
    await session.dismissDialogs();
    assert.deepEqual(violations, []);
    session.assertNoErrors();
  } finally {
    await session.close();
    await server.close();
  }
});

// (eval itself cannot be tried from here: the browser lets the test's own
// scripts evaluate whatever the policy says.)
test('the page\'s own policy refuses inline scripts', async () => {
  const session = await shared.open({ model: 'hp25' });
  try {
    const { page } = session;
    const outcome = await page.evaluate(async () => {
      const refused = [];
      document.addEventListener('securitypolicyviolation', (event) => refused.push(event.violatedDirective));
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.head.append(script);
      await new Promise((resolve) => setTimeout(resolve, 0));
      return { inline: window.inlineRan === true, refused };
    });
    assert.equal(outcome.inline, false, 'an inline script ran');
    assert.deepEqual(outcome.refused, ['script-src-elem']);
    // The page itself still works.
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
  } finally {
    await session.close();
  }
});
