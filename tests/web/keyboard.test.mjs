// The page by keyboard alone, in Debian's headless Chromium: Tab and
// Shift+Tab walk from the picture through the page's controls in the order
// they are seen, on the title, in flight and after the end, each showing
// where the focus is and none reaching the program; every control does its
// job from Enter or SPACE.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, servePage, openRunningPage, desktopWindow, waitForPages, untilEnded } from './browser.mjs';

let browser;
let site;
before(async () => {
  site = await servePage();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

// The element with the focus, by its id (or its words, for the one button
// that has no id; "body" for none), and whether it shows a ring as the
// keyboard left it.
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element === document.body) return { name: 'body', ring: false };
  const style = getComputedStyle(element);
  const ring = element.matches(':focus-visible') && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
  return { name: element.id || element.textContent.trim(), ring };
});

// Presses key (Tab or Shift+Tab) until the focus is back on the picture,
// passing over the browser's own controls beyond the page (where the page
// has the body focused): the controls met on the way.
async function roundFromPicture(page, key) {
  const met = [];
  for (let presses = 0; presses < 30; ++presses) {
    await page.keyboard.press(key);
    const { name, ring } = await focused(page);
    if (name === 'body') continue;
    assert.ok(ring, `${name} shows no focus ring`);
    if (name === 'view') return met;
    met.push(name);
  }
  assert.fail(`${key} never came back to the picture, after ${met.join(', ')}`);
}

// Checks the round both ways from the picture, which must have the focus.
async function assertRounds(page, order) {
  assert.equal((await focused(page)).name, 'view');
  assert.deepEqual(await roundFromPicture(page, 'Tab'), order);
  assert.deepEqual(await roundFromPicture(page, 'Shift+Tab'), [...order].reverse());
}

async function tabTo(page, name) {
  for (let presses = 0; presses < 30; ++presses) {
    await page.keyboard.press('Tab');
    if ((await focused(page)).name === name) return;
  }
  assert.fail(`Tab never reaches ${name}`);
}

// The browser hands pickers to the test only once it has been asked to,
// which takes a round trip.
async function chooserFrom(page, name) {
  await tabTo(page, name);
  const opened = page.waitForEvent('filechooser');
  await page.evaluate(() => 0);
  await page.keyboard.press('Enter');
  return opened;
}

// What key pressed on the control name brings: the download's name and
// where it was saved (in work).
async function downloadFrom(page, name, key, work) {
  await tabTo(page, name);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(key)]);
  const path = join(work, download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), path };
}

const pagesShown = (page) => page.evaluate(() => window.tarnwick.pagesShown);
const titleControls = ['screenshot', 'play-flight', 'open-world', 'make-world', 'full-screen', 'settings'];

test('on the title the keys walk the controls and work them, and only a key on the picture starts the flight', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tarnwick-keyboard-'));
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  try {
    // The page gives the picture the keys without a ring; the keyboard
    // bringing them back shows one.
    assert.deepEqual(await focused(page), { name: 'view', ring: false });
    await assertRounds(page, titleControls);

    const screenshot = await downloadFrom(page, 'screenshot', 'Space', work);
    assert.equal(screenshot.name, 'tarnwick-000000.png');

    await tabTo(page, 'settings');
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => document.getElementById('settings-dialog').open), true);
    await page.keyboard.press('Escape');
    assert.equal((await focused(page)).name, 'settings');

    // Full screen hands the keys back to the picture; the button, now
    // "Leave full screen", is reached again to leave.
    await tabTo(page, 'full-screen');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await tabTo(page, 'full-screen');
    assert.equal(await page.textContent('#full-screen'), 'Leave full screen');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);

    const worldChooser = await chooserFrom(page, 'open-world');
    assert.equal(await worldChooser.element().evaluate((input) => input.id), 'world-file');

    // None of it reached the program; a key on the picture does.
    await page.waitForTimeout(200);
    assert.equal(await pagesShown(page), 0);
    assert.equal(await page.textContent('#status'), 'Press any key to start.');
    await page.focus('#view');
    await page.keyboard.press('x');
    await waitForPages(page, 5);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test('in flight the keys walk the same controls while it flies on, and come back to the picture to fly', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await assertRounds(page, titleControls);
  const shown = await pagesShown(page);
  await waitForPages(page, 5);
  assert.ok(await pagesShown(page) > shown);
  assert.equal(await page.evaluate(() => window.tarnwick.state), 'running');

  // SPACE on a control presses it and ends nothing; on the picture it ends
  // the flight.
  await tabTo(page, 'settings');
  await page.keyboard.press('Space');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => window.tarnwick.state), 'running');
  await roundFromPicture(page, 'Tab');
  await page.keyboard.press('Space');
  await untilEnded(page);
  assert.deepEqual(errors, []);
  await context.close();
});

test('after the end every control is reached in order and works from the keyboard, "Play a flight" and "Fly again" too', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tarnwick-keyboard-'));
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  try {
    await page.keyboard.press('Enter');
    await waitForPages(page, 5);
    await page.keyboard.down('ArrowUp');
    await waitForPages(page, 10);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.press('Space');
    await untilEnded(page);
    // Save video is passed over while disabled, until the browser's encoder
    // has been checked.
    await page.waitForFunction(() => !document.getElementById('save-video').disabled, null, { timeout: 10000 });
    await assertRounds(page, ['Fly again', 'screenshot', 'save-flight', 'share-flight', 'save-frames', 'save-video', ...titleControls.slice(1)]);

    const flight = await downloadFrom(page, 'save-flight', 'Enter', work);
    assert.match(readFileSync(flight.path, 'utf8'), /^# tarnwick /);
    assert.equal((await downloadFrom(page, 'save-frames', 'Enter', work)).name, 'tarnwick-frames.tar');

    // Sharing shows the link with the focus on it, ready to copy.
    await tabTo(page, 'share-flight');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    assert.equal((await focused(page)).name, 'share-link');

    // "Play a flight" opens the picker, and the flight chosen is played.
    await page.focus('#view');
    const chooser = await chooserFrom(page, 'play-flight');
    await Promise.all([page.waitForEvent('load'), chooser.setFiles(flight.path)]);
    await untilEnded(page, 20000);
    assert.equal(await page.evaluate(() => window.tarnwick.playing), true);
    assert.ok(await pagesShown(page) >= 10);

    await tabTo(page, 'Fly again');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
    await page.waitForFunction(() => window.tarnwick.state === 'running');
    assert.equal(await page.evaluate(() => window.tarnwick.playing), false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test('with the touch controls shown End comes last and ends the flight from the keyboard; A and C are left to fingers', async () => {
  const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
  const { context, page, errors } = await openRunningPage(browser, site.url, phone);
  await page.focus('#view');
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await assertRounds(page, [...titleControls, 'end']);
  await tabTo(page, 'end');
  await page.keyboard.press('Enter');
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(errors, []);
  await context.close();
});
