// The page's Settings dialog in Debian's headless Chromium: what it keeps
// across a reload and resets, keys bound in it flying the program (and the
// old ones no longer), a key refused for a second action, the canvas of
// each scaling mode on whole device pixels, the dialog by keyboard alone
// and by touch.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchChromium, servePage, openRunningPage, desktopWindow, waitForPages, fingers, centreOf, untilEnded,
} from './browser.mjs';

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

const dialogOpen = (page) => page.evaluate(() => document.getElementById('settings-dialog').open);
const kept = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('tarnwick-settings')));
const trace = (page) => page.evaluate(() => window.tarnwick.trace.map((line) => line.split(' ').map(Number)));
const altitude = (line) => line[2];

// The picture's width over its height on screen.
const shownAspect = (page) => page.evaluate(() => {
  const { width, height } = document.getElementById('view').getBoundingClientRect();
  return Math.round(width / height * 1000) / 1000;
});

async function openSettings(page) {
  await page.click('#settings');
  assert.equal(await dialogOpen(page), true);
}

// Binds a key to an action the way a player does: its Add key button, then
// the key.
async function bind(page, action, key) {
  await page.click(`[data-add="${action}"]`);
  await page.keyboard.press(key);
}

// The altitude gained while key is held, once the climb has died away.
async function climbWhileHeld(page, key) {
  const start = altitude((await trace(page)).at(-1));
  await page.keyboard.down(key);
  await page.waitForTimeout(400);
  await page.keyboard.up(key);
  await waitForPages(page, 10);
  return altitude((await trace(page)).at(-1)) - start;
}

test('settings are kept across a reload, fly the next flight, and go back with Reset to defaults', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  await openSettings(page);
  await page.selectOption('#setting-scale', 'integer');
  await page.fill('#setting-fps', '30');
  await page.dispatchEvent('#setting-fps', 'change');
  await page.check('#setting-left-handed');
  await page.selectOption('#setting-touch-size', 'large');
  await bind(page, 'fullscreen', 'KeyF');
  // At once: the picture is a whole multiple of 320x200 shown as it is.
  assert.equal(await shownAspect(page), 1.6);

  await page.reload();
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  await openSettings(page);
  assert.equal(await page.inputValue('#setting-scale'), 'integer');
  assert.equal(await page.inputValue('#setting-fps'), '30');
  assert.equal(await page.isChecked('#setting-left-handed'), true);
  assert.equal(await page.inputValue('#setting-touch-size'), 'large');
  assert.equal(await page.getAttribute('[aria-label="Remove F from Full screen"]', 'title'), 'KeyF');
  assert.equal(await page.evaluate(() => document.getElementById('stage').className.includes('left-handed')), true);
  await page.click('#settings-close');

  // The frame rate is the program's from this flight on, as its recording says.
  // Focus back on the Settings button would take Enter for itself.
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await page.keyboard.press('Space');
  await untilEnded(page);
  assert.match(await page.evaluate(() => Module.tarnwickRecording.join('')), /^# tarnwick \S+, 30 frames per second\n/);

  await openSettings(page);
  await page.click('#settings-reset');
  assert.equal(await page.inputValue('#setting-scale'), 'fill');
  assert.equal(await page.inputValue('#setting-fps'), '60');
  assert.equal(await page.isChecked('#setting-left-handed'), false);
  assert.equal(await page.inputValue('#setting-touch-size'), 'medium');
  assert.equal(await page.locator('[aria-label="Remove F from Full screen"]').count(), 0);
  const defaults = await kept(page);
  assert.deepEqual(defaults.keys.climb, ['KeyA']);
  assert.deepEqual(defaults.keys.end, ['Space']);
  assert.deepEqual(defaults.keys.scale, ['F10']);
  assert.deepEqual([defaults.scale, defaults.framesPerSecond, defaults.touchMirrored], ['fill', 60, false]);
  assert.equal(await shownAspect(page), 1.333);
  assert.deepEqual(errors, []);
  await context.close();
});

test('keys bound in the dialog fly at once: W climbs and A no longer does; E ends, and SPACE only starts', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url + '?trace', desktopWindow);
  await openSettings(page);
  await page.click('[aria-label="Remove A from Climb"]');
  await bind(page, 'climb', 'w');
  await page.click('[aria-label="Remove SPACE from End the flight"]');
  await bind(page, 'end', 'e');
  assert.match(await page.textContent('#key-message'), /^E now does End the flight\.$/);
  // The picture has the focus again the moment the dialog closes, before
  // the browser tells of the closing: a key pressed at once is the
  // program's, not a press of the Settings button that opens it again.
  assert.equal(await page.evaluate(() => {
    document.getElementById('settings-close').click();
    return document.activeElement.id;
  }), 'view');
  assert.equal(await dialogOpen(page), false);
  assert.equal(await page.textContent('#input'), 'keyboard · E ends the flight');
  assert.equal(await page.textContent('#help-climb'), 'W');

  // SPACE still starts the flight from the title, as any key does.
  await page.keyboard.press('Space');
  await waitForPages(page, 5);
  const climbed = await climbWhileHeld(page, 'w');
  assert.ok(climbed > 3, `W climbed ${climbed}`);
  assert.equal(await climbWhileHeld(page, 'a'), 0, 'A still climbs');

  await page.keyboard.press('Space');
  await waitForPages(page, 10);
  assert.equal(await page.evaluate(() => window.tarnwick.state), 'running', 'SPACE ended the flight');
  await page.keyboard.press('e');
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a key bound already is refused with both actions named, and Escape while waiting for a key binds nothing', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  await openSettings(page);
  await bind(page, 'climb', 'c');
  assert.equal(await page.textContent('#key-message'),
    'C is bound to Descend already: remove it there first to bind it to Climb.');
  await bind(page, 'climb', 'Escape');
  assert.equal(await dialogOpen(page), true, 'Escape for the key closed the dialog');
  await bind(page, 'climb', 'Tab');
  assert.match(await page.textContent('#key-message'), /^Tab stays the page's own/);
  const keys = (await kept(page))?.keys;
  assert.deepEqual([keys?.climb ?? ['KeyA'], keys?.descend ?? ['KeyC']], [['KeyA'], ['KeyC']]);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0, 'a key in the dialog started the flight');
  assert.deepEqual(errors, []);
  await context.close();
});

// The canvas's place and size on screen in device pixels, and its own
// width and height.
function canvasInDevicePixels() {
  const view = document.getElementById('view');
  const { left, top, width, height } = view.getBoundingClientRect();
  const r = devicePixelRatio;
  return { left: left * r, top: top * r, width: width * r, height: height * r, canvas: [view.width, view.height] };
}

// To within what the browser's layout keeps of a length, a 64th of a CSS
// pixel, far short of the half a device pixel that would move an edge.
const onDevicePixel = (value, pixelRatio) => Math.abs(value - Math.round(value)) <= pixelRatio / 64;

// Desktops and phones at the usual pixel ratios; F10 steps through the
// modes in the order fill, 4:3, integer, integer-4:3, sharp. Without touch
// controls fill is the exact 4:3 picture.
const screens = [
  { viewport: { width: 1000, height: 900 }, deviceScaleFactor: 1 },
  { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 2 },
  { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 },
  { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { viewport: { width: 777, height: 555 }, deviceScaleFactor: 1.5 },
];

test('Settings offers every scaling mode F10 steps through, the desktop\'s among them', async () => {
  // The page's modes are the desktop's (written from its table when the
  // page is built) between its own two: a mode added there is one to offer.
  const { context, page, errors } = await openRunningPage(browser, site.url);
  const [offered, stepped] = await page.evaluate(async () => [
    [...document.querySelectorAll('#setting-scale option')].map((option) => option.value),
    (await import('./settings.js')).scaleModes,
  ]);
  assert.deepEqual(offered, stepped);
  assert.deepEqual(errors, []);
  await context.close();
});

test('each scaling mode puts the page on whole device pixels at any size and pixel ratio', async () => {
  for (const screen of screens) {
    const label = `${screen.viewport.width}x${screen.viewport.height} at ${screen.deviceScaleFactor}`;
    const { context, page, errors } = await openRunningPage(browser, site.url, screen);
    for (const mode of ['fill', '4:3', 'integer', 'integer-4:3', 'sharp']) {
      const shown = await page.evaluate(canvasInDevicePixels);
      // The exact modes may show the page's own 320x200, scaled by the
      // browser: their multiple is the size on screen.
      const exact = mode === 'integer' || mode === 'integer-4:3';
      const [width, height] = exact ? [Math.round(shown.width), Math.round(shown.height)] : shown.canvas;
      const mx = width / 320;
      const my = height / 200;
      const where = `${label}, ${mode}: ${width}x${height} shown ${shown.width}x${shown.height}`;
      assert.ok(Number.isInteger(mx) && Number.isInteger(my) && mx >= 1, where);
      if (mode === '4:3' || mode === 'fill') {
        assert.equal(mx, my, where);
        assert.ok(Math.abs(shown.height - 240 * mx) < 0.02, where);
      } else if (mode === 'sharp') {
        // Smoothed by less than twice from the largest whole multiple.
        assert.ok(shown.width >= width && shown.width < width + 320 && shown.height < height + 200, where);
        assert.ok(Math.abs(shown.width * 3 / 4 - shown.height) <= 1, where);
      } else {
        const ratio = screen.deviceScaleFactor;
        assert.ok(onDevicePixel(shown.width, ratio) && onDevicePixel(shown.height, ratio), where);
        assert.ok(onDevicePixel(shown.left, ratio) && onDevicePixel(shown.top, ratio), `${where} at ${shown.left}, ${shown.top}`);
        if (mode === 'integer') assert.equal(mx, my, where);
        else assert.ok(Math.abs(my - 1.2 * mx) < 0.5 || my === mx, where);
      }
      assert.ok(shown.width <= screen.viewport.width * screen.deviceScaleFactor, where);
      await page.keyboard.press('F10');
    }
    assert.equal((await kept(page)).scale, 'fill', 'F10 does not come round to fill');
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('integer-4:3 takes the widest multiple that fits with the height nearest 1.2 times it, else the largest square', async () => {
  const { context, page } = await openRunningPage(browser, site.url, desktopWindow);
  const sizes = await page.evaluate(async () => {
    const { pictureSize } = await import('./layout.js');
    return [[1600, 1200], [3840, 2160], [1000, 1000], [1000, 700], [320, 200], [319, 200]]
      .map(([w, h]) => pictureSize('integer-4:3', w, h));
  });
  // At 1000x700 3 by 4 does not fit and 2 by 2 is square: 3 by 3 is as square and larger.
  assert.deepEqual(sizes.map((size) => size && [size.width / 320, size.height / 200]),
    [[5, 6], [8, 10], [3, 4], [3, 3], [1, 1], null]);
  await context.close();
});

// Interactive nodes of the dialog with the names the browser gives them.
async function dialogControls(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const dialog = nodes.find((node) => node.role?.value === 'dialog');
  const controls = [];
  const visit = (node) => {
    if (['button', 'combobox', 'checkbox', 'spinbutton'].includes(node.role?.value)) {
      controls.push({ role: node.role.value, name: node.name?.value ?? '' });
    }
    for (const child of node.childIds ?? []) if (byId.has(child)) visit(byId.get(child));
  };
  visit(dialog);
  return { dialogName: dialog.name?.value, controls };
}

test('the dialog works from the keyboard alone while the title waits, every control named', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow);
  const settingsButton = page.getByRole('button', { name: 'Settings' });
  for (let presses = 0; presses < 20 && !await settingsButton.evaluate((b) => b === document.activeElement); ++presses) {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Enter');
  assert.equal(await dialogOpen(page), true);

  const { dialogName, controls } = await dialogControls(page);
  assert.equal(dialogName, 'Settings');
  assert.deepEqual(controls.filter(({ name }) => name.trim() === ''), []);
  for (const name of ['Add a key for Climb', 'Remove SPACE from End the flight', 'Scaling', 'Frames per second',
    'as fast as it goes', 'Size', 'Reset to defaults', 'Close']) {
    assert.ok(controls.some((control) => control.name === name), `nothing is named "${name}"`);
  }

  // Tab to the scaling, a step down the list, Escape.
  const scaling = page.locator('#setting-scale');
  for (let presses = 0; presses < 40 && !await scaling.evaluate((s) => s === document.activeElement); ++presses) {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Escape');
  assert.equal(await dialogOpen(page), false);
  assert.equal(await settingsButton.evaluate((b) => b === document.activeElement), true, 'the focus did not come back');
  assert.equal((await kept(page)).scale, '4:3');
  // None of those keys reached the program: the title still waits.
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  assert.equal(await page.textContent('#status'), 'Press any key to start.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('by touch on a phone: the controls go left-handed and larger', async () => {
  const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
  const { context, page, errors } = await openRunningPage(browser, site.url, phone);
  const finger = await fingers(page);
  const before = { stick: await centreOf(page, '#stick'), climb: await centreOf(page, '#climb') };
  const tap = async (selector) => {
    await page.locator(selector).scrollIntoViewIfNeeded();
    const { x, y } = await centreOf(page, selector);
    await finger.tap(x, y);
  };
  await tap('#settings');
  assert.equal(await dialogOpen(page), true);
  await tap('#setting-left-handed');
  await page.selectOption('#setting-touch-size', 'large');
  await tap('#settings-close');
  assert.equal(await dialogOpen(page), false);

  const after = { stick: await centreOf(page, '#stick'), climb: await centreOf(page, '#climb') };
  assert.ok(before.stick.x < 206 && before.climb.x > 206, 'the stick starts on the left');
  assert.ok(after.stick.x > 206 && after.climb.x < 206, `left-handed: stick at ${after.stick.x}, A at ${after.climb.x}`);
  assert.ok(after.stick.radius > before.stick.radius * 1.2, `large: ${before.stick.radius} to ${after.stick.radius}`);
  assert.deepEqual(errors, []);
  await context.close();
});
