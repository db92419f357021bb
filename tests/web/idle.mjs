// What the page costs in Debian's headless Chromium: the CPU time of its
// renderer processes (from /proc, in % of one core) and of the page's main
// thread (the DevTools protocol's TaskDuration), over a while on the title
// and a while flying at the default 60 frames per second, and the frames
// shown per second while flying. Not a test: it prints figures.
//
//   node tests/web/idle.mjs [SECONDS]   (after scripts/web.sh --build-only; default 8 s each)
//
// TARNWICK_WEB_DIR picks another built page, to set two side by side.
import { cpuTicks, renderers, ticksPerSecond } from './processes.mjs';
import { launchChromium, servePage } from './browser.mjs';

const seconds = Number(process.argv[2] ?? 8);
if (!(seconds > 0)) throw new Error(`${process.argv[2]}: a number of seconds to measure each for`);

// The renderers' CPU, the main thread's and the frames shown over the
// measuring time.
async function measure(page, cdp, browserPid) {
  const pids = renderers(browserPid);
  const taskDuration = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const ticks0 = pids.reduce((sum, pid) => sum + cpuTicks(pid), 0);
  const task0 = await taskDuration();
  const frames0 = await page.evaluate(() => window.tarnwick.pagesShown);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  const ticks1 = pids.reduce((sum, pid) => sum + cpuTicks(pid), 0);
  const task1 = await taskDuration();
  const frames1 = await page.evaluate(() => window.tarnwick.pagesShown);
  return {
    renderer: (100 * (ticks1 - ticks0)) / ticksPerSecond / elapsed,
    mainThread: (100 * (task1 - task0)) / elapsed,
    framesPerSecond: (frames1 - frames0) / elapsed,
    processes: pids.length,
  };
}

const site = await servePage();
const browser = await launchChromium();
try {
  // The browser is this process's child; its renderers are further down.
  const browserPid = process.pid;
  const page = await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  // Past the start-up's compiling and the title's first pictures.
  await page.waitForTimeout(1000);
  const title = await measure(page, cdp, browserPid);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.tarnwick.pagesShown > 0);
  await page.waitForTimeout(1000);
  const flying = await measure(page, cdp, browserPid);
  const figures = ({ renderer, mainThread }) =>
    `renderer ${renderer.toFixed(1)}% of a core, main thread ${mainThread.toFixed(1)}%`;
  console.log(`over ${seconds} s each, ${title.processes} renderer process(es):`);
  console.log(`page CPU on the title: ${figures(title)}`);
  console.log(`page CPU flying: ${figures(flying)}, ${flying.framesPerSecond.toFixed(1)} frames/s`);
} finally {
  await browser.close();
  site.server.close();
}
