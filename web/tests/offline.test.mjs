// SPDX-License-Identifier: GPL-3.0-or-later
// After one visit the page works without a network: its service worker keeps
// every file of the built page, one build's files apart from another's, and
// fills its cache again when the browser dropped it; a new build waits, is
// announced, and takes over on Reload; and the page is installable
// (manifest and icons).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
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

const integrity = (bytes) => `sha256-${createHash('sha256').update(bytes).digest('base64')}`;

async function precacheOf(folder) {
  const line = (await readFile(path.join(folder, 'sw.js'), 'utf8')).match(/^const PRECACHE = (\{.*\});/m);
  assert.ok(line, 'scripts/web wrote the list into sw.js');
  return JSON.parse(line[1]);
}

// A copy of the built page served on its own port, so that a test may
// deploy the next build into it.
async function servedCopy() {
  const folder = await mkdtemp(path.join(tmpdir(), 'brambling-web-'));
  await cp(webRoot, folder, { recursive: true });
  const server = await startServer(folder);
  return {
    folder,
    url: server.url,
    close: async () => {
      await server.close();
      await rm(folder, { recursive: true, force: true });
    },
  };
}

// The next build in `folder`: index.html marked as build `name`, other files
// changed as `changes` says (file → new text), and the worker's list made
// for these files, as scripts/web makes it. With `listOnly` the worker is
// written first and the files stay as they were: a deployment under way.
async function deploy(folder, name, { changes = {}, listOnly = false } = {}) {
  const index = path.join(folder, 'index.html');
  const texts = {
    'index.html': (await readFile(index, 'utf8')).replace('<head>', `<head><meta name="build" content="${name}">`),
    ...changes,
  };
  const precache = await precacheOf(folder);
  for (const [file, text] of Object.entries(texts)) precache.files[file] = integrity(Buffer.from(text));
  precache.version = createHash('sha256').update(JSON.stringify(precache.files)).digest('hex').slice(0, 16);
  const worker = path.join(folder, 'sw.js');
  await writeFile(worker, (await readFile(worker, 'utf8'))
    .replace(/^const PRECACHE = \{.*\};/m, `const PRECACHE = ${JSON.stringify(precache)};`));
  if (!listOnly) await writeText(folder, texts);
  return { texts, version: precache.version };
}

async function writeText(folder, texts) {
  for (const [file, text] of Object.entries(texts)) await writeFile(path.join(folder, file), text);
}

// The build a page shows: the name deploy() gave it, null for the first.
const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? null);

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 20_000 });
}

// The page's caches: name → the paths (from the host's root) it holds.
function caches(page) {
  return page.evaluate(async () => {
    const all = {};
    for (const name of await self.caches.keys()) {
      const cache = await self.caches.open(name);
      all[name] = (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
    }
    return all;
  });
}

// The one cache of the worker serving the page: its name and files.
async function servingCache(page) {
  const scope = new URL('./', page.url()).pathname;
  const own = Object.entries(await caches(page)).filter(([name]) => name.startsWith(`brambling ${scope} `));
  assert.equal(own.length, 1, `one cache for ${scope}: ${own.map(([name]) => name)}`);
  const [name, paths] = own[0];
  return { name, files: paths.map((p) => p.slice(scope.length)) };
}

function inCache(page, name, file) {
  return page.evaluate(async ([cacheName, url]) => {
    const response = await (await self.caches.open(cacheName)).match(url);
    return response ? response.text() : null;
  }, [name, new URL(file, page.url()).href]);
}

function dropFromCache(page, name, files) {
  return page.evaluate(async ([cacheName, urls]) => {
    const cache = await self.caches.open(cacheName);
    for (const url of urls) await cache.delete(url);
  }, [name, files.map((f) => new URL(f, page.url()).href)]);
}

// Asks the browser to look for a new worker now and waits until that one is
// either waiting or given up.
async function checkForUpdate(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const installing = registration.installing;
    if (!installing) return;
    await new Promise((resolve) => {
      const done = () => ['installed', 'redundant', 'activated'].includes(installing.state);
      if (done()) resolve();
      installing.addEventListener('statechange', () => { if (done()) resolve(); });
    });
  });
}

const waitingWorker = (page) => page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.waiting != null);

test('the built service worker lists every file of the page with the hash of its contents', async () => {
  const precache = await precacheOf(webRoot);
  assert.match(precache.version, /^[0-9a-f]{16}$/);
  const expected = (await builtFiles()).filter((f) => f !== 'sw.js').sort();
  assert.deepEqual(Object.keys(precache.files).sort(), expected);
  for (const file of expected) {
    assert.equal(precache.files[file], integrity(await readFile(path.join(webRoot, file))), file);
  }
});

test('after one visit the page works offline', async () => {
  const session = await shared.open({ model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { page, context } = session;
    await controlled(page);
    await page.waitForFunction(async () => (await caches.keys()).length === 1);
    assert.deepEqual((await servingCache(page)).files.sort(), (await builtFiles()).filter((f) => f !== 'sw.js').sort());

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

test('a cache the browser dropped is filled again on the next visit with a network', async (t) => {
  const cases = [
    { name: 'the whole cache', drop: (page, cache) => page.evaluate((n) => caches.delete(n), cache.name) },
    { name: 'the page and the module', drop: (page, cache) => dropFromCache(page, cache.name, ['index.html', 'brambling.wasm']) },
  ];
  const all = (await builtFiles()).filter((f) => f !== 'sw.js').sort();
  for (const c of cases) {
    await t.test(c.name, async () => {
      const session = await shared.open({ model: 'hp25', serviceWorkers: 'allow' });
      try {
        const { page, context } = session;
        await controlled(page);
        await page.waitForFunction(async () => (await caches.keys()).length === 1);
        const before = await servingCache(page);
        await c.drop(page, before);

        await session.reload();
        await page.waitForFunction(async ([name, count]) => (await (await caches.open(name)).keys()).length === count,
          [before.name, all.length], { timeout: 20_000, polling: 100 });
        assert.deepEqual(await servingCache(page), { name: before.name, files: all });

        await context.setOffline(true);
        await session.reload();
        await session.click('1 2 enter 3 *');
        assert.equal(await session.display(), ' 36.00');
        session.assertNoErrors();
      } finally {
        await session.close();
      }
    });
  }
});

test("one build's files are never mixed with another's", async (t) => {
  await t.test('a build whose files on the server are not yet all its own does not install', async () => {
    const copy = await servedCopy();
    const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
    try {
      const { page } = session;
      await controlled(page);
      const old = await servingCache(page);

      // The new worker is on the server, its index.html not yet.
      const next = await deploy(copy.folder, 'next', { listOnly: true });
      await checkForUpdate(page);
      assert.equal(await waitingWorker(page), false, 'the new build does not install');
      assert.deepEqual(Object.keys(await caches(page)), [old.name]);

      await writeText(copy.folder, next.texts);
      await checkForUpdate(page);
      assert.equal(await waitingWorker(page), true, 'once all its files are there it installs');
      const cached = await inCache(page, `brambling / ${next.version}`, 'index.html');
      assert.equal(cached, next.texts['index.html']);
      session.assertNoErrors();
    } finally {
      await session.close();
      await copy.close();
    }
  });

  await t.test('a file the cache lost comes from the server, never from an older build', async () => {
    const copy = await servedCopy();
    const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
    try {
      const { page } = session;
      await controlled(page);
      const old = await servingCache(page);
      const css = await readFile(path.join(copy.folder, 'style.css'), 'utf8');

      // The next build changes style.css, installs and takes over, and then
      // loses that file from its cache, while the older build's copy is still
      // at hand in a cache named as before caches had scopes.
      await page.evaluate(async (text) => {
        await (await caches.open('brambling-0123456789abcdef')).put('style.css', new Response(text));
      }, css);
      const next = await deploy(copy.folder, 'next', { changes: { 'style.css': `${css}\n/* next */\n` } });
      await checkForUpdate(page);
      const loaded = page.waitForEvent('load');
      await page.evaluate(async () => {
        (await navigator.serviceWorker.getRegistration()).waiting.postMessage({ type: 'skip-waiting' });
      });
      await loaded;
      await session.ready();
      assert.equal(await buildOf(page), 'next');
      const current = `brambling / ${next.version}`;
      await page.waitForFunction(async (name) => !(await caches.keys()).includes(name), old.name);
      await dropFromCache(page, current, ['style.css']);

      const served = await page.evaluate(async () => (await fetch('style.css')).text());
      assert.equal(served, next.texts['style.css']);
      await page.waitForFunction(async ([name, url]) => (await (await caches.open(name)).match(url)) != null,
        [current, new URL('style.css', copy.url).href]);
      assert.equal(await inCache(page, current, 'style.css'), next.texts['style.css']);
      session.assertNoErrors();
    } finally {
      await session.close();
      await copy.close();
    }
  });

  await t.test("a file the cache lost is not filled in from the next build on the server", async () => {
    const copy = await servedCopy();
    const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
    try {
      const { page } = session;
      await controlled(page);
      const old = await servingCache(page);
      const css = await readFile(path.join(copy.folder, 'style.css'), 'utf8');
      const script = await readFile(path.join(copy.folder, 'js/keyboard.js'), 'utf8');
      await dropFromCache(page, old.name, ['style.css', 'js/keyboard.js']);

      // The server holds the next build, which waits while this page is open;
      // js/keyboard.js is the same in both builds, style.css is not.
      await deploy(copy.folder, 'next', { changes: { 'style.css': `${css}\n/* next */\n` } });
      await session.reload();
      assert.equal(await buildOf(page), null);
      await page.waitForFunction(async ([name, url]) => (await (await caches.open(name)).match(url)) != null,
        [old.name, new URL('js/keyboard.js', copy.url).href], { timeout: 20_000, polling: 100 });
      assert.equal(await inCache(page, old.name, 'js/keyboard.js'), script);
      assert.equal(await inCache(page, old.name, 'style.css'), null);
      session.assertNoErrors();
    } finally {
      await session.close();
      await copy.close();
    }
  });
});

test('builds under two paths of one host keep their own caches', async () => {
  const root = await mkdtemp(path.join(tmpdir(), 'brambling-web-'));
  await cp(webRoot, path.join(root, 'a'), { recursive: true });
  await cp(webRoot, path.join(root, 'b'), { recursive: true });
  await deploy(path.join(root, 'b'), 'b');
  await writeFile(path.join(root, 'index.html'), ''); // the host's own page
  const server = await startServer(root);
  const session = await openSession(shared.browser, `${server.url}a/`, { model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { page, context } = session;
    await controlled(page);
    const a = await servingCache(page);
    const other = await context.newPage();
    await other.goto(`${server.url}b/?model=hp25`);
    await controlled(other);
    assert.equal(await buildOf(other), 'b');
    const b = await servingCache(other);

    // A new build under /b/ takes over there and replaces /b/'s cache only.
    const next = await deploy(path.join(root, 'b'), 'b2');
    await checkForUpdate(other);
    const reloaded = other.waitForEvent('load');
    await other.evaluate(async () => {
      (await navigator.serviceWorker.getRegistration()).waiting.postMessage({ type: 'skip-waiting' });
    });
    await reloaded;
    assert.equal(await buildOf(other), 'b2');
    assert.deepEqual(Object.keys(await caches(page)).sort(), [a.name, `brambling /b/ ${next.version}`].sort());
    await other.close();

    await context.setOffline(true);
    await session.reload();
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
    assert.equal(await buildOf(page), null);
    session.assertNoErrors();
  } finally {
    await session.close();
    await server.close();
    await rm(root, { recursive: true, force: true });
  }
});

test('a waiting build is announced, and Reload lets it take over in every tab', async () => {
  const copy = await servedCopy();
  const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { page, context } = session;
    await controlled(page);
    const words = await session.strings();
    const other = await context.newPage();
    await other.goto(`${copy.url}?model=hp29c`);
    await controlled(other);
    const announcement = page.locator('#update[role="status"]');
    assert.equal((await announcement.textContent()).trim(), '', 'nothing to announce yet');

    const next = await deploy(copy.folder, 'next');
    await checkForUpdate(page);
    await announcement.getByRole('button').waitFor({ timeout: 20_000 });
    assert.ok((await announcement.textContent()).includes(words.updateReady));
    assert.equal(await announcement.getByRole('button').textContent(), words.reloadForUpdate);
    // Still the old build: the new one waits.
    assert.equal(await buildOf(page), null);

    const reloaded = [page.waitForEvent('load'), other.waitForEvent('load')];
    await announcement.getByRole('button').click();
    await Promise.all(reloaded);
    await session.ready();
    assert.equal(await buildOf(page), 'next');
    assert.equal(await buildOf(other), 'next');
    assert.equal((await announcement.textContent()).trim(), '');
    await page.waitForFunction(async () => (await caches.keys()).length === 1);
    assert.equal((await servingCache(page)).name, `brambling / ${next.version}`);
    await session.click('1 2 enter 3 *');
    assert.equal(await session.display(), ' 36.00');
    session.assertNoErrors();
  } finally {
    await session.close();
    await copy.close();
  }
});

test('the announcement speaks the page\'s language', async () => {
  const copy = await servedCopy();
  const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow', locale: 'de-DE' });
  try {
    const { page } = session;
    await controlled(page);
    const words = await page.evaluate(async () => {
      const { default: createBrambling } = await import(new URL('brambling.js', location.href).href);
      return (await createBrambling()).strings('de', 'hp25');
    });
    await deploy(copy.folder, 'next');
    await checkForUpdate(page);
    const announcement = page.locator('#update');
    await announcement.getByRole('button').waitFor({ timeout: 20_000 });
    assert.equal(await announcement.getByRole('button').textContent(), words.reloadForUpdate);
    assert.ok((await announcement.textContent()).includes(words.updateReady));
    assert.notEqual(words.reloadForUpdate, (await session.strings()).reloadForUpdate, 'German, not English');
    session.assertNoErrors();
  } finally {
    await session.close();
    await copy.close();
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
  const copy = await servedCopy();
  const session = await openSession(shared.browser, copy.url, { model: 'hp25', serviceWorkers: 'allow' });
  try {
    const { context } = session;
    let page = session.page;
    await controlled(page);
    const old = await servingCache(page);

    const next = await deploy(copy.folder, 'next');
    await checkForUpdate(page);
    assert.equal(await waitingWorker(page), true);
    // Still the old build while this tab is open.
    await page.reload();
    assert.equal(await buildOf(page), null);
    assert.deepEqual(Object.keys(await caches(page)).sort(), [old.name, `brambling / ${next.version}`].sort());

    // With no tab left the waiting worker takes over. A tab opened before it
    // did is still the old build's client and holds it back, so such a tab
    // is closed again before the next try.
    for (let attempt = 0; ; attempt += 1) {
      await page.close();
      await new Promise((resolve) => setTimeout(resolve, 100 * Math.min(attempt + 1, 10)));
      page = await context.newPage();
      page.on('pageerror', (error) => session.errors.push(`page error: ${error.message}`));
      await page.goto(`${copy.url}?model=hp25`);
      if (await buildOf(page) === 'next') break;
      assert.ok(attempt < 30, 'the new build takes over');
    }
    await page.waitForFunction(async () => (await caches.keys()).length === 1);
    assert.deepEqual(Object.keys(await caches(page)), [`brambling / ${next.version}`]);
    await context.setOffline(true);
    await page.reload();
    assert.equal(await buildOf(page), 'next');
    session.assertNoErrors();
  } finally {
    await session.close();
    await copy.close();
  }
});
