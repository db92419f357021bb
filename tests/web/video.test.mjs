// "Save video" in Debian's headless Chromium: the WebM the page downloads
// after a watched flight, decoded with ffmpeg, against the native replay
// tool's dumps of the same flight's recording, scaled as the page scales.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { openRunningPage, nativeReplay, untilEnded, desktopWindow, browserFixture } from './browser.mjs';

const fixture = browserFixture('tarnwick-video-');

// What the browser's VP9 encoder (profile 0, 4:2:0, at quantizer 0, which
// VP9 codes losslessly) may change: red, green and blue go to YUV and back,
// rounded, so a channel may be off by one. The 2x2 chroma samples never
// straddle two page pixels, each a 4x4 square, so no colour edge blurs.
const maxChannelError = 1;

async function downloaded(page, action, name) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), action()]);
  assert.equal(download.suggestedFilename(), name);
  const path = join(fixture.work, name);
  await download.saveAs(path);
  return path;
}

function run(command, args, encoding = 'utf8') {
  const ran = spawnSync(command, args, { encoding, maxBuffer: 1 << 30 });
  assert.equal(ran.status, 0, String(ran.stderr));
  return ran.stdout;
}

// "width,height,rate,frames", the frames counted by decoding them.
const probe = (video) => run('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0', '-show_entries',
  'stream=width,height,r_frame_rate,nb_read_frames', '-of', 'csv=p=0', video]).trim();

const rgb = (input, filter = []) => run('ffmpeg', ['-v', 'error', ...input, ...filter, '-fps_mode', 'passthrough',
  '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], 'buffer');

test('a watched flight saves as a video of every frame at its rate, its pictures the native pages within the bound', async () => {
  // Climbs while turning, then flies on: 48 frames at the link's 30 frames/s.
  const script = '30 150 75 A\n18 75 0 -\n';
  const link = fixture.site.url + '?fps=30#flight=1.' + deflateSync(script).toString('base64url');
  const { context, page, errors } = await openRunningPage(fixture.browser, link);
  await untilEnded(page);
  // Shown at the end, live once a worker has found the encoder there.
  assert.equal(await page.isHidden('#save-video'), false, 'no Save video after the flight');
  await page.waitForFunction(() => !document.getElementById('save-video').disabled, null, { timeout: 10000 })
    .catch(async () => assert.fail(await page.getAttribute('#save-video', 'title')));
  const recording = await downloaded(page, () => page.click('#save-flight'), 'tarnwick-flight.txt');
  const video = await downloaded(page, async () => {
    await page.click('#save-video');
    assert.equal(await page.isDisabled('#save-video'), true, 'the button is live while saving');
  }, 'tarnwick-flight.webm');
  await page.waitForFunction(() => !document.getElementById('save-video').disabled);
  assert.match(await page.textContent('#status'), /^Saved tarnwick-flight\.webm: 48 frames at 30 frames\/s, 1280x800\./);
  assert.equal(await page.isHidden('#video-bar'), true);
  assert.deepEqual(errors, []);
  await context.close();

  assert.equal(probe(video), '1280,800,30/1,48');
  const native = join(fixture.work, 'native.webm');
  const dumps = join(fixture.work, 'dumps');
  const frames = Array.from({ length: 48 }, (_, i) => i + 1).join(',');
  run(nativeReplay, [recording, '--video', native, '--dump', frames, '--out', dumps]);
  assert.equal(probe(native), '1280,800,30/1,48');

  const pages = rgb(['-i', join(dumps, 'frame-%06d.png')], ['-vf', 'scale=iw*4:ih*4:flags=neighbor']);
  const pictures = rgb(['-i', video]);
  assert.equal(pictures.length, pages.length);
  assert.ok(rgb(['-i', native]).equals(pages), 'the native video is not the pages exactly');
  for (let i = 0; i < pages.length; ++i) {
    if (Math.abs(pages[i] - pictures[i]) > maxChannelError) {
      const pixel = Math.floor(i / 3) % (1280 * 800);
      assert.fail(`frame ${Math.floor(i / (3 * 1280 * 800)) + 1}, pixel (${pixel % 1280}, ${Math.floor(pixel / 1280)}): `
        + `${pictures[i]} against the page's ${pages[i]}`);
    }
  }
});

test('a browser without the VP9 encoder says so on the button and points to the frames and the GIF', async () => {
  // The worker's own VideoEncoder taken away, as a browser without
  // WebCodecs has none.
  const context = await fixture.browser.newContext({ ...desktopWindow, serviceWorkers: 'block' });
  await context.route('**/video_worker.js', async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, body: 'self.VideoEncoder = undefined;\n' + (await response.text()) });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(fixture.site.url + '#flight=1.' + deflateSync('20 75 0 -\n').toString('base64url'));
  await untilEnded(page);
  assert.equal(await page.isHidden('#save-video'), false, 'no Save video after the flight');
  await page.waitForFunction(() => document.getElementById('save-video').title !== '', null, { timeout: 10000 });
  assert.equal(await page.isDisabled('#save-video'), true);
  const why = await page.getAttribute('#save-video', 'title');
  assert.match(why, /^No video here: this browser has no WebCodecs video encoder\. Save frames, or .*--gif/);
  assert.equal(await page.isHidden('#save-frames'), false);
  assert.deepEqual(errors, []);
  await context.close();
});
