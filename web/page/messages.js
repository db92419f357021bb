// The status line: what the page says of the program, with a button to
// fly again where the flight is over.
import { layout } from './layout.js';
import { endWords, startWords } from './input_line.js';
import { reloadWithoutLink } from './flight_links.js';

const status = document.getElementById('status');
// The words sayStartAgain says again, while the line still says them.
let sayAgain = null;

// What the page says around what the browser said (an error's message,
// which may end in a full stop of its own) ends in one full stop.
export const sentence = (text) => text.replace(/\.*$/, '.');

// Messages can change the height of the lines, so the picture is fitted
// again after each.
export function say(text, offerReload, offer = 'Fly again') {
  sayAgain = null;
  status.textContent = text;
  if (offerReload) {
    const again = document.createElement('button');
    again.textContent = offer;
    again.addEventListener('click', reloadWithoutLink);
    status.append(again);
  }
  layout();
}

// What starts the flight, or what ends the one played, said again
// whenever what the page offers changes until something else has been
// said.
export function sayStart() {
  say(startWords());
  sayAgain = sayStart;
}
export function sayPlaying(name) {
  say('Playing ' + name + '; ' + endWords() + ' ends it.');
  sayAgain = () => sayPlaying(name);
}
export function sayStartAgain() {
  sayAgain?.();
}
