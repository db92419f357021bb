// The page of build/web in Debian's headless Chromium, used as a person
// would: leave the title with a key, fly with the keyboard or a gamepad,
// read the canvas back, end the flight with SPACE.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  launchChromium, servePage, openRunningPage, desktopWindow, readCanvas, waitForPages, colourAt, changedPixels, view, headingDial, nativeReplay, untilEnded,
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

const black = [0, 0, 0];
const green = [0x00, 0xaa, 0x00];  // the ground and the two large dials
const cyan = [0x00, 0xaa, 0xaa];   // the two small dials
const sky = [0x55, 0x55, 0xff];
const white = [0xff, 0xff, 0xff];

// What stays in place whatever the flight: the black surround of the window
// and the rims of the four dials.
const frameAndDials = [
  [2, 2, black], [317, 2, black], [160, 10, black], [2, 100, black], [317, 100, black],
  [180, 165, black], [60, 195, black], [260, 195, black],
  [100, 161, green], [81, 180, green], [119, 180, green], [100, 199, green],
  [150, 161, green], [131, 180, green], [169, 180, green],
  [200, 175, cyan], [190, 185, cyan], [210, 185, cyan],
  [230, 175, cyan], [220, 185, cyan], [240, 185, cyan],
];
// At the start, level and at rest: sky above the horizon, ground below.
const cockpitAtRest = [
  ...frameAndDials,
  [120, 40, sky], [200, 40, sky], [160, 35, sky],
  [60, 140, green], [260, 140, green], [30, 150, green], [290, 150, green],
];

// The places whose colour is not the expected one, as readable lines.
function misplaced(pixels, places) {
  return places
    .filter(([x, y, colour]) => colourAt(pixels, x, y).join() !== colour.join())
    .map(([x, y, colour]) => `(${x}, ${y}) is ${colourAt(pixels, x, y)}, expected ${colour}`);
}


// initScript may also be a list of [script, argument] pairs.
function openPage(initScript, query = '', initArgument = undefined) {
  const scripts = Array.isArray(initScript) ? initScript : [[initScript, initArgument]];
  return openRunningPage(browser, site.url + query, desktopWindow, scripts);
}

async function hold(page, keys, ms) {
  for (const key of keys) await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  for (const key of keys) await page.keyboard.up(key);
}

test('flies with the keyboard and ends on SPACE', async () => {
  const { context, page, errors } = await openPage();

  // The title screen waits for a key, showing no frame.
  await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    const row = canvas.getContext('2d').getImageData(0, 0, 160, 8).data;
    return row.some((value, i) => i % 4 === 0 && value === 255);
  });
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  assert.ok((await readCanvas(page)).some((value, i) => i % 4 === 0 && value === white[0]));

  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  const atRest = await readCanvas(page);
  assert.deepEqual(misplaced(atRest, cockpitAtRest), []);

  // Forward, turning right and climbing: the view pitches, banks and turns.
  await hold(page, ['ArrowUp', 'ArrowRight', 'a'], 400);
  await waitForPages(page, 2);
  const flown = await readCanvas(page);
  assert.deepEqual(misplaced(flown, frameAndDials), []);
  const changed = changedPixels(atRest, flown, view);
  assert.ok(changed > 2000, `only ${changed} pixels of the view changed`);
  assert.ok(changedPixels(atRest, flown, headingDial) > 0, 'the heading needle did not move');

  await page.keyboard.press('Space');
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.match(await page.textContent('#status'), /^The flight has ended\./);
  assert.equal(await page.locator('#status button').count(), 1);
  const shown = await page.evaluate(() => window.tarnwick.pagesShown);
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), shown, 'frames went on after SPACE');

  // Flying again reloads the page, back to the title screen.
  await Promise.all([page.waitForEvent('load'), page.click('#status button')]);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// Gamepads the page finds through navigator.getGamepads, as the browser
// would show real ones: one in each slot given ({ id, mapping }), none where
// the slot is null. The test moves their sticks and presses their buttons
// through window.fakeGamepads. window.tapGamepad(slot, button) shows a
// button down to the next look at the pads alone, the shortest press a
// browser can report.
function fakeGamepads(slots) {
  const pads = slots.map((slot, index) => slot && {
    id: slot.id, index, connected: true, mapping: slot.mapping, timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  });
  window.fakeGamepads = pads;
  let tap = null;
  window.tapGamepad = (slot, button) => { tap = { slot, button }; };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => {
      const shown = [0, 1, 2, 3].map((slot) => pads[slot] ?? null);
      if (tap) {
        const pad = shown[tap.slot];
        const buttons = pad.buttons.map((b, i) => (i === tap.button ? { pressed: true, touched: true, value: 1 } : b));
        shown[tap.slot] = { ...pad, buttons };
        tap = null;
      }
      return shown;
    },
  });
}
const standardPad = { id: 'Test gamepad (STANDARD GAMEPAD)', mapping: 'standard' };

const setButton = (page, slot, button, pressed) => page.evaluate(([s, b, p]) => {
  Object.assign(window.fakeGamepads[s].buttons[b], { pressed: p, value: p ? 1 : 0 });
}, [slot, button, pressed]);
const setAxis = (page, slot, axis, value) => page.evaluate(([s, a, v]) => {
  window.fakeGamepads[s].axes[a] = v;
}, [slot, axis, value]);

async function press(page, slot, button, ms) {
  await setButton(page, slot, button, true);
  await page.waitForTimeout(ms);
  await setButton(page, slot, button, false);
}

// The altitude of the last frame shown (?trace), and a wait for it to reach
// a height (the timeout only catches a climb that never comes).
const altitude = (page) => page.evaluate(() => Number(window.tarnwick.trace.at(-1).split(' ')[2]));
const climbTo = (page, height) => page.waitForFunction(
  (h) => Number(window.tarnwick.trace.at(-1)?.split(' ')[2]) >= h, height, { timeout: 20000 });

// The turn rate of the last frame shown (?trace) after a change is held a
// while, then the change undone and the turn left to die away.
async function turnRateWhile(page, change, undo) {
  await change();
  await page.waitForTimeout(300);
  const rate = Number((await page.evaluate(() => window.tarnwick.trace.at(-1))).split(' ')[5]);
  await undo();
  await waitForPages(page, 60);
  return rate;
}

test('a gamepad stick turns the view and its button 0 climbs', async () => {
  const { context, page, errors } = await openPage(fakeGamepads, '?trace', [standardPad]);
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  const atRest = await readCanvas(page);
  assert.deepEqual(misplaced(atRest, cockpitAtRest), []);

  // Button 0 alone climbs, held until the helicopter has: the towers ahead
  // sink in the view, the heading stays. (Only the button poll's latches
  // carry the press to the program.) The climb comes first, at the heading
  // the flight starts with: after a turn of however many frames the held
  // arrow gave, the view may hold no tower to sink.
  const floor = await altitude(page);
  await setButton(page, 0, 0, true);
  await climbTo(page, floor + 8);
  await setButton(page, 0, 0, false);
  await waitForPages(page, 2);
  const climbed = await readCanvas(page);
  assert.ok(changedPixels(atRest, climbed, view) > 0, 'button 0 did not climb');
  assert.equal(changedPixels(atRest, climbed, headingDial), 0, 'button 0 turned');
  assert.equal(await page.textContent('#input'), 'gamepad: Test gamepad (STANDARD GAMEPAD) · Start/Menu ends the flight');

  // A pad left idle does not lock the keyboard out: the arrows still turn.
  await hold(page, ['ArrowLeft'], 300);
  await waitForPages(page, 40);  // the turn dies away, the view stands still
  const turned = await readCanvas(page);
  assert.ok(changedPixels(climbed, turned, headingDial) > 0, 'the arrow did not turn with a pad connected');
  assert.equal(await page.textContent('#input'), 'keyboard · SPACE ends the flight');

  // Full right on the left stick: the view banks and the heading turns.
  await page.evaluate(() => { window.fakeGamepads[0].axes[0] = 1; });
  await page.waitForTimeout(400);
  const turning = await readCanvas(page);
  await page.evaluate(() => { window.fakeGamepads[0].axes[0] = 0; });
  const changed = changedPixels(turned, turning, view);
  assert.ok(changed > 2000, `only ${changed} pixels of the view changed`);
  assert.ok(changedPixels(turned, turning, headingDial) > 0, 'the heading needle did not move');
  assert.deepEqual(misplaced(turning, frameAndDials), []);
  assert.deepEqual(errors, []);
  await context.close();
});

// The button poll asks some 18 times a second whether a button is down; a
// press that only a frame's look at the pads saw must still reach it.
test('a press too short for the button poll still climbs, once for each press', async () => {
  const { context, page, errors } = await openPage(fakeGamepads, '?trace', [standardPad]);
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  const floor = await altitude(page);
  // One press climbs 1 (a step of 2, less the decay of a frame each).
  for (let taps = 1; taps <= 3; ++taps) {
    await page.evaluate(() => window.tapGamepad(0, 0));
    await climbTo(page, floor + taps);
    await waitForPages(page, 6);  // the climb has died away
    assert.equal(await altitude(page), floor + taps);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a pad in the second slot starts with any button, turns with its D-pad and stick, and ends on Start', async () => {
  const { context, page, errors } = await openPage(fakeGamepads, '?trace', [null, standardPad]);
  await press(page, 1, 3, 200);
  await waitForPages(page, 10);

  const right = await turnRateWhile(page, () => setButton(page, 1, 15, true), () => setButton(page, 1, 15, false));
  const left = await turnRateWhile(page, () => setButton(page, 1, 14, true), () => setButton(page, 1, 14, false));
  const stickLeft = await turnRateWhile(page, () => setAxis(page, 1, 0, -1), () => setAxis(page, 1, 0, 0));
  assert.ok(right !== 0 && Math.sign(left) === -Math.sign(right), `the D-pad turns at ${right} right, ${left} left`);
  assert.equal(Math.sign(stickLeft), Math.sign(left), `the stick turns at ${stickLeft} left`);

  await press(page, 1, 9, 200);
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a pad of another layout starts the flight and is named on the input line as such', async () => {
  const { context, page, errors } = await openPage(fakeGamepads, '', [{ id: 'Odd pad', mapping: '' }]);
  await press(page, 0, 0, 200);
  await waitForPages(page, 10);
  assert.equal(await page.textContent('#input'), 'gamepad: Odd pad · may be laid out differently; SPACE ends the flight');
  assert.deepEqual(errors, []);
  await context.close();
});

// Counts, in window.scheduled, the animation frames and timers the page
// asks for and the pictures it puts on a canvas.
function countScheduling() {
  window.scheduled = { frames: 0, timers: 0, pictures: 0 };
  const count = (object, name, what) => {
    const original = object[name];
    object[name] = function (...args) {
      ++window.scheduled[what];
      return original.apply(this, args);
    };
  };
  count(window, 'requestAnimationFrame', 'frames');
  count(window, 'setTimeout', 'timers');
  count(window, 'setInterval', 'timers');
  count(CanvasRenderingContext2D.prototype, 'putImageData', 'pictures');
}
const scheduled = (page) => page.evaluate(() => ({ ...window.scheduled }));

// Nothing in the page may poll in the meantime: the waits are Node's.
test('the title waits for input asking for no frames or timers and putting nothing, and a key still starts', async () => {
  const { context, page, errors } = await openPage(countScheduling);
  await page.waitForFunction(() => Module.tarnwickImage !== undefined);
  await page.waitForTimeout(300);
  const before = await scheduled(page);
  await page.waitForTimeout(700);
  assert.deepEqual(await scheduled(page), before);

  // A resize changes nothing the program reads: the view is drawn again
  // from the canvas, the page not put again.
  await page.setViewportSize({ width: 800, height: 700 });
  await page.waitForTimeout(300);
  assert.equal((await scheduled(page)).pictures, before.pictures);

  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  assert.deepEqual(misplaced(await readCanvas(page), cockpitAtRest), []);
  assert.deepEqual(errors, []);
  await context.close();
});

// At rest, with no input, the flight shows the same page frame after frame:
// it is put once, not at every frame, and the view still shows it.
test('a page shown as it was is not put again', async () => {
  const { context, page, errors } = await openPage(countScheduling);
  await page.waitForFunction(() => Module.tarnwickImage !== undefined);
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  const before = { ...await scheduled(page), pages: await page.evaluate(() => window.tarnwick.pagesShown) };
  await waitForPages(page, 60);
  const after = { ...await scheduled(page), pages: await page.evaluate(() => window.tarnwick.pagesShown) };
  const puts = after.pictures - before.pictures;
  assert.ok(puts < (after.pages - before.pages) / 2, `${puts} pages put for ${after.pages - before.pages} shown`);
  assert.deepEqual(misplaced(await readCanvas(page), cockpitAtRest), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser without WebAssembly SIMD is told why, and the program is not loaded', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => { WebAssembly.validate = () => false; });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarnwick.state === 'refused');
  assert.match(await page.textContent('#status'), /too old to fly Tarnwick: it needs WebAssembly with SIMD/);
  assert.equal(await page.locator('script[src="tarnwick.js"]').count(), 0);
  await context.close();
});

test('a pad plugged in on the waiting title is looked at without animation frames, and its button starts', async () => {
  const { context, page, errors } = await openPage([[fakeGamepads, [null]], [countScheduling]]);
  await page.waitForFunction(() => Module.tarnwickImage !== undefined);
  await page.waitForTimeout(300);
  const before = await scheduled(page);
  await page.evaluate((id) => {
    window.fakeGamepads[0] = {
      id, index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.dispatchEvent(new Event('gamepadconnected'));
  }, standardPad.id);
  await page.waitForTimeout(300);
  assert.equal((await scheduled(page)).frames, before.frames);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  await press(page, 0, 0, 200);
  await waitForPages(page, 10);
  assert.equal(await page.textContent('#input'), 'gamepad: Test gamepad (STANDARD GAMEPAD) · Start/Menu ends the flight');
  assert.deepEqual(errors, []);
  await context.close();
});

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  const work = mkdtempSync(join(tmpdir(), 'tarnwick-download-'));
  const path = join(work, download.suggestedFilename());
  await download.saveAs(path);
  return { name: download.suggestedFilename(), path, work };
}

test('a flight saved in the page replays natively into the same trace', async () => {
  const { context, page, errors } = await openPage(null, '?trace');
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await hold(page, ['ArrowUp', 'ArrowLeft', 'a'], 500);
  await hold(page, ['ArrowDown', 'c'], 300);
  await waitForPages(page, 5);
  await page.keyboard.press('Space');
  await untilEnded(page);
  const trace = await page.evaluate(() => window.tarnwick.trace);
  assert.ok(trace.length > 30, `only ${trace.length} frames were flown`);

  const saved = await downloaded(page, () => page.click('#save-flight'));
  try {
    const recording = readFileSync(saved.path, 'utf8');
    assert.match(recording, /^# tarnwick \S+, 60 frames per second\n/);
    const replayed = spawnSync(nativeReplay, [saved.path, '--trace'], { encoding: 'utf8' });
    assert.equal(replayed.status, 0, replayed.stderr);
    assert.deepEqual(replayed.stdout.trimEnd().split('\n'), trace);
  } finally {
    rmSync(saved.work, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a flight chosen with "Play a flight" flies by itself and ends', async () => {
  const { context, page, errors } = await openPage(null, '?trace');
  const work = mkdtempSync(join(tmpdir(), 'tarnwick-play-'));
  try {
    const script = join(work, 'tour.txt');
    writeFileSync(script, '# a short tour\n40 150 0 A\n50 75 75 -\n');
    await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', script)]);
    await untilEnded(page, 20000);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
    assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 90);
    // The replay tool flies the same script into the same frames.
    const replayed = spawnSync(nativeReplay, [script, '--trace'], { encoding: 'utf8' });
    assert.equal(replayed.status, 0, replayed.stderr);
    assert.deepEqual(replayed.stdout.trimEnd().split('\n'), await page.evaluate(() => window.tarnwick.trace));

    // A malformed flight is refused before anything flies.
    writeFileSync(script, '1 75 75 -\n1 75 300 -\n');
    await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', script)]);
    await untilEnded(page);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 2);
    assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
    assert.match(await page.textContent('#status'), /tour\.txt:2: AXIS1 must be 0 to 255/);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the Screenshot button saves the page on view as a PNG named after its frame', async () => {
  const { context, page, errors } = await openPage();
  await page.waitForFunction(() => Module.tarnwickImage !== undefined);
  const title = await downloaded(page, () => page.click('#screenshot'));
  try {
    assert.equal(title.name, 'tarnwick-000000.png');
    assert.equal(readFileSync(title.path).subarray(1, 4).toString(), 'PNG');
  } finally {
    rmSync(title.work, { recursive: true, force: true });
  }
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  const flying = await downloaded(page, () => page.click('#screenshot'));
  try {
    assert.match(flying.name, /^tarnwick-0000[0-9][0-9]\.png$/);
    assert.notEqual(flying.name, 'tarnwick-000000.png');
  } finally {
    rmSync(flying.work, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});
