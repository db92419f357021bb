// The page as assistive technology finds it, checked by axe-core in Debian's
// headless Chromium: on the title, with Settings open (and waiting for a
// key), in flight and after
// the end, on a desktop and on a phone held both ways (the touch controls
// shown). A serious or critical finding fails, as does a page without its
// level-one heading. And the icons a phone's launcher may crop to its own
// shape, which the manifest must offer.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, servePage, openRunningPage, desktopWindow, waitForPages, untilEnded } from './browser.mjs';
import { findings } from './axe.mjs';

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

const screens = [
  ['a desktop', desktopWindow],
  ['a phone upright', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
  ['a phone on its side', { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
];

for (const [name, device] of screens) {
  test(`axe finds nothing serious on ${name}: the title, Settings, the flight and its end`, async () => {
    const { context, page, errors } = await openRunningPage(browser, site.url, device);
    assert.deepEqual(await findings(page), [], 'on the title');

    await page.click('#settings');
    await page.waitForFunction(() => document.getElementById('settings-dialog').open);
    assert.deepEqual(await findings(page), [], 'with Settings open');
    await page.click('[data-add="climb"]');
    assert.deepEqual(await findings(page), [], 'with Settings waiting for a key');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('settings-dialog').open);

    await page.focus('#view');
    await page.keyboard.press('Enter');
    await waitForPages(page, 5);
    assert.deepEqual(await findings(page), [], 'in flight');

    await page.keyboard.press('Space');
    await untilEnded(page);
    assert.deepEqual(await findings(page), [], 'after the end');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the manifest the browser reads offers maskable icons of 192 and 512, each there at its size', async () => {
  const { context, page } = await openRunningPage(browser, site.url, desktopWindow);
  const cdp = await context.newCDPSession(page);
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const maskable = JSON.parse(data).icons.filter(({ purpose }) => purpose === 'maskable');
  assert.deepEqual(maskable.map(({ sizes }) => sizes).sort(), ['192x192', '512x512']);
  for (const { src, sizes } of maskable) {
    const decoded = await page.evaluate(async (address) => {
      const bitmap = await createImageBitmap(await (await fetch(address)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, new URL(src, url).href);
    assert.equal(decoded, sizes, src);
  }
  await context.close();
});
