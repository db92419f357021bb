// The page's weight and how long it takes to load on a slow phone: the bytes
// of index.html, the page's script (web/page/*.js bundled into page.js),
// tarnwick.js and tarnwick.wasm as built and gzip'd, then the
// time from navigation to the program running (window.tarnwick.state
// 'running', the title on view), in headless Chromium with the
// network at 1.6 Mbps down, 750 kbps up, 150 ms latency and the CPU slowed
// fourfold, on a fresh cache each time. Not a test: it prints figures
// (bench/first_visit.mjs sets the first picture beside its floor).
//
//   node tests/web/load.mjs [RUNS]     (after scripts/web.sh --build-only; default 3 runs)
//
// The local server sends the build's compressed copy of each file that the
// browser accepts, so the times are those of a compressed transfer;
// tests/web/first_visit.test.mjs compares the encodings.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, servePage, siteDir } from './browser.mjs';

const runs = Number(process.argv[2] ?? 3);
let total = 0;
let totalGzip = 0;
for (const name of ['index.html', 'page.js', 'tarnwick.js', 'tarnwick.wasm']) {
  const bytes = readFileSync(join(siteDir, name));
  const gzip = gzipSync(bytes, { level: 9 }).length;  // as gzip -9
  total += bytes.length;
  totalGzip += gzip;
  console.log(`${name}: ${bytes.length} bytes, ${gzip} gzip'd`);
}
console.log(`the page: ${total} bytes, ${totalGzip} gzip'd`);

const site = await servePage();
const browser = await launchChromium();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
try {
  const running = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    // Taken in the page, from its navigation's start.
    await page.addInitScript(() => {
      const seen = setInterval(() => {
        if (window.tarnwick?.state !== 'running') return;
        window.runningAt = performance.now();
        clearInterval(seen);
      }, 5);
    });
    await page.goto(site.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.runningAt !== undefined, null, { timeout: 120000 });
    const runningAt = await page.evaluate(() => window.runningAt);
    running.push(runningAt);
    console.log(`run ${run + 1}: running at ${runningAt.toFixed(0)} ms`);
    await context.close();
  }
  console.log(`median of ${runs}: running at ${median(running).toFixed(0)} ms`);
} finally {
  await browser.close();
  site.server.close();
}
