// What the page's workers that fly a recording again share (frames_worker.js,
// video_worker.js): the replay tool built for a worker (tarnwick-frames.js),
// loaded once, with what it prints to stdout handed to onTraceLine and its
// last error line kept; and one line to the page for whatever failed.
'use strict';

let lastError = '';
let onTraceLine = () => {};

const notStarted = (why) => new Error(`the replay tool did not start (${String(why?.message ?? why)})`);

function loadTool() {
  return new Promise((resolve, reject) => {
    self.Module = {
      noInitialRun: true,
      print: () => onTraceLine(),
      printErr: (text) => { lastError = text; },
      onRuntimeInitialized: () => resolve(self.Module),
      onAbort: (what) => reject(notStarted(what)),
    };
    importScripts('tarnwick-frames.js');
  });
}

// Runs the tool's main; throws its last error line when it fails.
function runTool(tool, args) {
  const status = tool.callMain(args);
  if (status !== 0) throw new Error(lastError || `the replay tool stopped with exit status ${status}`);
}

// One line for the page, whatever failed: the first of the message.
function fail(error) {
  self.postMessage({ type: 'failed', text: String(error?.message ?? error).split('\n')[0] });
}

// A tool that cannot start aborts in its own loading promise as well as
// through onAbort: reported once here, not left as an unhandled error.
self.addEventListener('unhandledrejection', (event) => {
  event.preventDefault();
  fail(notStarted(event.reason));
});
