// SPDX-License-Identifier: GPL-3.0-or-later
// Registers the service worker that keeps the page for use without a network.
// Browsers allow it only in a secure context (https, or localhost); elsewhere
// the page simply works online. It registers once the page has loaded so that
// the worker's downloads do not compete with the page's own.
if ('serviceWorker' in navigator && window.isSecureContext) {
  const register = () => {
    navigator.serviceWorker.register('./sw.js').catch((error) => {
      console.warn('Brambling works only online: the service worker did not register:', error);
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
