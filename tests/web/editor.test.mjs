// The world editor (editor.html) in Debian's headless Chromium: a world
// built from nothing by mouse and by keyboard, saved, accepted by the
// native checker and previewed exactly as the native tool flies its first
// frame; the built-in world opened and saved unchanged; a step past each
// limit refused; "Fly it" and back keeps the edit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';

import { join } from 'node:path';
import { desktopWindow, nativeReplay, fingers, root, browserFixture } from './browser.mjs';
import { findings } from './axe.mjs';
import { mapPoint } from './editor_map.mjs';

const fixture = browserFixture('tarnwick-editor-');

const replay = (...args) => spawnSync(nativeReplay, args, { encoding: 'utf8', cwd: fixture.work });

// The numbers of a world file, its comments and spacing left out.
const stream = (text) => text.replace(/#[^\n]*/g, ' ').trim().split(/\s+/).map(Number);

async function openEditor(contextOptions = desktopWindow) {
  const context = await fixture.browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(fixture.site.url + 'editor.html');
  await page.waitForFunction(() => window.editor?.ready);
  await settled(page);
  return { context, page, errors };
}

// Once the cockpit view shows the world as it stands and no file is being
// read or written.
async function settled(page) {
  await page.waitForFunction(() => !window.editor.previewing && window.editor.busy === 0 && window.editor.previewFrame);
}

async function save(page) {
  await page.evaluate(() => { window.editor.savedText = null; });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-world')]);
  const path = join(fixture.work, download.suggestedFilename());
  await download.saveAs(path);
  await page.waitForFunction(() => window.editor.savedText !== null);
  return path;
}

const items = (page) => page.evaluate(() => JSON.parse(sessionStorage.getItem('tarnwick-editor')).model.items);

// The page's preview frame and the native tool's first frame of a flight
// in the saved world, attribute for attribute.
function assertPreviewIsFirstFrame(preview, worldPath) {
  writeFileSync(join(fixture.work, 'first.txt'), '1 75 75 -\n');
  const flown = replay('--world', worldPath, 'first.txt', '--dump', '1', '--out', fixture.work);
  assert.equal(flown.status, 0, flown.stderr);
  const native = readFileSync(join(fixture.work, 'frame-000001.attr'));
  assert.ok(native.equals(Buffer.from(preview)), 'the preview differs from the first frame the native tool flies');
}

const previewOf = (page) => page.evaluate(() => Array.from(window.editor.previewFrame));

test('a world built by mouse and keys is saved, accepted by the checker and previewed as it flies', async () => {
  const { context, page, errors } = await openEditor();
  const empty = await previewOf(page);

  // By mouse: a tower and a pyramid placed, the pyramid dragged away and
  // turned, the tower duplicated.
  await page.click('#place-tower');
  await settled(page);
  await page.click('#place-pyramid');
  const [from] = [await mapPoint(page, -400, 400)];
  await page.mouse.move(...from);
  await page.mouse.down();
  const to = await mapPoint(page, -400, 1000);
  await page.mouse.move(to[0], to[1], { steps: 5 });
  await page.mouse.up();
  await page.click('#turn-right');
  let placed = await items(page);
  assert.equal(placed.length, 2);
  assert.deepEqual([placed[1].shape.kind, placed[1].shape.z, placed[1].shape.turn], ['pyramid', 1000, 15]);

  // By keyboard: a gate placed from its button, moved by the arrows,
  // turned, one step undone and redone; a roof, then a cube, deleted.
  await page.focus('#place-gate');
  await page.keyboard.press('Enter');
  await page.focus('#map');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('r');
  await page.keyboard.press('Control+z');
  placed = await items(page);
  assert.equal(placed[2].shape.turn, 0, 'undo takes the turn back');
  await page.keyboard.press('Control+y');
  placed = await items(page);
  assert.deepEqual([placed[2].shape.kind, placed[2].shape.z, placed[2].shape.turn], ['gate', 300, 15]);
  await page.focus('#place-roof');
  await page.keyboard.press('Enter');
  await page.focus('#place-cube');
  await page.keyboard.press('Enter');
  await page.focus('#map');
  await page.keyboard.press('Delete');
  await page.keyboard.press('p');
  await page.keyboard.press('Shift+ArrowUp');  // pans, moves nothing
  await page.keyboard.press('ArrowUp');
  placed = await items(page);
  assert.deepEqual(placed.map((item) => item.shape.kind), ['tower', 'pyramid', 'gate', 'roof']);
  assert.equal(placed[3].shape.z, 450);

  await settled(page);
  const preview = await previewOf(page);
  assert.notDeepEqual(preview, empty, 'the cockpit view shows the shapes');
  const saved = await save(page);
  const checked = replay('--check-world', saved);
  assert.equal(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /0 refusals, 0 warnings/);
  assertPreviewIsFirstFrame(preview, saved);

  // Opened again, the file is the same shapes and saves the same stream.
  await page.click('#new-world');
  await page.setInputFiles('#world-file', saved);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));
  assert.deepEqual(await items(page), placed);
  await settled(page);
  const again = await save(page);
  assert.deepEqual(stream(readFileSync(again, 'utf8')), stream(readFileSync(saved, 'utf8')));
  assert.deepEqual(errors, []);
  await context.close();
});

test('every shape, turned to every step of 15 degrees, makes faces the checker accepts without a warning', async () => {
  const { context, page } = await openEditor();
  const kinds = await page.$$eval('#shapes button', (buttons) => buttons.map((b) => b.id));
  assert.ok(kinds.length >= 10, kinds.join());
  for (const [i, id] of kinds.entries()) {
    await page.click('#' + id);
    await page.focus('#map');
    for (let k = 0; k < 12 * i; ++k) await page.keyboard.press('ArrowUp');
  }
  for (let turn = 0; turn < 360; turn += 15) {
    const checked = replay('--check-world', await save(page));
    assert.equal(checked.status, 0, `turned ${turn}: ${checked.stdout}`);
    assert.match(checked.stdout, /0 refusals, 0 warnings/, `turned ${turn}: ${checked.stdout}`);
    await page.focus('#map');
    for (let k = 0; k < kinds.length; ++k) {
      await page.keyboard.press('n');
      await page.keyboard.press('r');
    }
    assert.ok((await items(page)).every((item) => item.shape.turn === (turn + 15) % 360));
  }
  await context.close();
});

test('several shapes selected with Shift move, turn and are deleted together, in one step each', async () => {
  const { context, page } = await openEditor();
  await page.click('#place-cube');
  await page.focus('#map');
  for (let k = 0; k < 6; ++k) await page.keyboard.press('ArrowUp');
  await page.click('#place-tower');
  await page.click('#place-pad');
  await page.keyboard.down('Shift');
  await page.mouse.click(...await mapPoint(page, -400, 700));
  await page.keyboard.up('Shift');
  const [from, to] = [await mapPoint(page, -400, 400), await mapPoint(page, 0, 400)];
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(to[0], to[1], { steps: 4 });
  await page.mouse.up();
  await page.click('#turn-left');
  const moved = (await items(page)).map(({ shape }) => [shape.kind, shape.x, shape.z, shape.turn]);
  assert.deepEqual(moved, [['cube', 0, 700, 345], ['tower', -400, 400, 0], ['pad', 0, 400, 345]]);
  await page.click('#delete');
  assert.deepEqual((await items(page)).map(({ shape }) => shape.kind), ['tower']);
  await page.click('#undo');
  await page.click('#undo');
  assert.deepEqual((await items(page)).map(({ shape }) => [shape.kind, shape.x, shape.turn]),
    [['cube', 0, 0], ['tower', -400, 0], ['pad', 0, 0]]);
  await context.close();
});

test('a click picks a shape by its outline on the map, not by the box around it', async () => {
  const { context, page } = await openEditor();
  const setField = async (name, value) => {
    await page.fill(`#fields label:has-text("${name}") input`, String(value));
    await page.press(`#fields label:has-text("${name}") input`, 'Enter');
  };
  // A roof 300 by 200 turned 45 degrees at (-400, 400), over a pad 400
  // across whose left edge runs under the roof's middle. The box around
  // the roof reaches 177 from its middle in x and z; its outline leaves
  // the box's corners empty.
  await page.click('#place-pad');
  await setField('width', 400);
  await setField('depth', 400);
  await page.focus('#map');
  for (let k = 0; k < 4; ++k) await page.keyboard.press('ArrowRight');
  await page.click('#place-roof');
  await setField('turn', 45);
  const picked = async (x, z) => {
    await page.mouse.click(...await mapPoint(page, x, z));
    return page.$eval('#fields', (fields) => fields.firstChild.textContent);
  };
  assert.equal(await picked(-450, 400), 'Roof');
  assert.equal(await picked(-240, 560), 'Pad', 'a corner of the roof\'s box, over the pad');
  assert.match(await picked(-560, 240), /^Nothing is selected/, 'a corner of the roof\'s box, over the ground');
  await context.close();
});

test('the built-in world opens as objects kept as they are and saves as the same stream', async () => {
  const { context, page, errors } = await openEditor();
  const printed = replay('--print-world');
  const builtIn = join(fixture.work, 'built-in.world');
  writeFileSync(builtIn, printed.stdout);
  await page.setInputFiles('#world-file', builtIn);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));
  await settled(page);
  const saved = await save(page);
  assert.deepEqual(stream(readFileSync(saved, 'utf8')), stream(printed.stdout));

  // A kept object moves and is duplicated; the world still flies.
  await page.focus('#map');
  await page.keyboard.press('n');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Control+d');
  await settled(page);
  const moved = await save(page);
  assert.equal(replay('--check-world', moved).status, 0);
  assert.equal((await items(page)).length, 20);
  assert.deepEqual(errors, []);
  await context.close();
});

// A world's stream in its tables: vertices, faces and objects.
function tablesOf(values) {
  let at = 0;
  const next = () => values[at++];
  const records = (read) => Array.from({ length: next() }, read);
  records(() => [next(), next(), next(), next()]);
  records(() => next());
  const vertices = records(() => [next(), next(), next()]);
  const faces = records(() => ({ corners: records(() => next()), base: next(), tip: next(), colour: next() }));
  const objects = records(() => ({ at: [next(), next(), next()], faces: records(() => next()), size: next() }));
  return { vertices, faces, objects };
}

// An object's faces as the points they use, corners, base and tip.
const facePoints = (t, o) => t.objects[o].faces.map((f) => {
  const face = t.faces[f - 1];
  return [...face.corners, face.base, face.tip].map((v) => t.vertices[v - 1]);
});

test('an object kept as it is turns by quarter turns about its position, alone, undone and redone', async () => {
  const { context, page, errors } = await openEditor();
  const builtIn = join(fixture.work, 'built-in.world');
  writeFileSync(builtIn, replay('--print-world').stdout);
  const original = tablesOf(stream(readFileSync(builtIn, 'utf8')));
  const summary = (path) => /\d+ refusals, \d+ warnings/.exec(replay('--check-world', path).stdout)?.[0];
  await page.setInputFiles('#world-file', builtIn);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));

  // The built-in objects share their faces: the turned one gets copies,
  // its corners, bases and tips turned from heading 0 to 90 (z to x).
  await page.focus('#map');
  await page.keyboard.press('n');
  await page.keyboard.press('r');
  const once = await save(page);
  assert.equal(summary(once), summary(builtIn));
  const turned = tablesOf(stream(readFileSync(once, 'utf8')));
  assert.ok(turned.objects[0].faces.every((f) => f > original.faces.length));
  assert.deepEqual(facePoints(turned, 0), facePoints(original, 0).map((points) => points.map(([x, y, z]) => [z, y, -x + 0])));
  assert.deepEqual(turned.objects.slice(1), original.objects.slice(1), 'the other objects keep their faces');
  assert.deepEqual(turned.vertices.slice(0, original.vertices.length), original.vertices);

  // Four quarter turns give the same stream back; undo and redo step them.
  await page.focus('#map');
  for (let k = 0; k < 3; ++k) await page.keyboard.press('r');
  assert.deepEqual(stream(readFileSync(await save(page), 'utf8')), stream(readFileSync(builtIn, 'utf8')));
  await page.focus('#map');
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Shift+r');
  await page.keyboard.press('Shift+r');
  assert.deepEqual(stream(readFileSync(await save(page), 'utf8')), stream(readFileSync(once, 'utf8')));
  await page.focus('#map');
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Control+y');
  assert.equal((await items(page))[0].quarters, 2);

  // Opened again, the turned object has its faces to itself and turns
  // where they are, with no more copies.
  await page.setInputFiles('#world-file', once);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));
  await page.focus('#map');
  await page.keyboard.press('n');
  await page.keyboard.press('Shift+r');
  const backPath = await save(page);
  const back = tablesOf(stream(readFileSync(backPath, 'utf8')));
  assert.equal(back.vertices.length, turned.vertices.length);
  assert.deepEqual(facePoints(back, 0), facePoints(original, 0));
  assert.equal(summary(backPath), summary(builtIn));
  assert.deepEqual(errors, []);
  await context.close();
});

test('deleting kept objects drops the faces and vertices only they used, and undo brings them back', async () => {
  const { context, page, errors } = await openEditor();
  // The built-in world, its five pyramids sharing faces 6 to 9 (vertices
  // 19 to 31), with a face no object lists on five of those vertices and
  // a vertex no face uses: those two are the author's and stay.
  const edited = replay('--print-world').stdout
    .replace(/^31 +# vertices$/m, '32  # vertices').replace(/^(-300 250 0 +# vertex 31)$/m, '$1\n7 7 7')
    .replace(/^9 +# faces$/m, '10  # faces').replace(/^(3 +22 19 23 +30 31 +2 +# face 9)$/m, '$1\n3 19 20 23 24 25 6');
  const path = join(fixture.work, 'kept-spares.world');
  writeFileSync(path, edited);
  const original = tablesOf(stream(edited));
  assert.deepEqual([original.vertices.length, original.faces.length], [32, 10]);
  await page.setInputFiles('#world-file', path);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));

  // The pyramids are the last five objects; the first four go with nothing
  // of the tables, since the others still list their faces.
  const tableCounts = async () => {
    const { vertices, faces, objects } = await page.evaluate(() => window.editor.counts);
    return [vertices, faces, objects];
  };
  await page.focus('#map');
  for (let k = 0; k < 5; ++k) {
    assert.deepEqual(await tableCounts(), k ? [32, 10, 19 - k] : [32, 10, 19]);
    await page.keyboard.press('p');
    await page.keyboard.press('Delete');
  }
  assert.deepEqual(await tableCounts(), [24, 6, 14]);
  await settled(page);
  const savedPath = await save(page);
  assert.equal(replay('--check-world', savedPath).status, 0);
  const saved = tablesOf(stream(readFileSync(savedPath, 'utf8')));
  const points = (t, f) => [...t.faces[f].corners, t.faces[f].base, t.faces[f].tip].map((v) => t.vertices[v - 1]);
  assert.deepEqual(points(saved, 5), points(original, 9), 'the face no object listed keeps its points');
  assert.deepEqual(saved.vertices.at(-1), [7, 7, 7]);
  assert.deepEqual(saved.objects, original.objects.slice(0, 14));

  await page.focus('#map');
  for (let k = 0; k < 5; ++k) await page.keyboard.press('Control+z');
  await settled(page);
  assert.deepEqual(stream(readFileSync(await save(page), 'utf8')), stream(edited));
  assert.deepEqual(errors, []);
  await context.close();
});

test('every shipped world opens and saves as the same stream', async () => {
  const { context, page, errors } = await openEditor();
  const shipped = join(root, 'scripts/worlds');
  for (const name of readdirSync(shipped).filter((file) => file.endsWith('.world'))) {
    await page.evaluate(() => { window.editor.message = ''; });
    await page.setInputFiles('#world-file', join(shipped, name));
    await page.waitForFunction(() => /^Opened/.test(window.editor.message));
    await settled(page);
    const saved = await save(page);
    assert.deepEqual(stream(readFileSync(saved, 'utf8')), stream(readFileSync(join(shipped, name), 'utf8')), name);
    // A world the editor made opens as its shapes, not as kept objects.
    if (/world editor/.test(readFileSync(join(shipped, name), 'utf8').split('\n')[0])) {
      assert.ok((await items(page)).every((item) => item.shape), `${name} opens as shapes`);
    }
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a shape whose numbers were changed by hand opens as objects kept as they are, the same stream', async () => {
  const { context, page } = await openEditor();
  const made = readFileSync(join(root, 'scripts/worlds/valley.world'), 'utf8');
  const edited = made.replace(/^(-?\d+)( .*# object 1: shape)/m, (line, x, rest) => `${Number(x) + 7}${rest}`);
  assert.notEqual(edited, made);
  const path = join(fixture.work, 'hand-edited.world');
  writeFileSync(path, edited);
  await page.setInputFiles('#world-file', path);
  await page.waitForFunction(() => /^Opened/.test(window.editor.message));
  assert.ok((await items(page)).every((item) => item.object), 'a shape was made again from its comment');
  await settled(page);
  assert.deepEqual(stream(readFileSync(await save(page), 'utf8')), stream(edited));
  await context.close();
});

// A world file at given counts: the first vertices and face make a pad
// that every face repeats, the rest of the vertices are listed by no
// face, and the objects list `listed` faces in all, ten at most each.
function preparedWorld({ vertices = 6, faces = 1, objects = 1, listed = 1 }) {
  const pad = [[50, 0, 50], [50, 0, -50], [-50, 0, -50], [-50, 0, 50], [0, 0, 0], [0, 16, 0]];
  const points = Array.from({ length: vertices }, (_, k) => pad[k] ?? [k, 0, 0]);
  const lists = Array.from({ length: objects }, (_, k) =>
    Array.from({ length: Math.max(0, Math.min(10, listed - 10 * k)) }, (_, j) => (j % faces) + 1));
  return [
    '4', '100 180 19 2', '150 180 19 2', '200 185 10 3', '230 185 10 3',
    '15', '1 2 3 4 5 6 7 8 14 10 11 12 9 2 0',
    String(vertices), ...points.map((p) => p.join(' ')),
    String(faces), ...Array.from({ length: faces }, () => '4 1 2 3 4 5 6 7'),
    String(objects), ...lists.map((l, k) => `${200 * (k % 40)} 1 ${200 * Math.floor(k / 40)} ${l.length} ${l.join(' ')} 0`),
  ].join('\n') + '\n';
}

const place = (kind) => (page) => page.click('#place-' + kind);
const duplicateFirst = async (page) => {
  await page.focus('#map');
  await page.keyboard.press('n');
  await page.keyboard.press('Control+d');
};

// Each limit from a world opened just below it: a step that would pass it,
// then one that reaches it exactly. Shapes add (vertices, faces, objects,
// listed faces): a pad (6, 1, 1, 1), a pyramid (13, 4, 1, 4), a box
// (18, 5, 1, 5), a house (30, 8, 2, 8), so only the row's limit is passed.
const limitCases = [
  { what: 'vertices', key: 'vertices', limit: 800, world: { vertices: 794 }, past: place('pyramid'), would: 807,
    within: place('pad') },
  { what: 'faces', key: 'faces', limit: 800, world: { faces: 796 }, past: place('box'), would: 801,
    within: place('pyramid') },
  { what: 'objects', key: 'objects', limit: 800, world: { objects: 799 }, past: place('house'), would: 801,
    within: duplicateFirst },
  { what: 'listed faces', key: 'listedFaces', limit: 799, world: { faces: 10, objects: 80, listed: 795 },
    past: place('box'), would: 800, within: place('pyramid') },
];

test('a step past each limit is refused with the reason and writes nothing; one up to it is taken', async () => {
  const { context, page, errors } = await openEditor();
  const state = () => page.evaluate(() => ({
    kept: sessionStorage.getItem('tarnwick-editor'), counts: window.editor.counts,
  }));
  for (const { what, key, limit, world, past, would, within } of limitCases) {
    const path = join(fixture.work, `below-${key}.world`);
    writeFileSync(path, preparedWorld(world));
    await page.evaluate(() => { window.editor.message = ''; });
    await page.setInputFiles('#world-file', path);
    await page.waitForFunction(() => /^Opened/.test(window.editor.message));
    const before = await state();

    await past(page);
    assert.equal(await page.evaluate(() => window.editor.message),
      `Not done: the world would have ${would} ${what}, more than the ${limit} it may hold.`);
    assert.deepEqual(await state(), before, `${what}: the refused step changed the world or its history`);

    await within(page);
    assert.doesNotMatch(await page.evaluate(() => window.editor.message), /^Not done/, what);
    assert.equal((await state()).counts[key], limit, what);
    assert.equal(await page.textContent('#limits .full'), `${what}${limit} of ${limit}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Fly it" flies the world in the flying page, and "Make a world" comes back to the edit', async () => {
  const { context, page } = await openEditor();
  await page.click('#place-tower');
  await settled(page);
  await Promise.all([page.waitForURL(/index\.html$/), page.click('#fly-it')]);
  await page.waitForFunction(() => window.tarnwick?.state === 'running');
  assert.equal(await page.evaluate(() => window.tarnwick.world), 'my');
  await Promise.all([page.waitForURL(/editor\.html$/), page.click('#make-world')]);
  await page.waitForFunction(() => window.editor?.ready);
  assert.equal((await items(page)).length, 1);
  await context.close();
});

test('axe finds nothing serious on the editor, empty and with a shape selected', async () => {
  const { context, page } = await openEditor();
  assert.deepEqual(await findings(page), []);
  await page.click('#place-roof');
  await settled(page);
  assert.deepEqual(await findings(page), []);
  await context.close();
});

test('the palette and dials are edited in place, with what the checks warn of beside them', async () => {
  const { context, page } = await openEditor();
  await page.selectOption('#world-settings select[aria-label="attribute 13"]', '11');
  await page.fill('#world-settings input[aria-label="dial 4 radius"]', '0');
  await page.press('#world-settings input[aria-label="dial 4 radius"]', 'Enter');
  await page.click('#world-settings button:has-text("Fewer")');
  await settled(page);
  await page.waitForFunction(() => window.editor.checks?.length === 2);
  const checks = await page.evaluate(() => window.editor.checks.join('\n'));
  assert.match(checks, /dial 4's radius is 0, below 1/);
  assert.match(checks, /the palette sets attributes 1 to 14 of the 15/);
  const saved = await save(page);
  const values = stream(readFileSync(saved, 'utf8'));
  assert.deepEqual(values.slice(0, 17), [4, 100, 180, 19, 2, 150, 180, 19, 2, 200, 185, 10, 3, 230, 185, 0, 3]);
  assert.deepEqual(values.slice(17, 32), [14, 1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12, 11, 2]);
  await context.close();
});

test('the cockpit view is drawn from a point and heading picked on the map', async () => {
  const { context, page } = await openEditor();
  await page.click('#place-tower');
  await settled(page);
  const fromStart = await previewOf(page);
  await page.click('#pick-view');
  const [x, y] = await mapPoint(page, -400, -400);
  const [tx, ty] = await mapPoint(page, -400, 400);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(tx, ty, { steps: 4 });
  await page.mouse.up();
  await settled(page);
  assert.match(await page.textContent('#view-line'), /View from \(-400, -400\) at heading 0/);
  assert.notDeepEqual(await previewOf(page), fromStart);
  await page.click('#view-start');
  await settled(page);
  assert.deepEqual(await previewOf(page), fromStart);
  await context.close();
});

test('"Share" makes a link that flies the world in the flying page', async () => {
  const { context, page } = await openEditor();
  await page.click('#place-gate');
  await settled(page);
  await page.click('#share-world');
  await page.waitForFunction(() => window.editor.sharedLink);
  const link = await page.evaluate(() => window.editor.sharedLink);
  assert.match(link, /index\.html#flight=1\.[\w-]+&world=1\.[\w-]+$/);
  const flying = await context.newPage();
  await flying.goto(link);
  await flying.waitForFunction(() => window.tarnwick?.world === 'the shared world');
  await context.close();
});

test('on a touch screen one finger drags a shape or the map, and two pinch to zoom', async () => {
  const { context, page } = await openEditor({ viewport: { width: 800, height: 900 }, hasTouch: true, isMobile: true });
  await page.click('#place-cube');
  const touch = await fingers(page);
  const [x, y] = await mapPoint(page, -400, 400);
  const [tx, ty] = await mapPoint(page, -200, 400);
  await touch.press(0, x, y);
  await touch.move(0, (x + tx) / 2, y);
  await touch.move(0, tx, ty);
  await touch.lift(0);
  assert.deepEqual((await items(page)).map((item) => [item.shape.x, item.shape.z]), [[-200, 400]]);

  const scale = () => page.evaluate(() => window.editor.map.scale);
  const before = await scale();
  const [ax, ay] = await mapPoint(page, -1200, -400);
  await touch.press(0, ax, ay);
  await touch.press(1, ax + 40, ay);
  await touch.move(1, ax + 120, ay);
  await touch.lift(1);
  await touch.lift(0);
  assert.ok(await scale() > before * 2, 'the pinch zooms in');
  assert.equal((await items(page))[0].shape.x, -200, 'a pinch moves no shape');
  await context.close();
});

test('after a first visit to the editor alone, it opens and draws its view offline', async () => {
  const { context, page } = await openEditor();
  const kept = () => caches.keys().then(async (keys) => {
    const held = await Promise.all(['editor.html', 'editor-editor.js', 'editor-world_limits.js',
      'editor-program_worker.js', 'tarnwick-frames.js', 'tarnwick-frames.wasm'].map((file) => caches.match(file)));
    return keys.length === 1 && held.every(Boolean);
  });
  for (let tries = 0; !(await page.evaluate(kept)); ++tries) {
    assert.ok(tries < 300, 'the editor was never kept');
    await page.waitForTimeout(100);
  }
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.editor?.ready);
  const before = await page.evaluate(() => window.editor.previews);
  await page.click('#place-pyramid');
  await page.waitForFunction((n) => window.editor.previews > n && !window.editor.previewing, before);
  assert.equal(await page.evaluate(() => window.editor.message), 'Pyramid placed.');
  await context.close();
});
