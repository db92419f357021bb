// The touch controls: the stick under the left thumb, A and C under the
// right, and End. Touch devices get them from the start, others at their
// first touch.
import { layout } from './layout.js';
import { noteTouchControlsOnView, showInput, touchControlsOnView } from './input_line.js';
import { sayStartAgain } from './messages.js';
import { typeKey } from './keys_and_pads.js';

const stage = document.getElementById('stage');
const view = document.getElementById('view');

// The stick and buttons as the program reads them at every stick sample
// and button tick (Module.tarnwickTouch).
export const touch = { axis0: 0, axis1: 0, a: false, c: false };

export function showTouchControls() {
  if (touchControlsOnView()) return;
  noteTouchControlsOnView();
  stage.classList.add('touching');
  sayStartAgain();
  layout();
}

// Likely a phone or a tablet, which gets the controls before any touch.
export const isTouchDevice = () => matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

// Pointers held on a control, each captured so that a finger sliding off
// still holds it until it lifts; several controls are held at once.
function holdWithPointers(element, { down, move, up }) {
  element.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    element.setPointerCapture(event.pointerId);
    showInput('touch');
    down(event);
  });
  element.addEventListener('pointermove', (event) => move?.(event));
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    element.addEventListener(type, (event) => up(event));
  }
}

// The stick follows one finger: its offset from the centre, the rim being
// full deflection, as a pad's stick reads (right and back positive).
const stick = document.getElementById('stick');
const knob = document.getElementById('knob');
let stickPointer = null;
function setStick(event) {
  const box = stick.getBoundingClientRect();
  const radius = box.width / 2;
  let x = 0;
  let y = 0;
  if (event) {
    x = (event.clientX - box.left - radius) / radius;
    y = (event.clientY - box.top - radius) / radius;
    const length = Math.hypot(x, y);
    if (length > 1) {
      x /= length;
      y /= length;
    }
  }
  touch.axis0 = x;
  touch.axis1 = y;
  knob.style.transform = `translate(${x * radius}px, ${y * radius}px)`;
  stick.classList.toggle('held', event !== null);
}

// The controls held and let go, and the page's first touch, which shows
// them where they were not on view.
export function install() {
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    showTouchControls();
    showInput('touch');
  }, true);

  holdWithPointers(stick, {
    down: (event) => {
      if (stickPointer !== null) return;
      stickPointer = event.pointerId;
      setStick(event);
    },
    move: (event) => { if (event.pointerId === stickPointer) setStick(event); },
    up: (event) => {
      if (event.pointerId !== stickPointer) return;
      stickPointer = null;
      setStick(null);
    },
  });

  // A and C are held while any finger is on them.
  for (const [id, button] of [['climb', 'a'], ['descend', 'c']]) {
    const element = document.getElementById(id);
    const pointers = new Set();
    const update = () => {
      touch[button] = pointers.size > 0;
      element.classList.toggle('held', touch[button]);
    };
    holdWithPointers(element, {
      down: (event) => { pointers.add(event.pointerId); update(); },
      up: (event) => { pointers.delete(event.pointerId); update(); },
    });
  }

  // End is an ordinary button (a click, so a finger can slide off it) that
  // types SPACE; it is enabled only while there is a flight to end
  // (program.js), and says Stop while the flight is one played
  // (watched_flight.js).
  document.getElementById('end').addEventListener('click', () => {
    typeKey(' ');
    view.focus();
  });
}
