// Flights as links in Debian's headless Chromium: a link made by the native
// replay tool flies its trace, a flight shared from the page flies again
// from its link, and a damaged link runs nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateRawSync, deflateSync, inflateSync } from 'node:zlib';
import { launchChromium, desktopWindow, servePage, waitForPages, root, nativeReplay, untilEnded } from './browser.mjs';


let browser;
let site;
let work;
before(async () => {
  site = await servePage();
  // What the server is asked for, the service worker's requests included.
  site.requests = [];
  site.server.on('request', (request) => site.requests.push(request.url));
  browser = await launchChromium();
  work = mkdtempSync(join(tmpdir(), 'tarnwick-link-'));
});
after(async () => {
  await browser?.close();
  site?.server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

function replay(...args) {
  const run = spawnSync(nativeReplay, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trimEnd();
}

function scriptFile(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

const dataOf = (link) => link.slice(link.indexOf('#flight=1.') + '#flight=1.'.length);

// A page opened at url, with every request it makes and every console line
// kept; it is not waited for.
async function open(url, initScript) {
  const context = await browser.newContext(desktopWindow);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const requests = [];
  const console = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return { context, page, requests, console, errors };
}

// Neither a request (as the page made it or as the server saw it) nor the
// console carries any of the flight's data.
function assertDataStayed({ requests, console }, data) {
  const piece = data.slice(0, 24);
  const carrying = (url) => url.includes('flight=') || url.includes(piece);
  assert.deepEqual(requests.filter(carrying), []);
  assert.deepEqual(site.requests.filter(carrying), []);
  assert.deepEqual(console.filter((line) => line.includes(piece)), []);
}

test('a link made by tarnwick-replay --link flies the native trace frame for frame', async () => {
  // Comments and CR LF line ends travel in the link as they are.
  const script = scriptFile('tower.txt', readFileSync(join(root, 'scripts/flights/into-the-tower.txt'), 'utf8')
    .replaceAll('\n', '\r\n'));
  const link = replay(script, '--link', site.url + '?trace');
  const opened = await open(link);
  const { context, page, errors } = opened;
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(await page.textContent('#status'), 'Playing the shared flight; SPACE ends it.');
  await untilEnded(page, 20000);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(await page.evaluate(() => window.tarnwick.trace), replay(script, '--trace').split('\n'));
  assert.ok(opened.requests.some((url) => new URL(url).pathname === '/tarnwick.wasm'));
  assertDataStayed(opened, dataOf(link));

  // "Fly again" leaves the shared flight for the user's own, on the title.
  await Promise.all([page.waitForEvent('load'), page.click('#status button')]);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(new URL(page.url()).hash, '');
  assert.equal(await page.evaluate(() => window.tarnwick.playing), false);
  assert.match(await page.textContent('#status'), /to start\.$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a malformed script in a sound link is refused by the program, naming the shared flight and line', async () => {
  // The replay tool makes no link of a malformed script; another maker might.
  const link = site.url + '#flight=1.' + deflateSync('1 75 75 -\n1 75 300 -\n').toString('base64url');
  const { context, page, errors } = await open(link);
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 2);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  assert.match(await page.textContent('#status'), /the shared flight:2: AXIS1 must be 0 to 255, found "300"/);

  // A flight chosen with "Play a flight" then flies in place of the link's.
  const chosen = scriptFile('short.txt', '20 150 75 A\n');
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', chosen)]);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(new URL(page.url()).hash, '');
  assert.match(await page.textContent('#status'), /^Playing short\.txt;/);
  await untilEnded(page);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 20);
  assert.deepEqual(errors, []);
  await context.close();
});

async function hold(page, keys, ms) {
  for (const key of keys) await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  for (const key of keys) await page.keyboard.up(key);
}

// What the page hands to the browser's share sheet, where there is one.
function fakeShareSheet() {
  window.sharedWith = [];
  Object.defineProperty(Navigator.prototype, 'share', {
    configurable: true, value: async (data) => { window.sharedWith.push(data); },
  });
}

test('a flight shared from the page flies again from its link into the same trace', async () => {
  // Flown at 120 frames per second: the link keeps the rate, not ?trace.
  const flown = await open(site.url + '?trace&fps=120', fakeShareSheet);
  const { page } = flown;
  await flown.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(site.url).origin });
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(await page.isVisible('#share-flight'), false);
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await hold(page, ['ArrowUp', 'ArrowRight', 'a'], 500);
  await hold(page, ['ArrowDown', 'ArrowLeft', 'c'], 300);
  await waitForPages(page, 5);
  await page.keyboard.press('Space');
  await untilEnded(page);
  const trace = await page.evaluate(() => window.tarnwick.trace);
  assert.ok(trace.length > 60, `only ${trace.length} frames were flown`);

  await page.click('#share-flight');
  await page.waitForFunction(() => document.getElementById('share-link').value !== '');
  const link = await page.inputValue('#share-link');
  assert.ok(link.startsWith(site.url + '?fps=120#flight=1.'), link);
  assert.ok(link.length <= 32768);
  assert.ok(await page.isVisible('#share-link'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'share-link');
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('share-note').textContent === 'Copied.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  await page.click('#send-link');
  assert.deepEqual(await page.evaluate(() => window.sharedWith), [{ title: 'A Tarnwick flight', url: link }]);
  assertDataStayed(flown, dataOf(link));
  assert.deepEqual(flown.errors, []);

  // The link holds the recording exactly, so the native tool flies it too.
  const recording = await page.evaluate(() => Module.tarnwickRecording.join(''));
  const packed = Buffer.from(dataOf(link), 'base64url');
  assert.equal(inflateSync(packed).toString(), recording);

  const again = new URL(link);
  again.searchParams.set('trace', '');
  const opened = await open(again.href);
  await untilEnded(opened.page, 20000);
  assert.equal(await opened.page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(await opened.page.evaluate(() => window.tarnwick.trace), trace);
  assertDataStayed(opened, dataOf(link));
  assert.deepEqual(opened.errors, []);
  await opened.context.close();
  await flown.context.close();
});

test('a shared link asks for the rate its recording names, and for none at the default rate', async () => {
  // Each a short link's flight, played at the address's rate, which its
  // recording's first line names (an unpaced one says so).
  const flight = deflateSync('20 75 0 -\n').toString('base64url');
  for (const [asked, kept] of [['', ''], ['?fps=60', ''], ['?fps=30', '?fps=30'], ['?fps=0', '?fps=0']]) {
    const { context, page, errors } = await open(site.url + asked + '#flight=1.' + flight);
    await untilEnded(page);
    await page.click('#share-flight');
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    const link = await page.inputValue('#share-link');
    assert.ok(link.startsWith(site.url + kept + '#flight=1.'), `${asked || 'no rate'}: ${link}`);
    assert.deepEqual(errors, [], asked);
    await context.close();
  }
});

// xorshift32: the same varied flight on every run.
function variedScript(lines) {
  let state = 2463534242;
  const next = (range) => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return (state >>> 8) % range;
  };
  let text = '';
  for (let i = 0; i < lines; ++i) text += `1 ${next(256)} ${next(256)} ${['-', 'A', 'C', 'AC'][next(4)]}\n`;
  return text;
}

test('a flight too long for a link says so and offers Save flight instead', async () => {
  // 7000 frames of varied input, flown as fast as the page goes: a
  // recording that packs into more than a link holds.
  const script = scriptFile('long.txt', variedScript(7000));
  const { context, page, errors } = await open(site.url + '?fps=0');
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', script)]);
  await untilEnded(page, 60000);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 7000);

  await page.click('#share-flight');
  await page.waitForFunction(() => !document.getElementById('share').hidden);
  assert.match(await page.textContent('#share-note'),
    /^This flight is too long for a link; use Save flight instead\. Save flight$/);
  assert.equal(await page.isVisible('#share-link'), false);
  assert.equal(await page.isVisible('#copy-link'), false);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#share-note a')]);
  const saved = join(work, 'saved.txt');
  await download.saveAs(saved);
  assert.equal(readFileSync(saved, 'utf8'), await page.evaluate(() => Module.tarnwickRecording.join('')));

  // The limit is the whole link's length, 32768 bytes at most, whatever
  // the address: a fake packer gives the data any length.
  const lengths = await page.evaluate(async () => {
    const packedTo = (n) => async () => new Uint8Array(n);
    const address = (length) => 'https://tarnwick.example/' + 'x'.repeat(length - 25);
    // 758 + "#flight=1." + 32000 characters for 24000 bytes = 32768.
    return Promise.all([[758, 24000], [759, 24000], [758, 23999], [758, 24001]].map(
      async ([a, n]) => (await flightLink(address(a), 'text', packedTo(n)))?.length ?? null));
  });
  assert.deepEqual(lengths, [32768, null, 32767, null]);
  assert.deepEqual(errors, []);
  await context.close();
});

// A link of url whose data is what change makes of the sound one's.
const withData = (link, change) => link.slice(0, link.indexOf('#')) + '#flight=1.' + change(dataOf(link));
const flipped = (data, at) => data.slice(0, at) + (data[at] === 'A' ? 'B' : 'A') + data.slice(at + 1);
// The data of script (padded with comment lines until its base64url has
// spare bits in its last character: the length of the packed bytes varies
// with the zlib Node has), with a bit set there that base64url leaves
// clear, which a lax decoder would take as the same flight.
function spareBitSet(script) {
  const digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  let data = Buffer.from(deflateSync(script)).toString('base64url');
  for (let pad = 1; data.length % 4 === 0; ++pad) {
    data = Buffer.from(deflateSync(Buffer.concat([script, Buffer.from('#\n'.repeat(pad))]))).toString('base64url');
  }
  return data.slice(0, -1) + digits[digits.indexOf(data.at(-1)) | 1];
}

test('a damaged or foreign link is refused with a line saying why, and nothing runs', async () => {
  const script = readFileSync(join(root, 'scripts/flights/into-the-tower.txt'));
  const link = replay(scriptFile('tower.txt', script), '--link', site.url);
  const data = dataOf(link);
  const base = link.slice(0, link.indexOf('#'));
  const zlibData = (bytes) => Buffer.from(bytes).toString('base64url');
  const cases = [
    ['a flipped character', withData(link, (d) => flipped(d, d.length >> 1)), /its zlib stream (is damaged or cut short|fails its Adler-32 check)/],
    ['its last four characters cut off', withData(link, (d) => d.slice(0, -4)), /its zlib stream is damaged or cut short/],
    ['half its data cut off', withData(link, (d) => d.slice(0, (d.length >> 3) * 4)), /its zlib stream is damaged or cut short/],
    ['its Adler-32 changed', base + '#flight=1.' + zlibData(Buffer.from(deflateSync(script)).map((b, i, all) => (i === all.length - 1 ? b ^ 1 : b))),
      /its zlib stream (is damaged or cut short|fails its Adler-32 check)/],
    ['a character of base64, not base64url', withData(link, (d) => d.slice(0, 10) + '+' + d.slice(11)), /character 11 of its data, "\+", is not base64url/],
    ['padding', withData(link, (d) => d + '='), /is not base64url/],
    ['a length base64url never has', withData(link, (d) => d + (d.length % 4 === 0 ? 'A' : d.length % 4 === 2 ? 'AAA' : 'AA')), /a length base64url never has/],
    ['a spare bit set', base + '#flight=1.' + spareBitSet(script), /its data ends in a character that base64url never ends with/],
    ['raw deflate with no zlib header', base + '#flight=1.' + zlibData(deflateRawSync(script)), /its data is not a zlib stream/],
    ['no data', base + '#flight=1.', /it holds no flight/],
    ['an unknown version', base + '#flight=2.' + data, /its form, flight=2\., is not one this page reads \(flight=1\.\)/],
    ['bytes that are not UTF-8', base + '#flight=1.' + zlibData(deflateSync(Buffer.concat([Buffer.from('# caf\xe9\n', 'latin1'), script]))),
      /its flight is not UTF-8 text/],
    ['more than a link holds', base + '#flight=1.' + 'A'.repeat(32768), /the link is longer than 32768 bytes/],
    ['more text than the page can fly', base + '#flight=1.' + zlibData(deflateSync(Buffer.alloc(9 << 20, '#'), { level: 9 })),
      /it unpacks to more than 8 MB, more than the page can fly/],
  ];
  for (const [what, damaged, why] of cases) {
    const opened = await open(damaged);
    const { context, page, requests, errors } = opened;
    await page.waitForFunction(() => window.tarnwick.state === 'refused');
    const line = await page.textContent('#status');
    assert.match(line, /^This link's flight cannot be read: /, what);
    assert.match(line, why, what);
    await page.waitForTimeout(100);
    assert.deepEqual(requests.filter((url) => /\/tarnwick\.(js|wasm)$/.test(url)), [], what);
    assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0, what);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), null, what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }
});

test('a stream cut short is refused by its Adler-32 even where the browser would unpack it', async () => {
  const script = readFileSync(join(root, 'scripts/flights/past-the-towers.txt'));
  const packed = deflateSync(script);
  const { context, page, errors } = await open(site.url);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  // An inflater that gives what it unpacked and never fails, as a lenient
  // browser's might on a stream with its end cut off.
  const results = await page.evaluate(async ([whole, cut]) => {
    const lenient = async (bytes) => {
      const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
      const parts = [];
      try {
        for (let read = await reader.read(); !read.done; read = await reader.read()) parts.push(...read.value);
      } catch (error) {
        // a lenient inflater does not say
      }
      return new Uint8Array(parts);
    };
    const read = (data) => flightFromLink('https://tarnwick.example/#flight=1.' + data, lenient)
      .then((text) => text.length, (error) => error.message);
    return [await read(whole), await read(cut)];
  }, [packed.toString('base64url'), packed.subarray(0, packed.length - 1).toString('base64url')]);
  assert.deepEqual(results, [script.length, 'its zlib stream fails its Adler-32 check']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a fragment that is not a flight is left alone, and a link put over the address later is flown', async () => {
  const { context, page, requests, errors } = await open(site.url + '#top');
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(await page.evaluate(() => window.tarnwick.playing), false);
  assert.match(await page.textContent('#status'), /to start\.$/);
  assert.ok(requests.some((url) => url.endsWith('/tarnwick.wasm')));

  // Only the fragment changes, which loads nothing by itself.
  const link = replay(scriptFile('tower.txt', readFileSync(join(root, 'scripts/flights/into-the-tower.txt'))), '--link', site.url);
  await Promise.all([page.waitForEvent('load'), page.evaluate((hash) => { location.hash = hash; }, new URL(link).hash)]);
  await page.waitForFunction(() => window.tarnwick.state === 'running');
  assert.equal(await page.textContent('#status'), 'Playing the shared flight; SPACE ends it.');
  assert.deepEqual(errors, []);
  await context.close();
});
