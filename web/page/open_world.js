// "Open a world": a world file chosen with the file picker, or dropped on
// the page, becomes the world in force, and the page loads again to fly in
// it (the program reads its world once, as it starts). The line under the
// picture names the world in force, with a way back to the built-in one.
import { layout } from './layout.js';
import { say, sentence } from './messages.js';
import { reloadWithoutLink } from './flight_links.js';
import { forgetWorld, keepWorld } from './kept_world.js';
import { maxWorldBytes } from './program_rules.js';
import { worldNamed } from './page_state.js';

const stage = document.getElementById('stage');
const picker = document.getElementById('world-file');
const worldLine = document.getElementById('world');
const worldName = document.getElementById('world-name');
const worldWarnings = document.getElementById('world-warnings');

export const refusedWorldWords = 'That world cannot be flown: ';

async function openWorld(file) {
  // Told by its size alone, so that a file of any size is never read.
  if (file.size > maxWorldBytes) {
    say(`${refusedWorldWords}${file.name} is larger than ${maxWorldBytes} bytes, the most a world file may hold.`);
    return;
  }
  try {
    keepWorld(file.name, new Uint8Array(await file.arrayBuffer()));
  } catch (error) {
    say(sentence('That world cannot be opened here: ' + error.message));
    return;
  }
  reloadWithoutLink();
}

// Anything but files dropped (text, a link) is the browser's to handle.
const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');

// The picker, a world dropped on the page, and the way back to the
// built-in world.
export function install() {
  // The button opens the picker, which as a file input of its own could not
  // be reached by keyboard.
  document.getElementById('open-world').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    const file = picker.files[0];
    picker.value = '';  // the same file chosen again is a change again
    if (file) openWorld(file);
  });
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    stage.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) stage.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    stage.classList.remove('dropping');
    const { files } = event.dataTransfer;
    if (files.length > 1) say('Drop one world file at a time.');
    else if (files.length === 1) openWorld(files[0]);
  });
  document.getElementById('built-in-world').addEventListener('click', () => {
    forgetWorld();
    reloadWithoutLink();
  });
}

// The world the program flies in, as it names it.
export function showWorld(name) {
  worldNamed(name);
  worldName.textContent = name;
  worldLine.hidden = false;
  layout();
}

// A world that flies but was warned of: how many warnings, on the world's
// line, and each of them in the console, as the native programs print them.
export function showWorldWarnings(count, text) {
  for (const line of text.split('\n')) console.warn(line);
  worldWarnings.textContent = ` (${count} warning${count === 1 ? '' : 's'}, listed in the browser's console)`;
  worldWarnings.hidden = false;
  layout();
}
