// What a tap or a click does on the title: one on the picture, or a tap
// anywhere else on the stage but the page's own buttons and links (which
// keep their job), starts the flight; a double one on the picture toggles
// full screen.
import { typeKey } from './keys_and_pads.js';
import { toggleFullScreen } from './full_screen.js';
import { onTitle } from './page_state.js';

const stage = document.getElementById('stage');
const view = document.getElementById('view');

// The page's controls, and the rows that hold them, where a near miss is
// not taken for a start; the touch controls start it like the margins do.
const pageControls = '#actions, #share, a, button:not(.touch), label, input, select, textarea, summary, dialog';
const startsFlight = (event) =>
  event.target === view || (event.pointerType !== 'mouse' && event.target.closest(pageControls) === null);

export function install() {
  // The title starts once: the second tap of a double-tap must not reach
  // the flight as a key.
  let startTyped = false;
  let lastPointerType = '';
  view.addEventListener('pointerdown', (event) => {
    lastPointerType = event.pointerType;
  });
  stage.addEventListener('pointerdown', (event) => {
    if (onTitle() && !startTyped && startsFlight(event)) {
      startTyped = true;
      typeKey('\r');
    }
  });
  let lastTap = null;
  // Touch is timed here, as browsers do not all make double-taps into
  // dblclick; the lift of a finger is what lets a page go full screen.
  view.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch') return;
    const now = event.timeStamp;
    if (lastTap && now - lastTap.time < 400 && Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < 40) {
      lastTap = null;
      toggleFullScreen();
    } else {
      lastTap = { time: now, x: event.clientX, y: event.clientY };
    }
  });
  view.addEventListener('dblclick', () => { if (lastPointerType !== 'touch') toggleFullScreen(); });
}
