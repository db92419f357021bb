// The screen's wake lock in Debian's headless Chromium, through a stand-in
// for navigator.wakeLock that logs what the page asks of it: held while a
// flight is flown, taken again when the page comes back after the browser
// let it go, let go at the end; a lock refused changes nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, servePage, openRunningPage, desktopWindow, waitForPages, untilEnded } from './browser.mjs';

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

// window.wakeLog: "taken" and "released" as they happen; window.wakeLock:
// the lock last handed out, which the test lets go as the browser does.
function fakeWakeLock(refuse) {
  window.wakeLog = [];
  const wakeLock = {
    async request(type) {
      if (refuse) throw new DOMException('refused', 'NotAllowedError');
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = async () => {
        if (lock.released) return;
        lock.released = true;
        window.wakeLog.push('released');
        lock.dispatchEvent(new Event('release'));
      };
      window.wakeLog.push('taken');
      window.wakeLock = lock;
      return lock;
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', { get: () => wakeLock, configurable: true });
}

const wakeLog = (page) => page.evaluate(() => window.wakeLog);

test('the lock is held from the first frame of the flight to its end, and taken again when the page comes back', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow, [[fakeWakeLock, false]]);
  await page.waitForTimeout(200);
  assert.deepEqual(await wakeLog(page), [], 'the title took the lock');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.wakeLog.length === 1);
  assert.equal(await page.evaluate(() => window.wakeLock.type), 'screen');

  // A page hidden loses its lock; shown again, it takes a new one.
  await page.evaluate(() => window.wakeLock.release());
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await page.waitForFunction(() => window.wakeLog.length === 3);

  await page.keyboard.press('Space');
  await untilEnded(page);
  assert.deepEqual(await wakeLog(page), ['taken', 'released', 'taken', 'released']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a lock refused leaves the flight to fly and end as ever', async () => {
  const { context, page, errors } = await openRunningPage(browser, site.url, desktopWindow, [[fakeWakeLock, true]]);
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await page.keyboard.press('Space');
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(errors, []);
  await context.close();
});
