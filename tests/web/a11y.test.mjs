// The page as assistive technology finds it, checked by axe-core in Debian's
// headless Chromium: on the title, with Settings open (and waiting for a
// key), in flight, after the end and with its link shown, on every screen
// the layout test uses (phones and tablets both ways round with the touch
// controls shown, and desktops). A serious or critical finding fails, as
// does a page without its level-one heading or with a table header that
// says nothing. And the icons a phone's launcher may crop to its own
// shape, which the manifest must offer.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, servePage, openRunningPage, desktopWindow, waitForPages, untilEnded } from './browser.mjs';
import { deviceOf, layoutScreens } from './screens.mjs';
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

// Every screen the layout test lays the page out on, each state once; the
// findings of all are told together.
test('axe finds nothing serious at any size the layout test uses: the title, Settings, the flight, its end and its link', async () => {
  const found = [];
  for (const screen of layoutScreens) {
    const [width, height, ratio, touching] = screen;
    const { context, page, errors } = await openRunningPage(browser, site.url, deviceOf(screen));
    const check = async (when) => {
      found.push(...(await findings(page)).map((finding) => `${width}x${height} at ${ratio}${touching ? ', touch' : ''}, ${when}: ${finding}`));
    };
    await check('on the title');

    await page.click('#settings');
    await page.waitForFunction(() => document.getElementById('settings-dialog').open);
    await check('with Settings open');
    await page.click('[data-add="climb"]');
    await check('with Settings waiting for a key');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('settings-dialog').open);

    await page.focus('#view');
    await page.keyboard.press('Enter');
    await waitForPages(page, 5);
    await check('in flight');

    await page.keyboard.press('Space');
    await untilEnded(page);
    await check('after the end');
    await page.click('#share-flight');
    await page.waitForFunction(() => !document.getElementById('share').hidden);
    await check('with the link shown');
    assert.deepEqual(errors, []);
    await context.close();
  }
  assert.deepEqual(found, []);
});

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
