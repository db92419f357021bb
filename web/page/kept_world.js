// The world in force for this visit: one opened with "Open a world" or
// read from a link, kept in the session's storage so that the page loaded
// again for the next flight (a played one, "Fly again") flies in it too.
// None is the built-in world. The bytes are kept exactly as opened, one
// character per byte, since a share link carries them as they are and a
// comment in a world file need not be UTF-8.
import { byteString, stringBytes } from './byte_string.js';

const nameKey = 'tarnwick-world-name';
const bytesKey = 'tarnwick-world-bytes';

function stored() {
  try {
    const name = sessionStorage.getItem(nameKey);
    const text = sessionStorage.getItem(bytesKey);
    if (name === null || text === null) return null;
    return { name, bytes: stringBytes(text) };
  } catch (e) {
    return null;
  }
}

let world = stored();
// { name, bytes }: name is the file's (or what the page calls a link's
// world), bytes a Uint8Array; null for the built-in world.
export const worldInForce = () => world;

function unstore() {
  try {
    sessionStorage.removeItem(nameKey);
    sessionStorage.removeItem(bytesKey);
  } catch (e) {
    // nothing was kept
  }
}

// Both keys or neither; throws when the storage cannot take them.
function store(name, bytes) {
  try {
    sessionStorage.setItem(nameKey, name);
    sessionStorage.setItem(bytesKey, byteString(bytes));
  } catch (error) {
    unstore();
    throw error;
  }
}

export function forgetWorld() {
  world = null;
  unstore();
}

// The world in force from here on. Throws, leaving the world in force as
// it was, when the session's storage cannot take it.
export function keepWorld(name, bytes) {
  try {
    store(name, bytes);
  } catch (error) {
    try {
      if (world) store(world.name, world.bytes);
    } catch (e) {
      // the next page flies in the built-in world
    }
    throw error;
  }
  world = { name, bytes };
}

// A link's world, in force for this page even where it cannot be kept for
// the next (the page then goes back to the built-in world after it).
export function useWorld(name, bytes) {
  try {
    keepWorld(name, bytes);
  } catch (e) {
    unstore();
    world = { name, bytes };
  }
}

// What the page calls a link's world, which has no name of its own, until
// the program has read it: when its flight names that very world, the
// program names it after that world (main.cpp), and the page keeps it by
// that name for the pages after, as a file of that name would be named.
export const sharedWorldName = 'the shared world';
export function nameSharedWorld(name) {
  if (world && name !== sharedWorldName) useWorld(name + '.world', world.bytes);
}
