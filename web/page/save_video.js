// "Save video": the flight just flown (or watched), flown once more from
// its recording in a worker (video_worker.js) and encoded there with the
// browser's VP9 encoder into a WebM: every frame at the recording's rate,
// each page pixel a 4x4 square (1280x800), as the replay tool's --video.
// A browser without the encoder is told so on the button.
import { say, sentence } from './messages.js';
import { download } from './download.js';
import { recordingHeader } from './recording_header.js';
import { defaultFramesPerSecond } from './program_rules.js';

const scale = 4;
const saveVideo = document.getElementById('save-video');
const bar = document.getElementById('video-bar');

// Asks a worker whether this browser has the encoder for a video at rate
// frames per second: '' when it has, else why not.
function encoderProblem(rate) {
  return new Promise((resolve) => {
    const worker = new Worker('video_worker.js');
    worker.onmessage = ({ data }) => {
      worker.terminate();
      resolve(data.problem);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      resolve(event.message || 'the video worker did not start');
    };
    worker.postMessage({ type: 'check', scale, rate });
  });
}

// world: { name, bytes } of the world flown in, or null for the built-in one.
// The video runs at the rate the recording names, or the default for an
// unpaced one, as the replay tool's does.
// The button is shown at once, with the other buttons of a flight that has
// ended, so that the page is laid out with it; it waits, disabled, for the
// worker's word on the encoder.
export async function offerVideo(recording, frames, world) {
  saveVideo.hidden = false;
  saveVideo.disabled = true;
  const rate = recordingHeader(recording).framesPerSecond || defaultFramesPerSecond;
  const problem = await encoderProblem(rate);
  if (problem) {
    saveVideo.title = sentence(`No video here: ${problem}. Save frames, or make a GIF or a video of the saved flight with tarnwick-replay --gif or --video`);
    return;
  }
  saveVideo.disabled = false;
  saveVideo.addEventListener('click', () => {
    saveVideo.disabled = true;
    bar.hidden = false;
    bar.value = 0;
    say('Saving the video…');
    const worker = new Worker('video_worker.js');
    const finish = (text) => {
      worker.terminate();
      saveVideo.disabled = false;
      bar.hidden = true;
      say(text, true);
    };
    worker.onmessage = ({ data }) => {
      if (data.type === 'progress') {
        // Flying is the first tenth of the work, encoding the rest.
        bar.value = data.total ? 0.1 + (0.9 * data.done) / data.total : 0;
        say(data.text);
      } else if (data.type === 'failed') {
        finish(sentence('Saving the video failed: ' + data.text));
      } else if (data.type === 'done') {
        const url = URL.createObjectURL(data.video);
        download(url, 'tarnwick-flight.webm');
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        finish(`Saved tarnwick-flight.webm: ${data.frames} frames at ${data.rate} frames/s, ${data.width}x${data.height}.`);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish(sentence('Saving the video failed: ' + (event.message || 'the worker did not start')));
    };
    worker.postMessage({ recording, world: world?.bytes ?? null, frames, scale, rate });
  });
}
