// Runs the program's own steps for the editor (program_worker.js): the
// preview's frame, the world printed in the program's layout, the checks.
// A newer preview stops the one still running.
let previewWorker = null;

function run(job, world, { replacing = false } = {}) {
  if (replacing && previewWorker) previewWorker.terminate();
  const worker = new Worker('editor-program_worker.js');
  if (replacing) previewWorker = worker;
  return new Promise((resolve) => {
    worker.onmessage = (event) => {
      worker.terminate();
      if (previewWorker === worker) previewWorker = null;
      resolve(event.data);
    };
    worker.onerror = (event) => {
      worker.terminate();
      resolve({ status: -1, out: [], err: [event.message || 'the program did not start'] });
    };
    worker.postMessage({ job, world });
  });
}

// The first frame's attributes from the start, or null when a newer
// preview took its place; throws with the program's reason when refused.
export function firstFrame(world) {
  return run('frame', world, { replacing: true });
}

export const printedWorld = (world) => run('print', world);
export const checkedWorld = (world) => run('check', world);
