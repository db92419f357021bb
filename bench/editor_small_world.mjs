// How long a small world takes to make in the world editor: four towers, three
// pyramids and a gate placed, sized, dragged into place and turned by the
// editor's own buttons, fields, keys and map in headless Chromium, from an
// empty editor to the saved file, which the native checker then reads.
// Each step waits for the cockpit view to show it, as a person would look.
// Prints the steps by kind, how long the run took (what the program itself
// makes its author wait) and the time a person would take at the pace of
// the keystroke-level model (1.35 s to decide, 1.1 s to point, 0.2 s to
// press or let go of the button, 0.28 s a key). Not a test: it prints figures.
//
//   node bench/editor_small_world.mjs   (after scripts/web.sh --build-only and the native build)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, desktopWindow, servePage, nativeReplay } from '../tests/web/browser.mjs';
import { mapPoint } from '../tests/web/editor_map.mjs';

const decide = 1.35;
const point = 1.1;
const button = 0.2;
const key = 0.28;
const pace = {
  click: decide + point + button,
  drag: decide + 2 * point + 2 * button,
  // a field: pointed at, its number typed (three keys) and Enter
  field: decide + point + button + 4 * key,
  key: decide + key,
};

const site = await servePage();
const browser = await launchChromium();
const work = mkdtempSync(join(tmpdir(), 'tarnwick-editor-bench-'));
try {
  const context = await browser.newContext({ ...desktopWindow, acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(site.url + 'editor.html');
  await page.waitForFunction(() => window.editor?.ready);
  const settled = () => page.waitForFunction(() => !window.editor.previewing && window.editor.busy === 0 && window.editor.previewFrame);
  await settled();

  const steps = { click: 0, drag: 0, field: 0, key: 0 };
  const click = async (selector) => {
    await page.click(selector);
    ++steps.click;
    await settled();
  };
  const drag = async (from, to) => {
    await page.mouse.move(...await mapPoint(page, ...from));
    await page.mouse.down();
    const [x, y] = await mapPoint(page, ...to);
    await page.mouse.move(x, y, { steps: 8 });
    await page.mouse.up();
    ++steps.drag;
    await settled();
  };
  const field = async (name, value) => {
    const input = `#fields label:has-text("${name}") input`;
    await page.fill(input, String(value));
    await page.press(input, 'Enter');
    ++steps.field;
    await settled();
  };
  const press = async (keys) => {
    await page.focus('#map');
    await page.keyboard.press(keys);
    ++steps.key;
    await settled();
  };

  const began = performance.now();
  // Four towers of six storeys either side of the way from the start
  // (x -1000, heading 90), all within the map as it first shows: one made, then duplicated (Ctrl+D puts the copy
  // 100 right and 100 down) and dragged three times.
  const centre = [-400, 400];
  await click('#place-tower');
  await field('storeys', 6);
  await drag(centre, [-600, 100]);
  let at = [-600, 100];
  for (const to of [[-600, 700], [-100, 100], [-100, 700]]) {
    await press('Control+d');
    await drag([at[0] + 100, at[1] - 100], to);
    at = to;
  }
  // Three pyramids beyond them, the last one turned.
  await click('#place-pyramid');
  await drag(centre, [450, -250]);
  at = [450, -250];
  for (const to of [[450, 1050], [750, 400]]) {
    await press('Control+d');
    await drag([at[0] + 100, at[1] - 100], to);
    at = to;
  }
  await field('turn', 45);
  // A gate across the way, turned to be flown through.
  await click('#place-gate');
  await drag(centre, [200, 400]);
  await field('turn', 90);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-world')]);
  ++steps.click;
  const path = join(work, 'small.world');
  await download.saveAs(path);
  const seconds = (performance.now() - began) / 1000;

  const shapes = await page.evaluate(() => JSON.parse(sessionStorage.getItem('tarnwick-editor')).model.items
    .map(({ shape }) => `${shape.kind} (${shape.x}, ${shape.z}) ${shape.turn}`));
  const checked = spawnSync(nativeReplay, ['--check-world', path], { encoding: 'utf8' });
  const total = Object.values(steps).reduce((sum, n) => sum + n, 0);
  const person = Object.entries(steps).reduce((sum, [kind, n]) => sum + n * pace[kind], 0);
  console.log(`shapes: ${shapes.join(', ')}`);
  console.log(`steps: ${total} (${Object.entries(steps).map(([kind, n]) => `${n} ${kind}`).join(', ')})`);
  console.log(`scripted run, each step shown in the cockpit view: ${seconds.toFixed(1)} s`);
  console.log(`a person at the keystroke-level pace: ${person.toFixed(0)} s`);
  console.log(`check: ${checked.stdout.trim().split('\n').at(-1)} (exit ${checked.status})`);
  await context.close();
} finally {
  await browser.close();
  site.server.close();
  rmSync(work, { recursive: true, force: true });
}
