// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: a static server over the built page, Debian's
// Chromium driven by playwright-core, a page that counts its errors and
// tells when its time loop has stopped, and keys pressed by pointer and by
// the computer keyboard.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webRoot = path.resolve(repoRoot, process.env.BRAMBLING_WEB_DIR ?? 'build/web');
export const cliPath = path.resolve(repoRoot, process.env.BRAMBLING_CLI ?? 'build/test/src/brambling-cli');

export const chromiumFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export const models = ['hp21', 'hp22', 'hp25', 'hp25c', 'ra25vu', 'hp27', 'hp29c'];

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

export function mimeType(file) {
  return mimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// Serves the built page on a free port of 127.0.0.1 as a static host does;
// `headers` go with every file (and may replace the Cache-Control).
export async function startServer(root = webRoot, { headers = {} } = {}) {
  assert.ok(existsSync(path.join(root, 'index.html')),
    `${root}/index.html is missing: build the page first (scripts/web --build-only)`);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
      if (file !== root && !file.startsWith(root + path.sep)) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': mimeType(file), 'Cache-Control': 'no-cache', ...headers });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

export function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumFlags });
}

// The static server and the browser the tests of one file share: started
// before the file's first test, closed after its last; open() opens a page.
export function sharedBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  shared.open = (options) => openSession(shared.browser, shared.server.url, options);
  return shared;
}

// Runs in the page before its own scripts: keeps count of animation frames
// and short timers that are due, so a test can wait until the calculator's
// time loop has stopped (the page runs it only while the calculator has
// something to do). Longer timers (saving continuous memory after the keys
// settle) are not the loop's.
function countLoopWork() {
  const frames = new Set();
  const timers = new Set();
  const request = window.requestAnimationFrame.bind(window);
  const cancel = window.cancelAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    const id = request((time) => { frames.delete(id); callback(time); });
    frames.add(id);
    return id;
  };
  window.cancelAnimationFrame = (id) => { frames.delete(id); cancel(id); };
  const setTimer = window.setTimeout.bind(window);
  const clearTimer = window.clearTimeout.bind(window);
  window.setTimeout = (callback, delay = 0, ...rest) => {
    const short = !(Number(delay) > 100);
    const id = setTimer((...a) => {
      timers.delete(id);
      if (typeof callback === 'function') callback(...a);
    }, delay, ...rest);
    if (short) timers.add(id);
    return id;
  };
  window.clearTimeout = (id) => { timers.delete(id); clearTimer(id); };
  const setRepeating = window.setInterval.bind(window);
  const clearRepeating = window.clearInterval.bind(window);
  window.setInterval = (callback, delay = 0, ...rest) => {
    const id = setRepeating(callback, delay, ...rest);
    if (!(Number(delay) > 100)) timers.add(id);
    return id;
  };
  window.clearInterval = (id) => { timers.delete(id); clearRepeating(id); };
  window.__bramblingLoopWork = () => frames.size + timers.size;
}

// A browser context with one page, collecting console errors and uncaught
// exceptions; `errors` must stay empty.
export async function openSession(browser, baseUrl, {
  model, serviceWorkers = 'block', fastPrograms = false, viewport = { width: 1280, height: 900 },
  acceptDownloads = false, locale = 'en-US', phone = false,
} = {}) {
  const context = await browser.newContext({
    serviceWorkers, acceptDownloads, locale,
    ...(phone ? { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 }
      : { viewport }),
  });
  await context.addInitScript(countLoopWork);
  await context.addInitScript(() => {
    if (sessionStorage.getItem('brambling-test.clear')) {
      sessionStorage.removeItem('brambling-test.clear');
      localStorage.clear();
    }
  });
  if (fastPrograms) {
    await context.addInitScript(() => {
      try { localStorage.setItem('brambling.programSpeed', 'fast'); } catch { /* none */ }
    });
  }
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  const origin = new URL(baseUrl).origin;
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(`${origin}/`) && !/^(data|blob):/.test(url)) errors.push(`request to another host: ${url}`);
  });
  const session = new Session(context, page, errors, baseUrl);
  if (model) await session.open(model);
  return session;
}

const settleTimeout = 30_000;
const descriptions = new Map(); // the same in every page

// The models whose memory outlives switching off.
export const continuousMemory = ['hp25c', 'ra25vu', 'hp29c'];

export class Session {
  constructor(context, page, errors, baseUrl) {
    Object.assign(this, { context, page, errors, baseUrl });
  }

  async open(model) {
    this.model = model;
    await this.page.goto(new URL(`?model=${model}`, this.baseUrl).href);
    await this.ready();
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  // The first display shown and the time loop stopped.
  async ready() {
    await this.page.locator('#display').waitFor({ state: 'attached' });
    await this.page.waitForFunction(() => document.querySelector('#display')?.textContent !== '');
    await this.page.locator('[data-key]').first().waitFor();
    await this.settle();
    this.power = true;
    this.modeRight = (await this.description()).mode?.startsRight ?? true;
  }

  async display() {
    return this.page.locator('#display').textContent();
  }

  // Waits until the calculator has nothing left to do (a running program
  // stopped, a pause over) and the page has repainted.
  async settle(timeout = settleTimeout) {
    const end = Date.now() + timeout;
    for (;;) {
      const busy = await this.page.evaluate(() => window.__bramblingLoopWork?.() ?? 0);
      if (busy === 0) return;
      if (Date.now() > end) {
        throw new Error(`the page still ticks after ${timeout} ms (display "${await this.display()}")`);
      }
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  // The model's description, read from the module the page loaded.
  async description(model = this.model) {
    if (!descriptions.has(model)) {
      const json = await this.page.evaluate(async (id) => {
        const { default: createBrambling } = await import(new URL('brambling.js', location.href).href);
        const M = await createBrambling();
        return M.description(id, 'en');
      }, model);
      descriptions.set(model, json);
    }
    return descriptions.get(model);
  }

  // The page's words in English for the model.
  async strings(model = this.model) {
    return this.page.evaluate(async (id) => {
      const { default: createBrambling } = await import(new URL('brambling.js', location.href).href);
      const M = await createBrambling();
      return M.strings('en', id);
    }, model);
  }

  // Closes open dialogs (a message shown at start) with Escape.
  async dismissDialogs() {
    for (let i = 0; i < 5 && await this.page.locator('dialog[open]').count(); i += 1) {
      await this.page.keyboard.press('Escape');
    }
    assert.equal(await this.page.locator('dialog[open]').count(), 0, 'a dialog stays open');
  }

  // The key code of a command-line key word on this model (`#NN` is the code
  // itself), found from the legends as the command line finds it.
  async code(word) {
    if (/^#\d+$/.test(word)) return Number(word.slice(1));
    const found = keyWords(await this.description()).get(word.toLowerCase());
    if (found === undefined) throw new Error(`no key "${word}" on ${this.model}`);
    return found;
  }

  // Presses keys given as command-line words (or `#NN`, or the switch words
  // on off prgm run) with the pointer, letting the calculator settle after each.
  async click(words, { touch = false } = {}) {
    let centres = await this.keyCentres();
    for (const word of split(words)) {
      if (await this.flipSwitch(word)) { await this.settle(); continue; }
      const code = await this.code(word);
      if (!centres[code]?.inView) {
        const key = this.page.locator(`[data-key="${code}"]`);
        assert.ok(await key.count(), `the key for "${word}" (${code}) is not on the page`);
        await key.scrollIntoViewIfNeeded();
        centres = await this.keyCentres();
      }
      if (touch) await this.page.touchscreen.tap(centres[code].x, centres[code].y);
      else await this.page.mouse.click(centres[code].x, centres[code].y);
      await this.settle();
    }
  }

  // Where the middle of each key is, in the viewport.
  keyCentres() {
    return this.page.evaluate(() => Object.fromEntries([...document.querySelectorAll('[data-key]')].map((key) => {
      const r = key.getBoundingClientRect();
      const inView = r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
      return [key.dataset.key, { x: r.x + r.width / 2, y: r.y + r.height / 2, inView }];
    })));
  }

  // A calculator as freshly switched on: switching off and on does it where
  // nothing outlives power-off; elsewhere storage is cleared and the page
  // loaded again.
  async reset() {
    if (continuousMemory.includes(this.model)) {
      // Cleared before the next start: the page saves its memory as it goes.
      await this.page.evaluate(() => sessionStorage.setItem('brambling-test.clear', '1'));
      await this.reload();
      return;
    }
    const modeRight = (await this.description()).mode?.startsRight ?? true;
    await this.click(`off on ${modeRight ? 'run' : 'prgm'}`);
  }

  // Types keys given as command-line words on the computer keyboard, through
  // the computer keys the model's description names.
  async type(words) {
    const description = await this.description();
    await this.page.evaluate(() => document.activeElement?.blur());
    for (const word of split(words)) {
      const code = await this.code(word);
      const computerKey = description.computerKeys.find((k) => k.code === code);
      assert.ok(computerKey, `no computer key types "${word}" on ${this.model}`);
      const key = {
        return: 'Enter', keypadEnter: 'NumpadEnter', backspace: 'Backspace', delete: 'Delete',
      }[computerKey.identity] ?? computerKey.character;
      await this.page.keyboard.down(key);
      await this.page.keyboard.up(key);
      await this.settle();
    }
  }

  async flipSwitch(word) {
    const wanted = { on: ['power', true], off: ['power', false], prgm: ['mode', false], run: ['mode', true] }[word];
    if (!wanted) return false;
    const [name, right] = wanted;
    const state = name === 'power' ? 'power' : 'modeRight';
    if (this[state] !== right) {
      await this.page.locator(`[data-switch="${name}"]`).click();
      this[state] = right;
    }
    return true;
  }

  assertNoErrors() {
    assert.deepEqual(this.errors, [], 'the page reported errors');
  }

  async close() {
    await this.context.close();
  }
}

function split(words) {
  return words.trim().split(/\s+/).filter(Boolean);
}

// Word → key code: digits by their keys, every other word as the model's
// description gives it (the command line's own table).
export function keyWords(description) {
  const words = new Map();
  for (const key of description.keys) {
    if (/^\d$/.test(key.main.text)) words.set(key.main.text, key.code);
  }
  for (const { word, code } of description.words) words.set(word, code);
  return words;
}

// What `brambling-cli keys` prints for the keys on the model's simulation.
export function cliDisplay(model, words, extra = []) {
  assert.ok(existsSync(cliPath), `${cliPath} is missing: build it or set BRAMBLING_CLI`);
  const result = spawnSync(cliPath,
    ['keys', '--model', model, '--engine', 'simulation', ...extra, ...split(words)],
    { encoding: 'latin1', cwd: repoRoot });
  assert.equal(result.status, 0, `brambling-cli keys --model ${model} ${words}: ${result.stderr}`);
  return result.stdout.replace(/\n$/, '');
}
