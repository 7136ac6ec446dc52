// SPDX-License-Identifier: GPL-3.0-or-later
// After one visit the page works without a network: its service worker keeps
// every file of the built page; and it is installable (manifest and icons).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile, writeFile, cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { sharedBrowser, startServer, openSession, webRoot } from './support.mjs';

const shared = sharedBrowser();

async function builtFiles(folder = webRoot, prefix = '') {
  const files = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const name = prefix + entry.name;
    if (entry.isDirectory()) files.push(...await builtFiles(path.join(folder, entry.name), `${name}/`));
    else files.push(name);
  }
  return files;
}

test('the built service worker lists every file of the page', async () => {
  const worker = await readFile(path.join(webRoot, 'sw.js'), 'utf8');
  const line = worker.match(/^const PRECACHE = (\{.*\});/m);
  assert.ok(line, 'scripts/web wrote the list into sw.js');
  const precache = JSON.parse(line[1]);
  assert.match(precache.version, /^[0-9a-f]{16}$/);
  const expected = (await builtFiles()).filter((f) => f !== 'sw.js').sort();
  assert.deepEqual([...precache.files].sort(), expected);
  for (const file of ['index.html', 'brambling.js', 'brambling.wasm', 'manifest.webmanifest']) {
    assert.ok(precache.files.includes(file), file);
  }
});

test('after one visit the page works offline', async () => {
  const session = await shared.open({ model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { page, context } = session;
    await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 20_000 });
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('brambling-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    });
    assert.deepEqual(cached, (await builtFiles()).filter((f) => f !== 'sw.js').sort());

    await context.setOffline(true);
    await session.reload();
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
    // Another model's address, never visited, comes from the same cache.
    await session.open('hp29c');
    await session.click('prgm g lbl 1 g 2 g rtn run 3 gsb 1');
    assert.equal(await session.display(), ' 9.00');
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});

test('the page is installable: a manifest with its icons', async () => {
  const session = await shared.open({ model: 'hp25' });
  try {
    const { page } = session;
    const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.getAttribute('href'));
    assert.ok(href, 'index.html links the manifest');
    const manifestUrl = new URL(href, page.url());
    const manifest = await (await page.request.get(manifestUrl.href)).json();
    assert.equal(manifest.name, 'Brambling');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.some((i) => i.purpose?.includes('any')));
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, manifestUrl).href);
      assert.equal(response.status(), 200, icon.src);
      assert.match(await response.text(), /<svg[\s>]/, icon.src);
    }
    assert.ok(await page.evaluate(() => document.querySelector('script[src$="js/register-sw.js"]') !== null),
      'index.html loads js/register-sw.js');
    session.assertNoErrors();
  } finally {
    await session.close();
  }
});

test('a new build replaces the old cache once no tab shows the old one', async () => {
  const folder = await mkdtemp(path.join(tmpdir(), 'brambling-web-'));
  const copy = await startServer((await cp(webRoot, folder, { recursive: true }), folder));
  const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { context } = session;
    let page = session.page;
    await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 20_000 });
    const cacheNames = (p) => p.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('brambling-')));
    const [oldCache] = await cacheNames(page);

    // The next build: another page and so another list in the worker.
    const index = path.join(folder, 'index.html');
    await writeFile(index, (await readFile(index, 'utf8')).replace('<head>', '<head><meta name="build" content="next">'));
    const worker = path.join(folder, 'sw.js');
    await writeFile(worker, (await readFile(worker, 'utf8')).replace(/"version": "[0-9a-f]+"/, '"version": "0123456789abcdef"'));

    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
    });
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting != null,
      null, { timeout: 20_000, polling: 100 });
    // Still the old build while this tab is open.
    await page.reload();
    assert.equal(await page.locator('meta[name="build"]').count(), 0);
    assert.deepEqual((await cacheNames(page)).sort(), [oldCache, 'brambling-0123456789abcdef'].sort());

    // With no tab left the waiting worker takes over. A tab opened before it
    // did is still the old build's client and holds it back, so such a tab
    // is closed again before the next try.
    for (let attempt = 0; ; attempt += 1) {
      await page.close();
      await new Promise((resolve) => setTimeout(resolve, 100 * Math.min(attempt + 1, 10)));
      page = await context.newPage();
      page.on('pageerror', (error) => session.errors.push(`page error: ${error.message}`));
      await page.goto(`${copy.url}?model=hp25`);
      if (await page.locator('meta[name="build"]').count()) break;
      assert.ok(attempt < 30, 'the new build takes over');
    }
    await page.waitForFunction(async () => (await caches.keys()).filter((n) => n.startsWith('brambling-')).length === 1);
    assert.deepEqual(await cacheNames(page), ['brambling-0123456789abcdef']);
    await context.setOffline(true);
    await page.reload();
    assert.equal(await page.locator('meta[name="build"]').count(), 1);
    session.assertNoErrors();
  } finally {
    await session.close();
    await copy.close();
    await rm(folder, { recursive: true, force: true });
  }
});
