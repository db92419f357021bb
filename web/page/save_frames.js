// "Save frames": the flight just flown, flown once more from its recording
// in a worker (frames_worker.js), every second frame (1, 3, 5, ... and the
// last) as the replay tool's .attr dumps in one tar. At most framesLimit of
// them (64000 bytes each): a longer flight has its first part saved.
import { say, sentence } from './messages.js';
import { download } from './download.js';

const framesLimit = 1200;
const saveFrames = document.getElementById('save-frames');

// world: { name, bytes } of the world flown in, or null for the built-in one.
export function offerFrames(recording, frames, world) {
  saveFrames.hidden = false;
  saveFrames.addEventListener('click', () => {
    saveFrames.disabled = true;
    say('Saving frames…');
    const worker = new Worker('frames_worker.js');
    const finish = (text) => {
      worker.terminate();
      saveFrames.disabled = false;
      say(text, true);
    };
    worker.onmessage = ({ data }) => {
      if (data.type === 'progress') {
        say(data.text);
      } else if (data.type === 'failed') {
        finish(sentence('Saving frames failed: ' + data.text));
      } else {
        const url = URL.createObjectURL(data.tar);
        download(url, 'tarnwick-frames.tar');
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        const last = data.saved.at(-1);
        finish(`Saved ${data.saved.length} frames in tarnwick-frames.tar: every second frame (1, 3, 5, …) and the last, as .attr dumps.`
          + (data.capped ? ` The flight is longer than ${framesLimit} of them: only its first ${last} frames are saved.` : ''));
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish(sentence('Saving frames failed: ' + (event.message || 'the worker did not start')));
    };
    worker.postMessage({ recording, world: world?.bytes ?? null, frames, every: 2, limit: framesLimit });
  });
}
