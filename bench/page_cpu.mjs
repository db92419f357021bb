// What flying in the page costs against a bare page, side by side in one
// Debian headless Chromium: the CPU of the renderer processes and of the
// GPU process (its compositor, software here), in % of one core, while the
// page flies (turning, so that every frame differs) and while a bare page
// puts a changing 320x200 canvas at every animation frame, shown at the
// same size. They take turns, RUNS times each, SECONDS each. Not a test:
// it prints figures.
//
//   node bench/page_cpu.mjs [--scale MODE] [--against DIR] [SECONDS] [RUNS]
//
// after scripts/web.sh --build-only; 10 s, 5 runs. --scale flies the page in
// another scaling mode of its settings (fill unless given); --against DIR
// flies another built page (a baseline) in the same turns.
// TARNWICK_WEB_DIR picks another built page to measure.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { serveFolder } from '../scripts/serve_web.mjs';
import { launchChromium, servePage } from '../tests/web/browser.mjs';
import { cpuTicks, processesOfType, ticksPerSecond } from '../tests/web/processes.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { scale: { type: 'string', default: 'fill' }, against: { type: 'string' } },
});
const seconds = Number(positionals[0] ?? 10);
const runs = Number(positionals[1] ?? 5);
if (!(seconds > 0) || !(runs >= 1)) {
  throw new Error('usage: node bench/page_cpu.mjs [--scale MODE] [--against DIR] [SECONDS] [RUNS]');
}

// A 320x200 canvas, scaled by CSS to the page's picture on this window
// (960x720 at 1000x900), each animation frame a new picture put whole.
const barePage = `<!doctype html><html><head><meta charset="utf-8"><title>bare</title>
<style>html, body { margin: 0; background: #000; } canvas { width: 960px; height: 720px; image-rendering: pixelated; }</style>
</head><body><canvas width="320" height="200"></canvas><script>
const context = document.querySelector('canvas').getContext('2d', { alpha: false });
const image = context.createImageData(320, 200);
const pixels = new Uint32Array(image.data.buffer);
let frame = 0;
window.pagesShown = 0;
function draw() {
  ++frame;
  for (let i = 0; i < pixels.length; ++i) pixels[i] = 0xff000000 | ((i + frame) & 15) * 0x111111;
  context.putImageData(image, 0, 0);
  ++window.pagesShown;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
</script></body></html>`;

// The renderers' and the GPU process's CPU over the measuring time, and the
// pictures put per second.
async function measure(page, shown) {
  const groups = { renderer: processesOfType(process.pid, 'renderer'), gpu: processesOfType(process.pid, 'gpu-process') };
  const ticks = () => Object.fromEntries(Object.entries(groups)
    .map(([name, pids]) => [name, pids.reduce((sum, pid) => sum + cpuTicks(pid), 0)]));
  const before = ticks();
  const frames0 = await page.evaluate(shown);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  const after = ticks();
  const frames1 = await page.evaluate(shown);
  const share = (name) => (100 * (after[name] - before[name])) / ticksPerSecond / elapsed;
  return { renderer: share('renderer'), gpu: share('gpu'), framesPerSecond: (frames1 - frames0) / elapsed };
}

const desktopWindow = { viewport: { width: 1000, height: 900 } };

async function flyPage(browser, url) {
  const context = await browser.newContext(desktopWindow);
  const page = await context.newPage();
  await page.addInitScript((scale) => localStorage.setItem('tarnwick-settings', JSON.stringify({ scale })), values.scale);
  await page.goto(url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tarnwick.pagesShown > 0);
  // Turning: every frame a new picture.
  await page.keyboard.down('ArrowRight');
  await page.waitForTimeout(1000);
  const figures = await measure(page, () => window.tarnwick.pagesShown);
  await context.close();
  return figures;
}

async function bare(browser, url) {
  const context = await browser.newContext(desktopWindow);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(1000);
  const figures = await measure(page, () => window.pagesShown);
  await context.close();
  return figures;
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const site = await servePage();
const baseline = values.against && await serveFolder(resolve(values.against), 0);
const bareDir = mkdtempSync(join(tmpdir(), 'tarnwick-bare-'));
writeFileSync(join(bareDir, 'index.html'), barePage);
const bareSite = await serveFolder(bareDir, 0);
const browser = await launchChromium();
try {
  const results = { page: [], baseline: [], bare: [] };
  for (let run = 0; run < runs; ++run) {
    results.bare.push(await bare(browser, bareSite.url));
    results.page.push(await flyPage(browser, site.url));
    if (baseline) results.baseline.push(await flyPage(browser, baseline.url));
  }
  const line = (name, list) => {
    const each = list.map(({ renderer }) => renderer.toFixed(1)).join(' ');
    return `${name}: renderer ${median(list.map((r) => r.renderer)).toFixed(1)}% of a core (runs: ${each}), `
      + `GPU process ${median(list.map((r) => r.gpu)).toFixed(1)}%, ${median(list.map((r) => r.framesPerSecond)).toFixed(1)} pictures/s`;
  };
  const ratio = (list) => (median(list.map((r) => r.renderer)) / median(results.bare.map((r) => r.renderer))).toFixed(2);
  console.log(`over ${seconds} s each, ${runs} runs each, medians, scaling ${values.scale}:`);
  console.log(line('the page flying', results.page));
  if (baseline) console.log(line(`the page of ${values.against} flying`, results.baseline));
  console.log(line('a bare 320x200 canvas', results.bare));
  console.log(`the page's renderer against the bare page's: ${ratio(results.page)}x`
    + (baseline ? ` (${values.against}: ${ratio(results.baseline)}x)` : ''));
} finally {
  await browser.close();
  site.server.close();
  baseline?.server.close();
  bareSite.server.close();
  rmSync(bareDir, { recursive: true, force: true });
}
