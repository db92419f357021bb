// The line that names the input the flight takes, and the words that say
// what starts and ends a flight. Both depend on what the page offers: the
// keyboard always, the touch controls once they are on view.
import { layout } from './layout.js';
import { keysInWords, settings } from './settings.js';
import { endButtonWord } from './watched_flight.js';

// With no fine pointer there is likely no keyboard either, nor a mouse.
export const mayHaveKeys = () => matchMedia('(any-pointer: fine)').matches;

// The help's words for full screen, by the pointers the page has seen:
// nobody double-clicks a touch screen.
const fullScreenHelp = document.getElementById('help-full-screen');
function showFullScreenHelp() {
  const gesture = !touchOnView ? 'Double-click' : mayHaveKeys() ? 'Double-click or double-tap' : 'Double-tap';
  fullScreenHelp.textContent = gesture + ' the picture for full screen.';
}

let touchOnView = false;
export const touchControlsOnView = () => touchOnView;
export function noteTouchControlsOnView() {
  touchOnView = true;
  showFullScreenHelp();
}

export const startWords = () =>
  (!touchOnView ? 'Press any key' : mayHaveKeys() ? 'Press any key or tap' : 'Tap') + ' to start.';
// The keys bound to end, SPACE unless the settings say otherwise.
export function endWords() {
  const keys = settings.keys.end.length > 0 ? keysInWords('end') : null;
  if (!touchOnView) return keys ?? 'no key';
  return mayHaveKeys() && keys ? keys + ' or ' + endButtonWord() : endButtonWord();
}

// Only a pad of the standard layout is known to have Start where the
// program looks for it; with another, the flight ends as without a pad.
function inputWords(kind, name, standardMapping) {
  if (kind === 'keyboard') return `keyboard · ${keysInWords('end')} ends the flight`;
  if (kind === 'touch') return `touch · the ${endButtonWord()} button ends the flight`;
  if (standardMapping) return `gamepad: ${name} · Start/Menu ends the flight`;
  return `gamepad: ${name} · may be laid out differently; ${endWords()} ends the flight`;
}

const input = document.getElementById('input');
let shown = null;
export function showInput(kind, name, standardMapping) {
  shown = [kind, name, standardMapping];
  const text = inputWords(kind, name, standardMapping);
  if (input.textContent === text) return;
  input.textContent = text;
  layout();
}

// The same input again, once the keys that end the flight have changed.
export function showInputAgain() {
  if (shown) showInput(...shown);
}
