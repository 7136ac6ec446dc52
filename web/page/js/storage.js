// SPDX-License-Identifier: GPL-3.0-or-later
// Browser storage that never throws: a blocked or full storage reads as empty
// and a failed write answers false.
import { bytesToBase64 } from './base64.js';

export function read(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function write(key, value) {
  try {
    window.localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function remove(key) {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // Nothing to do: the value stays or never was.
  }
}

export function writeBytes(key, bytes) { return write(key, bytesToBase64(bytes)); }
