// Keys and pads: the keys the page itself types for the program, the keys
// the page keeps for itself, the page's own bound keys (full screen,
// screenshot, scaling), and the input line kept up with the keyboard. The
// program reads the keyboard and the pads on its own and names the pad it
// used (Module.onInputUsed).
import { showInput } from './input_line.js';
import { pageActionOf, save, scaleModes, settings } from './settings.js';
import { settingsOpen } from './settings_dialog.js';
import { toggleFullScreen } from './full_screen.js';
import { takeScreenshot } from './screenshot.js';

// Taken in order at the program's next poll, which comes at once when the
// program is waiting for input.
export function typeKey(key) {
  (Module.tarnwickTypedKeys = Module.tarnwickTypedKeys || []).push(key);
  Module.tarnwickWake?.();
}

// The keys are the page's while the Settings dialog is open or one of its
// controls has the focus (reached with Tab, which the program never takes):
// Enter and SPACE then press the button, and the arrows move in a list.
// They are the program's on the picture and anywhere else.
const controls = 'button, input, select, textarea, a[href], summary, dialog';
export const keysForPage = () => settingsOpen() || document.activeElement?.matches(controls) === true;

export function install() {
  window.addEventListener('keydown', (event) => {
    showInput('keyboard');
    if (keysForPage()) return;
    const action = pageActionOf(event);
    if (action === null) return;
    event.preventDefault();
    if (event.repeat) return;
    if (action === 'fullscreen') toggleFullScreen();
    else if (action === 'screenshot') takeScreenshot();
    else {
      settings.scale = scaleModes[(scaleModes.indexOf(settings.scale) + 1) % scaleModes.length];
      save();
    }
  });
}
