// The keys the page's settings take from what it kept (stored_keys.js,
// through settings.js as the page loads them), in plain Node: no browser,
// only localStorage stood in for. The cases are the desktop's
// (tests/hosts/sdl/settings_file_test.cpp), with the DOM's codes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { join, resolve } from 'node:path';
import { copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';

const site = resolve(process.env.TARNWICK_WEB_DIR ?? new URL('../../build/web', import.meta.url).pathname);

// Node before 20.19 (Debian 12's is 18) takes a .js file for CommonJS unless
// a package.json says otherwise, so the site's modules are read from a copy
// beside one that says they are modules.
const modules = mkdtempSync(join(tmpdir(), 'tarnwick-modules-'));
writeFileSync(join(modules, 'package.json'), '{ "type": "module" }\n');
for (const name of readdirSync(site)) {
  if (name.endsWith('.js')) copyFileSync(join(site, name), join(modules, name));
}
process.on('exit', () => rmSync(modules, { recursive: true, force: true }));

// settings.js loaded afresh with kept in localStorage, as on a page's load.
let loads = 0;
async function loadedWith(kept) {
  globalThis.localStorage = { getItem: () => JSON.stringify(kept), setItem: () => {} };
  try {
    return await import(`${pathToFileURL(join(modules, 'settings.js'))}?load=${++loads}`);
  } finally {
    delete globalThis.localStorage;
  }
}

// "CODE action" for each key the program is handed, sorted: a key bound to
// two actions would be there twice.
const heldBy = (page) => page.bindingsText().trim().split('\n')
  .map((line) => line.split(' ').reverse().join(' ')).sort();

// The defaults with each code named moved to its action, or to none ('').
function moved(defaults, moves) {
  const held = defaults.filter((line) => !Object.hasOwn(moves, line.split(' ')[0]));
  for (const [code, id] of Object.entries(moves)) if (id) held.push(`${code} ${id}`);
  return held.sort();
}

const cases = [
  ['W named by climb and descend goes to climb; descend keeps C',
    { climb: ['KeyW'], descend: ['KeyW'] }, { KeyW: 'climb', KeyA: '' }],
  ['first as kept, not in the list of actions',
    { descend: ['KeyW'], climb: ['KeyW'] }, { KeyW: 'descend', KeyC: '' }],
  ['a key repeated in one action counts once, and the next key is kept',
    { end: ['Space', 'Space', 'Space', 'Space', 'KeyQ'] }, { KeyQ: 'end' }],
  ['a rebinding takes a default key from an action with nothing kept',
    { climb: ['Space'] }, { Space: 'climb', KeyA: '' }],
  ['two actions swap their keys', { climb: ['Space'], end: ['KeyA'] }, { Space: 'climb', KeyA: 'end' }],
  ['both lose; a default comes back only where no other action holds it',
    { end: ['KeyW', 'KeyC'], climb: ['KeyW'], descend: ['KeyC'] }, { KeyW: 'end', KeyC: 'end', Space: '' }],
  ['four keys at most, and one past them is not taken from its action',
    { end: ['Space', 'Space', 'KeyQ', 'KeyE', 'KeyR', 'KeyA'] }, { KeyQ: 'end', KeyE: 'end', KeyR: 'end' }],
  ['a list of nothing that can be kept keeps the defaults', { climb: ['Tab', 'Escape', 7, ''] }, {}],
  ['an empty list stays empty', { climb: [] }, { KeyA: '' }],
  ['an unknown action takes nothing', { jump: ['KeyJ'], climb: ['KeyJ'] }, { KeyJ: 'climb', KeyA: '' }],
];

test('a key kept for two actions goes to the first, and no action is left without the keys it was given', async () => {
  const defaults = heldBy(await loadedWith(null));
  for (const [what, keys, moves] of cases) {
    const page = await loadedWith({ keys });
    assert.deepEqual(heldBy(page), moved(defaults, moves), what);
  }
});

test('the page\'s defaults are the program\'s table: its own three actions, and scaling alone with a key', async () => {
  const page = await loadedWith(null);
  assert.equal(page.bindingsText(), 'left ArrowLeft\nright ArrowRight\nforward ArrowUp\nback ArrowDown\n'
    + 'climb KeyA\ndescend KeyC\nend Space\nscale F10\n');
  assert.deepEqual(page.actions.filter((action) => action.page).map(({ id }) => id), ['fullscreen', 'screenshot', 'scale']);
});
