// The settings put to work, at the page's start and whenever they change:
// the scaling mode, the touch controls' side and size, the keys named in
// the help and on the input line, and the bindings handed to the program
// (which takes them at its next key); and once, the frame rates the help
// names. The frame rate is read by the program
// as it starts (program.js), so it counts from the next flight.
import {
  defaultFramesPerSecond, keysInWords, maxFramesPerSecond, onSettingsChange, settings, touchSizes,
} from './settings.js';
import { setScaleMode } from './layout.js';
import { showInputAgain } from './input_line.js';
import { sayStartAgain } from './messages.js';

const stage = document.getElementById('stage');

// "Up / Down arrow" where both are one arrow, else "W / S".
function pairInWords(first, second) {
  const a = keysInWords(first);
  const b = keysInWords(second);
  const arrows = [a, b].map((words) => /^(\S+) arrow$/.exec(words));
  return arrows[0] && arrows[1] ? `${arrows[0][1]} / ${arrows[1][1]} arrow` : `${a} / ${b}`;
}

function showKeysInHelp() {
  document.getElementById('help-speed').textContent = pairInWords('forward', 'back');
  document.getElementById('help-turn').textContent = pairInWords('left', 'right');
  document.getElementById('help-climb').textContent = keysInWords('climb');
  document.getElementById('help-descend').textContent = keysInWords('descend');
  document.getElementById('help-end').textContent = keysInWords('end');
}

function apply() {
  stage.classList.toggle('left-handed', settings.touchMirrored);
  for (const size of touchSizes) stage.classList.toggle('touch-' + size, settings.touchSize === size);
  showKeysInHelp();
  showInputAgain();
  sayStartAgain();
  setScaleMode(settings.scale);
}

export function install() {
  document.getElementById('help-default-fps').textContent = defaultFramesPerSecond;
  document.getElementById('help-max-fps').textContent = maxFramesPerSecond;
  apply();
  onSettingsChange(apply);
}
