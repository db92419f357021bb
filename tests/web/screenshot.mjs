// The README's pictures of the page, taken in headless Chromium on the page
// of build/web: on a desktop a few frames into a right turn, and on a phone
// upright and on its side, flown with the touch controls (the stick over to
// the right and forward, A held).
//   node tests/web/screenshot.mjs [DIR]     (default docs/)
// writes DIR/web-page.png, DIR/web-phone-portrait.png and
// DIR/web-phone-landscape.png.
import { join, resolve } from 'node:path';
import { launchChromium, servePage, waitForPages, fingers, centreOf } from './browser.mjs';

const dir = resolve(process.argv[2] ?? new URL('../../docs', import.meta.url).pathname);
const site = await servePage();
const browser = await launchChromium();

async function open(device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  return { context, page };
}

async function save(page, name) {
  const path = join(dir, name);
  await page.screenshot({ path });
  console.log(`wrote ${path}`);
}

try {
  const desktop = await open({ viewport: { width: 800, height: 760 } });
  await desktop.page.keyboard.press('Enter');
  await waitForPages(desktop.page, 10);
  await desktop.page.keyboard.down('ArrowRight');
  await waitForPages(desktop.page, 8);
  await desktop.page.keyboard.up('ArrowRight');
  await save(desktop.page, 'web-page.png');
  await desktop.context.close();

  for (const [name, width, height] of [['web-phone-portrait.png', 390, 844], ['web-phone-landscape.png', 844, 390]]) {
    const phone = await open({ viewport: { width, height }, hasTouch: true, isMobile: true });
    const touch = await fingers(phone.page);
    const raster = await centreOf(phone.page, '#view');
    await touch.tap(raster.x, raster.y);
    await waitForPages(phone.page, 10);
    const stick = await centreOf(phone.page, '#stick');
    const climb = await centreOf(phone.page, '#climb');
    await touch.press(1, stick.x, stick.y);
    await touch.move(1, stick.x + stick.radius * 0.6, stick.y - stick.radius * 0.5);
    await touch.press(2, climb.x, climb.y);
    await waitForPages(phone.page, 12);
    await save(phone.page, name);
    await phone.context.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
