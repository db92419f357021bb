// The page on phones, tablets and screens of every size, in Debian's headless
// Chromium: flown with its touch controls, laid out in whole pixels with
// nothing in the way of the instrument panel, and put in full screen.
// TARNWICK_SCREENSHOT_DIR, when set, keeps a picture of each layout checked.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  launchChromium, servePage, openRunningPage, readCanvas, waitForPages, changedPixels, view, headingDial, fingers, centreOf, untilEnded,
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

const phone = { hasTouch: true, isMobile: true };

function openPage(device, query = '') {
  return openRunningPage(browser, site.url + query, device);
}

// Altitude and heading after the last frame shown (?trace).
async function lastFlown(page) {
  const fields = (await page.evaluate(() => window.tarnwick.trace.at(-1))).split(' ').map(Number);
  return { altitude: fields[2], heading: fields[4] };
}

const touchReading = (page) => page.evaluate(() => Module.tarnwickTouch);
function assertReading(actual, [axis0, axis1], a = false, c = false) {
  const off = Math.hypot(actual.axis0 - axis0, actual.axis1 - axis1);
  assert.ok(off < 0.02, `the stick reads ${actual.axis0}, ${actual.axis1}; expected ${axis0}, ${axis1}`);
  assert.deepEqual([actual.a, actual.c], [a, c]);
}

for (const [width, height] of [[390, 844], [844, 390]]) {
  test(`flies by touch at ${width}x${height}: a tap starts, the stick turns, A climbs with it, End ends`, async () => {
    const { context, page, errors } = await openPage({ ...phone, viewport: { width, height } }, '?trace');
    assert.equal(await page.textContent('#status'), 'Tap to start.');
    assert.equal(await page.isDisabled('#end'), true, 'End works on the title');
    const touch = await fingers(page);
    const raster = await centreOf(page, '#view');
    await touch.tap(raster.x, raster.y);
    await waitForPages(page, 10);
    const atRest = await readCanvas(page);
    assert.equal(await page.textContent('#status'), '');

    // Full right on the stick: the view banks and the heading turns.
    const stick = await centreOf(page, '#stick');
    await touch.press(1, stick.x, stick.y);
    await touch.move(1, stick.x + stick.radius * 1.5, stick.y);
    await page.waitForTimeout(400);
    const turning = await readCanvas(page);
    const changed = changedPixels(atRest, turning, view);
    assert.ok(changed > 2000, `only ${changed} pixels of the view changed`);
    assert.ok(changedPixels(atRest, turning, headingDial) > 0, 'the heading needle did not move');

    // A held by a second finger while the first keeps the stick over.
    const before = await lastFlown(page);
    const climb = await centreOf(page, '#climb');
    await touch.press(2, climb.x, climb.y);
    assertReading(await touchReading(page), [1, 0], true);
    await page.waitForTimeout(500);
    const after = await lastFlown(page);
    assert.ok(after.altitude > before.altitude, `the altitude went from ${before.altitude} to ${after.altitude}`);
    assert.notEqual(after.heading, before.heading, 'the turn stopped while A was held');
    await touch.lift(2);
    await touch.lift(1);
    assertReading(await touchReading(page), [0, 0]);

    const end = await centreOf(page, '#end');
    await touch.tap(end.x, end.y);
    await untilEnded(page);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
    assert.equal(await page.isDisabled('#end'), true, 'End works after the end');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the stick reads its finger\'s offset like a pad\'s stick, and A and C their own fingers', async () => {
  const { context, page, errors } = await openPage({ ...phone, viewport: { width: 844, height: 390 } });
  const touch = await fingers(page);
  const stick = await centreOf(page, '#stick');
  const to = ([x, y]) => [stick.x + x * stick.radius, stick.y + y * stick.radius];
  await touch.press(1, stick.x, stick.y);
  // [offset in radii (right, down), reading]
  for (const [offset, reading] of [
    [[0.5, 0], [0.5, 0]],
    [[0, -0.5], [0, -0.5]],                          // up is forward: negative
    [[-0.3, 0.4], [-0.3, 0.4]],
    [[2, 0], [1, 0]],                                // past the rim: full deflection
    [[3, 3], [Math.SQRT1_2, Math.SQRT1_2]],          // held to the circle, not the square
  ]) {
    await touch.move(1, ...to(offset));
    assertReading(await touchReading(page), reading);
  }

  // A second finger on the stick does not take it from the first.
  await touch.press(2, ...to([-0.5, 0]));
  await touch.move(2, ...to([-0.6, 0]));
  assertReading(await touchReading(page), [Math.SQRT1_2, Math.SQRT1_2]);
  await touch.lift(2);

  const climb = await centreOf(page, '#climb');
  const descend = await centreOf(page, '#descend');
  await touch.press(3, climb.x, climb.y);
  await touch.press(4, descend.x, descend.y);
  assertReading(await touchReading(page), [Math.SQRT1_2, Math.SQRT1_2], true, true);
  // A finger sliding off A still holds it until it lifts.
  await touch.move(3, climb.x - 200, climb.y);
  await touch.lift(4);
  assertReading(await touchReading(page), [Math.SQRT1_2, Math.SQRT1_2], true, false);
  await touch.lift(3);
  await touch.lift(1);
  assertReading(await touchReading(page), [0, 0]);
  assert.deepEqual(errors, []);
  await context.close();
});

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The page's layout as measured in it: the document's extent, the view
// canvas's backing store and box, and the boxes of what is on show beside it.
function measure() {
  const box = (element) => {
    if (element.getClientRects().length === 0) return null;
    const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  };
  const byId = (id) => box(document.getElementById(id));
  const view = document.getElementById('view');
  return {
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    viewport: [innerWidth, innerHeight],
    pixelRatio: devicePixelRatio,
    backing: [view.width, view.height],
    canvas: byId('view'),
    controls: Object.fromEntries(['stick', 'climb', 'descend', 'end'].map((id) => [id, byId(id)])),
    lines: byId('lines'),
    actions: byId('actions'),
  };
}

// Checks the layout on view: no scrolling, whole device pixels (expected m
// when given), the picture inside the viewport, and nothing over the
// instrument panel or over each other.
async function checkLayout(page, label, { m: expected, touch } = {}) {
  const layout = await page.evaluate(measure);
  const [width, height] = layout.viewport;
  const { canvas, pixelRatio } = layout;
  assert.ok(layout.scroll[0] <= width && layout.scroll[1] <= height, `${label}: the page scrolls (${layout.scroll})`);
  const m = layout.backing[0] / 320;
  assert.ok(Number.isInteger(m) && m >= 1, `${label}: the backing store is ${layout.backing}`);
  assert.ok(Number.isInteger(layout.backing[1] / 200), `${label}: the backing store is ${layout.backing}`);
  if (expected !== undefined) assert.equal(m, expected, `${label}: the page is shown at ${m}x`);
  // Layout boxes are in 1/64 px, so the product is within a little of whole;
  // a sharp picture is smoothed by less than twice from its multiple.
  const [shownWidth, shownHeight] = [canvas.width * pixelRatio, canvas.height * pixelRatio];
  if (Math.abs(shownWidth - 320 * m) < 0.2) {
    assert.equal(layout.backing[1], 200 * m, `${label}: the backing store is ${layout.backing}`);
    assert.ok(Math.abs(shownHeight - 240 * m) < 0.2, `${label}: ${canvas.height} CSS px high at ${pixelRatio}`);
  } else {
    assert.ok(shownWidth > 320 * m && shownWidth < 320 * (m + 1) && Math.abs(shownWidth * 3 / 4 - shownHeight) <= 1,
      `${label}: ${canvas.width}x${canvas.height} CSS px at ${pixelRatio} is not sharp from ${m}x`);
  }
  assert.ok(canvas.left >= 0 && canvas.top >= 0 && canvas.right <= width + 0.01 && canvas.bottom <= height + 0.01,
    `${label}: the picture leaves the viewport (${JSON.stringify(canvas)})`);

  const panel = {
    left: canvas.left + canvas.width * 80 / 320, right: canvas.left + canvas.width * 240 / 320,
    top: canvas.top + canvas.height * 160 / 200, bottom: canvas.bottom,
  };
  const controls = Object.entries(layout.controls).filter(([, box]) => box);
  if (touch !== undefined) assert.equal(controls.length, touch ? 4 : 0, `${label}: touch controls shown: ${controls.length}`);
  const shown = [...controls, ['lines', layout.lines], ['actions', layout.actions]];
  for (const [name, box] of shown) {
    assert.ok(!overlap(box, panel), `${label}: ${name} covers the instrument panel`);
  }
  for (const [name, box] of controls) {
    assert.ok(box.width >= 44 && box.height >= 44, `${label}: ${name} is ${box.width}x${box.height}`);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height, `${label}: ${name} is off screen`);
  }
  for (let i = 0; i < shown.length; ++i) {
    for (let j = i + 1; j < shown.length; ++j) {
      assert.ok(!overlap(shown[i][1], shown[j][1]), `${label}: ${shown[i][0]} and ${shown[j][0]} overlap`);
    }
  }
  return m;
}

async function keepPicture(page, label) {
  const dir = process.env.TARNWICK_SCREENSHOT_DIR;
  if (!dir) return;
  mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: join(dir, `${label}.png`) });
}

// Each device is resized through its sizes, as a window is dragged or a
// phone turned, and laid out again each time; m is the multiple expected.
for (const { name, device, sizes } of [
  { name: 'a phone at 1x', device: { ...phone, deviceScaleFactor: 1 }, sizes: [[390, 844, 1], [844, 390, 1], [820, 1180, 2]] },
  { name: 'a phone at 3x', device: { ...phone, deviceScaleFactor: 3 }, sizes: [[390, 844, 3], [844, 390, 4]] },
  { name: 'a desktop', device: { deviceScaleFactor: 1 }, sizes: [[1280, 800, 2], [2560, 1440, 5], [320, 240, 1], [1000, 900, 3]] },
]) {
  test(`lays the page out in whole pixels on ${name}`, async () => {
    const [[width, height]] = sizes;
    const { context, page, errors } = await openPage({ ...device, viewport: { width, height } });
    await page.waitForFunction(() => Module.tarnwickImage !== undefined);
    for (const [w, h, m] of sizes) {
      await page.setViewportSize({ width: w, height: h });
      const label = `${w}x${h}@${device.deviceScaleFactor}`;
      // Resizes reach the page at its next animation frame.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
      await checkLayout(page, label, { m, touch: Boolean(device.hasTouch) });
      await keepPicture(page, label);
    }
    // The view shows the program's picture, not a blank canvas.
    const lit = await page.evaluate(() => {
      const view = document.getElementById('view');
      const pixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
      return pixels.some((value) => value === 255);
    });
    assert.ok(lit, 'the title is not on the view');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the controls come at the first touch, and the lines say what starts and ends the flight', async () => {
  const { context, page, errors } = await openPage({ viewport: { width: 1000, height: 900 } });
  assert.equal(await page.isVisible('#stick'), false);
  assert.equal(await page.textContent('#status'), 'Press any key to start.');
  assert.equal(await page.textContent('#input'), 'keyboard · SPACE ends the flight');

  // Off the picture, so it does not start the flight.
  await page.evaluate(() => {
    document.body.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch', bubbles: true }));
  });
  assert.equal(await page.isVisible('#stick'), true);
  assert.equal(await page.textContent('#status'), 'Press any key or tap to start.');
  assert.equal(await page.textContent('#input'), 'touch · the End button ends the flight');
  await checkLayout(page, 'after the first touch', { touch: true });

  await page.keyboard.press('Enter');
  await waitForPages(page, 2);
  assert.equal(await page.textContent('#input'), 'keyboard · SPACE ends the flight');
  assert.deepEqual(errors, []);
  await context.close();
});

test('full screen comes from the button, a double-click or a double-tap, and goes with the button', async () => {
  const desktop = await openPage({ viewport: { width: 1000, height: 900 } });
  const { page } = desktop;
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.click('#full-screen');
  await page.waitForFunction(() => document.getElementById('full-screen').textContent === 'Leave full screen');
  assert.equal(await fullScreen(), 'stage');
  await checkLayout(page, 'full screen');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.getElementById('full-screen').textContent === 'Full screen');
  assert.equal(await fullScreen(), null);

  await page.dblclick('#view');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.equal(await fullScreen(), 'stage');
  assert.deepEqual(desktop.errors, []);
  await desktop.context.close();

  // A double-tap on the title: the first tap starts the flight, the second
  // types nothing into it, and the phone is asked to turn on its side.
  const mobile = await openPage({ ...phone, viewport: { width: 390, height: 844 } });
  await mobile.page.evaluate(() => {
    window.lockedTo = [];
    screen.orientation.lock = (orientation) => { window.lockedTo.push(orientation); return Promise.resolve(); };
    window.typed = [];
    const keys = Module.tarnwickTypedKeys;
    keys.push = (...added) => { window.typed.push(...added); return Array.prototype.push.apply(keys, added); };
  });
  const touch = await fingers(mobile.page);
  const raster = await centreOf(mobile.page, '#view');
  await touch.tap(raster.x, raster.y);
  await touch.tap(raster.x, raster.y);
  await mobile.page.waitForFunction(() => document.fullscreenElement !== null);
  await waitForPages(mobile.page, 10);
  assert.deepEqual(await mobile.page.evaluate(() => window.lockedTo), ['landscape']);
  assert.equal(await mobile.page.evaluate(() => window.tarnwick.state), 'running');
  assert.deepEqual(await mobile.page.evaluate(() => window.typed), ['\r']);
  assert.deepEqual(mobile.errors, []);
  await mobile.context.close();
});
