// The picture on screen, in Debian's headless Chromium: every column of the
// page the same whole number of device pixels with no blend between two, at
// every pixel ratio phones have; the largest picture the screen holds with
// the touch controls on; and no touch control over a button.
// TARNWICK_LAYOUT_SHOTS=DIR keeps there, for each pixel ratio, a column edge
// of the screenshot zoomed 8 times (docs/pixel-ratios holds a set).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, servePage, openRunningPage, readCanvas, fingers, centreOf } from './browser.mjs';
import { readPng, writePng, cropAndZoom } from './png.mjs';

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
const shotsDir = process.env.TARNWICK_LAYOUT_SHOTS ?? null;

// The view canvas on screen in device pixels, and its backing store.
function viewInDevicePixels() {
  const view = document.getElementById('view');
  const { left, top, width, height } = view.getBoundingClientRect();
  const r = devicePixelRatio;
  return { left: left * r, top: top * r, width: width * r, height: height * r, backing: [view.width, view.height] };
}

// Blocks of the screenshot that should each be one page pixel: mx device
// pixels across, and my down where rows are whole too (else each row of
// device pixels on its own). Returns the first faults found: a block not of
// one colour (a blend at its edge), or a colour the page does not have.
function faultsInPicture(shot, box, { mx, my, palette }) {
  const faults = [];
  const colour = (x, y) => {
    const i = (y * shot.width + x) * 4;
    return (shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2];
  };
  const rows = my ?? 1;
  for (let y = box.top; y + rows <= box.top + box.height && faults.length < 5; y += rows) {
    for (let x = box.left; x < box.left + box.width && faults.length < 5; x += mx) {
      const first = colour(x, y);
      if (palette && !palette.has(first)) faults.push(`(${x}, ${y}) is #${first.toString(16)}, not in the palette`);
      for (let dy = 0; dy < rows; ++dy) {
        for (let dx = 0; dx < mx; ++dx) {
          if (colour(x + dx, y + dy) !== first) {
            faults.push(`the page pixel at (${x}, ${y}) is blended at (${x + dx}, ${y + dy})`);
            dy = rows;
            break;
          }
        }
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

const crispScreens = [
  ...[1, 1.5, 1.75, 2, 2.25, 2.75, 3, 3.5].flatMap((ratio) => [[844, 390, ratio], [390, 844, ratio]]),
  [412, 915, 2.625], [915, 412, 2.625], [2560, 1440, 1.5],
];

// F10 steps through the modes from 4:3: rows are stretched smoothly in 4:3
// by design, so there only columns are checked.
test('every column of the page is whole device pixels at every pixel ratio, rows too in the integer modes', async () => {
  for (const [width, height, ratio] of crispScreens) {
    const desktop = width > 2000;
    const device = { viewport: { width, height }, deviceScaleFactor: ratio, ...(desktop ? {} : phone) };
    const { context, page, errors } = await openRunningPage(browser, site.url, device);
    await page.waitForFunction(() => Module.tarnwickImage !== undefined);
    const pixels = await readCanvas(page);
    const palette = new Set();
    for (let i = 0; i < pixels.length; i += 4) palette.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    for (const mode of ['4:3', 'integer', 'integer-4:3']) {
      const label = `${width}x${height} at ${ratio}, ${mode}`;
      const shown = await page.evaluate(viewInDevicePixels);
      const box = {
        left: Math.round(shown.left), top: Math.round(shown.top), width: Math.round(shown.width), height: Math.round(shown.height),
      };
      const mx = shown.backing[0] / 320;
      const my = shown.backing[1] / 200;
      assert.equal(box.width, 320 * mx, `${label}: ${shown.width} device pixels wide`);
      // The touch controls and buttons may lie over the picture's margins.
      const shot = readPng(await page.screenshot({ style: '#info, .touch { visibility: hidden; }' }));
      const faults = mode === '4:3'
        ? faultsInPicture(shot, box, { mx })
        : faultsInPicture(shot, box, { mx, my, palette });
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

// The whole screen's picture is the most any arrangement could show. On a
// 568x320 screen in 4:3 that is 320x240, 75 % of the height: the next
// multiple needs 360 CSS pixels of height.
test('with the touch controls, the picture is the largest the screen holds, and most of the screen where that is, before, in and after a flight', async () => {
  for (const [width, height] of [[320, 568], [568, 320], [1024, 768], [768, 1024]]) {
    const { context, page, errors } = await openRunningPage(browser, site.url, { ...phone, viewport: { width, height }, deviceScaleFactor: 2 });
    const touch = await fingers(page);
    for (const when of ['on the title', 'in flight', 'after the flight']) {
      const label = `${width}x${height} at 2, ${when}`;
      const boxes = await page.evaluate(shownBoxes);
      const whole = await page.evaluate(async ([w, h]) => {
        const { pictureSize } = await import('./layout.js');
        return pictureSize('4:3', w * devicePixelRatio, h * devicePixelRatio);
      }, [width, height]);
      const shown = [boxes.view.width * 2, boxes.view.height * 2];
      assert.ok(Math.abs(shown[0] - whole.width) < 0.1 && Math.abs(shown[1] - whole.shownHeight) < 0.1,
        `${label}: the picture is ${shown} device pixels, the screen holds ${whole.width}x${whole.shownHeight}`);
      if (whole.shownHeight / (2 * height) >= 0.8 || whole.width / (2 * width) >= 0.8) {
        assert.ok(boxes.view.width >= 0.8 * width || boxes.view.height >= 0.8 * height, `${label}: ${boxes.view.width}x${boxes.view.height}`);
      }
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
  const { context, page, errors } = await openRunningPage(browser, site.url, { ...phone, viewport: { width: 800, height: 360 } });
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
