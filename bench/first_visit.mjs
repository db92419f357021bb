// A first visit on a slow phone against its floor, side by side: a phone of
// 390x844 at pixel ratio 3 on a link of 1.6 Mbps down, 750 kbps up and
// 150 ms of latency, its CPU four times slower, with an empty cache. The
// floor is the time the program's own bytes before the first picture (as
// sent, compressed) take at the link's speed, plus two round trips: one for
// the page, one for what it then asks for at once. Prints each run, the
// median of the first pictures and the floor. Not a test: it prints figures.
//
//   node bench/first_visit.mjs [RUNS]   (after scripts/web.sh --build-only; 3 runs)
//
// TARNWICK_WEB_DIR picks another built page, to set two side by side.
import { launchChromium, siteDir } from '../tests/web/browser.mjs';
import { phone, serveLogged, slowNetwork, slowWorkers, watchFirstPicture } from '../tests/web/slow_visit.mjs';

const runs = Number(process.argv[2] ?? 3);
if (!Number.isInteger(runs) || runs < 1) throw new Error('usage: node bench/first_visit.mjs [RUNS]');

async function visit(browser) {
  const site = await serveLogged(siteDir);
  const context = await browser.newContext({ ...phone });
  try {
    await context.addInitScript(watchFirstPicture);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', slowNetwork);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await slowWorkers(cdp);
    await page.goto(site.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.firstPictureAt !== undefined, null, { timeout: 60000, polling: 50 });
    const { firstPictureAt, timeOrigin } = await page.evaluate(() => ({ firstPictureAt, timeOrigin: performance.timeOrigin }));
    const before = site.answers.filter(({ status, at }) => status === 200 && at < timeOrigin + firstPictureAt);
    const bytes = before.reduce((sum, answer) => sum + answer.bytes, 0);
    const floor = (bytes * 8 * 1000) / (slowNetwork.downloadThroughput * 8) + 2 * slowNetwork.latency;
    return { firstPictureAt, bytes, floor, files: before.map(({ path, bytes: sent }) => `${path} ${sent}`) };
  } finally {
    await context.close();
    site.server.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const browser = await launchChromium();
try {
  const seen = [];
  for (let run = 0; run < runs; ++run) {
    const figures = await visit(browser);
    seen.push(figures);
    console.log(`run ${run + 1}: first picture at ${figures.firstPictureAt.toFixed(0)} ms, floor ${figures.floor.toFixed(0)} ms `
      + `(${figures.bytes} bytes before it: ${figures.files.join(', ')})`);
  }
  const picture = median(seen.map(({ firstPictureAt }) => firstPictureAt));
  const floor = median(seen.map(({ floor: f }) => f));
  console.log(`median of ${runs}: first picture at ${picture.toFixed(0)} ms, floor ${floor.toFixed(0)} ms: ${(picture / floor).toFixed(2)}x the floor`);
} finally {
  await browser.close();
}
