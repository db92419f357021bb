// Recording and playback: a flight chosen with "Play a flight" is flown by
// the page loaded again, and the recording of a flight just flown is
// offered to save, to share and to save as frames.
import { say, sentence } from './messages.js';
import { offerSharing, reloadWithoutLink } from './flight_links.js';
import { offerFrames } from './save_frames.js';
import { offerVideo } from './save_video.js';
import { worldInForce } from './kept_world.js';

// The name of the flight the program plays, if any: one left by "Play a
// flight", or the one in a link once it has been read (playFlight).
let playing = (() => {
  try { return sessionStorage.getItem('tarnwick-play-name'); } catch (e) { return null; }
})();
export const playingName = () => playing;
export function playFlight(name) {
  playing = name;
}

// The button opens the picker, which as a file input of its own could not
// be reached by keyboard. The flight to play is handed to the reloaded page
// in the session's storage, where the program reads it; the reloaded page
// flies it and not the flight of a link it was opened from.
export function install() {
  const picker = document.getElementById('play-file');
  document.getElementById('play-flight').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';  // the same file chosen again is a change again
    if (!file) return;
    try {
      const text = await file.text();
      sessionStorage.setItem('tarnwick-play-name', file.name);
      sessionStorage.setItem('tarnwick-play-text', text);
    } catch (error) {
      say(sentence('That flight cannot be played here: ' + error.message));
      return;
    }
    reloadWithoutLink();
  });
}

// recording: the program's recording of the flight, in parts; it was flown
// in the world in force, which the frames are flown in again.
export function offerRecording(recording, framesRecorded) {
  const save = document.getElementById('save-flight');
  save.href = URL.createObjectURL(new Blob(recording, { type: 'text/plain' }));
  save.hidden = false;
  offerSharing();
  offerFrames(recording.join(''), framesRecorded, worldInForce());
  offerVideo(recording.join(''), framesRecorded, worldInForce());
}
