// The editor's world: its dials and palette, the vertices and faces it
// keeps as it found them, and its items, each a shape or an object it
// keeps as it is. From it comes the world's stream of numbers, checked
// against the tables' limits before any step is taken.
import { worldLimits, start } from './editor-world_limits.js';
import { describeShape, shapeFromDescription, shapeParts, turned } from './editor-shapes.js';

export const builtInDials = [[100, 180, 19, 2], [150, 180, 19, 2], [200, 185, 10, 3], [230, 185, 10, 3]];
export const builtInPalette = [1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12, 9, 2, 0];

export const emptyModel = () => ({
  dials: builtInDials.map((d) => [...d]),
  palette: [...builtInPalette],
  kept: { vertices: [], faces: [] },
  items: [],
});

// ---- Faces made from a shape's corners ----

const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

// The face's normal by Newell's sum, which holds for any flat polygon.
function newell(corners) {
  const n = [0, 0, 0];
  corners.forEach((a, i) => {
    const b = corners[(i + 1) % corners.length];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  });
  return n;
}

const normalLength = 16;

// The normal base at the corners' centre (inside a convex face), the tip
// a short way out from it, away from the object's position (its centre).
function baseAndTip(corners) {
  const centre = [0, 1, 2].map((k) => corners.reduce((sum, c) => sum + c[k], 0) / corners.length);
  let n = newell(corners);
  if (dot(n, centre) < 0) n = n.map((v) => -v);
  const length = Math.hypot(...n) || 1;
  const base = centre.map((v) => Math.round(v) + 0);
  return [base, base.map((v, k) => Math.round(v + (n[k] / length) * normalLength) + 0)];
}

// The tables being written: kept vertices and faces first, then each
// distinct geometry the shapes need, once.
class Tables {
  constructor(kept) {
    this.vertices = kept.vertices.map((v) => [...v]);
    this.faces = kept.faces.map((f) => ({ ...f, corners: [...f.corners] }));
    this.geometries = new Map();
  }

  facesFor(faces) {
    const key = JSON.stringify(faces);
    let numbers = this.geometries.get(key);
    if (numbers) return numbers;
    const local = new Map();
    const vertex = (point) => {
      const k = point.join(',');
      if (!local.has(k)) {
        this.vertices.push(point);
        local.set(k, this.vertices.length);
      }
      return local.get(k);
    };
    numbers = faces.map((f) => {
      const [base, tip] = baseAndTip(f.corners);
      this.faces.push({ corners: f.corners.map(vertex), base: vertex(base), tip: vertex(tip), colour: f.colour });
      return this.faces.length;
    });
    this.geometries.set(key, numbers);
    return numbers;
  }
}

// Which items use each kept face and vertex (by number).
function keptUsers(model) {
  const faces = new Map();
  const vertices = new Map();
  const use = (map, n, index) => map.set(n, (map.get(n) ?? new Set()).add(index));
  model.items.forEach((item, index) => {
    for (const f of item.object?.faces ?? []) {
      use(faces, f, index);
      const record = model.kept.faces[f - 1];
      for (const v of [...record.corners, record.base, record.tip]) use(vertices, v, index);
    }
  });
  return { faces, vertices };
}

const quarterTurned = (point, quarters) => turned(point, 90 * quarters).map((v) => Math.round(v) + 0);

// Kept objects turned by quarter turns about their own positions: one that
// shares no face or vertex with another item is turned where it is in the
// kept tables; the others get turned copies of their faces and vertices,
// written after the kept tables (alike copies once), so that the turn
// changes only that object. Returns each turned item's face numbers.
function turnKept(model, tables) {
  const users = keptUsers(model);
  const own = (map, n, index) => map.get(n).size === 1 && map.get(n).has(index);
  const copies = new Map();
  const listed = new Map();
  model.items.forEach((item, index) => {
    const quarters = item.object ? item.quarters ?? 0 : 0;
    if (!quarters) return;
    const records = item.object.faces.map((f) => model.kept.faces[f - 1]);
    const alone = item.object.faces.every((f, k) => own(users.faces, f, index) &&
      [...records[k].corners, records[k].base, records[k].tip].every((v) => own(users.vertices, v, index)));
    if (alone) {
      const moved = new Set(records.flatMap((r) => [...r.corners, r.base, r.tip]));
      for (const v of moved) tables.vertices[v - 1] = quarterTurned(model.kept.vertices[v - 1], quarters);
      return;
    }
    const key = JSON.stringify([item.object.faces, quarters]);
    if (!copies.has(key)) {
      const local = new Map();
      const vertex = (v) => {
        if (!local.has(v)) {
          tables.vertices.push(quarterTurned(model.kept.vertices[v - 1], quarters));
          local.set(v, tables.vertices.length);
        }
        return local.get(v);
      };
      copies.set(key, records.map((r) => {
        tables.faces.push({ corners: r.corners.map(vertex), base: vertex(r.base), tip: vertex(r.tip), colour: r.colour });
        return tables.faces.length;
      }));
    }
    listed.set(index, copies.get(key));
  });
  return listed;
}

// The model's objects and tables; objects carry the item they come from.
// The kept part of the tables (the kept vertices and faces, and the turned
// copies of them) is counted for the file's header.
export function buildTables(model) {
  const tables = new Tables(model.kept);
  const turnedFaces = turnKept(model, tables);
  const kept = { vertices: tables.vertices.length, faces: tables.faces.length };
  const objects = [];
  model.items.forEach((item, index) => {
    if (item.object) {
      objects.push({ ...item.object, faces: turnedFaces.get(index) ?? item.object.faces, item: index });
      return;
    }
    for (const p of shapeParts(item.shape)) {
      objects.push({ x: p.x, y: p.y, z: p.z, faces: tables.facesFor(p.faces), size: p.size, item: index });
    }
  });
  return { vertices: tables.vertices, faces: tables.faces, objects, kept };
}

const in16 = (v) => v >= -32768 && v <= 32767;

// Why the tables cannot be a world, or '' when they can.
export function overLimits(tables) {
  const listed = tables.objects.reduce((sum, o) => sum + o.faces.length, 0);
  const counts = [
    ['vertices', tables.vertices.length, worldLimits.vertices],
    ['faces', tables.faces.length, worldLimits.faces],
    ['objects', tables.objects.length, worldLimits.objects],
    ['listed faces', listed, worldLimits.listedFaces],
  ];
  for (const [what, count, limit] of counts) {
    if (count > limit) return `the world would have ${count} ${what}, more than the ${limit} it may hold`;
  }
  if (!tables.vertices.every((v) => v.every(in16)) || !tables.objects.every((o) => in16(o.x) && in16(o.z))) {
    return 'a corner or a position would pass the 16-bit seam';
  }
  return '';
}

export function counts(tables) {
  return {
    vertices: tables.vertices.length,
    faces: tables.faces.length,
    objects: tables.objects.length,
    listedFaces: tables.objects.reduce((sum, o) => sum + o.faces.length, 0),
  };
}

// A view from (x, z) at heading h shown as the flight's start sees it:
// every point turned about the view point onto the start's heading and
// moved to the start. A preview only: the turn rounds to whole units.
function viewedFrom(tables, view) {
  const turn = start.heading - view.heading;
  const move = (point) => turned(point, turn).map((v) => Math.round(v) + 0);
  return {
    vertices: tables.vertices.map(move),
    faces: tables.faces,
    objects: tables.objects.map((o) => {
      const [x, , z] = move([o.x - view.x, 0, o.z - view.z]);
      return { ...o, x: x + start.x, z: z + start.z };
    }),
  };
}

// The world's stream of numbers, section by section.
export function worldValues(model, tables, view = null) {
  const t = view ? viewedFrom(tables, view) : tables;
  return [
    model.dials.length, ...model.dials.flat(),
    model.palette.length, ...model.palette,
    t.vertices.length, ...t.vertices.flat(),
    t.faces.length, ...t.faces.flatMap((f) => [f.corners.length, ...f.corners, f.base, f.tip, f.colour]),
    t.objects.length, ...t.objects.flatMap((o) => [o.x, o.y, o.z, o.faces.length, ...o.faces, o.size]),
  ];
}

// ---- World files ----

const keptHeader = (v, f) => `# Made with the world editor: the first ${v} vertices and ${f} faces belong to the objects it keeps as they are.`;

// The program prints the values in its layout; each object's line is
// named after the shape it belongs to.
export function annotatedWorld(printed, model, tables) {
  let object = 0;
  const lines = printed.split('\n').map((line) => {
    const found = /# object (\d+)$/.exec(line);
    if (!found) return line;
    const o = tables.objects[object++];
    const item = model.items[o.item];
    if (item.object) return line;
    const first = object === 1 || tables.objects[object - 2].item !== o.item;
    return line + ': ' + (first ? describeShape(item.shape) : 'part of the shape above');
  });
  return keptHeader(tables.kept.vertices, tables.kept.faces) + '\n' + lines.join('\n');
}

// Numbers with the line each ends on, and each line's comment.
function tokens(text) {
  const numbers = [];
  const comments = [];
  text.split('\n').forEach((line, index) => {
    const hash = line.indexOf('#');
    comments[index] = hash < 0 ? '' : line.slice(hash + 1);
    const body = hash < 0 ? line : line.slice(0, hash);
    for (const word of body.split(/\s+/)) if (word) numbers.push({ value: parseInt(word, 10), line: index });
  });
  return { numbers, comments };
}

// A world file the program has accepted, as the editor's model: objects
// named as shapes become shapes again, every other one is kept as it is,
// with the vertices and faces they use.
export function modelFromWorld(text) {
  const { numbers, comments } = tokens(text);
  let at = 0;
  const next = () => numbers[at++].value;
  const records = (count, read) => Array.from({ length: count }, read);
  const dials = records(next(), () => [next(), next(), next(), next()]);
  const palette = records(next(), () => next());
  const vertices = records(next(), () => [next(), next(), next()]);
  const faces = records(next(), () => {
    const corners = records(next(), () => next());
    return { corners, base: next(), tip: next(), colour: next() };
  });
  const objects = records(next(), () => {
    const [x, y, z] = [next(), next(), next()];
    const listed = records(next(), () => next());
    return { x, y, z, faces: listed, size: next(), comment: comments[numbers[at - 1].line] };
  });

  const header = /the first (\d+) vertices and (\d+) faces belong/.exec(text);
  const items = [];
  for (let b = 0; b < objects.length; ++b) {
    const shape = shapeFromDescription(objects[b].comment);
    const parts = shape ? shapeParts(shape) : [];
    // The shape's objects as it makes them, where the file has them: one
    // changed by hand is kept as it is.
    const same = parts.every((p, k) => {
      const o = objects[b + k];
      return o && (k === 0 || /part of the shape above/.test(o.comment)) && o.x === p.x && o.y === p.y &&
        o.z === p.z && o.size === p.size && o.faces.length === p.faces.length;
    });
    if (shape && header && same) {
      items.push({ shape });
      b += parts.length - 1;
    } else {
      const { comment, ...object } = objects[b];
      items.push({ object });
    }
  }
  // The kept tables end where the editor said, unless a kept object uses
  // a face past them (a file changed by hand): then every object is kept
  // as it is, with all the tables.
  const keptFaces = header ? Number(header[2]) : faces.length;
  const handChanged = items.some((item) => item.object && item.object.faces.some((f) => f > keptFaces));
  const whole = !header || handChanged;
  return {
    dials,
    palette,
    kept: whole ? { vertices, faces } : { vertices: vertices.slice(0, Number(header[1])), faces: faces.slice(0, keptFaces) },
    items: handChanged ? objects.map(({ comment, ...object }) => ({ object })) : items,
  };
}

export { worldLimits };
