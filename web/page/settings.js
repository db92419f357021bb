// The player's settings for the page, kept in localStorage: the keys bound
// to each action, how the picture is scaled, the frame rate and the touch
// controls' side and size. Whatever changes them calls save(); whoever
// applies them listens with onSettingsChange.
import { actions } from './actions.js';
import { keysFromStored, maxKeysPerAction, unbindable } from './stored_keys.js';
import { defaultFramesPerSecond, maxFramesPerSecond, windowScaleModes } from './program_rules.js';

const storageKey = 'tarnwick-settings';

// The actions a key can be bound to, as the program names them in the
// bindings it is handed, with what the page calls them (the program's own
// table, written into actions.js when the page is built).
export { actions };
export const actionLabel = (id) => actions.find((action) => action.id === id).label;

// The desktop's modes (layout.js draws them as its window does), between
// the page's own two: "fill", its default, and "sharp".
export const scaleModes = ['fill', ...windowScaleModes, 'sharp'];
export const touchSizes = ['small', 'medium', 'large'];
export { defaultFramesPerSecond, maxFramesPerSecond };

// What a first visit gets: the actions' own keys, and F10 for the
// scaling as on the desktop; full screen and screenshot have their buttons.
function defaults() {
  return {
    keys: Object.fromEntries(actions.map(({ id, keys }) => [id, [...keys]])),
    scale: 'fill',
    framesPerSecond: defaultFramesPerSecond,  // 0: unpaced
    touchMirrored: false,
    touchSize: 'medium',
  };
}

// What was kept, each setting checked on its own: one that is not what the
// page writes keeps its default, and the keys are kept by stored_keys.js's
// rule.
function fromStored(kept) {
  const settings = defaults();
  if (!kept || typeof kept !== 'object') return settings;
  settings.keys = keysFromStored(kept.keys);
  if (scaleModes.includes(kept.scale)) settings.scale = kept.scale;
  const fps = kept.framesPerSecond;
  if (Number.isInteger(fps) && fps >= 0 && fps <= maxFramesPerSecond) settings.framesPerSecond = fps;
  if (typeof kept.touchMirrored === 'boolean') settings.touchMirrored = kept.touchMirrored;
  if (touchSizes.includes(kept.touchSize)) settings.touchSize = kept.touchSize;
  return settings;
}

function load() {
  try {
    return fromStored(JSON.parse(localStorage.getItem(storageKey)));
  } catch (e) {
    return defaults();
  }
}

export const settings = load();
const listeners = [];
export const onSettingsChange = (listener) => listeners.push(listener);

// Kept where the browser lets the page keep anything; applied either way.
export function save() {
  try {
    localStorage.setItem(storageKey, JSON.stringify(settings));
  } catch (e) {
    // this visit has them all the same
  }
  for (const listener of listeners) listener(settings);
}

export function resetToDefaults() {
  Object.assign(settings, defaults());
  save();
}

// The action a key is bound to, if any.
export const actionOfCode = (code) => actions.find(({ id }) => settings.keys[id].includes(code))?.id ?? null;

// Binds code to the action, or says why not: null when done, else a
// sentence for the player.
export function bindKey(id, code) {
  if (unbindable.has(code)) return `${keyName(code)} stays the page's own and cannot be bound.`;
  const bound = actionOfCode(code);
  if (bound === id) return null;
  if (bound !== null) {
    return `${keyName(code)} is bound to ${actionLabel(bound)} already: remove it there first to bind it to ${actionLabel(id)}.`;
  }
  if (settings.keys[id].length >= maxKeysPerAction) return `${actionLabel(id)} has ${maxKeysPerAction} keys already.`;
  settings.keys[id].push(code);
  save();
  return null;
}

export function unbindKey(id, code) {
  settings.keys[id] = settings.keys[id].filter((bound) => bound !== code);
  save();
}

// The bindings as the program takes them: one "ACTION CODE" line each.
export const bindingsText = () =>
  actions.flatMap(({ id }) => settings.keys[id].map((code) => `${id} ${code}\n`)).join('');

// What a key press asks of the page itself (full screen, screenshot,
// scaling), found as the program finds its own: by the key's place, or by
// the letter it types where that place is bound to nothing.
export function pageActionOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  let id = actionOfCode(event.code);
  if (id === null && /^[a-z]$/i.test(event.key)) id = actionOfCode('Key' + event.key.toUpperCase());
  return actions.find((action) => action.id === id)?.page ? id : null;
}

// A key's name for people: "A", "1", "SPACE", "Up arrow", "F10".
export function keyName(code) {
  if (code === 'Space') return 'SPACE';
  const arrow = /^Arrow(Up|Down|Left|Right)$/.exec(code);
  if (arrow) return arrow[1] + ' arrow';
  const named = /^(?:Key|Digit)(.)$/.exec(code);
  if (named) return named[1];
  return code;
}

// The keys of an action in words: "SPACE", "A or W", or "no key".
export function keysInWords(id) {
  const names = settings.keys[id].map(keyName);
  return names.length === 0 ? 'no key' : names.join(' or ');
}
