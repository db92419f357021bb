// The page on a touch screen and on a desktop, in Debian's headless
// Chromium: a tap anywhere on the stage leaves the title, the help speaks of
// taps to touch and clicks to mice, and a flight played from a file or a
// link looks watched: no stick, A or C, its length, a bar that follows its
// frames, and Stop.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';

import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { openRunningPage, desktopWindow, waitForPages, fingers, centreOf, untilEnded, browserFixture } from './browser.mjs';

const fixture = browserFixture('tarnwick-watched-');

const phone = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } };

// The keys the page types to the program, kept in window.typed.
function keepTypedKeys() {
  window.typed = [];
  const keys = (Module.tarnwickTypedKeys = Module.tarnwickTypedKeys || []);
  keys.push = (...added) => { window.typed.push(...added); return Array.prototype.push.apply(keys, added); };
}

async function openTitle(device, query = '') {
  const opened = await openRunningPage(fixture.browser, fixture.site.url + query, device);
  await opened.page.evaluate(keepTypedKeys);
  return opened;
}

// A point of the margin above the picture that holds nothing but the stage.
async function marginPoint(page) {
  return page.evaluate(() => {
    const box = document.getElementById('stage').getBoundingClientRect();
    const view = document.getElementById('view').getBoundingClientRect();
    const point = { x: box.left + box.width / 3, y: Math.min(box.top + 20, (box.top + view.top) / 2) };
    const there = document.elementFromPoint(point.x, point.y);
    if (there.id !== 'stage' && there.id !== 'raster') throw new Error(`the margin point is on #${there.id}`);
    return point;
  });
}

const where = (selector) => (page) => (selector === 'margin' ? marginPoint(page) : centreOf(page, selector));

test('on a phone a tap on the margins, A, C, the stick or the status line starts the flight, once', async () => {
  for (const [what, selector] of [
    ['the margin', 'margin'], ['A', '#climb'], ['C', '#descend'], ['the stick', '#stick'], ['the status line', '#status'],
  ]) {
    const { context, page, errors } = await openTitle(phone);
    const point = await where(selector)(page);
    const touch = await fingers(page);
    // A double tap: its second tap types nothing to the flight.
    await touch.tap(point.x, point.y);
    await touch.tap(point.x, point.y);
    await waitForPages(page, 5);
    assert.deepEqual(await page.evaluate(() => window.typed), ['\r'], what);
    assert.equal(await page.evaluate(() => window.tarnwick.state), 'running', what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }
});

test("the page's own buttons keep their job on the title, and a mouse starts only from the picture", async () => {
  const mobile = await openTitle(phone);
  const touch = await fingers(mobile.page);
  const screenshot = await centreOf(mobile.page, '#screenshot');
  await touch.tap(screenshot.x, screenshot.y);
  assert.deepEqual(await mobile.page.evaluate(() => window.typed), []);
  await mobile.context.close();

  const desktop = await openTitle(desktopWindow);
  const { page } = desktop;
  const margin = await marginPoint(page);
  await page.mouse.click(margin.x, margin.y);
  assert.deepEqual(await page.evaluate(() => window.typed), []);
  await page.click('#view');
  await waitForPages(page, 2);
  assert.deepEqual(await page.evaluate(() => window.typed), ['\r']);
  assert.deepEqual(desktop.errors, []);
  await desktop.context.close();
});

test('the help says tap to touch, click to a mouse, and both where there are both', async () => {
  const mobile = await openTitle(phone);
  const help = await mobile.page.textContent('#help');
  assert.doesNotMatch(help, /click/i);
  assert.match(help, /tap anywhere/);
  assert.match(help, /Double-tap the picture for full screen\./);
  await mobile.context.close();

  const desktop = await openTitle(desktopWindow);
  const { page } = desktop;
  assert.match(await page.textContent('#help'), /(?<!or )Double-click the picture for full screen\./);
  // A first touch on a desktop with a mouse: both are there.
  await page.evaluate(() => {
    document.body.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch', bubbles: true }));
  });
  assert.match(await page.textContent('#help'), /Double-click or double-tap the picture for full screen\./);
  assert.deepEqual(desktop.errors, []);
  await desktop.context.close();
});

test("the page says a flight's length in words", async () => {
  const { context, page } = await openTitle(desktopWindow);
  const words = await page.evaluate(async () => {
    const { lengthInWords } = await import('./watched_flight.js');
    return [[1, 60], [120, 60], [4521, 60], [3598, 1], [7500 * 60, 60], [90, 0], [600, 30]]
      .map(([count, rate]) => lengthInWords(count, rate));
  });
  assert.deepEqual(words, [
    '1 frame, 0.0 s at 60 frames per second',
    '120 frames, 2.0 s at 60 frames per second',
    '4521 frames, 1 min 15 s at 60 frames per second',
    '3598 frames, 59 min 58 s at 1 frames per second',
    '450000 frames, 2 h 05 min at 60 frames per second',
    '90 frames, played as fast as they go',
    '600 frames, 20.0 s at 30 frames per second',
  ]);
  await context.close();
});

// What the page shows of a flight being played, the bar as "VALUE of MAX"
// beside the pages shown so far.
function watchedView() {
  const shown = (id) => document.getElementById(id).getClientRects().length > 0;
  const bar = document.getElementById('watched-bar');
  const end = document.getElementById('end');
  return {
    controls: ['stick', 'climb', 'descend'].filter(shown),
    end: shown('end') ? `${end.textContent} (${end.getAttribute('aria-label')})${end.disabled ? ', disabled' : ''}` : null,
    length: shown('watched') ? document.getElementById('watched-length').textContent : null,
    bar: `${bar.value} of ${bar.max}`,
    pagesShown: window.tarnwick.pagesShown,
    status: document.getElementById('status').textContent,
    screenshot: shown('screenshot'),
  };
}

// A script of 40 + 50 + 30 frames, in every form of line the reader takes.
const tour = '\uFEFF# a short tour\r\n40 150 0 A\r\n\r\n+50 75 75 - # level\r30 75 75 -\n';

// The page opened on the played flight, running: from a link, or from a
// file chosen on a page already open.
async function playing(device, how, script, query = '') {
  if (how === 'link') {
    const link = fixture.site.url + query + '#flight=1.' + deflateSync(script).toString('base64url');
    return openRunningPage(fixture.browser, link, device);
  }
  const opened = await openRunningPage(fixture.browser, fixture.site.url + query, device);
  const path = join(fixture.work, 'tour.txt');
  writeFileSync(path, script);
  await Promise.all([opened.page.waitForEvent('load'), opened.page.setInputFiles('#play-file', path)]);
  await opened.page.waitForFunction(() => window.tarnwick.state === 'running');
  return opened;
}

// Waits for the bar to move on from where it was, short of its end, and
// checks it there against the pages shown.
async function assertBarAdvances(page, from, label) {
  await page.waitForFunction((start) => {
    const bar = document.getElementById('watched-bar');
    return bar.value > start && bar.value < bar.max;
  }, from, { timeout: 20000 });
  const [value, pagesShown] = await page.evaluate(() =>
    [document.getElementById('watched-bar').value, window.tarnwick.pagesShown]);
  assert.equal(value, pagesShown, `${label}: the bar against the pages shown`);
}

for (const [how, name] of [['file', 'tour.txt'], ['link', 'the shared flight']]) {
  test(`a flight played from a ${how} on a phone hides the controls, shows its length and a bar to its end`, async () => {
    const { context, page, errors } = await playing(phone, how, tour);
    const start = await page.evaluate(watchedView);
    assert.deepEqual(start, {
      controls: [],
      end: 'Stop (Stop)',
      length: '120 frames, 2.0 s at 60 frames per second',
      bar: `${start.pagesShown} of 120`,
      pagesShown: start.pagesShown,
      status: `Playing ${name}; Stop ends it.`,
      screenshot: true,
    });
    assert.equal(await page.textContent('#input'), 'touch · the Stop button ends the flight');
    assert.equal(await page.getByRole('progressbar', { name: 'Flight played' }).count(), 1);
    await assertBarAdvances(page, start.pagesShown, how);

    await untilEnded(page, 20000);
    const after = await page.evaluate(watchedView);
    assert.deepEqual({ ...after, status: after.status.replace(/Fly again$/, '') }, {
      controls: ['stick', 'climb', 'descend'],
      end: 'End (End), disabled',
      length: '120 frames, 2.0 s at 60 frames per second',
      bar: '120 of 120',
      pagesShown: 120,
      status: 'The flight has ended.',
      screenshot: true,
    });
    assert.equal(await page.textContent('#input'), 'touch · the End button ends the flight');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('Stop ends a played flight where it is, at the rate the link names', async () => {
  const { context, page, errors } = await playing(phone, 'link', '600 75 0 -\n', '?fps=30');
  assert.equal((await page.evaluate(watchedView)).length, '600 frames, 20.0 s at 30 frames per second');
  await waitForPages(page, 10);
  const touch = await fingers(page);
  const stop = await centreOf(page, '#end');
  await touch.tap(stop.x, stop.y);
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  const after = await page.evaluate(watchedView);
  assert.ok(after.pagesShown < 600, `${after.pagesShown} pages were shown`);
  assert.equal(after.bar, `${after.pagesShown} of 600`, 'the bar stays where the flight stopped');
  assert.equal(after.end, 'End (End), disabled');
  assert.deepEqual(after.controls, ['stick', 'climb', 'descend']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a flight played on a desktop shows its length and a bar to its end; SPACE stops it', async () => {
  const { context, page, errors } = await playing(desktopWindow, 'file', tour);
  const start = await page.evaluate(watchedView);
  assert.deepEqual(start, {
    controls: [],
    end: null,
    length: '120 frames, 2.0 s at 60 frames per second',
    bar: `${start.pagesShown} of 120`,
    pagesShown: start.pagesShown,
    status: 'Playing tour.txt; SPACE ends it.',
    screenshot: true,
  });
  await assertBarAdvances(page, start.pagesShown, 'desktop');
  await untilEnded(page, 20000);
  assert.equal((await page.evaluate(watchedView)).bar, '120 of 120');

  // A longer one, stopped with SPACE.
  const path = join(fixture.work, 'long.txt');
  writeFileSync(path, '6000 75 0 -\n');
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', path)]);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  await waitForPages(page, 10);
  await page.keyboard.press('Space');
  await untilEnded(page);
  const stopped = await page.evaluate(watchedView);
  assert.ok(stopped.pagesShown < 6000, `${stopped.pagesShown} pages were shown`);
  assert.equal(stopped.bar, `${stopped.pagesShown} of 6000`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a script the program refuses shows no length, and gives the controls back', async () => {
  const context = await fixture.browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(fixture.site.url + '#flight=1.' + deflateSync('1 75 75 -\n1 75 300 -\n').toString('base64url'));
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 2);
  const after = await page.evaluate(watchedView);
  assert.equal(after.length, null);
  assert.equal(after.end, 'End (End), disabled');
  assert.deepEqual(after.controls, ['stick', 'climb', 'descend']);
  assert.deepEqual(errors, []);
  await context.close();
});
