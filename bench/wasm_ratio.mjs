// How fast the WebAssembly build flies against the native one: the replay
// tool for Node linked as the page is, with its ASYNCIFY
// (tarnwick-replay-page-build, web/CMakeLists.txt), and the native
// tarnwick-replay, each
// run with --bench on the same script, taken in turns so that a machine
// busy with something else slows both alike. Prints each one's median
// frames per second and the ratio of the medians (wasm / native). Not a
// test: it prints figures.
//
// The wasm tool is run twice a round. As Node starts it, V8 first runs
// every function from its quick baseline compiler and recompiles the busy
// ones with its optimising compiler in the background while the flight
// goes on: over the world tour's 80 ms, the busy functions' optimised
// code arrives some 10 ms in, the rest of it later still. "Compiled
// first" asks V8 to optimise the whole module before main starts
// (--no-liftoff --no-wasm-lazy-compilation), which is the code a page
// that flies for more than a moment runs: the figure to compare with
// native code. Both are printed.
//
// The world tour's 80 ms is mostly that warm-up; a player flies for longer.
// --repeat N flies the script's lines N times over, one flight (the world
// tour ten times over is some 0.8 s natively), which gives the figure as
// Node starts it that a page flown for more than a moment sees.
//
//   node bench/wasm_ratio.mjs [--runs N] [--repeat N] [--native PATH] [--wasm PATH] [SCRIPT]
//
// The defaults: 9 runs of each, the script once, the native tool of
// scripts/bench.sh (build-bench/tarnwick-replay, a Release build), the Node
// tool of scripts/web.sh linked as the page is
// (build/web/cmake/tarnwick-replay-page-build.js; --wasm
// build/web/cmake/tarnwick-replay.js measures the one without ASYNCIFY),
// and scripts/flights/world-tour.txt.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

const root = resolve(new URL('..', import.meta.url).pathname);
const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    runs: { type: 'string', default: '9' },
    repeat: { type: 'string', default: '1' },
    native: { type: 'string', default: resolve(root, 'build-bench/tarnwick-replay') },
    wasm: { type: 'string', default: resolve(root, 'build/web/cmake/tarnwick-replay-page-build.js') },
  },
});
const runs = Number(values.runs);
if (!Number.isInteger(runs) || runs < 1) throw new Error(`--runs ${values.runs}: a whole number of runs, 1 or more`);
const repeat = Number(values.repeat);
if (!Number.isInteger(repeat) || repeat < 1) throw new Error(`--repeat ${values.repeat}: a whole number of times, 1 or more`);
const given = resolve(positionals[0] ?? resolve(root, 'scripts/flights/world-tour.txt'));
for (const [what, path] of [['native tool', values.native], ['Node tool', values.wasm], ['script', given]]) {
  if (!existsSync(path)) throw new Error(`no ${what} at ${path}`);
}
// The lines repeated make one longer flight: the title is left once, and each
// pass flies on from where the one before ended.
let script = given;
let scratch;
if (repeat > 1) {
  scratch = mkdtempSync(join(tmpdir(), 'tarnwick-wasm-ratio-'));
  let text = readFileSync(given, 'utf8').replace(/^\uFEFF/, '');
  if (!text.endsWith('\n')) text += '\n';
  script = join(scratch, 'repeated.txt');
  writeFileSync(script, text.repeat(repeat));
  process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
}

const tools = {
  native: [values.native, [script, '--bench']],
  wasm: [process.execPath, [values.wasm, script, '--bench']],
  compiledFirst: [process.execPath, ['--no-liftoff', '--no-wasm-lazy-compilation', values.wasm, script, '--bench']],
};

// The frame rate one run prints: "N frames in S s: F frames/s".
function framesPerSecond(name) {
  const [command, args] = tools[name];
  const output = execFileSync(command, args, { encoding: 'utf8' });
  const figure = /: ([0-9.]+) frames\/s\s*$/.exec(output);
  if (!figure) throw new Error(`${name}: no frame rate in its output:\n${output}`);
  return Number(figure[1]);
}

const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Each round swaps which goes first, so neither always runs on a machine
// the other has just warmed or cooled.
const seen = { native: [], wasm: [], compiledFirst: [] };
for (let run = 0; run < runs; ++run) {
  const order = run % 2 ? ['compiledFirst', 'wasm', 'native'] : ['native', 'wasm', 'compiledFirst'];
  for (const name of order) seen[name].push(framesPerSecond(name));
}
const fixed = (list) => list.map((value) => value.toFixed(0)).join(' ');
const ratio = (name) => (median(seen[name]) / median(seen.native)).toFixed(2);
if (repeat > 1) console.log(`the script ${repeat} times over`);
console.log(`native:               median ${median(seen.native).toFixed(0)} frames/s (${fixed(seen.native)})`);
console.log(`wasm, compiled first: median ${median(seen.compiledFirst).toFixed(0)} frames/s (${fixed(seen.compiledFirst)})`);
console.log(`wasm, as Node starts: median ${median(seen.wasm).toFixed(0)} frames/s (${fixed(seen.wasm)})`);
console.log(`wasm / native: ${ratio('compiledFirst')} compiled first, ${ratio('wasm')} as Node starts it`);
