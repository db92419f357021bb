// The page's "Save frames": flies a recording once more with the replay
// tool built for a worker (tarnwick-frames.js), off the page's own thread,
// dumping the chosen frames as .attr files into the tool's in-memory file
// system, and packs them into one uncompressed POSIX tar as a Blob.
//
// One worker per save: the page sends
//   { recording: TEXT, world: BYTES or null, frames: N, every: K, limit: L }
// (world the file of the world it was flown in, null for the built-in one;
// N the frames the recording flies) and hears back
//   { type: 'progress', text }            now and then,
//   { type: 'done', tar: Blob, saved: [frame, ...], capped: boolean }, or
//   { type: 'failed', text }              once, a single line.
// The frames saved are 1, 1+K, 1+2K, ... and the last, as the native
// tool's --gif picks them, but no more than L of them: a longer flight
// has only its first part saved (capped).
'use strict';

importScripts('worker_tool.js');

const dumpDir = '/frames';
const scriptPath = '/flight.txt';
const worldPath = '/flown.world';

function framesToSave(frames, every, limit) {
  const saved = [];
  for (let frame = 1; frame <= frames && saved.length < limit; frame += every) saved.push(frame);
  if (saved.length < limit && saved.at(-1) !== frames) saved.push(frames);
  return saved;
}

// ---- The tar ----

const block = 512;
const encoder = new TextEncoder();

// A ustar header for a regular file: the fields are NUL-terminated octal
// numbers, the checksum the sum of the header's bytes with its own field
// taken as eight spaces.
function tarHeader(name, size, mtime) {
  const header = new Uint8Array(block);
  const put = (offset, text) => header.set(encoder.encode(text), offset);
  const octal = (value, width) => value.toString(8).padStart(width - 1, '0') + '\0';
  put(0, name);
  put(100, octal(0o644, 8));
  put(108, octal(0, 8));
  put(116, octal(0, 8));
  put(124, octal(size, 12));
  put(136, octal(mtime, 12));
  put(148, '        ');
  put(156, '0');
  put(257, 'ustar\0');
  put(263, '00');
  let sum = 0;
  for (const byte of header) sum += byte;
  put(148, sum.toString(8).padStart(6, '0') + '\0 ');
  return header;
}

// ---- The replay tool ----

function progress(text) {
  self.postMessage({ type: 'progress', text });
}

async function save({ recording, world, frames, every, limit }) {
  const tool = await loadTool();
  const saved = framesToSave(frames, every, limit);
  const { FS } = tool;
  FS.writeFile(scriptPath, recording);
  const inWorld = world ? ['--world', worldPath] : [];
  if (world) FS.writeFile(worldPath, world);

  // --trace prints a line per frame flown: the flight's progress.
  let flown = 0;
  const last = saved.at(-1);
  onTraceLine = () => {
    ++flown;
    if (flown % 60 === 0 && flown <= last) progress(`Saving frames: flying frame ${flown} of ${last}…`);
  };
  runTool(tool, [...inWorld, scriptPath, '--trace', '--dump', saved.join(','), '--out', dumpDir]);

  // Each frame leaves the file system as it goes into the tar, so that the
  // frames are held about once, not twice, until the Blob takes them.
  const parts = [];
  const mtime = Math.floor(Date.now() / 1000);
  saved.forEach((frame, i) => {
    const name = `frame-${String(frame).padStart(6, '0')}.attr`;
    const path = `${dumpDir}/${name}`;
    const data = FS.readFile(path);
    FS.unlink(path);
    parts.push(tarHeader(name, data.length, mtime), data);
    const padding = (block - (data.length % block)) % block;
    if (padding) parts.push(new Uint8Array(padding));
    if ((i + 1) % 100 === 0) progress(`Saving frames: packing frame ${i + 1} of ${saved.length}…`);
  });
  parts.push(new Uint8Array(2 * block));
  const tar = new Blob(parts, { type: 'application/x-tar' });
  self.postMessage({ type: 'done', tar, saved, capped: last < frames });
}

self.onmessage = (event) => {
  save(event.data).catch(fail);
};
