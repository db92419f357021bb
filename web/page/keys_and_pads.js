// Keys and pads: the keys the page itself types for the program, and the
// input line kept up with the keyboard. The program reads the keyboard and
// the pads on its own and names the pad it used (Module.onInputUsed).
import { showInput } from './input_line.js';

// Taken in order at the program's next poll, which comes at once when the
// program is waiting for input.
export function typeKey(key) {
  (Module.tarnwickTypedKeys = Module.tarnwickTypedKeys || []).push(key);
  Module.tarnwickWake?.();
}

window.addEventListener('keydown', () => showInput('keyboard'));
