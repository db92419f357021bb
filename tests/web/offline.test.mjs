// The page as an installable app in Debian's headless Chromium: its manifest
// and icons as the browser reads them, flying offline from what the service
// worker kept, a new build taking over, and every request the server sees.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, openRunningPage, siteDir, readCanvas, waitForPages, changedPixels, view, untilEnded } from './browser.mjs';
import { serveFolder } from '../../scripts/serve_web.mjs';

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// A folder served with a log of what was asked of the server, the browser's
// own requests (the favicon, the manifest) included, which a page's
// request events do not all show.
async function serveLogged(dir) {
  const site = await serveFolder(dir, 0);
  site.requests = [];
  site.server.on('request', (request, response) => {
    response.on('finish', () => site.requests.push({ path: request.url, status: response.statusCode }));
  });
  // A 304 is a file the browser had already, asked for again.
  site.missing = () => site.requests.filter(({ status }) => status >= 400);
  return site;
}

function openPage(site, query = '') {
  return openRunningPage(browser, site.url + query);
}

// The width and height a PNG's header gives, or null for what is no PNG.
function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature) || bytes.toString('latin1', 12, 16) !== 'IHDR') {
    return null;
  }
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('the browser finds the page installable: its manifest parses and its icons are PNGs of their sizes', async () => {
  const site = await serveLogged(siteDir);
  try {
    const { context, page, errors } = await openPage(site);
    const cdp = await context.newCDPSession(page);
    const { url, errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.equal(url, new URL('manifest.webmanifest', site.url).href);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(new URL(manifest.start_url, url).href, site.url);
    assert.equal(new URL(manifest.scope, url).href, site.url);

    const sizes = [];
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, url).href);
      assert.equal(response.status(), 200, icon.src);
      assert.equal(response.headers()['content-type'], 'image/png', icon.src);
      assert.equal(pngSize(await response.body()), icon.sizes, icon.src);
      sizes.push(icon.sizes);
    }
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icons of ${sizes.join(', ')} only`);

    // A Playwright context is a private window, which no page can be
    // installed from; nothing else may stand in the way.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter(({ errorId }) => errorId !== 'in-incognito'), []);

    // The browser takes its favicon from the page's links: no request
    // for /favicon.ico, nor for anything else the server does not have.
    const favicon = () => site.requests.some(({ path }) => path === '/icon-32x32.png');
    for (let wait = 0; !favicon() && wait < 50; ++wait) await page.waitForTimeout(100);
    assert.ok(favicon(), 'no favicon was asked for');
    assert.deepEqual(site.missing(), []);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    site.server.close();
  }
});

// Resolves once the service worker has taken over the page.
async function untilControlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated');
}

// Resolves once the service worker has kept "Save frames" as well, which it
// does in the background after taking over.
async function untilFramesKept(page) {
  const kept = () => caches.keys().then(async (keys) => {
    const held = await Promise.all(['frames_worker.js', 'tarnwick-frames.js', 'tarnwick-frames.wasm']
      .map((file) => caches.match(file)));
    return keys.length === 1 && held.every(Boolean);
  });
  for (let tries = 0; !(await page.evaluate(kept)); ++tries) {
    assert.ok(tries < 300, '"Save frames" was never kept');
    await page.waitForTimeout(100);
  }
}

// Leaves the title and flies forward, turning: the view must change.
async function fly(page) {
  await page.keyboard.press('Enter');
  await waitForPages(page, 10);
  const before = await readCanvas(page);
  for (const key of ['ArrowUp', 'ArrowRight']) await page.keyboard.down(key);
  await page.waitForTimeout(400);
  for (const key of ['ArrowUp', 'ArrowRight']) await page.keyboard.up(key);
  await waitForPages(page, 2);
  const changed = changedPixels(before, await readCanvas(page), view);
  assert.ok(changed > 2000, `only ${changed} pixels of the view changed`);
}

test('after one visit the page loads and flies offline, with a query or without', async () => {
  const site = await serveLogged(siteDir);
  try {
    const { context, page, errors } = await openPage(site);
    await untilControlled(page);
    await untilFramesKept(page);
    const asked = site.requests.length;
    await context.setOffline(true);

    const reloaded = await page.reload();
    assert.ok(reloaded.fromServiceWorker(), 'the page did not come from the service worker');
    await page.waitForFunction(() => window.tarnwick.state === 'running');
    await fly(page);

    // The address with a query is the same page, kept once.
    const traced = await page.goto(site.url + '?trace');
    assert.ok(traced.fromServiceWorker());
    await page.waitForFunction(() => window.tarnwick.state === 'running');
    await fly(page);
    assert.ok((await page.evaluate(() => window.tarnwick.trace.length)) > 10, 'no trace of the flight');

    // "Save frames" runs its worker from the kept files as well.
    await page.keyboard.press('Space');
    await untilEnded(page);
    const frames = page.waitForEvent('download');
    await page.click('#save-frames');
    await page.waitForFunction(() => !document.getElementById('save-frames').disabled);
    assert.match(await page.textContent('#status'), /^Saved \d+ frames/);
    assert.equal((await frames).suggestedFilename(), 'tarnwick-frames.tar');

    // The manifest and every icon it names are there too, and decode to
    // the sizes it states.
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      return Promise.all(manifest.icons.map(async ({ src, sizes }) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return { src, sizes, decoded: `${bitmap.width}x${bitmap.height}` };
      }));
    });
    assert.ok(icons.some(({ sizes }) => sizes === '512x512'), 'no 512x512 icon');
    for (const { src, sizes, decoded } of icons) assert.equal(decoded, sizes, src);
    // What the worker does not keep is not made up offline.
    assert.equal(await page.evaluate(() => fetch('tarnwick.js?other').then(() => 'fetched', () => 'failed')), 'failed');

    assert.equal(site.requests.length, asked, 'the server was asked for something offline');
    assert.deepEqual(site.missing(), []);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    site.server.close();
  }
});

// What a new build of the page changes, made in a copy of the site: a mark
// in index.html, and the build the service worker names, as any change to
// the page's files gives it, with the digest it checks index.html against.
// The compressed copies of the two are dropped, as they would be stale.
function rebuild(dir, name) {
  const page = join(dir, 'index.html');
  const mark = `<meta name="test-build" content="${name}">`;
  const marked = readFileSync(page, 'utf8').replace(/<meta name="test-build"[^>]*>|(?=<title>)/, mark);
  writeFileSync(page, marked);
  const worker = join(dir, 'sw.js');
  const before = readFileSync(worker, 'utf8');
  const digest = createHash('sha256').update(marked).digest('hex');
  const after = before.replace(/^const build = '[^']*';$/m, `const build = '${name}';`)
    .replace(/\bindex\.html=[0-9a-f]{64}\b/, `index.html=${digest}`);
  assert.notEqual(after, before, 'sw.js names no build');
  writeFileSync(worker, after);
  for (const file of ['index.html', 'sw.js']) {
    for (const suffix of ['.br', '.gz']) rmSync(join(dir, file + suffix), { force: true });
  }
}

// The mark of the build the page came from, once it has loaded and the
// worker of the build named serves it alone, asking again across the page's
// own reloads.
async function untilBuild(page, name) {
  for (let tries = 0; tries < 300; ++tries) {
    try {
      const now = await page.evaluate(async () => ({
        mark: document.querySelector('meta[name="test-build"]')?.content ?? null,
        caches: await caches.keys(),
        running: window.tarnwick.state === 'running',
      }));
      if (now.running && now.caches.length === 1 && now.caches[0].endsWith(' ' + name)) return now.mark;
    } catch {
      // the page is loading again
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the worker of build ${name} never took over alone`);
}

test('a new build takes over the title at once and a flight at the next load, its old cache deleted', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'tarnwick-site-'));
  cpSync(siteDir, dir, { recursive: true, filter: (path) => path !== join(siteDir, 'cmake') });
  const site = await serveLogged(dir);
  try {
    const { context, page, errors } = await openPage(site);
    await untilControlled(page);
    const first = /^const build = '([^']*)';$/m.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
    assert.equal(await untilBuild(page, first), null);

    // On the title, the page loads again by itself with the new files: the
    // reload below still gets the old ones from the cache.
    rebuild(dir, 'second');
    await page.reload();
    assert.equal(await untilBuild(page, 'second'), 'second');

    // Mid-flight, the new worker takes over, and the flight goes on.
    await page.keyboard.press('Enter');
    await waitForPages(page, 5);
    await page.evaluate(() => { window.sameFlight = true; });
    rebuild(dir, 'third');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    assert.equal(await untilBuild(page, 'third'), 'second');
    await waitForPages(page, 30);
    assert.equal(await page.evaluate(() => window.sameFlight), true, 'the page loaded again mid-flight');

    await page.reload();
    assert.equal(await untilBuild(page, 'third'), 'third');
    assert.deepEqual(site.missing(), []);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    site.server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
