// A flight played from a link or a file is watched, not flown: the program
// ignores the stick, A and C while it plays, so they go; End says Stop; and
// a bar under the status line follows the pages shown against the frames
// the script holds. When it ends the controls come back as after any flight.
import { layout } from './layout.js';

const stage = document.getElementById('stage');
const endButton = document.getElementById('end');
const line = document.getElementById('watched');
const bar = document.getElementById('watched-bar');
const length = document.getElementById('watched-length');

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

// A flight is about to be played: the controls it ignores go, and End
// says Stop.
export function watchFlight() {
  watching = true;
  stage.classList.add('watching');
  nameEndButton();
  layout();
}

// The program has read the script it plays: frames of it at
// framesPerSecond (0 as fast as they go), its own count and rate.
export function showWatchedLength(frames, framesPerSecond) {
  if (!watching) return;
  framesToWatch = frames;
  bar.max = frames;
  bar.value = barValue = 0;
  length.textContent = lengthInWords(frames, framesPerSecond);
  line.hidden = false;
  layout();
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
