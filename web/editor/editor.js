// The world editor: shapes placed on a map from above, the cockpit view
// drawn by the program itself at every step, and the world saved, opened
// and flown. Every step goes through take(), which refuses one that would
// pass a limit of the world's tables and keeps the rest for undo.
import { History } from './editor-history.js';
import { MapView } from './editor-map_view.js';
import { checkedWorld, firstFrame, printedWorld } from './editor-program.js';
import { kinds, newShape, rangeOf, settingsOf, turnStep } from './editor-shapes.js';
import { standardColours, start, pageWidth, pageHeight } from './editor-world_limits.js';
import {
  annotatedWorld, buildTables, counts, emptyModel, modelFromWorld, overLimits, worldLimits, worldValues,
} from './editor-world_model.js';
import { withoutItems } from './editor-item_deletion.js';
import { keepWorld } from './kept_world.js';
import { flightLink } from './link_form.js';
import { showWorldSettings } from './editor-world_settings.js';
import { keepForOffline } from './editor-service_worker.js';

const mapCanvas = document.getElementById('map');
const previewCanvas = document.getElementById('preview');
const message = document.getElementById('message');
const fields = document.getElementById('fields');
const properties = document.getElementById('properties');
const snapBox = document.getElementById('snap');
const picker = document.getElementById('world-file');
const pickView = document.getElementById('pick-view');
const viewLine = document.getElementById('view-line');

const editKey = 'tarnwick-editor';
const step = 50;  // the grid's snap, in world units

const map = new MapView(mapCanvas);
let history;
let model;
let tables;
let selected = new Set();
let viewPoint = null;  // { x, z, heading } or null for the start
let worldName = 'my.world';

// What the tests and anyone curious see of the editor.
window.editor = { message: '', previewFrame: null, previews: 0, previewing: false, savedText: null, busy: 0 };

function say(text) {
  message.textContent = text;
  window.editor.message = text;
}

function restore() {
  try {
    const kept = JSON.parse(sessionStorage.getItem(editKey));
    if (kept && kept.model && kept.history) {
      worldName = kept.name || worldName;
      const restored = new History(kept.model);
      Object.assign(restored, kept.history);
      return restored;
    }
  } catch (e) {
    // a new world
  }
  return new History(emptyModel());
}

function store() {
  try {
    sessionStorage.setItem(editKey, JSON.stringify({ name: worldName, model, history }));
  } catch (e) {
    say('This edit cannot be kept for coming back from a flight: the session storage is full.');
  }
}

// ---- Steps ----

// Takes the model as the next step, or refuses it with the reason.
function take(next, nextSelection = selected) {
  const nextTables = buildTables(next);
  const why = overLimits(nextTables);
  if (why) {
    say('Not done: ' + why + '.');
    return false;
  }
  history.push(next);
  model = next;
  tables = nextTables;
  selected = new Set([...nextSelection].filter((i) => i < model.items.length));
  changed();
  return true;
}

function changed() {
  drawMap();
  showLimits();
  showProperties();
  showWorldSettings(document.getElementById('world-settings'), model, (change) => {
    const next = copy();
    change(next);
    take(next);
  });
  schedulePreview();
  store();
}

const copy = () => JSON.parse(JSON.stringify(model));
const snapped = (v) => (snapBox.checked ? Math.round(v / step) * step : Math.round(v));

function place(kind) {
  const next = copy();
  next.items.push({ shape: newShape(kind, snapped(map.centre.x), snapped(map.centre.z)) });
  if (take(next, new Set([next.items.length - 1]))) say(`${kinds[kind].label} placed.`);
}

function moveSelected(dx, dz, from = model) {
  const next = JSON.parse(JSON.stringify(from));
  for (const i of selected) {
    const item = next.items[i];
    const at = item.shape ?? item.object;
    at.x += dx;
    at.z += dz;
  }
  return next;
}

// Shapes turn by the step; an object kept as it is, by a quarter turn the
// same way about its own position.
function turnSelected(way) {
  const next = copy();
  let kept = false;
  for (const i of selected) {
    const item = next.items[i];
    if (item.shape) {
      item.shape.turn = (((item.shape.turn + way * turnStep) % 360) + 360) % 360;
    } else {
      item.quarters = ((((item.quarters ?? 0) + way) % 4) + 4) % 4;
      kept = true;
    }
  }
  if (take(next) && kept) say('Turned: an object kept as it is turns by a quarter turn.');
}

function duplicateSelected() {
  if (!selected.size) return;
  const next = copy();
  const copies = new Set();
  for (const i of [...selected].sort((a, b) => a - b)) {
    const item = JSON.parse(JSON.stringify(next.items[i]));
    const at = item.shape ?? item.object;
    at.x += 2 * step;
    at.z -= 2 * step;
    next.items.push(item);
    copies.add(next.items.length - 1);
  }
  if (take(next, copies)) say(`Duplicated ${copies.size}.`);
}

function deleteSelected() {
  if (!selected.size) return;
  const next = withoutItems(copy(), selected);
  const n = selected.size;
  if (take(next, new Set())) say(`Deleted ${n}.`);
}

function undoOrRedo(undo) {
  if (!(undo ? history.undo() : history.redo())) {
    say(undo ? 'Nothing to undo.' : 'Nothing to redo.');
    return;
  }
  model = history.model();
  tables = buildTables(model);
  selected = new Set([...selected].filter((i) => i < model.items.length));
  say(undo ? 'Undone.' : 'Redone.');
  changed();
}

// ---- The map ----

function drawMap() {
  map.draw(tables, { selected, step, viewPoint });
}

let drag = null;  // { kind: 'move' | 'pan', x, y, from, moved }
const pointers = new Map();
let pinch = null;

function localPoint(event) {
  const box = mapCanvas.getBoundingClientRect();
  return [(event.clientX - box.left) * (mapCanvas.width / box.width), (event.clientY - box.top) * (mapCanvas.height / box.height)];
}

mapCanvas.addEventListener('pointerdown', (event) => {
  mapCanvas.focus();
  mapCanvas.setPointerCapture(event.pointerId);
  const [px, py] = localPoint(event);
  pointers.set(event.pointerId, [px, py]);
  if (pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    pinch = { distance: Math.hypot(a[0] - b[0], a[1] - b[1]) };
    drag = null;
    return;
  }
  if (pickView.getAttribute('aria-pressed') === 'true') {
    const at = map.toWorld(px, py);
    viewPoint = { x: Math.round(at.x), z: Math.round(at.z), heading: viewPoint?.heading ?? start.heading };
    drag = { kind: 'aim', x: px, y: py };
    changedView();
    return;
  }
  const item = map.itemAt(tables, px, py);
  if (item === null) {
    if (!event.shiftKey) selected = new Set();
    drag = { kind: 'pan', x: px, y: py };
  } else {
    if (event.shiftKey) {
      if (selected.has(item)) selected.delete(item);
      else selected.add(item);
    } else if (!selected.has(item)) {
      selected = new Set([item]);
    }
    drag = { kind: 'move', x: px, y: py, from: model, start: map.toWorld(px, py), moved: null };
  }
  drawMap();
  showProperties();
});

mapCanvas.addEventListener('pointermove', (event) => {
  if (!pointers.has(event.pointerId)) return;
  const [px, py] = localPoint(event);
  pointers.set(event.pointerId, [px, py]);
  if (pinch && pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    const distance = Math.hypot(a[0] - b[0], a[1] - b[1]);
    map.zoom(distance / (pinch.distance || 1), (a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
    pinch.distance = distance;
    drawMap();
    return;
  }
  if (!drag) return;
  if (drag.kind === 'pan') {
    map.pan(px - drag.x, py - drag.y);
    drag.x = px;
    drag.y = py;
    drawMap();
  } else if (drag.kind === 'aim') {
    const at = map.toWorld(px, py);
    const heading = Math.round((Math.atan2(at.x - viewPoint.x, at.z - viewPoint.z) * 180) / Math.PI);
    viewPoint.heading = (heading + 360) % 360;
    drawMap();
  } else if (selected.size) {
    const at = map.toWorld(px, py);
    drag.moved = moveSelected(snapped(at.x - drag.start.x), snapped(at.z - drag.start.z), drag.from);
    tables = buildTables(drag.moved);
    drawMap();
  }
});

function endPointer(event) {
  pointers.delete(event.pointerId);
  if (pointers.size < 2) pinch = null;
  if (!drag) return;
  const done = drag;
  drag = null;
  if (done.kind === 'aim') changedView();
  if (done.kind === 'move' && done.moved) {
    if (!take(done.moved)) {
      tables = buildTables(model);
      drawMap();
    }
  }
}
mapCanvas.addEventListener('pointerup', endPointer);
mapCanvas.addEventListener('pointercancel', endPointer);

mapCanvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  const [px, py] = localPoint(event);
  map.zoom(event.deltaY < 0 ? 1.25 : 0.8, px, py);
  drawMap();
}, { passive: false });

function selectNext(by) {
  const n = model.items.length;
  if (!n) return;
  const last = selected.size ? Math.max(...selected) : (by > 0 ? -1 : 0);
  selected = new Set([(last + by + n) % n]);
  drawMap();
  showProperties();
  say(`Selected ${describeItem(model.items[[...selected][0]])}.`);
}

mapCanvas.addEventListener('keydown', (event) => {
  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
  const control = event.ctrlKey || event.metaKey;
  let handled = true;
  if (arrows[event.key]) {
    const [dx, dz] = arrows[event.key];
    if (event.shiftKey || !selected.size) {
      map.pan(-dx * 40, dz * 40);
      drawMap();
    } else {
      take(moveSelected(dx * step, dz * step));
    }
  } else if (event.key === '+' || event.key === '=') {
    map.zoom(1.25);
    drawMap();
  } else if (event.key === '-') {
    map.zoom(0.8);
    drawMap();
  } else if (event.key === 'r' || event.key === 'R') {
    turnSelected(event.shiftKey ? -1 : 1);
  } else if (event.key === 'Delete' || event.key === 'Backspace') {
    deleteSelected();
  } else if (control && event.key.toLowerCase() === 'd') {
    duplicateSelected();
  } else if (control && event.key.toLowerCase() === 'z') {
    undoOrRedo(!event.shiftKey);
  } else if (control && event.key.toLowerCase() === 'y') {
    undoOrRedo(false);
  } else if (event.key === 'n' || event.key === 'p') {
    selectNext(event.key === 'n' ? 1 : -1);
  } else if (event.key === 'Escape') {
    selected = new Set();
    drawMap();
    showProperties();
  } else {
    handled = false;
  }
  if (handled) event.preventDefault();
});

// ---- The selected items' settings ----

function describeItem(item) {
  return item.shape ? `a ${kinds[item.shape.kind].label.toLowerCase()} at (${item.shape.x}, ${item.shape.z})`
    : `an object kept as it is at (${item.object.x}, ${item.object.z})`;
}

function numberField(label, value, [low, high], onChange) {
  const wrap = document.createElement('label');
  const input = document.createElement('input');
  input.type = 'number';
  input.min = low;
  input.max = high;
  input.value = value;
  input.addEventListener('change', () => {
    const v = Math.round(Number(input.value));
    if (!Number.isFinite(v) || v < low || v > high) {
      say(`${label} is ${low} to ${high}.`);
      input.value = value;
      return;
    }
    onChange(v);
  });
  wrap.append(label + ' ', input);
  return wrap;
}

function colourField(label, value, onChange) {
  const wrap = document.createElement('label');
  const select = document.createElement('select');
  for (let a = worldLimits.lowestFaceColour; a <= worldLimits.highestFaceColour; ++a) {
    const option = document.createElement('option');
    option.value = a;
    const colour = standardColours[model.palette[a - 1] ?? a] ?? 0;
    option.textContent = `${a} (#${colour.toString(16).padStart(6, '0')})`;
    option.style.background = '#' + colour.toString(16).padStart(6, '0');
    select.append(option);
  }
  select.value = value;
  select.addEventListener('change', () => onChange(Number(select.value)));
  wrap.append(label + ' ', select);
  return wrap;
}

function showProperties() {
  fields.replaceChildren();
  if (selected.size !== 1) {
    properties.disabled = selected.size === 0;
    fields.textContent = selected.size ? `${selected.size} items are selected: move, turn, duplicate or delete them together.`
      : 'Nothing is selected: place a shape, or click one on the map.';
    return;
  }
  properties.disabled = false;
  const index = [...selected][0];
  const item = model.items[index];
  const edit = (change) => {
    const next = copy();
    change(next.items[index].shape ?? next.items[index].object);
    take(next);
  };
  const at = item.shape ?? item.object;
  const title = document.createElement('div');
  title.textContent = item.shape ? kinds[item.shape.kind].label
    : `An object kept as it is, turned by ${item.quarters ?? 0} of 4 quarter turns`;
  fields.append(title);
  fields.append(numberField('x', at.x, [-32768, 32767], (v) => edit((s) => { s.x = v; })));
  fields.append(numberField('z', at.z, [-32768, 32767], (v) => edit((s) => { s.z = v; })));
  if (!item.shape) return;
  for (const key of settingsOf(item.shape.kind)) {
    fields.append(numberField(key, item.shape[key], rangeOf(item.shape.kind, key), (v) => edit((s) => { s[key] = v; })));
  }
  fields.append(numberField('turn', item.shape.turn, [0, 345], (v) => edit((s) => { s.turn = Math.round(v / turnStep) * turnStep; })));
  kinds[item.shape.kind].groups.forEach((group, g) => {
    fields.append(colourField(group, item.shape.colours[g], (v) => edit((s) => { s.colours[g] = v; })));
  });
}

// ---- The limits ----

function showLimits() {
  const now = counts(tables);
  const rows = [['vertices', now.vertices, worldLimits.vertices], ['faces', now.faces, worldLimits.faces],
    ['objects', now.objects, worldLimits.objects], ['listed faces', now.listedFaces, worldLimits.listedFaces]];
  document.querySelector('#limits tbody').replaceChildren(...rows.map(([what, n, limit]) => {
    const row = document.createElement('tr');
    if (n === limit) row.className = 'full';
    for (const text of [what, `${n} of ${limit}`]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  }));
  window.editor.counts = now;
}

// ---- The cockpit view ----

const worldText = (view = null) => worldValues(model, tables, view).join('\n') + '\n';

let previewTimer = 0;
let previewsAsked = 0;
function schedulePreview() {
  clearTimeout(previewTimer);
  const asked = ++previewsAsked;
  window.editor.previewing = true;
  previewTimer = setTimeout(async () => {
    const reply = await firstFrame(worldText(viewPoint));
    if (asked !== previewsAsked) return;
    window.editor.previewing = false;
    if (reply.status !== 0) say('The cockpit view cannot be drawn: ' + (reply.err.at(-1) || `exit status ${reply.status}`) + '.');
    else showFrame(reply.frame);
    showChecks(await checkedWorld(worldText()), asked);
  }, 120);
}

// The checker's warnings, each without the file's name; the last line is
// its count.
function showChecks(reply, asked) {
  if (asked !== previewsAsked) return;
  const lines = reply.out.concat(reply.err).map((line) => line.replace(/^[^:]*:/, 'line '));
  const summary = (reply.out.at(-1) ?? '').replace(/^[^:]*: /, '');
  lines.splice(reply.out.length - 1, 1);
  document.getElementById('checks-summary').textContent = summary && `The checks: ${summary}.`;
  document.getElementById('checks').replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  window.editor.checks = lines;
}

// The frame's attributes in the standard colours through the world's
// palette, which sets attributes 1 onwards; the rest show their own colour.
function showFrame(frame) {
  const g = previewCanvas.getContext('2d');
  const image = g.createImageData(pageWidth, pageHeight);
  const colourOf = (a) => standardColours[(a >= 1 && a <= model.palette.length ? model.palette[a - 1] : a) & 15];
  for (let i = 0; i < frame.length; ++i) {
    const c = colourOf(frame[i]);
    image.data.set([c >> 16, (c >> 8) & 255, c & 255, 255], 4 * i);
  }
  g.putImageData(image, 0, 0);
  window.editor.previewFrame = frame;
  if (window.editor.previews++ === 0) keepForOffline();
}

function changedView() {
  viewLine.firstChild.textContent = viewPoint
    ? `View from (${viewPoint.x}, ${viewPoint.z}) at heading ${viewPoint.heading} (a preview: flights start at the start). `
    : 'View from the start. ';
  drawMap();
  schedulePreview();
}

pickView.addEventListener('click', () => {
  const on = pickView.getAttribute('aria-pressed') !== 'true';
  pickView.setAttribute('aria-pressed', String(on));
  say(on ? 'Click the map where the view is from, and drag towards where it looks.' : '');
});
document.getElementById('view-start').addEventListener('click', () => {
  viewPoint = null;
  pickView.setAttribute('aria-pressed', 'false');
  changedView();
});

// ---- Files ----

async function savedWorld() {
  const text = worldText();
  const checked = await checkedWorld(text);
  if (checked.status !== 0) throw new Error(checked.err.concat(checked.out).join(' ') || 'refused');
  const printed = await printedWorld(text);
  if (printed.status !== 0) throw new Error(printed.err.join(' '));
  return annotatedWorld(printed.out.join('\n') + '\n', model, tables);
}

document.getElementById('save-world').addEventListener('click', async () => {
  ++window.editor.busy;
  try {
    const text = await savedWorld();
    window.editor.savedText = text;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = worldName;
    document.body.append(link);
    link.click();
    link.remove();
    say(`Saved ${worldName}.`);
  } catch (error) {
    say('Not saved: ' + error.message);
  } finally {
    --window.editor.busy;
  }
});

document.getElementById('open-world').addEventListener('click', () => picker.click());
picker.addEventListener('change', async () => {
  const file = picker.files[0];
  picker.value = '';
  if (!file) return;
  ++window.editor.busy;
  try {
    const text = await file.text();
    const checked = await checkedWorld(text);
    if (checked.status !== 0) {
      say(`${file.name} cannot be opened: ` + (checked.err.concat(checked.out)[0] || `exit status ${checked.status}`));
      return;
    }
    const opened = modelFromWorld(text);
    worldName = file.name;
    if (take(opened, new Set())) say(`Opened ${file.name}: ${opened.items.length} items.`);
  } finally {
    --window.editor.busy;
  }
});

document.getElementById('new-world').addEventListener('click', () => {
  if (take(emptyModel(), new Set())) say('A new world: undo brings the last one back.');
});

// The flying page flies the world in force (kept_world.js) and comes back
// here with the edit kept in the session.
document.getElementById('fly-it').addEventListener('click', async () => {
  try {
    const text = await savedWorld();
    keepWorld(worldName, new TextEncoder().encode(text));
    store();
    location.href = 'index.html';
  } catch (error) {
    say('Cannot fly it: ' + error.message);
  }
});

// "Share": a link of the flying page that carries the world, as a flight
// flown in it does, with a flight that only waits at the start; the world
// stays in force there for the flights after it. The saved file goes when
// it fits in a link, the bare numbers when only they do.
const sharedFlight = '# A world made in the world editor: this flight waits at the start.\n1 75 75 -\n';

document.getElementById('share-world').addEventListener('click', async () => {
  ++window.editor.busy;
  try {
    const address = new URL('index.html', location.href).href;
    const encode = (text) => new TextEncoder().encode(text);
    const link = await flightLink(address, sharedFlight, undefined, encode(await savedWorld()))
      ?? await flightLink(address, sharedFlight, undefined, encode(worldText()));
    if (link === null) {
      say('This world is too large to share by link: save it and share the file instead.');
      return;
    }
    document.getElementById('share-link').value = link;
    document.getElementById('share').hidden = false;
    window.editor.sharedLink = link;
    say('The link flies this world in the flying page.');
  } catch (error) {
    say('Not shared: ' + error.message);
  } finally {
    --window.editor.busy;
  }
});
document.getElementById('copy-share-link').addEventListener('click', () => {
  navigator.clipboard?.writeText(document.getElementById('share-link').value)
    .then(() => say('The link is copied.'), () => say('The link cannot be copied here: select it and copy it.'));
});

// ---- The buttons ----

const shapeButtons = document.getElementById('shapes');
for (const kind of Object.keys(kinds)) {
  const button = document.createElement('button');
  button.type = 'button';
  button.id = `place-${kind}`;
  button.textContent = kinds[kind].label;
  button.title = `Place a ${kinds[kind].label.toLowerCase()} in the middle of the map`;
  button.addEventListener('click', () => place(kind));
  shapeButtons.append(button, ' ');
}
document.getElementById('duplicate').addEventListener('click', duplicateSelected);
document.getElementById('delete').addEventListener('click', deleteSelected);
document.getElementById('turn-left').addEventListener('click', () => turnSelected(-1));
document.getElementById('turn-right').addEventListener('click', () => turnSelected(1));
document.getElementById('undo').addEventListener('click', () => undoOrRedo(true));
document.getElementById('redo').addEventListener('click', () => undoOrRedo(false));

history = restore();
model = history.model();
tables = buildTables(model);
changed();
window.editor.map = map;
window.editor.ready = true;
