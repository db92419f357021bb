// How fast the page flies in Debian's headless Chromium: frames shown per
// second over five seconds of flight, at the display's own animation frames
// and with animation frames made to come at 30 Hz (a throttling browser),
// 144 Hz and 240 Hz, at the default rate and at ?fps=30. Not a test: it
// prints figures.
//
//   node tests/web/pace.mjs            (after scripts/web.sh --build-only)
import { chromium } from 'playwright-core';
import { findChromium, servePage } from './browser.mjs';

const site = await servePage();
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
try {
  // Animation frames at the given rate, on a timer, in place of the
  // display's.
  const animationAt = (hz) => {
    const waiting = [];
    setInterval(() => {
      const time = performance.now();
      for (const callback of waiting.splice(0)) callback(time);
    }, 1000 / hz);
    window.requestAnimationFrame = (callback) => waiting.push(callback);
  };
  for (const { label, hz, query } of [
    { label: 'the display\'s animation frames', hz: 0, query: '' },
    { label: 'animation frames on a 30 Hz timer', hz: 30, query: '' },
    { label: 'animation frames on a 144 Hz timer', hz: 144, query: '' },
    { label: 'animation frames on a 240 Hz timer', hz: 240, query: '' },
    { label: 'animation frames on a 144 Hz timer, ?fps=30', hz: 144, query: '?fps=30' },
  ]) {
    const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: flags });
    const page = await browser.newPage();
    if (hz) await page.addInitScript(animationAt, hz);
    await page.goto(site.url + query);
    await page.waitForFunction(() => window.tarnwick.state === 'running');
    const callbacks = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const start = performance.now();
      const tick = () => (performance.now() - start < 1000 ? (++n, requestAnimationFrame(tick)) : resolve(n));
      requestAnimationFrame(tick);
    }));
    await page.keyboard.press('Enter');
    await page.waitForTimeout(1000);
    const [f0, t0] = await page.evaluate(() => [window.tarnwick.pagesShown, performance.now()]);
    await page.waitForTimeout(5000);
    const [f1, t1] = await page.evaluate(() => [window.tarnwick.pagesShown, performance.now()]);
    console.log(`${label}: ${((f1 - f0) * 1000 / (t1 - t0)).toFixed(1)} frames/s (animation frames: ${callbacks}/s)`);
    await browser.close();
  }
} finally {
  site.server.close();
}
