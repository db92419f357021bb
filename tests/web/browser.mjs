// What the browser tests and the README screenshot share: Debian's chromium
// found on PATH (never a browser download), launched headless, and the
// page of build/web served on 127.0.0.1.
import assert from 'node:assert/strict';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { serveFolder } from '../../scripts/serve_web.mjs';

export const siteDir = resolve(process.env.TARNWICK_WEB_DIR ?? new URL('../../build/web', import.meta.url).pathname);
// The checkout, and the native replay tool the page's flights are checked
// against.
export const root = resolve(new URL('../..', import.meta.url).pathname);
export const nativeReplay = resolve(process.env.TARNWICK_REPLAY ?? join(root, 'build/tarnwick-replay'));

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

// The page the program last put, as the page shows it: 320x200, RGBA (sent
// over as base64, which is far quicker than an array of numbers).
export async function readCanvas(page) {
  const base64 = await page.evaluate(() => {
    const pixels = Module.tarnwickImage.data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

export function colourAt(pixels, x, y) {
  const i = (y * 320 + x) * 4;
  return [pixels[i], pixels[i + 1], pixels[i + 2]];
}

// How many pixels of a box differ between two canvases.
export function changedPixels(a, b, { left, top, right, bottom }) {
  let changed = 0;
  for (let y = top; y <= bottom; ++y) {
    for (let x = left; x <= right; ++x) {
      if (colourAt(a, x, y).join() !== colourAt(b, x, y).join()) ++changed;
    }
  }
  return changed;
}
// The window onto the world, and the heading dial in the instrument panel.
export const view = { left: 24, top: 30, right: 295, bottom: 155 };
export const headingDial = { left: 132, top: 162, right: 168, bottom: 198 };

// The window the page tests open the page in on a desktop.
export const desktopWindow = { viewport: { width: 1000, height: 900 }, acceptDownloads: true };

// A new browser context on url, with the scripts ([script, argument] pairs)
// run before the page's own, once the program runs: the context, the page
// and the errors the page threw.
export async function openRunningPage(browser, url, contextOptions = desktopWindow, initScripts = []) {
  const context = await browser.newContext(contextOptions);
  for (const [script, argument] of initScripts) {
    if (script) await context.addInitScript(script, argument);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  return { context, page, errors };
}

// Resolves once the page has shown count more pages than it had.
export async function waitForPages(page, count) {
  const start = await page.evaluate(() => window.tarnwick.pagesShown);
  await page.waitForFunction((target) => window.tarnwick.pagesShown >= target, start + count);
}

// Resolves once the flight has ended. A flight that never ends fails with
// what the page showed meanwhile, which a timeout alone does not tell.
export async function untilEnded(page, timeout = 30000) {
  try {
    await page.waitForFunction(() => window.tarnwick.state === 'ended', null, { timeout });
  } catch (error) {
    const seen = await page.evaluate(async () => {
      const shown = window.tarnwick.pagesShown;
      await new Promise((resolve) => setTimeout(resolve, 500));
      return {
        state: window.tarnwick.state, pagesShown: shown, pagesShownHalfASecondLater: window.tarnwick.pagesShown,
        focus: document.activeElement?.id || document.activeElement?.tagName,
        settingsOpen: document.getElementById('settings-dialog')?.open,
        status: document.getElementById('status')?.textContent, input: document.getElementById('input')?.textContent,
      };
    }).catch((why) => String(why));
    throw new Error(`the flight did not end within ${timeout} ms: ${JSON.stringify(seen)}`, { cause: error });
  }
}

// Fingers on the page's touch screen (the context needs hasTouch), each
// pressed, moved and lifted on its own, as CDP's touch events allow: a
// lifted finger is sent as the end of its own touch. Each step returns once
// the page has had it: a press or lift at once, a move at the page's next
// animation frame, when the browser hands moves on.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async press(id, x, y) {
      down.set(id, { id, x, y });
      await send('touchStart', [...down.values()]);
    },
    async move(id, x, y) {
      down.set(id, { id, x, y });
      await send('touchMove', [...down.values()]);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    },
    async lift(id) {
      const point = down.get(id);
      down.delete(id);
      await send('touchEnd', [point]);
    },
    async tap(x, y) {
      await this.press(0, x, y);
      await this.lift(0);
    },
  };
}

// The centre of an element on the page, in CSS pixels.
export async function centreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2, radius: box.width / 2 };
}

// The entries of an uncompressed ustar archive, checking as it goes what a
// reader relies on: each header's magic, type and checksum (its bytes
// summed with the checksum field as spaces), data padded to whole blocks,
// and two zero blocks at the end with nothing after them.
export function untar(bytes) {
  const octal = (offset, width) => {
    const text = bytes.toString('latin1', offset, offset + width).replace(/[\0 ]+$/, '');
    assert.match(text, /^[0-7]+$/, `octal field at ${offset}`);
    return parseInt(text, 8);
  };
  const isZero = (offset) => bytes.subarray(offset, offset + 512).every((byte) => byte === 0);
  const entries = [];
  let offset = 0;
  for (;;) {
    assert.ok(offset + 1024 <= bytes.length, `the archive ends at ${bytes.length} without two zero blocks`);
    if (isZero(offset)) break;
    const header = bytes.subarray(offset, offset + 512);
    const name = header.toString('latin1', 0, 100).replace(/\0.*$/s, '');
    let sum = 0;
    header.forEach((byte, i) => { sum += i >= 148 && i < 156 ? 0x20 : byte; });
    assert.equal(octal(offset + 148, 8), sum, `${name}: header checksum`);
    assert.equal(header.toString('latin1', 257, 265), 'ustar\x0000', `${name}: magic and version`);
    assert.equal(String.fromCharCode(header[156]), '0', `${name}: a regular file`);
    const size = octal(offset + 124, 12);
    entries.push({ name, data: bytes.subarray(offset + 512, offset + 512 + size) });
    offset += 512 + Math.ceil(size / 512) * 512;
  }
  assert.ok(isZero(offset + 512), 'the second zero block');
  assert.equal(bytes.length, offset + 1024, 'bytes after the end of the archive');
  return entries;
}

// What a test file's tests share: the browser, the page served, and a
// folder of the file's own (named from workPrefix), made before its first
// test and gone after its last, as fixture.browser, fixture.site and
// fixture.work.
export function browserFixture(workPrefix) {
  const fixture = {};
  before(async () => {
    fixture.site = await servePage();
    fixture.browser = await launchChromium();
    fixture.work = mkdtempSync(join(tmpdir(), workPrefix));
  });
  after(async () => {
    await fixture.browser?.close();
    fixture.site?.server.close();
    if (fixture.work) rmSync(fixture.work, { recursive: true, force: true });
  });
  return fixture;
}
