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

const crispScreens = [
  ...[1, 1.5, 1.75, 2, 2.25, 2.75, 3, 3.5].flatMap((ratio) => [[844, 390, ratio], [390, 844, ratio]]),
  [412, 915, 2.625], [915, 412, 2.625], [2560, 1440, 1.5],
];

// F10 steps through the modes from fill, which on a phone is sharp where
// whole device pixels would leave the picture small: rows are stretched
// smoothly in 4:3 by design, so there only columns are checked.
test('every column of the page is whole device pixels at every pixel ratio, rows too in the integer modes, and sharp is blurred by less than a device pixel', async () => {
  for (const [width, height, ratio] of crispScreens) {
    const desktop = width > 2000;
    const device = { viewport: { width, height }, deviceScaleFactor: ratio, ...(desktop ? {} : phone) };
    const { context, page, errors } = await openRunningPage(browser, site.url, device);
    await page.waitForFunction(() => Module.tarnwickImage !== undefined);
    for (const mode of ['fill', '4:3', 'integer', 'integer-4:3', 'sharp']) {
      const label = `${width}x${height} at ${ratio}, ${mode}`;
      const pixels = await readCanvas(page);
      const palette = new Set();
      for (let i = 0; i < pixels.length; i += 4) palette.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      const shown = await page.evaluate(viewInDevicePixels);
      const box = {
        left: Math.round(shown.left), top: Math.round(shown.top), width: Math.round(shown.width), height: Math.round(shown.height),
      };
      const mx = shown.backing[0] / 320;
      const my = shown.backing[1] / 200;
      const sharp = box.width !== 320 * mx;
      assert.ok(!sharp || mode === 'fill' || mode === 'sharp', `${label}: ${shown.width} device pixels wide`);
      // The touch controls and buttons may lie over the picture's margins.
      const shot = readPng(await page.screenshot({ style: '#info, .touch { visibility: hidden; }' }));
      const faults = sharp ? faultsInSharpPicture(shot, box, pixels)
        : mode === '4:3' || mode === 'fill' ? faultsInPicture(shot, box, { mx })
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

// The whole screen's picture is the most any arrangement could show: on a
// 568x320 screen the exact one is 320x240, 75 % of the height, so the
// sharp one takes the height.
test('with the touch controls, the picture is the largest the screen holds, before, in and after a flight', async () => {
  for (const [width, height] of [[320, 568], [568, 320], [1024, 768], [768, 1024]]) {
    const { context, page, errors } = await openRunningPage(browser, site.url, { ...phone, viewport: { width, height }, deviceScaleFactor: 2 });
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

// Phones and tablets from 320 to 1024 wide at pixel ratios from 1 to 3.5,
// both ways round, and desktops (no touch). TARNWICK_LAYOUT_TABLE=1 prints
// the table of docs/browser.md.
const uprightScreens = [
  [320, 568, 1], [320, 568, 2], [360, 640, 3], [360, 780, 1.25], [375, 667, 2], [390, 844, 1.5], [390, 844, 3],
  [390, 844, 3.5], [412, 915, 1.5], [412, 915, 1.75], [412, 915, 2.625], [414, 896, 2], [600, 960, 1.33],
  [768, 1024, 1], [768, 1024, 2], [800, 1280, 1.5], [820, 1180, 2], [1024, 1366, 2],
];
const fillScreens = uprightScreens.flatMap(([w, h, r]) => [[w, h, r], [h, w, r]]);
const desktops = [[1024, 768, 1], [1280, 800, 1], [1366, 768, 1], [1440, 900, 2], [1920, 1080, 1], [2560, 1440, 1.5]];

test('the picture takes at least 80 % of a touch screen\'s width upright and of its height on its side, and the largest exact picture on a desktop', async () => {
  const rows = [];
  for (const [width, height, ratio, touching] of [...fillScreens.map((s) => [...s, true]), ...desktops.map((s) => [...s, false])]) {
    const label = `${width}x${height} at ${ratio}`;
    const device = { viewport: { width, height }, deviceScaleFactor: ratio, ...(touching ? phone : {}) };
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

