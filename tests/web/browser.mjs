// What the browser tests and the README screenshot share: Debian's chromium
// found on PATH (never a browser download), launched headless, and the
// page of build/web served on 127.0.0.1.
import { accessSync, constants, existsSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serveFolder } from '../../scripts/serve_web.mjs';

export const siteDir = resolve(process.env.TARNWICK_WEB_DIR ?? new URL('../../build/web', import.meta.url).pathname);

export function findChromium() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir || '.', 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (scripts/setup.sh installs Debian\'s chromium)');
}

export async function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
}

export async function servePage() {
  if (!existsSync(join(siteDir, 'index.html'))) {
    throw new Error(`no page in ${siteDir}: build it first with scripts/web.sh --build-only`);
  }
  return serveFolder(siteDir, 0);
}

// The canvas as the page shows it: 320x200, RGBA (sent over as base64,
// which is far quicker than an array of numbers).
export async function readCanvas(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Resolves once the page has shown count more pages than it had.
export async function waitForPages(page, count) {
  const start = await page.evaluate(() => window.tarnwick.pagesShown);
  await page.waitForFunction((target) => window.tarnwick.pagesShown >= target, start + count);
}
