// The replay tool built with Emscripten (run under Node) against the native
// one: the same scripted flights must give the same trace and the same
// frames, byte for byte. The core is the same code, so a difference is a
// compiler or flag difference between the builds.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { siteDir, root, nativeReplay } from './browser.mjs';

const webReplay = join(siteDir, 'cmake/tarnwick-replay.js');
for (const tool of [nativeReplay, webReplay]) {
  if (!existsSync(tool)) throw new Error(`${tool} is missing: build it first (test.sh builds both)`);
}

function frameList(first, last, step) {
  const frames = [];
  for (let k = first; k <= last; k += step) frames.push(k);
  if (frames.at(-1) !== last) frames.push(last);
  return frames.join(',');
}

const flights = [
  // Every frame of the short flight into the tower.
  { script: 'scripts/flights/into-the-tower.txt', dump: frameList(1, 113, 1) },
  // Every fifth frame of the long one, and all of its first bounces.
  { script: 'scripts/flights/long-tour.txt', dump: `${frameList(1, 80, 1)},${frameList(85, 1666, 5)}` },
];

function run(command, args, out) {
  return spawnSync(command[0], [...command.slice(1), ...args, '--out', out], {
    cwd: root, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024,
  });
}

function replay(command, args, out) {
  const result = run(command, args, out);
  assert.equal(result.status, 0, `${command.join(' ')} failed: ${result.error ?? result.stderr}`);
  return result.stdout;
}

for (const { script, dump } of flights) {
  test(`${script} gives the same trace and frames in both builds`, () => {
    const work = mkdtempSync(join(tmpdir(), 'tarnwick-identity-'));
    try {
      const args = [script, '--trace', '--dump', dump];
      const nativeTrace = replay([nativeReplay], args, join(work, 'native'));
      const webTrace = replay([process.execPath, webReplay], args, join(work, 'web'));
      assert.ok(nativeTrace.length > 0, 'the native replay printed no trace');
      assert.equal(webTrace, nativeTrace);

      const attrFiles = (dir) => readdirSync(dir).filter((name) => name.endsWith('.attr')).sort();
      const names = attrFiles(join(work, 'native'));
      assert.equal(names.length, dump.split(',').length);
      assert.deepEqual(attrFiles(join(work, 'web')), names);
      for (const name of names) {
        const nativeFrame = readFileSync(join(work, 'native', name));
        const webFrame = readFileSync(join(work, 'web', name));
        if (!webFrame.equals(nativeFrame)) {
          const at = nativeFrame.findIndex((value, i) => value !== webFrame[i]);
          assert.fail(`${name} differs first at x ${at % 320}, y ${Math.floor(at / 320)}`);
        }
      }
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });
}

// The tool throws when a dump cannot be written and its entry catches it:
// this checks that exceptions work in the Emscripten build as natively.
test('both builds report a frame they cannot write alike', () => {
  const work = mkdtempSync(join(tmpdir(), 'tarnwick-identity-'));
  try {
    const args = ['scripts/flights/into-the-tower.txt', '--dump', '2'];
    const outcome = (command, name) => {
      const out = join(work, name);
      mkdirSync(join(out, 'frame-000002.attr'), { recursive: true });
      const result = run(command, args, out);
      return { status: result.status, stderr: result.stderr.replaceAll(out, 'OUT') };
    };
    const native = outcome([nativeReplay], 'native');
    assert.equal(native.status, 3);
    assert.match(native.stderr, /cannot write OUT\/frame-000002\.attr/);
    assert.deepEqual(outcome([process.execPath, webReplay], 'web'), native);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
