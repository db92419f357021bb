// The keys of each action from what the page kept, by the rule the desktop
// reads its settings file with (src/hosts/sdl/binding_conflicts.h). What is
// kept for an action replaces its defaults; a key kept for two actions goes
// to the first in the order they were kept, and one named twice in an
// action counts once. An action none of whose keys could be kept (each
// went to another action or is no key) goes back to its defaults, and one
// with nothing kept keeps them: but only those no other action holds. An
// empty list is the player's, and stays empty.
import { actions } from './actions.js';

// Enough for any player, and what keeps the bindings short for the program.
export const maxKeysPerAction = 4;

// Tab and Escape stay the page's: one moves between its controls, the other
// closes the dialog and leaves full screen.
export const unbindable = new Set(['Tab', 'Escape']);
const isCode = (code) => typeof code === 'string' && /^[A-Za-z][A-Za-z0-9]{0,31}$/.test(code) && !unbindable.has(code);

// Each action's keys, in the order of actions, from kept: an object of
// lists of the DOM's codes by action, in the order the page kept them.
export function keysFromStored(kept) {
  const given = new Map();
  const held = new Set();
  for (const [id, codes] of Object.entries(kept !== null && typeof kept === 'object' ? kept : {})) {
    if (!actions.some((action) => action.id === id) || !Array.isArray(codes)) continue;
    const own = [];
    for (const code of codes) {
      if (own.length === maxKeysPerAction) break;
      if (!isCode(code) || own.includes(code) || held.has(code)) continue;
      own.push(code);
      held.add(code);
    }
    if (own.length > 0 || codes.length === 0) given.set(id, own);
  }
  // No two actions have the same default, so none of these is handed twice.
  return Object.fromEntries(actions.map(({ id, keys }) =>
    [id, given.get(id) ?? keys.filter((code) => !held.has(code))]));
}
