// The Settings dialog: the keys of each action (a key is added by pressing
// it), the scaling mode, the frame rate and the touch controls. While it is
// open the program takes no keys (keys_and_pads.js); Escape closes it and
// the focus goes back where it was.
import {
  actions, bindKey, defaultFramesPerSecond, keyName, maxFramesPerSecond, resetToDefaults, save, settings, unbindKey,
} from './settings.js';

const dialog = document.getElementById('settings-dialog');
const opener = document.getElementById('settings');
const table = document.getElementById('key-bindings');
const message = document.getElementById('key-message');
const scale = document.getElementById('setting-scale');
const fps = document.getElementById('setting-fps');
const unpaced = document.getElementById('setting-unpaced');
const fpsNote = document.getElementById('fps-note');
const leftHanded = document.getElementById('setting-left-handed');
const touchSize = document.getElementById('setting-touch-size');

export const settingsOpen = () => dialog.open;

// The action whose next key is being waited for, and its button.
let capturing = null;

function stopCapture() {
  if (!capturing) return;
  capturing.button.textContent = 'Add a key';
  capturing.button.setAttribute('aria-label', `Add a key for ${capturing.label}`);
  capturing.button.setAttribute('aria-pressed', 'false');
  capturing = null;
}

function keyRow({ id, label }) {
  const row = document.createElement('tr');
  const name = document.createElement('th');
  name.scope = 'row';
  name.textContent = label;
  const cell = document.createElement('td');
  for (const code of settings.keys[id]) {
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.className = 'bound-key';
    remove.textContent = keyName(code) + ' ✕';
    remove.title = code;
    remove.setAttribute('aria-label', `Remove ${keyName(code)} from ${label}`);
    remove.addEventListener('click', () => {
      unbindKey(id, code);
      say(`${keyName(code)} no longer does ${label}.`);
      showKeys(`[data-add="${id}"]`);
    });
    cell.append(remove);
  }
  const add = document.createElement('button');
  add.type = 'button';
  add.className = 'add-key';
  add.dataset.add = id;
  // Each name holds the words on view, so that a spoken "Add a key" finds it.
  add.textContent = 'Add a key';
  add.setAttribute('aria-label', `Add a key for ${label}`);
  add.setAttribute('aria-pressed', 'false');
  add.addEventListener('click', () => {
    const again = capturing?.id === id;
    stopCapture();
    if (again) return;
    capturing = { id, label, button: add };
    add.textContent = 'Press a key…';
    add.setAttribute('aria-label', `Press a key for ${label}`);
    add.setAttribute('aria-pressed', 'true');
    say(`Press the key for ${label}, or Escape to leave it as it is.`);
  });
  add.addEventListener('blur', stopCapture);
  cell.append(add);
  row.append(name, cell);
  return row;
}

function say(text) {
  message.textContent = text;
}

// The rows drawn again, the focus put on focusAfter's match if given.
function showKeys(focusAfter) {
  stopCapture();
  table.replaceChildren(...actions.map(keyRow));
  if (focusAfter) table.querySelector(focusAfter)?.focus();
}

function showAll() {
  showKeys();
  scale.value = settings.scale;
  unpaced.checked = settings.framesPerSecond === 0;
  fps.value = settings.framesPerSecond || defaultFramesPerSecond;
  fps.disabled = unpaced.checked;
  leftHanded.checked = settings.touchMirrored;
  touchSize.value = settings.touchSize;
  const inAddress = new URLSearchParams(location.search).get('fps');
  fpsNote.textContent = inAddress === null ? ''
    : `This address asks for ?fps=${inAddress}, which this page flies at whatever is set here.`;
}

// The key pressed while an action waits for one. Modifier keys alone are
// passed over, so that Shift+W gives W; Escape leaves the action as it was
// without closing the dialog.
function takeCapturedKey(event) {
  if (!capturing || !dialog.open) return;
  if (/^(Shift|Control|Alt|Meta)(Left|Right)?$/.test(event.code) || event.code === '') return;
  event.preventDefault();
  event.stopImmediatePropagation();
  const { id, label } = capturing;
  if (event.code === 'Escape') {
    stopCapture();
    say(`${label} is left as it was.`);
    return;
  }
  const refused = bindKey(id, event.code);
  say(refused ?? `${keyName(event.code)} now does ${label}.`);
  showKeys(`[data-add="${id}"]`);
}

function takeFrameRate() {
  const rate = Number(fps.value);
  fps.disabled = unpaced.checked;
  if (unpaced.checked) {
    settings.framesPerSecond = 0;
  } else if (Number.isInteger(rate) && rate >= 1 && rate <= maxFramesPerSecond) {
    settings.framesPerSecond = rate;
  } else {
    say(`The frame rate is a whole number from 1 to ${maxFramesPerSecond}.`);
    fps.value = settings.framesPerSecond || defaultFramesPerSecond;
    return;
  }
  save();
}

// Where the focus was before the dialog: a click on Settings moves it to
// the button before the click arrives.
let focusBefore = null;
function open(event) {
  // A click from the keyboard (Enter or SPACE on the button) has no pointer.
  if (event.detail === 0 || !focusBefore) focusBefore = document.activeElement;
  const back = focusBefore && focusBefore !== document.body ? focusBefore : opener;
  focusBefore = null;
  // The dialog gives the focus back, the moment it closes, to what had it
  // as it opened, and only later tells of its closing: so the focus goes
  // back before it opens. A key pressed at once after Escape then reaches
  // the picture (and the program) rather than this button, which it would
  // press, opening the dialog again.
  back.focus({ preventScroll: true });
  showAll();
  say('');
  dialog.showModal();
  table.querySelector('.add-key').focus();
}

export function install() {
  fps.max = maxFramesPerSecond;
  // Taken on its way down (capture), so that a key bound here goes no further.
  window.addEventListener('keydown', takeCapturedKey, true);
  scale.addEventListener('change', () => {
    settings.scale = scale.value;
    save();
  });
  fps.addEventListener('change', takeFrameRate);
  unpaced.addEventListener('change', takeFrameRate);
  leftHanded.addEventListener('change', () => {
    settings.touchMirrored = leftHanded.checked;
    save();
  });
  touchSize.addEventListener('change', () => {
    settings.touchSize = touchSize.value;
    save();
  });
  document.getElementById('settings-reset').addEventListener('click', (event) => {
    resetToDefaults();
    showAll();
    say('Every setting is back to its default.');
    event.currentTarget.focus();
  });
  document.getElementById('settings-close').addEventListener('click', () => dialog.close());
  opener.addEventListener('pointerdown', () => { focusBefore = document.activeElement; }, true);
  opener.addEventListener('click', open);
  dialog.addEventListener('close', () => stopCapture());
}
