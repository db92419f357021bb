// The picture on screen, in Debian's headless Chromium: every column of the
// page the same whole number of device pixels with no blend between two, at
// every pixel ratio phones have, or sharp; at least 80 % of a touch screen
// and the largest exact picture on a desktop; and nothing over anything
// else in any state (screens.mjs has the screens).
// TARNWICK_LAYOUT_SHOTS=DIR keeps there, for each pixel ratio, a column edge
// of the screenshot zoomed 8 times (docs/pixel-ratios holds a set).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, servePage, openRunningPage, readCanvas, fingers, centreOf, waitForPages, untilEnded } from './browser.mjs';
import { readPng, writePng, cropAndZoom } from './png.mjs';
import { crispScreens, deviceOf, desktops, everyStateScreens, fillScreens, touchScreens } from './screens.mjs';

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

const shotsDir = process.env.TARNWICK_LAYOUT_SHOTS ?? null;

// The view canvas on screen in device pixels.
function viewInDevicePixels() {
  const view = document.getElementById('view');
  const { left, top, width, height } = view.getBoundingClientRect();
  const r = devicePixelRatio;
  return { left: left * r, top: top * r, width: width * r, height: height * r };
}

// Runs of mx device pixels across the screenshot that should each be one
// page pixel, in each row of device pixels (4:3 stretches the rows
// smoothly). Returns the first faults found: a run not of one colour, a
// blend at its edge.
function faultsInColumns(shot, box, mx) {
  const faults = [];
  const colour = (x, y) => shot.pixels.readUInt32BE((y * shot.width + x) * 4);
  for (let y = box.top; y < box.top + box.height && faults.length < 5; ++y) {
    for (let x = box.left; x < box.left + box.width && faults.length < 5; x += mx) {
      const blended = [...Array(mx).keys()].find((dx) => colour(x + dx, y) !== colour(x, y));
      if (blended !== undefined) faults.push(`the page pixel at (${x}, ${y}) is blended at (${x + blended}, ${y})`);
    }
  }
  return faults;
}

// The exact picture: each device pixel is the colour of the page pixel it
// lies in, mx by my device pixels each. Returns the first faults.
function faultsAgainstPage(shot, box, canvas, mx, my) {
  const faults = [];
  for (let y = box.top; y < box.top + box.height && faults.length < 5; ++y) {
    for (let x = box.left; x < box.left + box.width && faults.length < 5; ++x) {
      const page = (Math.floor((y - box.top) / my) * 320 + Math.floor((x - box.left) / mx)) * 4;
      const i = (y * shot.width + x) * 4;
      if ([0, 1, 2].some((c) => shot.pixels[i + c] !== canvas[page + c])) {
        faults.push(`(${x}, ${y}) is ${[...shot.pixels.subarray(i, i + 3)]}, not ${[...canvas.subarray(page, page + 3)]}`);
      }
    }
  }
  return faults;
}

// The sharp picture, smoothed from a whole multiple by less than twice: each
// device pixel farther than one device pixel from every edge of its page
// pixel is that page pixel's colour exactly. Returns the first faults.
function faultsInSharpPicture(shot, box, canvas) {
  const faults = [];
  const across = box.width / 320;
  const down = box.height / 200;
  const inside = (offset, step) => {
    const at = offset % step;
    return at > 1 && step - at > 1;
  };
  for (let y = box.top; y < box.top + box.height && faults.length < 5; ++y) {
    const cy = y + 0.5 - box.top;
    if (!inside(cy, down)) continue;
    for (let x = box.left; x < box.left + box.width && faults.length < 5; ++x) {
      const cx = x + 0.5 - box.left;
      if (!inside(cx, across)) continue;
      const page = (Math.floor(cy / down) * 320 + Math.floor(cx / across)) * 4;
      const i = (y * shot.width + x) * 4;
      if ([0, 1, 2].some((c) => shot.pixels[i + c] !== canvas[page + c])) {
        faults.push(`(${x}, ${y}) is blurred: ${[...shot.pixels.subarray(i, i + 3)]}, not ${[...canvas.subarray(page, page + 3)]}`);
      }
    }
  }
  return faults;
}

// A few page pixels either side of the picture's first column edge that
// changes colour in its middle row, zoomed 8 times.
function keepColumnEdge(shot, box, mx, name) {
  const y = box.top + Math.floor(box.height / 2);
  let x = box.left + mx;
  const at = (px) => shot.pixels.readUInt32BE((y * shot.width + px) * 4);
  while (x < box.left + box.width - mx && at(x) === at(x - 1)) x += mx;
  if (shotsDir === null) return;
  const crop = { left: Math.max(0, x - 3 * mx), top: Math.max(0, y - 8), width: 6 * mx, height: 16 };
  mkdirSync(shotsDir, { recursive: true });
  writeFileSync(join(shotsDir, name), writePng(cropAndZoom(shot, crop, 8)));
}


// F10 steps through the modes from fill, which on a phone is sharp where
// whole device pixels would leave the picture small: rows are stretched
// smoothly in 4:3 by design, so there only columns are checked.
test('every column of the page is whole device pixels at every pixel ratio, rows too in the integer modes, and sharp is blurred by less than a device pixel', async () => {
  for (const screen of crispScreens) {
    const [width, height, ratio] = screen;
    const device = deviceOf(screen);
    const { context, page, errors } = await openRunningPage(browser, site.url, device);
    await page.waitForFunction(() => Module.tarnwickImage !== undefined);
    for (const mode of ['fill', '4:3', 'integer', 'integer-4:3', 'sharp']) {
      const label = `${width}x${height} at ${ratio}, ${mode}`;
      const pixels = await readCanvas(page);
      const shown = await page.evaluate(viewInDevicePixels);
      const box = {
        left: Math.round(shown.left), top: Math.round(shown.top), width: Math.round(shown.width), height: Math.round(shown.height),
      };
      const mx = box.width / 320;
      const my = box.height / 200;
      const sharp = !Number.isInteger(mx);
      assert.ok(!sharp || mode === 'fill' || mode === 'sharp', `${label}: ${shown.width} device pixels wide`);
      const exact = mode === 'integer' || mode === 'integer-4:3';
      assert.ok(!exact || Number.isInteger(my), `${label}: ${shown.height} device pixels high`);
      // The touch controls and buttons may lie over the picture's margins.
      const shot = readPng(await page.screenshot({ style: '#info, .touch { visibility: hidden; }' }));
      const faults = sharp ? faultsInSharpPicture(shot, box, pixels)
        : exact ? faultsAgainstPage(shot, box, pixels, mx, my) : faultsInColumns(shot, box, mx);
      assert.deepEqual(faults, [], `${label}: ${faults.join('; ')}`);
      if (mode === '4:3') keepColumnEdge(shot, box, mx, `${width}x${height}-at-${ratio}.png`);
      await page.keyboard.press('F10');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The boxes of the touch controls and of every button and line on show.
function shownBoxes() {
  const box = (element) => {
    if (element.getClientRects().length === 0) return null;
    const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  };
  const named = (elements) => elements.map((element) => [element.id || element.textContent.trim(), box(element)])
    .filter(([, found]) => found);
  return {
    controls: named(['stick', 'climb', 'descend', 'end'].map((id) => document.getElementById(id))),
    buttons: named([...document.querySelectorAll('#actions > *, #status button, #share button, #share a, #lines')]),
    view: box(document.getElementById('view')),
    viewport: [innerWidth, innerHeight],
  };
}

// Nothing touch controls cover that a player needs: the buttons and lines,
// the instrument panel, each other; all of them on screen.
function assertControlsClear(boxes, label) {
  const { controls, buttons, view } = boxes;
  const [width, height] = boxes.viewport;
  const panel = {
    left: view.left + view.width * 80 / 320, right: view.left + view.width * 240 / 320,
    top: view.top + view.height * 160 / 200, bottom: view.bottom,
  };
  for (const [name, box] of controls) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height, `${label}: ${name} is off screen`);
    assert.ok(!overlap(box, panel), `${label}: ${name} covers the instrument panel`);
    for (const [button, other] of [...buttons, ...controls.filter(([other]) => other !== name)]) {
      assert.ok(!overlap(box, other), `${label}: ${name} covers ${button}`);
    }
  }
  for (const [name, box] of buttons) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width + 0.01 && box.bottom <= height + 0.01, `${label}: ${name} is off screen`);
  }
}

// The whole screen's picture is the most any arrangement could show: on a
// 568x320 screen the exact one is 320x240, 75 % of the height, so the
// sharp one takes the height.
test('with the touch controls, the picture is the largest the screen holds, before, in and after a flight', async () => {
  for (const screen of touchScreens.filter(([, , ratio]) => ratio === 2)) {
    const [width, height] = screen;
    const { context, page, errors } = await openRunningPage(browser, site.url, deviceOf(screen));
    const touch = await fingers(page);
    for (const when of ['on the title', 'in flight', 'after the flight']) {
      const label = `${width}x${height} at 2, ${when}`;
      const boxes = await page.evaluate(shownBoxes);
      // The exact picture where it fills enough of the screen, else the
      // sharp one, as large as the whole screen holds either way.
      const whole = await page.evaluate(async ([w, h]) => {
        const { pictureSize, fillingShare } = await import('./layout.js');
        const exact = pictureSize('4:3', w * devicePixelRatio, h * devicePixelRatio);
        const share = h >= w ? exact.shownWidth / (w * devicePixelRatio) : exact.shownHeight / (h * devicePixelRatio);
        return share >= fillingShare ? exact : pictureSize('sharp', w * devicePixelRatio, h * devicePixelRatio);
      }, [width, height]);
      const shown = [boxes.view.width * 2, boxes.view.height * 2];
      assert.ok(Math.abs(shown[0] - whole.shownWidth) < 0.1 && Math.abs(shown[1] - whole.shownHeight) < 0.1,
        `${label}: the picture is ${shown} device pixels, the screen holds ${whole.shownWidth}x${whole.shownHeight}`);
      assertControlsClear(boxes, label);
      if (when === 'on the title') {
        const view = await centreOf(page, '#view');
        await touch.tap(view.x, view.y);
        await page.waitForFunction(() => !document.getElementById('end').disabled);
      } else if (when === 'in flight') {
        // The most buttons and the longest lines.
        const end = await centreOf(page, '#end');
        await touch.tap(end.x, end.y);
        await page.waitForFunction(() => !document.getElementById('save-flight').hidden);
      }
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('after a flight at 800x360 no touch control covers a button', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, deviceOf(touchScreens.find(([w, h]) => w === 800 && h === 360)));
  const touch = await fingers(page);
  const view = await centreOf(page, '#view');
  await touch.tap(view.x, view.y);
  await page.waitForFunction(() => !document.getElementById('end').disabled);
  const end = await centreOf(page, '#end');
  await touch.tap(end.x, end.y);
  await page.waitForFunction(() => !document.getElementById('save-flight').hidden);
  const boxes = await page.evaluate(shownBoxes);
  assert.ok(boxes.buttons.some(([name]) => name === 'full-screen'), 'Full screen is not on show');
  assertControlsClear(boxes, '800x360 after the flight');
  assert.deepEqual(errors, []);
  await context.close();
});

// Phones and tablets from 320 to 1024 wide at pixel ratios from 1 to 3.5,
// both ways round, and desktops (no touch). TARNWICK_LAYOUT_TABLE=1 prints
// the table of docs/browser.md.
test('the picture takes at least 80 % of a touch screen\'s width upright and of its height on its side, and the largest exact picture on a desktop', async () => {
  const rows = [];
  for (const screen of [...fillScreens, ...desktops]) {
    const [width, height, ratio, touching] = screen;
    const label = `${width}x${height} at ${ratio}`;
    const device = deviceOf(screen);
    const { context, page, errors } = await openRunningPage(browser, site.url, device);
    const shown = await page.evaluate(() => {
      const view = document.getElementById('view');
      const { width, height } = view.getBoundingClientRect();
      // The room the raster's row has before the page sizes it.
      const stage = document.getElementById('stage');
      stage.classList.remove('sized');
      const room = document.getElementById('raster').getBoundingClientRect();
      stage.classList.add('sized');
      return { width, height, backing: [view.width, view.height], room: [room.width, room.height] };
    });
    const exact = Math.abs(shown.width * ratio - shown.backing[0]) < 0.5;
    const share = height >= width ? shown.width / width : shown.height / height;
    rows.push(`| ${label} | ${touching ? (height >= width ? 'upright' : 'on its side') : 'desktop'} | `
      + `${Math.round(shown.width)}x${Math.round(shown.height)} | ${Math.round(share * 100)} % | ${exact ? 'exact' : 'sharp'} |`);
    if (touching) {
      assert.ok(share >= 0.8, `${label}: ${shown.width}x${shown.height} is ${Math.round(share * 100)} %`);
    } else {
      const largest = await page.evaluate(async ([w, h]) => {
        const { pictureSize } = await import('./layout.js');
        return pictureSize('4:3', w * devicePixelRatio, h * devicePixelRatio);
      }, shown.room);
      assert.ok(exact, `${label}: the picture is not exact`);
      assert.equal(shown.backing[0], largest.width, `${label}: ${shown.backing} is not the largest exact picture`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
  if (process.env.TARNWICK_LAYOUT_TABLE) console.log(rows.join('\n'));
});

// Every box on show that a player reads or presses, named: the touch
// controls, the buttons, the lines, the link's field and buttons, the help
// table, and (with Settings open) the dialog's own controls; with the
// instrument panel, the bottom fifth of the picture's middle half.
function everyShownBox() {
  const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const box = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const dialog = document.getElementById('settings-dialog');
  const selectors = dialog.open
    ? ['#settings-dialog button', '#settings-dialog select', '#settings-dialog input', '#settings-dialog h2', '#settings-dialog h3']
    : ['.touch', '#actions > *', '#lines > p', '#share > *', '#help'];
  let elements = selectors.flatMap((selector) => [...document.querySelectorAll(selector)]).filter(visible);
  if (dialog.open) {
    // What the dialog has scrolled out of sight, or under its own bar of
    // buttons, is not on show.
    const bar = dialog.querySelector('.settings-buttons').getBoundingClientRect();
    const shown = dialog.getBoundingClientRect();
    elements = elements.filter((element) => {
      const { top, bottom } = element.getBoundingClientRect();
      return element.closest('.settings-buttons') || (top >= shown.top && bottom <= bar.top);
    });
  }
  const view = document.getElementById('view').getBoundingClientRect();
  const panel = {
    left: view.left + view.width * 80 / 320, right: view.left + view.width * 240 / 320,
    top: view.top + view.height * 160 / 200, bottom: view.bottom,
  };
  return {
    boxes: elements.map((element) => [element.id || element.textContent.trim().slice(0, 20), box(element)]),
    panel: dialog.open ? null : panel,
    view: { left: view.left, top: view.top, width: view.width, height: view.height },
    viewport: [innerWidth, innerHeight],
  };
}

// What overlaps what in one state, a line each.
function overlapsIn({ boxes, panel, viewport: [width, height] }, label) {
  const faults = [];
  boxes.forEach(([name, box], i) => {
    if (box.left < -0.01 || box.top < -0.01 || box.right > width + 0.01 || box.bottom > height + 0.01) faults.push(`${name} is off screen`);
    if (panel && name !== 'help' && overlap(box, panel)) faults.push(`${name} covers the instrument panel`);
    for (const [other, otherBox] of boxes.slice(i + 1)) {
      if (overlap(box, otherBox)) faults.push(`${name} and ${other} overlap`);
    }
  });
  return faults.map((fault) => `${label}: ${fault}`);
}

function offerShareSheet() {
  Object.defineProperty(Navigator.prototype, 'share', { configurable: true, value: async () => {} });
}


// Title, flight, its end, the link shown, Settings open, and a flight
// played from that link. The picture stays where it was through the first
// four: nothing that shows or hides under it moves it.
test('no control, line or table covers another or the instrument panel in any state, and the picture never moves', async () => {
  const faults = [];
  for (const screen of everyStateScreens) {
    const [width, height, ratio, touching] = screen;
    const device = deviceOf(screen);
    const { context, page, errors } = await openRunningPage(browser, site.url, device, [[offerShareSheet]]);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(site.url).origin });
    const touch = touching ? await fingers(page) : null;
    const press = async (selector, key) => {
      if (!touch) return page.keyboard.press(key);
      const at = await centreOf(page, selector);
      return touch.tap(at.x, at.y);
    };
    const check = async (when) => {
      const shown = await page.evaluate(everyShownBox);
      faults.push(...overlapsIn(shown, `${width}x${height} at ${ratio}, ${when}`));
      return shown.view;
    };
    const title = await check('on the title');
    await press('#view', 'Enter');
    await waitForPages(page, 5);
    const views = [await check('in flight')];
    await press('#end', 'Space');
    await untilEnded(page);
    await page.waitForFunction(() => !document.getElementById('save-flight').hidden);
    views.push(await check('after the flight'));
    await page.click('#share-flight');
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    views.push(await check('with the link shown'));
    for (const [i, view] of views.entries()) {
      if (JSON.stringify(view) !== JSON.stringify(title)) {
        faults.push(`${width}x${height} at ${ratio}: the picture moved ${['in flight', 'after the flight', 'with the link shown'][i]}`
          + ` from ${JSON.stringify(title)} to ${JSON.stringify(view)}`);
      }
    }
    const link = await page.inputValue('#share-link');
    await page.click('#settings');
    await page.waitForFunction(() => document.getElementById('settings-dialog').open);
    await check('with Settings open');
    await page.keyboard.press('Escape');

    const watched = await context.newPage();
    watched.on('pageerror', (error) => errors.push(String(error)));
    await watched.goto(link);
    await watched.waitForFunction(() => !document.getElementById('watched').hidden);
    const shown = await watched.evaluate(everyShownBox);
    faults.push(...overlapsIn(shown, `${width}x${height} at ${ratio}, watching a flight`));
    assert.deepEqual(errors, []);
    await context.close();
  }
  assert.deepEqual(faults, []);
});

function collectLayoutShifts() {
  window.layoutShifts = [];
  new PerformanceObserver((list) => window.layoutShifts.push(...list.getEntries().map((entry) => entry.value)))
    .observe({ type: 'layout-shift', buffered: true });
}

// What is painted before the page has laid itself out is never moved.
test('nothing on show moves as the page lays itself out: no layout shift up to the flight', async () => {
  for (const screen of [[1280, 800, 1, false], [390, 844, 3, true], [844, 390, 3, true]]) {
    const [width, height, ratio] = screen;
    const device = deviceOf(screen);
    const { context, page, errors } = await openRunningPage(browser, site.url, device, [[collectLayoutShifts]]);
    await page.waitForFunction(() => Module.tarnwickImage !== undefined);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
    assert.deepEqual(await page.evaluate(() => window.layoutShifts), [], `${width}x${height} at ${ratio}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});
