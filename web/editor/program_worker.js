// The program's own steps for the editor, in a worker: the replay tool
// built for workers (tarnwick-frames.js) flies the first frame of a flight
// in the world as it stands (the preview), prints a world in its layout,
// or checks one. One worker per request, since the tool runs main once.
//
// The page sends { job: 'frame' | 'print' | 'check', world: TEXT } and
// hears back { status, out: [lines], err: [lines], frame: Uint8Array (the
// frame's attributes, one a pixel, for 'frame') }.
'use strict';

const worldPath = '/editing.world';
const scriptPath = '/first-frame.txt';
const dumpDir = '/preview';

const printedLines = [];
const errorLines = [];

function loadTool() {
  return new Promise((resolve, reject) => {
    self.Module = {
      noInitialRun: true,
      print: (text) => printedLines.push(text),
      printErr: (text) => errorLines.push(text),
      onRuntimeInitialized: () => resolve(self.Module),
      onAbort: (what) => reject(new Error(String(what))),
    };
    importScripts('tarnwick-frames.js');
  });
}

const argumentsOf = {
  // One frame held at rest: the first the flight shows, from the start.
  frame: () => ['--world', worldPath, scriptPath, '--dump', '1', '--out', dumpDir],
  print: () => ['--world', worldPath, '--print-world'],
  check: () => ['--check-world', worldPath],
};

async function run({ job, world }) {
  const tool = await loadTool();
  tool.FS.writeFile(worldPath, world);
  tool.FS.writeFile(scriptPath, '1 75 75 -\n');
  const status = tool.callMain(argumentsOf[job]());
  const reply = { status, out: printedLines, err: errorLines };
  if (job === 'frame' && status === 0) reply.frame = tool.FS.readFile(`${dumpDir}/frame-000001.attr`);
  self.postMessage(reply);
}

self.onmessage = (event) => {
  run(event.data).catch((error) => self.postMessage({ status: -1, out: printedLines, err: [...errorLines, String(error.message ?? error)] }));
};
