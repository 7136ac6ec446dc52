// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's budgets, measured over build/web in Debian's Chromium:
//
//   transfer size   every file gzip-compressed (level 9) as a static host
//                   serves it, summed: at most 1.5 MB (wasm, JS, CSS, other
//                   shown apart)
//   first display   navigation start until #display has text, on a fresh
//                   profile from localhost (median of 5): at most 1 s
//   key press       pointer down (or key down) on a calculator key until
//                   #display's text changes (median of 20 each): at most 16 ms
//   idle            no animation frame and no timer runs over 2 s while the
//                   display is still
//
// Prints a table; exits with 1 when a budget is exceeded. Not part of
// scripts/test (timings belong here, not in tests). Run after
// `scripts/web --build-only` and `(cd web && npm ci)`:
//
//   node bench/web/budgets.mjs
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer, launchBrowser, webRoot } from '../../web/tests/support.mjs';

const budgets = {
  transferBytes: 1.5e6,
  firstDisplayMs: 1000,
  keyPressMs: 16,
  idleCallbacks: 0,
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function transferSize(folder = webRoot) {
  const sizes = { wasm: 0, JS: 0, CSS: 0, other: 0 };
  const walk = async (dir) => {
    for (const entry of await readdir(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) { await walk(file); continue; }
      const compressed = gzipSync(await readFile(file), { level: 9 }).length;
      const extension = path.extname(entry.name).toLowerCase();
      const kind = extension === '.wasm' ? 'wasm'
        : ['.js', '.mjs'].includes(extension) ? 'JS'
          : extension === '.css' ? 'CSS' : 'other';
      sizes[kind] += compressed;
    }
  };
  await walk(folder);
  return sizes;
}

// Notes the moment #display first holds text, in the page's own clock
// (milliseconds since navigation start).
function watchFirstDisplay() {
  const observer = new MutationObserver(() => {
    const display = document.getElementById('display');
    if (display && display.textContent !== '' && window.__firstDisplay === undefined) {
      window.__firstDisplay = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

// Counts the animation frames and timer callbacks that run.
function countCallbacks() {
  const counts = { frames: 0, timers: 0 };
  window.__callbacks = counts;
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((t) => { counts.frames += 1; callback(t); });
  for (const name of ['setTimeout', 'setInterval']) {
    const original = window[name].bind(window);
    window[name] = (callback, ...rest) => original((...a) => {
      counts.timers += 1;
      if (typeof callback === 'function') callback(...a);
    }, ...rest);
  }
}

// Listens (before the page does) for the start of each key press and notes
// how long until #display's text changes.
function watchKeyPresses() {
  window.__latencies = [];
  let start = null;
  const begin = (event) => { start = event.timeStamp; };
  window.addEventListener('pointerdown', begin, { capture: true });
  window.addEventListener('keydown', begin, { capture: true });
  const observer = new MutationObserver(() => {
    if (start !== null) {
      window.__latencies.push(performance.now() - start);
      start = null;
    }
  });
  const attach = () => {
    const display = document.getElementById('display');
    if (!display) return false;
    observer.observe(display, { childList: true, subtree: true, characterData: true });
    return true;
  };
  if (!attach()) {
    const wait = new MutationObserver(() => { if (attach()) wait.disconnect(); });
    wait.observe(document, { childList: true, subtree: true });
  }
}

async function firstDisplay(browser, url) {
  const times = [];
  for (let i = 0; i < 5; i += 1) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addInitScript(watchFirstDisplay);
    const page = await context.newPage();
    await page.goto(`${url}?model=hp25`);
    await page.waitForFunction(() => window.__firstDisplay !== undefined, null, { timeout: 10_000 });
    times.push(await page.evaluate(() => window.__firstDisplay));
    await context.close();
  }
  return median(times);
}

async function keyPresses(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1280, height: 900 } });
  await context.addInitScript(watchKeyPresses);
  const page = await context.newPage();
  await page.goto(`${url}?model=hp25`);
  await page.waitForFunction(() => document.getElementById('display')?.textContent);
  const quiet = () => page.waitForTimeout(50);
  // A digit, then CLx: each changes the display.
  const box = async (code) => {
    const key = page.locator(`[data-key="${code}"]`);
    await key.scrollIntoViewIfNeeded();
    return key.boundingBox();
  };
  const keys = [await box(1), await box(34)];
  for (let i = 0; i < 20; i += 1) {
    const b = keys[i % 2];
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
    await page.mouse.down();
    await quiet();
    await page.mouse.up();
    await quiet();
  }
  const pointer = await page.evaluate(() => window.__latencies.splice(0));
  await page.evaluate(() => document.activeElement?.blur());
  for (let i = 0; i < 20; i += 1) {
    const key = i % 2 ? 'Backspace' : '1';
    await page.keyboard.down(key);
    await quiet();
    await page.keyboard.up(key);
    await quiet();
  }
  const keyboard = await page.evaluate(() => window.__latencies.splice(0));
  await context.close();
  return { pointer, keyboard };
}

async function idle(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.addInitScript(countCallbacks);
  const page = await context.newPage();
  await page.goto(`${url}?model=hp25`);
  await page.waitForFunction(() => document.getElementById('display')?.textContent);
  // A key pressed, then whatever it and the start leave to do.
  await page.locator('[data-key="7"]').click();
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => ({ ...window.__callbacks }));
  await page.waitForTimeout(2000);
  const after = await page.evaluate(() => ({ ...window.__callbacks }));
  await context.close();
  return { frames: after.frames - before.frames, timers: after.timers - before.timers };
}

const server = await startServer();
const browser = await launchBrowser();
let failed = false;
const rows = [];
const row = (name, measured, limit, ok) => {
  rows.push([name, measured, limit, ok === undefined ? '' : ok ? 'ok' : 'OVER']);
  if (ok === false) failed = true;
};
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
try {
  const sizes = await transferSize();
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  row('transfer size (gzip -9)', kB(total), kB(budgets.transferBytes), total <= budgets.transferBytes);
  for (const [kind, bytes] of Object.entries(sizes)) row(`  ${kind}`, kB(bytes), '', undefined);

  const first = await firstDisplay(browser, server.url);
  row('first display (median of 5)', `${first.toFixed(0)} ms`, `${budgets.firstDisplayMs} ms`,
    first <= budgets.firstDisplayMs);

  const { pointer, keyboard } = await keyPresses(browser, server.url);
  for (const [name, values] of [['pointer', pointer], ['keyboard', keyboard]]) {
    const ok = values.length === 20 && median(values) <= budgets.keyPressMs;
    const measured = values.length ? `${median(values).toFixed(1)} ms` : 'no change';
    row(`key press → display, ${name} (median of 20)`,
      values.length === 20 ? measured : `${measured} (${values.length}/20 changed)`,
      `${budgets.keyPressMs} ms`, ok);
  }

  const still = await idle(browser, server.url);
  row('idle 2 s: frames + timers run', `${still.frames} + ${still.timers}`, `${budgets.idleCallbacks}`,
    still.frames + still.timers <= budgets.idleCallbacks);
} finally {
  await browser.close();
  await server.close();
}

const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((r) => r[i].length), ['budget', 'measured', 'limit', ''][i].length));
const line = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join('   ');
console.log(line(['budget', 'measured', 'limit', '']));
for (const r of rows) console.log(line(r));
process.exit(failed ? 1 : 0);
