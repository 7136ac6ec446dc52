// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the service worker that keeps the page for use without a network,
// and announces a new build of the page once it waits to take over; its
// button "Reload" lets it take over at once and loads the page again.
// Browsers allow a service worker only in a secure context (https, or
// localhost); elsewhere the page simply works online. It registers once the
// page has loaded so that the worker's downloads do not compete with the
// page's own.
import { extraStrings } from './extra-strings.js';

if ('serviceWorker' in navigator && window.isSecureContext) {
  reloadWhenAnotherBuildTakesOver();
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}

async function register() {
  let registration;
  try {
    registration = await navigator.serviceWorker.register('./sw.js');
  } catch (error) {
    console.warn('Brambling works only online: the service worker did not register:', error);
    return;
  }
  if (!registration) return; // a browser told to run no service workers
  // The first worker takes over at once; only a later build waits.
  const announce = () => {
    if (registration.waiting && navigator.serviceWorker.controller) showUpdate(registration);
  };
  announce();
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') announce();
    });
  });
}

// Once a new build's worker serves this page (after "Reload" here or in
// another tab), the page loads again: a page of one build never goes on
// with the files of the next. The first worker's taking over an unserved
// page is no new build.
function reloadWhenAnotherBuildTakesOver() {
  let served = navigator.serviceWorker.controller != null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (served) reload();
    served = true;
  });
}

let reloading = false;
function reload() {
  if (reloading) return;
  reloading = true;
  window.location.reload();
}

// ---- The announcement -----------------------------------------------------------

let announced = false;
async function showUpdate(registration) {
  const box = document.getElementById('update');
  if (!box || announced) return;
  announced = true;
  const notice = document.createElement('p');
  notice.className = 'update-notice';
  const text = document.createElement('span');
  const button = document.createElement('button');
  button.type = 'button';
  button.addEventListener('click', () => {
    const waiting = registration.waiting;
    if (!waiting) return;
    button.disabled = true;
    // An unserved page sees no change of worker: it reloads when the new
    // worker is active.
    waiting.addEventListener('statechange', () => {
      if (waiting.state === 'activated') reload();
    });
    waiting.postMessage({ type: 'skip-waiting' });
  });
  notice.append(text, ' ', button);
  const label = async () => {
    const words = await updateWords(document.documentElement.lang);
    text.textContent = words.updateReady;
    button.textContent = words.reloadForUpdate;
  };
  await label();
  box.append(notice);
  // The page's language may change while the announcement shows.
  new MutationObserver(label).observe(document.documentElement, { attributeFilter: ['lang'] });
}

// The words are the module's; this module makes its own instance of it, only
// when there is something to announce. When the module cannot be made (a
// damaged build, which the waiting one may well repair), the page's own
// words stand in.
let instance = null;
async function updateWords(lang) {
  const early = extraStrings(lang);
  try {
    instance ??= import('../brambling.js').then(({ default: createBrambling }) => createBrambling());
    const M = await instance;
    const [model] = M.catalogue(lang);
    return { ...early, ...M.strings(lang, model.id) };
  } catch {
    return early;
  }
}
