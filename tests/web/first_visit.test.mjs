// A first visit to the page on a slow phone, in Debian's headless Chromium:
// what the server sends and when. It prints the time to the first picture
// and the bytes sent, with the service worker on and off, brotli-compressed
// and not; it asserts only what does not depend on timing: each file comes
// over the network at most once, nothing of "Save frames" comes before the
// first picture, and the compressed copies the build writes are what the
// server sends where they are asked for.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { launchChromium, root, siteDir } from './browser.mjs';
import { serveFolder } from '../../scripts/serve_web.mjs';
import { phone, serveLogged, slowNetwork, slowWorkers, watchFirstPicture } from './slow_visit.mjs';

const framesTool = ['frames_worker.js', 'tarnwick-frames.js', 'tarnwick-frames.wasm'];
const copies = { br: '.br', gzip: '.gz' };
const decompress = { br: brotliDecompressSync, gzip: gunzipSync };

let browser;
let work;
before(async () => {
  browser = await launchChromium();
  work = mkdtempSync(join(tmpdir(), 'tarnwick-first-visit-'));
});
after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The files of the site as served: those at its top, without the
// compressed copies.
const siteFiles = (dir) => readdirSync(dir, { withFileTypes: true })
  .filter((entry) => entry.isFile() && !/\.(gz|br)$/.test(entry.name)).map(({ name }) => name);

test('the build writes a brotli and a gzip copy of every file but the PNGs, the gzip one with no time in it', () => {
  const files = siteFiles(siteDir);
  for (const name of ['index.html', 'sw.js', 'program.js', 'tarnwick.wasm', 'tarnwick-frames.wasm', 'manifest.webmanifest']) {
    assert.ok(files.includes(name), `${name} is not in the site`);
  }
  for (const name of files) {
    if (name.endsWith('.png')) continue;
    const bytes = readFileSync(join(siteDir, name));
    for (const [coding, suffix] of Object.entries(copies)) {
      const copy = readFileSync(join(siteDir, name + suffix));
      assert.ok(decompress[coding](copy).equals(bytes), `${name}${suffix} is not ${name}`);
      assert.ok(copy.length < bytes.length || bytes.length < 200, `${name}${suffix} is no smaller`);
    }
    // gzip's header: bytes 4 to 7 the time, byte 3 the flags (a name is 8).
    const gzip = readFileSync(join(siteDir, name + '.gz'));
    assert.equal(gzip.readUInt32LE(4), 0, `${name}.gz carries a time`);
    assert.equal(gzip[3], 0, `${name}.gz carries a name or a comment`);
  }
});

// One GET (or another method) of path with the request's headers: the
// status, the headers and the body as sent, not decoded.
function request(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    httpRequest(url, { headers, method }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject).end();
  });
}

test('the server sends the copy a request accepts, an ETag that makes asking again a 304, and a year for hashed names', async () => {
  const dir = mkdtempSync(join(work, 'served-'));
  const text = 'const x = "a file the server sends as it is or as a copy";\n'.repeat(40);
  writeFileSync(join(dir, 'a.js'), text);
  writeFileSync(join(dir, 'tarnwick.0123456789abcdef.wasm'), text);
  // A copy whose file is gone is not the file.
  writeFileSync(join(dir, 'gone.js.br'), 'stale');
  const precompressed = spawnSync(process.execPath, [join(root, 'web/precompress.mjs'), join(dir, 'a.js')], { encoding: 'utf8' });
  assert.equal(precompressed.status, 0, precompressed.stderr);
  const site = await serveFolder(dir, 0);
  try {
    const cases = [
      ['gzip, deflate, br, zstd', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip;q=0.5', 'gzip'],
      ['*', 'br'],
      ['gzip;q=0, *', 'br'],
      ['identity', undefined],
      [undefined, undefined],
    ];
    for (const [accept, coding] of cases) {
      const sent = await request(site.url + 'a.js', accept === undefined ? {} : { 'Accept-Encoding': accept });
      const what = `Accept-Encoding ${accept}`;
      assert.equal(sent.status, 200, what);
      assert.equal(sent.headers['content-encoding'], coding, what);
      assert.equal(sent.headers.vary, 'Accept-Encoding', what);
      assert.equal(sent.headers['cache-control'], 'no-cache', what);
      assert.equal((coding ? decompress[coding](sent.body) : sent.body).toString(), text, what);
      // HEAD: the same answer without its body.
      const head = await request(site.url + 'a.js', accept === undefined ? {} : { 'Accept-Encoding': accept }, 'HEAD');
      assert.deepEqual([head.status, head.body.length], [200, 0], what);
      for (const field of ['content-encoding', 'content-length', 'content-type', 'etag']) {
        assert.equal(head.headers[field], sent.headers[field], `${what}: HEAD's ${field}`);
      }
      const again = await request(site.url + 'a.js', { 'Accept-Encoding': accept ?? '', 'If-None-Match': sent.headers.etag });
      assert.equal(again.status, 304, what);
      assert.equal(again.body.length, 0, what);
    }
    // Each coding has its own tag: a tag of the gzip copy is not the brotli one.
    const gzip = await request(site.url + 'a.js', { 'Accept-Encoding': 'gzip' });
    const brotli = await request(site.url + 'a.js', { 'Accept-Encoding': 'br', 'If-None-Match': gzip.headers.etag });
    assert.equal(brotli.status, 200);

    const hashed = await request(site.url + 'tarnwick.0123456789abcdef.wasm', { 'Accept-Encoding': 'br' });
    assert.equal(hashed.headers['cache-control'], 'max-age=31536000, immutable');
    assert.equal(hashed.headers['content-encoding'], undefined);
    assert.equal((await request(site.url + 'gone.js', { 'Accept-Encoding': 'br' })).status, 404);
    assert.equal((await request(site.url + 'gone.js', {}, 'HEAD')).status, 404);
    assert.equal((await request(site.url + 'a.js', {}, 'POST')).status, 404);
  } finally {
    site.server.close();
  }
});

// The site as a static host without the compressed copies serves it.
function uncompressedSite() {
  const dir = mkdtempSync(join(work, 'plain-'));
  cpSync(siteDir, dir, { recursive: true, filter: (path) => path === siteDir || /^[^/]+$/.test(path.slice(siteDir.length + 1)) && !/\.(gz|br)$/.test(path) });
  return dir;
}

// Whether the service worker of the page holds every file, "Save frames"
// included: the page, having registered it, is then fully kept.
const keptAll = (names) => caches.keys().then(async (keys) => {
  if (keys.length !== 1) return false;
  const cache = await caches.open(keys[0]);
  const held = await Promise.all(names.map((name) => cache.match(name)));
  return held.every(Boolean);
});

async function firstVisit(dir, { serviceWorker }) {
  const site = await serveLogged(dir);
  const context = await browser.newContext({ ...phone, serviceWorkers: serviceWorker ? 'allow' : 'block' });
  try {
    await context.addInitScript(watchFirstPicture);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', slowNetwork);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await slowWorkers(cdp);
    await page.goto(site.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.firstPictureAt !== undefined, null, { timeout: 60000, polling: 50 });
    const { firstPictureAt, timeOrigin } = await page.evaluate(() => ({ firstPictureAt, timeOrigin: performance.timeOrigin }));
    if (serviceWorker) {
      const names = ['index.html', 'tarnwick.wasm', ...framesTool];
      for (let tries = 0; !(await page.evaluate(keptAll, names)); ++tries) {
        assert.ok(tries < 300, 'the service worker never kept the whole page');
        await page.waitForTimeout(200);
      }
    }
    // What the browser asks for by itself (the icons, the manifest) is in
    // by the time the program has loaded; a moment more lets any late or
    // second request show.
    await page.waitForTimeout(1000);
    assert.deepEqual(errors, []);
    return { firstPictureAt, firstPictureEpoch: timeOrigin + firstPictureAt, answers: [...site.answers] };
  } finally {
    await context.close();
    site.server.close();
  }
}

// What a visit sent: bytes before the first picture and in all, and how
// many answers were 304s (asked again, not sent).
function report(label, visit) {
  const sent = visit.answers.filter(({ status }) => status === 200);
  const before = sent.filter(({ at }) => at < visit.firstPictureEpoch);
  const sum = (answers) => answers.reduce((total, { bytes }) => total + bytes, 0);
  const revalidated = visit.answers.filter(({ status }) => status === 304).length;
  console.log(`${label}: first picture at ${visit.firstPictureAt.toFixed(0)} ms; ` +
    `${sum(before)} bytes sent before it, ${sum(sent)} in all in ${sent.length} answers, ${revalidated} answered 304`);
}

function assertFetchedOnce(visit, label) {
  const sent = new Map();
  for (const { path, status } of visit.answers) {
    if (status === 200) sent.set(path, (sent.get(path) ?? 0) + 1);
  }
  const twice = [...sent].filter(([, count]) => count > 1).map(([path]) => path);
  assert.deepEqual(twice, [], `${label}: sent more than once`);
  const early = visit.answers.filter(({ path, at }) => framesTool.includes(path.slice(1)) && at < visit.firstPictureEpoch);
  assert.deepEqual(early.map(({ path }) => path), [], `${label}: "Save frames" asked for before the first picture`);
}

test('a first visit on a slow phone sends each file once and "Save frames" only after the first picture', async () => {
  const plain = uncompressedSite();
  // All four visits first, so that their figures are printed even when one
  // of them fails.
  const visits = [];
  for (const [label, dir, compressed] of [['brotli', siteDir, true], ['uncompressed', plain, false]]) {
    for (const serviceWorker of [true, false]) {
      const name = `${label}, service worker ${serviceWorker ? 'on' : 'off'}`;
      const visit = await firstVisit(dir, { serviceWorker });
      report(name, visit);
      visits.push({ name, visit, compressed, serviceWorker });
    }
  }
  for (const { name, visit, compressed, serviceWorker } of visits) {
    assertFetchedOnce(visit, name);
    for (const { path, status, coding } of visit.answers) {
      if (status !== 200 || path.endsWith('.png')) continue;
      assert.equal(coding, compressed ? 'br' : undefined, `${name}: ${path}`);
    }
    if (serviceWorker) {
      const paths = visit.answers.map(({ path }) => path);
      for (const file of framesTool) assert.ok(paths.includes('/' + file), `${name}: /${file} never kept`);
    }
  }
});
