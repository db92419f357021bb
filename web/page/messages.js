// The status line: what the page says of the program, with a button to
// fly again where the flight is over.
import { layout } from './layout.js';
import { startWords } from './input_line.js';
import { reloadWithoutLink } from './flight_links.js';

const status = document.getElementById('status');
let saysStart = false;

// Messages can change the height of the lines, so the picture is fitted
// again after each.
export function say(text, offerReload, offer = 'Fly again') {
  saysStart = false;
  status.textContent = text;
  if (offerReload) {
    const again = document.createElement('button');
    again.textContent = offer;
    again.addEventListener('click', reloadWithoutLink);
    status.append(again);
  }
  layout();
}

// What starts the flight, said again whenever what the page offers
// changes until something else has been said.
export function sayStart() {
  say(startWords());
  saysStart = true;
}
export function sayStartAgain() {
  if (saysStart) sayStart();
}
