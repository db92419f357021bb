// The page as an installable app in Debian's headless Chromium: its manifest
// and icons as the browser reads them, and every request the server sees.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, siteDir } from './browser.mjs';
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
  site.missing = () => site.requests.filter(({ status }) => status !== 200);
  return site;
}

async function openPage(site, query = '') {
  const context = await browser.newContext({ viewport: { width: 1000, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(site.url + query);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  return { context, page, errors };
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

