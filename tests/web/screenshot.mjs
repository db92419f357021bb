// The README's picture of the page: headless Chromium on the page of
// build/web, a few frames into a right turn.
//   node tests/web/screenshot.mjs [OUT.png]     (default docs/web-page.png)
import { resolve } from 'node:path';
import { launchChromium, servePage, waitForPages } from './browser.mjs';

const out = resolve(process.argv[2] ?? new URL('../../docs/web-page.png', import.meta.url).pathname);
const site = await servePage();
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 760 } });
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  await page.keyboard.down('ArrowRight');
  await waitForPages(page, 8);
  await page.keyboard.up('ArrowRight');
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  site.server.close();
}
