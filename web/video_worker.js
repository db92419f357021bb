// The page's "Save video": flies a recording once more with the replay
// tool built for a worker (tarnwick-frames.js), dumping every frame into
// the tool's in-memory file system, and encodes them with WebCodecs' VP9
// encoder into a WebM (webm-muxer), each page pixel a square of `scale`
// pixels, every frame at the recording's rate.
//
// One worker per save: the page sends
//   { recording: TEXT, world: BYTES or null, frames: N, scale: K, rate: R }
// (R the frames per second the page read from the recording's header)
// and hears back
//   { type: 'progress', done, total, text } now and then,
//   { type: 'done', video: Blob, frames, rate, width, height }, or
//   { type: 'failed', text }                once, a single line.
//
// Each frame is taken out of the file system as soon as the next one is
// flown, packed two pixels a byte (32000 bytes a frame), so a flight is
// held once, at a quarter of its RGB size, until it is encoded.
'use strict';

importScripts('worker_tool.js', 'webm-muxer.js');

const dumpDir = '/frames';
const scriptPath = '/flight.txt';
const worldPath = '/flown.world';
const pageWidth = 320;
const pageHeight = 200;
const pagePixels = pageWidth * pageHeight;
// What the browser's encoder is asked for: VP9 profile 0 (4:2:0, 8 bits),
// the only VP9 WebCodecs offers, at its finest quantizer.
const codec = 'vp09.00.10.08';
// A key frame every 5 seconds, as the native tool's videos have.
const keySeconds = 5;
// Frames waiting in the encoder before the next is given: enough to keep
// it busy, few enough that frames of 4 MB do not pile up.
const queued = 4;

// Whether this browser can encode the video, and if not, why; the page
// asks before it offers the button.
async function encoderProblem(width, height, rate) {
  if (typeof VideoEncoder === 'undefined') return 'this browser has no WebCodecs video encoder';
  try {
    const { supported } = await VideoEncoder.isConfigSupported(encoderConfig(width, height, rate));
    return supported ? '' : 'this browser cannot encode VP9';
  } catch (error) {
    return 'this browser cannot encode VP9 (' + String(error?.message ?? error) + ')';
  }
}

function encoderConfig(width, height, rate) {
  return { codec, width, height, framerate: rate, bitrateMode: 'quantizer', latencyMode: 'quality' };
}

// ---- The replay tool ----

function progress(done, total, text) {
  self.postMessage({ type: 'progress', done, total, text });
}

// Every frame of the flight, flown: { pixels: two attributes a byte,
// colours: 48 bytes of R, G, B }.
function flyFrames(tool, recording, world, frames) {
  const { FS } = tool;
  FS.writeFile(scriptPath, recording);
  const inWorld = world ? ['--world', worldPath] : [];
  if (world) FS.writeFile(worldPath, world);
  const flown = [];
  const take = (frame) => {
    const stem = `${dumpDir}/frame-${String(frame).padStart(6, '0')}`;
    const attributes = FS.readFile(stem + '.attr');
    const colours = FS.readFile(stem + '.colours');
    FS.unlink(stem + '.attr');
    FS.unlink(stem + '.colours');
    const pixels = new Uint8Array(pagePixels / 2);
    for (let i = 0; i < pixels.length; ++i) pixels[i] = attributes[2 * i] | (attributes[2 * i + 1] << 4);
    flown.push({ pixels, colours });
  };
  // --trace prints a line after each frame's page swap, before that
  // frame's dump: at frame k's line, frame k-1 is in the file system.
  let traced = 0;
  onTraceLine = () => {
    ++traced;
    if (traced > 1) take(traced - 1);
    if (traced % 60 === 0) progress(0, frames, `Saving the video: flying frame ${traced} of ${frames}…`);
  };
  const all = Array.from({ length: frames }, (_, i) => i + 1).join(',');
  runTool(tool, [...inWorld, scriptPath, '--trace', '--dump', all, '--out', dumpDir]);
  take(frames);
  return flown;
}

// ---- The video ----

// A frame as RGBX, each page pixel a scale x scale square.
function drawFrame({ pixels, colours }, scale, out) {
  const palette = new Uint32Array(16);
  // Little-endian RGBX: red in the lowest byte.
  for (let a = 0; a < 16; ++a) palette[a] = colours[3 * a] | (colours[3 * a + 1] << 8) | (colours[3 * a + 2] << 16) | 0xFF000000;
  const width = pageWidth * scale;
  const row = new Uint32Array(width);
  for (let y = 0; y < pageHeight; ++y) {
    for (let x = 0; x < pageWidth; ++x) {
      const i = y * pageWidth + x;
      const attribute = (pixels[i >> 1] >> ((i & 1) * 4)) & 15;
      row.fill(palette[attribute], x * scale, (x + 1) * scale);
    }
    for (let copy = 0; copy < scale; ++copy) out.set(row, (y * scale + copy) * width);
  }
}

async function encode(flown, scale, rate) {
  const width = pageWidth * scale;
  const height = pageHeight * scale;
  const problem = await encoderProblem(width, height, rate);
  if (problem) throw new Error(problem);
  const muxer = new WebMMuxer.Muxer({
    target: new WebMMuxer.ArrayBufferTarget(),
    video: { codec: 'V_VP9', width, height, frameRate: rate },
  });
  let failure = null;
  const encoder = new VideoEncoder({
    output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
    error: (error) => { failure = error; },
  });
  encoder.configure(encoderConfig(width, height, rate));
  const rgbx = new Uint32Array(width * height);
  for (let i = 0; i < flown.length; ++i) {
    if (failure) throw failure;
    drawFrame(flown[i], scale, rgbx);
    flown[i] = null;
    // Microseconds, rounded: frame i starts at i/rate s.
    const timestamp = Math.round((i * 1e6) / rate);
    const frame = new VideoFrame(rgbx, {
      format: 'RGBX', codedWidth: width, codedHeight: height, timestamp,
      duration: Math.round(((i + 1) * 1e6) / rate) - timestamp,
    });
    encoder.encode(frame, { keyFrame: i % (rate * keySeconds) === 0, vp9: { quantizer: 0 } });
    frame.close();
    while (encoder.encodeQueueSize > queued && !failure) {
      await new Promise((resolve) => encoder.addEventListener('dequeue', resolve, { once: true }));
    }
    if ((i + 1) % 30 === 0) progress(i + 1, flown.length, `Saving the video: encoding frame ${i + 1} of ${flown.length}…`);
  }
  await encoder.flush();
  if (failure) throw failure;
  encoder.close();
  muxer.finalize();
  return { video: new Blob([muxer.target.buffer], { type: 'video/webm' }), width, height };
}

async function save({ recording, world, frames, scale, rate }) {
  const problem = await encoderProblem(pageWidth * scale, pageHeight * scale, rate);
  if (problem) throw new Error(problem);
  const tool = await loadTool();
  const flown = flyFrames(tool, recording, world, frames);
  const { video, width, height } = await encode(flown, scale, rate);
  self.postMessage({ type: 'done', video, frames, rate, width, height });
}

self.onmessage = ({ data }) => {
  if (data.type === 'check') {
    encoderProblem(pageWidth * data.scale, pageHeight * data.scale, data.rate)
      .then((text) => self.postMessage({ type: 'checked', problem: text }));
    return;
  }
  save(data).catch(fail);
};
