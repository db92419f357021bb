// "Save frames" in Debian's headless Chromium: the tar the page downloads
// after a flight, read back here header by header, against the frames the
// native replay tool dumps from the same flight's recording.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';

import { join } from 'node:path';
import { openRunningPage, siteDir, untar, waitForPages, nativeReplay, untilEnded, browserFixture } from './browser.mjs';
import { serveFolder } from '../../scripts/serve_web.mjs';

const fixture = browserFixture('tarnwick-frames-');

const frameName = (frame) => `frame-${String(frame).padStart(6, '0')}.attr`;

function openPage(query, from = fixture.site) {
  return openRunningPage(fixture.browser, from.url + query);
}

async function downloaded(page, action, name) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }), action()]);
  assert.equal(download.suggestedFilename(), name);
  const path = join(fixture.work, `${Date.now()}-${name}`);
  await download.saveAs(path);
  return path;
}

// The native tool's .attr dumps of the listed frames of a recording.
function nativeFrames(recording, frames) {
  const out = mkdtempSync(join(fixture.work, 'native-'));
  const replayed = spawnSync(nativeReplay, [recording, '--dump', frames.join(','), '--out', out], { encoding: 'utf8' });
  assert.equal(replayed.status, 0, replayed.stderr);
  return new Map(frames.map((frame) => [frame, readFileSync(join(out, frameName(frame)))]));
}

// "Save frames" pressed: the button is disabled while the worker works,
// and the page ends with its one line about what was saved.
async function saveFrames(page) {
  const tar = await downloaded(page, async () => {
    await page.click('#save-frames');
    assert.equal(await page.isDisabled('#save-frames'), true, 'the button is live while saving');
  }, 'tarnwick-frames.tar');
  await page.waitForFunction(() => !document.getElementById('save-frames').disabled);
  return { tar, status: await page.textContent('#status') };
}

test('a flight flown with the keyboard saves every second frame and the last, as the native tool dumps them', async () => {
  const { context, page, errors } = await openPage('?trace');
  assert.equal(await page.isHidden('#save-frames'), true, 'Save frames shown before any flight');
  await page.keyboard.press('Enter');
  await waitForPages(page, 5);
  await page.keyboard.down('ArrowUp');
  await page.keyboard.down('a');
  await page.waitForTimeout(400);
  await page.keyboard.up('a');
  await page.keyboard.down('ArrowRight');
  await page.waitForTimeout(300);
  await page.keyboard.up('ArrowRight');
  await page.keyboard.up('ArrowUp');
  await waitForPages(page, 5);
  await page.keyboard.press('Space');
  await untilEnded(page);
  const flown = (await page.evaluate(() => window.tarnwick.trace)).length;
  assert.ok(flown > 30, `only ${flown} frames were flown`);

  const recording = await downloaded(page, () => page.click('#save-flight'), 'tarnwick-flight.txt');
  const { tar, status } = await saveFrames(page);

  const expected = [];
  for (let frame = 1; frame <= flown; frame += 2) expected.push(frame);
  if (expected.at(-1) !== flown) expected.push(flown);
  const entries = untar(readFileSync(tar));
  assert.deepEqual(entries.map(({ name }) => name), expected.map(frameName));
  const native = nativeFrames(recording, expected);
  for (const [i, { name, data }] of entries.entries()) {
    assert.equal(data.length, 64000, name);
    assert.ok(data.equals(native.get(expected[i])), `${name} differs from the native dump`);
  }
  assert.match(status, new RegExp(`^Saved ${expected.length} frames in tarnwick-frames\\.tar`));
  assert.doesNotMatch(status, /only its first/);

  // GNU tar (where there is one) reads the same names.
  const listed = spawnSync('tar', ['-tf', tar], { encoding: 'utf8' });
  if (!listed.error) {
    assert.equal(listed.status, 0, listed.stderr);
    assert.deepEqual(listed.stdout.trimEnd().split('\n'), expected.map(frameName));
  }

  // A second save of the same flight gives the same frames.
  const again = await saveFrames(page);
  assert.deepEqual(untar(readFileSync(again.tar)).map(({ data }) => data), entries.map(({ data }) => data));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a flight longer than the page keeps has its first 1200 saved frames saved, and says so', async () => {
  // Played as fast as it goes: 2500 frames, past 1200 saved ones (frame 2399).
  const { context, page, errors } = await openPage('?fps=0');
  const script = join(fixture.work, 'long.txt');
  writeFileSync(script, '# long enough to be cut\n60 150 0 A\n2440 75 75 -\n');
  await Promise.all([page.waitForEvent('load'), page.setInputFiles('#play-file', script)]);
  await untilEnded(page, 60000);
  assert.equal(await page.evaluate(() => window.tarnwick.pagesShown), 2500);

  const { tar, status } = await saveFrames(page);
  const entries = untar(readFileSync(tar));
  const expected = Array.from({ length: 1200 }, (_, i) => 1 + 2 * i);
  assert.deepEqual(entries.map(({ name }) => name), expected.map(frameName));
  assert.match(status, /^Saved 1200 frames .* only its first 2399 frames are saved\./);
  const native = nativeFrames(script, [1, 1201, 2399]);
  for (const frame of native.keys()) {
    assert.ok(entries[(frame - 1) / 2].data.equals(native.get(frame)), `${frameName(frame)} differs from the native dump`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a save that cannot start the replay tool ends in one line and leaves the button to try again', async () => {
  // The site without the worker's tool: the page flies, the save cannot.
  const broken = mkdtempSync(join(fixture.work, 'site-'));
  cpSync(siteDir, broken, { recursive: true });
  rmSync(join(broken, 'tarnwick-frames.wasm'));
  const brokenSite = await serveFolder(broken, 0);
  try {
    const { context, page, errors } = await openPage('', brokenSite);
    await page.keyboard.press('Enter');
    await waitForPages(page, 5);
    await page.keyboard.press('Space');
    await untilEnded(page);
    page.on('download', () => assert.fail('a failed save downloaded something'));
    await page.click('#save-frames');
    await page.waitForFunction(() => /^Saving frames failed/.test(document.getElementById('status').textContent));
    assert.equal(await page.isDisabled('#save-frames'), false);
    assert.match(await page.textContent('#status'), /^Saving frames failed: the replay tool did not start \([^\n]+\)\.Fly again$/);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    brokenSite.server.close();
  }
});
