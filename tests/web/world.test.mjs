// Worlds in the page, in Debian's headless Chromium: a world file opened
// with "Open a world" or dropped on the page is flown in, frame for frame as
// the native tool flies it, until the built-in world is chosen again; a
// broken or oversized one is refused; a flight shared from it carries the
// world in its link, and a recording is kept to the world it was flown in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';
import {
  desktopWindow, readCanvas, changedPixels, view, waitForPages, nativeReplay, untar, untilEnded, browserFixture,
} from './browser.mjs';

const fixture = browserFixture('tarnwick-world-');

// Three cubes stacked straight ahead of where a flight starts, and nothing
// else. Its first comment is Latin-1, not UTF-8: the page must keep the
// file's bytes as they are, for the program and for a link alike.
const towersText = `
4  100 180 19 2  150 180 19 2  200 185 10 3  230 185 10 3
15  1 2 3 4 5 6 7 8 14 10 11 12 9 2 0
18
50 -50 50  50 -50 -50  -50 -50 -50  -50 -50 50
50 50 50  50 50 -50  -50 50 -50  -50 50 50
0 0 -50  0 0 -60  0 0 50  0 0 60  50 0 0  60 0 0  -50 0 0  -60 0 0  0 50 0  0 60 0
5
4  5 6 7 8  17 18  7
4  1 2 6 5  13 14  8
4  3 4 8 7  15 16  8
4  2 3 7 6  9 10  8
4  1 4 8 5  11 12  8
3
-600 50 400  4  2 3 4 5  50
-600 150 400  4  2 3 4 5  50
-600 250 400  5  1 2 3 4 5  50
`;
const towers = Buffer.concat([Buffer.from('# Towers, for the caf\xe9\n', 'latin1'), Buffer.from(towersText)]);
const tour = '# a short tour\n40 150 0 A\n50 75 75 -\n';

function file(name, bytes) {
  const path = join(fixture.work, name);
  writeFileSync(path, bytes);
  return path;
}

// The native tool, run in the test's folder so that it names files as the
// page does.
function native(...args) {
  return spawnSync(nativeReplay, args, { encoding: 'utf8', cwd: fixture.work });
}
function nativeTrace(...args) {
  const run = native(...args, '--trace');
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trimEnd().split('\n');
}

// A page opened at url, with the requests it makes; it is not waited for.
async function open(url, { contextOptions = desktopWindow, initScript } = {}) {
  const context = await fixture.browser.newContext(contextOptions);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return { context, page, requests, errors };
}

const state = (page) => page.evaluate(() => window.tarnwick.state);
const running = (page) => page.waitForFunction(() => window.tarnwick.state === 'running');
const ended = (page) => untilEnded(page, 20000);
const worldShown = (page) => page.evaluate(() => ({
  world: window.tarnwick.world, line: document.getElementById('world').hidden ? null : document.getElementById('world-name').textContent,
}));

// The page loaded again by choosing a file in one of its pickers.
async function choose(page, picker, path) {
  await Promise.all([page.waitForEvent('load'), page.setInputFiles(picker, path)]);
  await page.waitForFunction(() => ['running', 'ended'].includes(window.tarnwick.state));
}

// The picture a flight starts with: the helicopter at rest, which stays
// the same from frame to frame.
async function firstFlightPicture(page) {
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  return readCanvas(page);
}

test('a world opened from the keyboard is flown in for every flight of the visit, until the built-in world is chosen', async () => {
  const towersPath = file('towers.world', towers);
  const tourPath = file('tour.txt', tour);
  const { context, page, errors } = await open(fixture.site.url + '?trace');
  await running(page);
  assert.deepEqual(await worldShown(page), { world: null, line: null });
  const builtIn = await firstFlightPicture(page);

  // Once the flight is over the keys are the page's again: Tab reaches the
  // control, a button by its name, and Enter on it opens the picker.
  await page.keyboard.press('Space');
  await ended(page);
  const control = page.getByRole('button', { name: 'Open a world' });
  for (let presses = 0; presses < 20 && !await control.evaluate((button) => button === document.activeElement); ++presses) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await control.evaluate((button) => button === document.activeElement), true, 'Tab does not reach "Open a world"');
  // The browser hands pickers to the test only once it has been asked to,
  // which takes a round trip.
  const chooserOpened = page.waitForEvent('filechooser');
  await page.evaluate(() => 0);
  await page.keyboard.press('Enter');
  const chooser = await chooserOpened;
  await Promise.all([page.waitForEvent('load'), chooser.setFiles(towersPath)]);
  await running(page);
  assert.deepEqual(await worldShown(page), { world: 'towers', line: 'towers' });
  const inTowers = await firstFlightPicture(page);
  const changed = changedPixels(builtIn, inTowers, view);
  assert.ok(changed > 1000, `only ${changed} pixels of the view differ from the built-in world's`);

  // A played flight flies in it, into the native tool's frames.
  await choose(page, '#play-file', tourPath);
  await ended(page);
  assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(await page.evaluate(() => window.tarnwick.trace), nativeTrace('tour.txt', '--world', 'towers.world'));
  // Its recording names the world.
  assert.match(await page.evaluate(() => Module.tarnwickRecording.join('')), /^# tarnwick .*\n# world sha256:[0-9a-f]{64} towers\n/);

  // "Fly again" stays in it; "Built-in world" leaves it.
  await Promise.all([page.waitForEvent('load'), page.click('#status button')]);
  await running(page);
  assert.deepEqual(await worldShown(page), { world: 'towers', line: 'towers' });
  assert.equal(changedPixels(inTowers, await firstFlightPicture(page), view), 0);
  await Promise.all([page.waitForEvent('load'), page.click('#built-in-world')]);
  await running(page);
  assert.deepEqual(await worldShown(page), { world: null, line: null });
  assert.equal(changedPixels(builtIn, await firstFlightPicture(page), view), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a broken world is refused with its file, line and column as the native tool gives them, and nothing flies', async () => {
  const cases = [
    ['a word that is no number', towersText.replace('-600 150 400', '-600 x 400')],
    ['a face of 13 corners', towersText.replace('4  5 6 7 8  17 18  7', '13  5 6 7 8 5 6 7 8 5 6 7 8 5  17 18  7')],
    ['something after the last object', towersText + '7\n'],
    ['a face whose sides cross', towersText.replace('4  5 6 7 8  17 18  7', '4  5 7 6 8  17 18  7')],
    ['two faces refused, one a line', towersText.replace('4  5 6 7 8  17 18  7', '4  5 7 6 8  17 18  7')
      .replace('4  3 4 8 7  15 16  8', '3  3 3 8  15 16  8')],
  ];
  for (const [what, text] of cases) {
    const path = file('broken.world', text);
    const told = native('--world', 'broken.world', '--print-world');
    assert.equal(told.status, 2, what);
    assert.match(told.stderr, /^broken\.world:\d+:\d+: /, what);
    const { context, page, errors } = await open(fixture.site.url);
    await running(page);
    await choose(page, '#world-file', path);
    await ended(page);
    assert.equal(await page.textContent('#status'), `That world cannot be flown: ${told.stderr.trimEnd()}.Fly`, what);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 2, what);
    assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0, what);
    assert.deepEqual(await worldShown(page), { world: null, line: null }, what);
    // The world is not kept: the page flies the built-in one next.
    await Promise.all([page.waitForEvent('load'), page.click('#status button')]);
    await running(page);
    assert.deepEqual(await worldShown(page), { world: null, line: null }, what);
    assert.match(await page.textContent('#status'), /to start\.$/, what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }
});

test('a world that flies with warnings names their count on its line and lists them in the console', async () => {
  // Fourteen palette entries: attribute 15 keeps the display's white.
  const text = towersText.replace('15  1 2 3 4 5 6 7 8 14 10 11 12 9 2 0', '14  1 2 3 4 5 6 7 8 14 10 11 12 9 2');
  const path = file('pale.world', text);
  const told = native('--world', 'pale.world', '--print-world');
  assert.equal(told.status, 0, told.stderr);
  assert.match(told.stderr, /^pale\.world:3:1: warning: the palette sets attributes 1 to 14 of the 15/);
  const { context, page, errors } = await open(fixture.site.url);
  const warned = [];
  page.on('console', (message) => { if (message.type() === 'warning') warned.push(message.text()); });
  await running(page);
  await choose(page, '#world-file', path);
  await running(page);
  assert.deepEqual(await worldShown(page), { world: 'pale', line: 'pale' });
  assert.equal(await page.textContent('#world-warnings'), " (1 warning, listed in the browser's console)");
  assert.ok(warned.includes(told.stderr.trimEnd()), warned.join('\n'));
  assert.deepEqual(errors, []);
  await context.close();
});

// Counts how often the page reads a file's contents.
function countFileReads() {
  window.fileReads = 0;
  const count = (prototype, names) => {
    for (const name of names) {
      const original = prototype[name];
      prototype[name] = function counted(...args) {
        if (this instanceof File || args[0] instanceof File) ++window.fileReads;
        return original.apply(this, args);
      };
    }
  };
  count(Blob.prototype, ['arrayBuffer', 'text', 'stream', 'slice']);
  count(FileReader.prototype, ['readAsArrayBuffer', 'readAsText', 'readAsBinaryString', 'readAsDataURL']);
}

test('a world file over 1 MB is refused unread, and one of exactly 1 MB is flown', async () => {
  const padded = (size) => {
    const filler = size - towers.length - 2;
    return Buffer.concat([towers, Buffer.from('#' + 'x'.repeat(filler) + '\n')]);
  };
  const { context, page, errors } = await open(fixture.site.url, { initScript: countFileReads });
  await running(page);
  await page.evaluate(() => { window.notReloaded = true; });
  await page.setInputFiles('#world-file', file('huge.world', padded((1 << 20) + 1)));
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('That world'));
  assert.equal(await page.textContent('#status'),
    'That world cannot be flown: huge.world is larger than 1048576 bytes, the most a world file may hold.');
  assert.equal(await page.evaluate(() => window.fileReads), 0);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  assert.equal(await state(page), 'running');

  await choose(page, '#world-file', file('whole.world', padded(1 << 20)));
  assert.equal(await state(page), 'running');
  assert.deepEqual(await worldShown(page), { world: 'whole', line: 'whole' });
  assert.deepEqual(errors, []);
  await context.close();
});

// The session's storage filled to its quota, so that the browser refuses
// what the page keeps there next.
function fillSessionStorage() {
  let key = 0;
  for (let size = 1 << 22; size >= 1; size >>= 1) {
    try {
      for (;;) sessionStorage.setItem(`filler-${key++}`, 'x'.repeat(size));
    } catch (e) {
      // full for a value of this size
    }
  }
}

test("a world or a flight the session's storage cannot take is refused in one sentence", async () => {
  const { context, page, errors } = await open(fixture.site.url, { initScript: fillSessionStorage });
  await running(page);
  for (const [picker, path, words] of [['#world-file', file('towers.world', towers), 'That world cannot be opened here: '],
    ['#play-file', file('tour.txt', tour), 'That flight cannot be played here: ']]) {
    await page.setInputFiles(picker, path);
    await page.waitForFunction((start) => document.getElementById('status').textContent.startsWith(start), words);
    const said = await page.textContent('#status');
    assert.match(said, /quota/, said);
    assert.match(said, /[^.]\.$/, said);
  }
  assert.equal(await state(page), 'running');
  assert.deepEqual(errors, []);
  await context.close();
});

// A DataTransfer in the page holding files, each [name, bytes].
function filesToDrop(page, files) {
  return page.evaluateHandle((list) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of list) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    return transfer;
  }, files.map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]));
}

test('a world file dropped on the page is opened; two at once are not', async () => {
  const { context, page, errors } = await open(fixture.site.url);
  await running(page);
  const two = await filesToDrop(page, [['towers.world', towers], ['tour.txt', tour]]);
  await page.dispatchEvent('#view', 'dragover', { dataTransfer: two });
  assert.equal(await page.evaluate(() => document.getElementById('stage').classList.contains('dropping')), true);
  await page.dispatchEvent('#view', 'drop', { dataTransfer: two });
  assert.equal(await page.textContent('#status'), 'Drop one world file at a time.');
  assert.equal(await page.evaluate(() => document.getElementById('stage').classList.contains('dropping')), false);

  const one = await filesToDrop(page, [['towers.world', towers]]);
  await Promise.all([page.waitForEvent('load'), page.dispatchEvent('#info', 'drop', { dataTransfer: one })]);
  await running(page);
  assert.deepEqual(await worldShown(page), { world: 'towers', line: 'towers' });
  assert.deepEqual(errors, []);
  await context.close();
});

const linkParts = (link) => {
  const match = /#flight=1\.([A-Za-z0-9_-]+)(?:&world=1\.([A-Za-z0-9_-]+))?$/.exec(link);
  assert.ok(match, link);
  return { flight: Buffer.from(match[1], 'base64url'), world: match[2] && Buffer.from(match[2], 'base64url') };
};
const withTrace = (link) => {
  const url = new URL(link);
  url.searchParams.set('trace', '');
  return url.href;
};

// A flight of tour.txt flown in the page in world (none: the built-in
// one): the page, still open, its trace and its recording.
async function flownIn(world, name = 'towers.world') {
  const opened = await open(fixture.site.url + '?trace');
  await running(opened.page);
  if (world) await choose(opened.page, '#world-file', file(name, world));
  await choose(opened.page, '#play-file', file('tour.txt', tour));
  await ended(opened.page);
  const [trace, recording] = await opened.page.evaluate(() => [window.tarnwick.trace, Module.tarnwickRecording.join('')]);
  return { ...opened, trace, recording };
}

async function share(page) {
  await page.click('#share-flight');
  await page.waitForFunction(() => !document.getElementById('share').hidden);
  return (await page.isVisible('#share-link')) ? page.inputValue('#share-link') : null;
}

test('a flight shared in a world carries the world file as it was, and its link flies in that world', async () => {
  const flown = await flownIn(towers);
  const link = await share(flown.page);
  assert.ok(link.startsWith(fixture.site.url + '#flight=1.') && link.length <= 32768, link);
  const parts = linkParts(link);
  assert.equal(inflateSync(parts.flight).toString(), flown.recording);
  assert.ok(inflateSync(parts.world).equals(towers), 'the link does not carry the world file byte for byte');

  // Save frames flies the recording again in the world it was flown in: its
  // last frame is the native tool's in that world, not in the built-in one.
  const [download] = await Promise.all([flown.page.waitForEvent('download', { timeout: 60000 }),
    flown.page.click('#save-frames')]);
  const tarPath = join(fixture.work, 'frames.tar');
  await download.saveAs(tarPath);
  const entries = untar(readFileSync(tarPath));
  const last = entries.at(-1);
  const frame = Number(/^frame-(\d+)\.attr$/.exec(last.name)[1]);
  const nativeDump = (...world) => {
    const out = mkdtempSync(join(fixture.work, 'dump-'));
    const replayed = spawnSync(nativeReplay, [...world, file('shared.txt', flown.recording), '--dump', String(frame),
      '--out', out], { encoding: 'utf8' });
    return replayed.status === 0 ? readFileSync(join(out, last.name)) : replayed.stderr;
  };
  assert.ok(last.data.equals(nativeDump('--world', file('towers.world', towers))), 'the saved frame is not the world\'s');

  const opened = await open(withTrace(link));
  await running(opened.page);
  assert.equal(await opened.page.textContent('#status'), 'Playing the shared flight; SPACE ends it.');
  await ended(opened.page);
  assert.equal(await opened.page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(await opened.page.evaluate(() => window.tarnwick.trace), flown.trace);
  // The world is named as its flight names it, and stays after the link.
  assert.deepEqual(await worldShown(opened.page), { world: 'towers', line: 'towers' });
  await Promise.all([opened.page.waitForEvent('load'), opened.page.click('#status button')]);
  await running(opened.page);
  assert.equal(new URL(opened.page.url()).hash, '');
  assert.deepEqual(await worldShown(opened.page), { world: 'towers', line: 'towers' });
  assert.deepEqual([...flown.errors, ...opened.errors], []);
  await opened.context.close();

  // A link the native tool makes of a script and a world flies its trace,
  // and so does one made before its flight named its world.
  file('towers.world', towers);
  file('tour.txt', tour);
  const made = native('--link', fixture.site.url + '?trace', '--world', 'towers.world', 'tour.txt');
  assert.equal(made.status, 0, made.stderr);
  const older = fixture.site.url + '?trace#flight=1.' + deflateSync(tour).toString('base64url') + '&world=1.'
    + deflateSync(towers).toString('base64url');
  for (const link of [made.stdout.trimEnd(), older]) {
    const fromLink = await open(link);
    await ended(fromLink.page);
    assert.deepEqual(await fromLink.page.evaluate(() => window.tarnwick.trace), nativeTrace('tour.txt', '--world', 'towers.world'));
    await fromLink.context.close();
  }

  // A link without a world flies in the built-in one, whatever world the
  // page had in force.
  const plain = native('--link', fixture.site.url + '?trace', 'tour.txt');
  assert.equal(plain.status, 0, plain.stderr);
  await Promise.all([flown.page.waitForEvent('load'),
    flown.page.evaluate((hash) => { location.hash = hash; }, new URL(plain.stdout.trimEnd()).hash)]);
  await ended(flown.page);
  assert.deepEqual(await flown.page.evaluate(() => window.tarnwick.trace), nativeTrace('tour.txt'));
  assert.deepEqual(await worldShown(flown.page), { world: null, line: null });
  await flown.context.close();
});

test('a flight whose world is too large for a link says so and offers Save flight', async () => {
  // A comment of digits no packer can shrink to fit, in a world under 1 MB.
  let seed = 2463534242;
  let digits = '';
  while (digits.length < 60000) {
    seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
    digits += seed.toString(36);
  }
  const flown = await flownIn(Buffer.concat([towers, Buffer.from('# ' + digits + '\n')]), 'noisy.world');
  const { page } = flown;
  assert.equal(await share(page), null);
  assert.equal(await page.textContent('#share-note'),
    "This flight's world is too large to share by link; use Save flight and share the world file with it. Save flight");
  assert.equal(await page.isVisible('#copy-link'), false);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#share-note a')]);
  const saved = join(fixture.work, 'saved.txt');
  await download.saveAs(saved);
  assert.equal(readFileSync(saved, 'utf8'), flown.recording);
  assert.deepEqual(flown.errors, []);
  await flown.context.close();
});

test('a recording flown in one world is refused in another, played from a file or a link', async () => {
  const flown = await flownIn(towers);
  await flown.context.close();
  const recordingPath = file('recording.txt', flown.recording);
  const elsewhere = towersText.replace('-600 250 400', '-600 250 600');
  const hash = '\\(sha256 [0-9a-f]{12}\\)';
  const linkOf = (flight, world) => fixture.site.url + '#flight=1.' + deflateSync(flight).toString('base64url')
    + (world ? '&world=1.' + deflateSync(world).toString('base64url') : '');
  // A script linked with a world names it, so its link cut at its world
  // part is refused as a recording's is.
  file('towers.world', towers);
  file('tour.txt', tour);
  const made = native('--link', fixture.site.url, '--world', 'towers.world', 'tour.txt');
  assert.equal(made.status, 0, made.stderr);
  const cases = [
    ['a file, in the built-in world', null, '#play-file',
      `recording\\.txt: the flight was flown in the world "towers" ${hash}, not in the built-in world; open that world's file with "Open a world" first`],
    ['a file, in another world', elsewhere, '#play-file', `recording\\.txt: the flight was flown in the world "towers" ${hash}, not in the world "elsewhere" ${hash}`],
    ['a link that carries no world', null, linkOf(flown.recording),
      `the shared flight: the flight was flown in the world "towers" ${hash}, not in the built-in world`],
    ['a link that carries another world', null, linkOf(flown.recording, Buffer.from(elsewhere)),
      `the shared flight: the flight was flown in the world "towers" ${hash}, not in the world "the shared world" ${hash}`],
    ['a script\'s link cut at its world', null, made.stdout.trimEnd().replace(/&world=.*$/, ''),
      `the shared flight: the flight was flown in the world "towers" ${hash}, not in the built-in world`],
  ];
  for (const [what, world, picker, why] of cases) {
    const url = picker.startsWith('#') ? fixture.site.url : picker;
    const { context, page, errors } = await open(url);
    await page.waitForFunction(() => ['running', 'ended'].includes(window.tarnwick.state));
    if (world) await choose(page, '#world-file', file('elsewhere.world', world));
    if (picker.startsWith('#')) await choose(page, picker, recordingPath);
    await ended(page);
    assert.match(await page.textContent('#status'), new RegExp(`^That flight cannot be played: ${why}[.;]`), what);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), 2, what);
    assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0, what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }
});

test("a link whose world part is damaged is refused with a line saying why, and nothing runs", async () => {
  const flight = deflateSync(tour).toString('base64url');
  const base = fixture.site.url + '#flight=1.' + flight;
  const world = deflateSync(towers).toString('base64url');
  const flipped = world.slice(0, 20) + (world[20] === 'A' ? 'B' : 'A') + world.slice(21);
  const cases = [
    ['a flipped character', base + '&world=1.' + flipped, /its zlib stream (is damaged or cut short|fails its Adler-32 check)/],
    ['half of it cut off', base + '&world=1.' + world.slice(0, (world.length >> 3) * 4), /its zlib stream is damaged or cut short/],
    ['a character of base64', base + '&world=1.' + world.slice(0, 10) + '/' + world.slice(11), /character 11 of its data, "\/", is not base64url/],
    ['no data', base + '&world=1.', /it holds no world/],
    ['an unknown version', base + '&world=2.' + world, /its form, world=2\., is not one this page reads \(world=1\.\)/],
    ['another part altogether', base + '&sky=1.' + world, /its form, sky=1\., is not one this page reads \(world=1\.\)/],
    ['more than a world file holds', base + '&world=1.' + deflateSync(Buffer.alloc((1 << 20) + 1, '#'), { level: 9 }).toString('base64url'),
      /it unpacks to more than 1 MB, more than a world file may hold/],
  ];
  for (const [what, link, why] of cases) {
    const { context, page, requests, errors } = await open(link);
    await page.waitForFunction(() => window.tarnwick.state === 'refused');
    const line = await page.textContent('#status');
    assert.match(line, /^This link's world cannot be read: /, what);
    assert.match(line, why, what);
    assert.deepEqual(requests.filter((url) => /\/tarnwick\.(js|wasm)$/.test(url)), [], what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }

  // A world part that unpacks whole but breaks a rule is the program's to
  // refuse, named as the shared world.
  const broken = deflateSync(towersText.replace('-600 150 400', '-600 x 400')).toString('base64url');
  const { context, page } = await open(base + '&world=1.' + broken);
  await ended(page);
  assert.match(await page.textContent('#status'), /^That world cannot be flown: the shared world:\d+:\d+: .*found "x"\.Fly$/);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 0);
  await context.close();
});

test('a damaged world line is refused as the native tool refuses it, and one after the first frame is a comment', async () => {
  const hash = 'c'.repeat(64);
  const header = '# tarnwick 1.0.0, 60 frames per second\n';
  const cases = [
    ['an upper-case digit', `${header}# world sha256:${'c'.repeat(10)}C${'c'.repeat(53)} towers\n${tour}`, 26],
    ['63 digits', `${header}# world sha256:${hash.slice(1)} towers\n${tour}`, 79],
    ['65 digits', `${header}# world sha256:${hash}c towers\n${tour}`, 80],
    ['no name', `${header}# world sha256:${hash} \n${tour}`, 81],
    ['no space', `${header}# world sha256:${hash}towers\n${tour}`, 80],
    ['a late world line', `${tour}# world sha256:${hash.toUpperCase()} towers\n`, null],
  ];
  const { context, page, errors } = await open(fixture.site.url);
  await running(page);
  for (const [what, text, column] of cases) {
    file('flight.txt', text);
    const told = native('flight.txt');
    assert.equal(told.status, column ? 2 : 0, what);
    await choose(page, '#play-file', join(fixture.work, 'flight.txt'));
    await ended(page);
    assert.equal(await page.evaluate(() => window.tarnwick.exitStatus), told.status, what);
    if (!column) continue;
    assert.match(told.stderr, new RegExp(`^flight\\.txt:2:${column}: a damaged world line: `), what);
    assert.equal(await page.textContent('#status'), `That flight cannot be played: ${told.stderr.trimEnd()}.Fly again`, what);
  }
  assert.deepEqual(errors, []);
  await context.close();

  // A whole world line after the first frame names no world either: the
  // link's world keeps the page's own name for it.
  file('towers.world', towers);
  file('tour.txt', tour);
  const made = native('--link', fixture.site.url, '--world', 'towers.world', 'tour.txt');
  assert.equal(made.status, 0, made.stderr);
  const worldLine = inflateSync(linkParts(made.stdout.trimEnd()).flight).toString().split('\n')[0];
  assert.match(worldLine, /^# world sha256:[0-9a-f]{64} towers$/);
  const late = `${tour}${worldLine}\n`;
  const link = fixture.site.url + '#flight=1.' + deflateSync(late).toString('base64url') + '&world=1.'
    + deflateSync(towers).toString('base64url');
  const opened = await open(link);
  await ended(opened.page);
  assert.equal(await opened.page.evaluate(() => window.tarnwick.exitStatus), 0);
  assert.deepEqual(await worldShown(opened.page), { world: 'the shared world', line: 'the shared world' });
  await opened.context.close();
});

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The boxes of what is on view beside the picture, and of the instrument
// panel within it.
function boxes() {
  const box = (id) => {
    const element = document.getElementById(id);
    if (element.getClientRects().length === 0) return null;
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const canvas = box('view');
  const width = canvas.right - canvas.left;
  const height = canvas.bottom - canvas.top;
  return {
    scroll: [document.documentElement.scrollWidth - innerWidth, document.documentElement.scrollHeight - innerHeight],
    panel: { left: canvas.left + width / 4, right: canvas.left + width * 3 / 4, top: canvas.top + height * 0.8, bottom: canvas.bottom },
    shown: Object.fromEntries(['lines', 'actions', 'share', 'stick', 'climb', 'descend', 'end']
      .map((id) => [id, box(id)]).filter(([, b]) => b)),
  };
}

test('the world line and the new control fit the layouts beside the picture, covering nothing', async () => {
  const phone = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  for (const [label, contextOptions] of [
    ['desktop', { viewport: { width: 1000, height: 900 } }],
    ['phone upright', { ...phone, viewport: { width: 390, height: 844 } }],
    ['phone on its side', { ...phone, viewport: { width: 844, height: 390 } }],
  ]) {
    const { context, page, errors } = await open(fixture.site.url, { contextOptions });
    await running(page);
    await choose(page, '#world-file', file('towers.world', towers));
    // The lines at their longest: a flight ended, its link shown.
    await choose(page, '#play-file', file('tour.txt', tour));
    await ended(page);
    await share(page);
    const { scroll, panel, shown } = await page.evaluate(boxes);
    assert.deepEqual(scroll, [0, 0], `${label}: the page scrolls`);
    const names = Object.keys(shown);
    for (const name of names) assert.ok(!overlap(shown[name], panel), `${label}: ${name} covers the instrument panel`);
    for (let i = 0; i < names.length; ++i) {
      for (let j = i + 1; j < names.length; ++j) {
        assert.ok(!overlap(shown[names[i]], shown[names[j]]), `${label}: ${names[i]} and ${names[j]} overlap`);
      }
    }
    if (process.env.TARNWICK_SCREENSHOT_DIR) {
      mkdirSync(process.env.TARNWICK_SCREENSHOT_DIR, { recursive: true });
      await page.screenshot({ path: join(process.env.TARNWICK_SCREENSHOT_DIR, `world-${label.replaceAll(' ', '-')}.png`) });
    }
    assert.deepEqual(errors, [], label);
    await context.close();
  }
});
