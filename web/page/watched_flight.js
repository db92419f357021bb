// A flight played from a link or a file is watched, not flown: the program
// ignores the stick, A and C while it plays, so they go; End says Stop; and
// a bar under the status line follows the pages shown against the frames
// the script holds. When it ends the controls come back as after any flight.
import { layout } from './layout.js';
import { settings } from './settings.js';

const stage = document.getElementById('stage');
const endButton = document.getElementById('end');
const line = document.getElementById('watched');
const bar = document.getElementById('watched-bar');
const length = document.getElementById('watched-length');

// The frames a script flies, read as the program reads it: '#' starts a
// comment, blank lines are skipped, a byte order mark is passed over, and
// every other line is COUNT AXIS0 AXIS1 BUTTONS, holding COUNT frames, up
// to 2^40 in all. null for a script the program would refuse, which then
// shows no length.
const wholeNumber = (text, high) => /^\+?[0-9]+$/.test(text) && Number(text) <= high;
export function scriptFrames(text) {
  let frames = 0;
  for (const scriptLine of text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/)) {
    const fields = scriptLine.replace(/#.*/s, '').split(/[ \t]+/).filter((field) => field !== '');
    if (fields.length === 0) continue;
    if (fields.length !== 4) return null;
    const [count, axis0, axis1, buttons] = fields;
    if (!wholeNumber(count, 2147483647) || Number(count) < 1) return null;
    if (!wholeNumber(axis0, 255) || !wholeNumber(axis1, 255) || !['-', 'A', 'C', 'AC'].includes(buttons)) return null;
    frames += Number(count);
  }
  return frames > 0 && frames <= 2 ** 40 ? frames : null;
}

// The rate the program flies at, chosen as it chooses it: ?fps=N when it is
// one it takes, else the settings' (0 is as fast as it goes).
export function playRate() {
  const asked = new URLSearchParams(location.search).get('fps');
  if (asked !== null && /^[0-9]{1,4}$/.test(asked) && Number(asked) <= 1000) return Number(asked);
  return settings.framesPerSecond;
}

// "7.5 s", "1 min 15 s", "2 h 05 min": rounded to what a watcher cares for.
const twoDigits = (n) => String(n).padStart(2, '0');
export function durationInWords(seconds) {
  if (seconds < 59.95) return `${seconds.toFixed(1)} s`;
  const whole = Math.round(seconds);
  if (whole < 3600) return `${Math.floor(whole / 60)} min ${twoDigits(whole % 60)} s`;
  const minutes = Math.round(seconds / 60);
  return `${Math.floor(minutes / 60)} h ${twoDigits(minutes % 60)} min`;
}

export function lengthInWords(frames, rate) {
  const count = frames === 1 ? '1 frame' : `${frames} frames`;
  if (rate === 0) return `${count}, played as fast as they go`;
  return `${count}, ${durationInWords(frames / rate)} at ${rate} frames per second`;
}

let watching = false;
let framesToWatch = null;
let barValue = 0;
// The touch button that ends the flight, by what it does now.
export const endButtonWord = () => (watching ? 'Stop' : 'End');

function nameEndButton() {
  endButton.textContent = endButtonWord();
  endButton.setAttribute('aria-label', endButtonWord());
}

// text: the script the program is about to play.
export function watchFlight(text) {
  watching = true;
  stage.classList.add('watching');
  nameEndButton();
  framesToWatch = scriptFrames(text);
  if (framesToWatch !== null) {
    bar.max = framesToWatch;
    bar.value = barValue = 0;
    length.textContent = lengthInWords(framesToWatch, playRate());
    line.hidden = false;
  }
  layout();
}

// The script of a file chosen with "Play a flight", which recording.js left
// in the session's storage for this page: it is to be read before the
// program takes it from there.
export function watchPlayedFile() {
  let text = null;
  try { text = sessionStorage.getItem('tarnwick-play-text'); } catch (e) { /* no storage: nothing played */ }
  watchFlight(text ?? '');
}

// After each page the program shows: pagesShown of them so far. The bar
// moves in steps of a 500th of its length, well under a pixel, and to its
// end: a flight played as fast as it goes shows thousands of pages a
// second, which written one by one to the bar slowed it by about a tenth.
export function watchedPageShown(pagesShown) {
  if (!watching || framesToWatch === null) return;
  const value = Math.min(pagesShown, framesToWatch);
  if (value - barValue < framesToWatch / 500 && value < framesToWatch) return;
  barValue = value;
  bar.value = value;
}

// The flight is over: played to its end (the bar full), stopped (the bar
// where it stopped) or refused, which played nothing and shows no length.
export function watchingEnded(exitStatus, pagesShown) {
  if (!watching) return;
  if (exitStatus !== 0 || pagesShown === 0) line.hidden = true;
  else if (framesToWatch !== null) bar.value = Math.min(pagesShown, framesToWatch);
  watching = false;
  stage.classList.remove('watching');
  nameEndButton();
  layout();
}
