// What a tap or a click on the picture does: the first on the title starts
// the flight, and a double one toggles full screen.
import { typeKey } from './keys_and_pads.js';
import { toggleFullScreen } from './full_screen.js';

const view = document.getElementById('view');

// The title starts once: the second tap of a double-tap must not reach
// the flight as a key.
let startTyped = false;
let lastPointerType = '';
let lastTap = null;
view.addEventListener('pointerdown', (event) => {
  lastPointerType = event.pointerType;
  const onTitle = window.tarnwick.state === 'running' && window.tarnwick.pagesShown === 0;
  if (onTitle && !window.tarnwick.playing && !startTyped) {
    startTyped = true;
    typeKey('\r');
  }
});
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
