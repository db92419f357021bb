// The shapes the editor places, each made of parts: an object of the world
// (a position and a collision size) with its faces, every corner given in
// the object's own coordinates (y up, the ground at y 0). A shape stands on
// the ground at (x, z), turned about its centre by `turn` degrees.

export const turnStep = 15;

// Each kind: what its settings mean, their defaults, and its face groups,
// each coloured from the palette (an attribute, 1 to 14).
export const kinds = {
  box: { label: 'Box', width: 200, depth: 100, height: 100, groups: ['walls', 'top'], colours: [8, 7] },
  cube: { label: 'Cube', width: 100, groups: ['walls', 'top'], colours: [8, 7] },
  tower: { label: 'Tower', width: 100, storeys: 4, groups: ['walls', 'top'], colours: [8, 7] },
  pyramid: { label: 'Pyramid', width: 400, depth: 400, height: 300, groups: ['sides'], colours: [2] },
  roof: { label: 'Roof', width: 300, depth: 200, height: 100, groups: ['slopes', 'gables'], colours: [4, 6] },
  house: { label: 'House', width: 200, depth: 150, height: 100, groups: ['walls', 'roof', 'gables'], colours: [7, 4, 6] },
  gate: { label: 'Gate', width: 100, storeys: 4, opening: 3, groups: ['posts', 'lintel'], colours: [4, 1] },
  column: { label: 'Column', width: 60, height: 400, groups: ['sides', 'top'], colours: [6, 7], least: { width: 40 } },
  pad: { label: 'Pad', width: 200, depth: 200, groups: ['pad'], colours: [7] },
  sign: { label: 'Sign', width: 200, height: 150, groups: ['board', 'post'], colours: [7, 4] },
};

// Which settings a kind has beyond position, turn and colours.
export function settingsOf(kind) {
  return ['width', 'depth', 'height', 'storeys', 'opening'].filter((key) => kinds[kind][key] !== undefined);
}

export function newShape(kind, x, z) {
  const shape = { kind, x, z, turn: 0, colours: [...kinds[kind].colours] };
  for (const key of settingsOf(kind)) shape[key] = kinds[kind][key];
  return shape;
}

// The least and most each setting may be: whole numbers that keep every
// corner a 16-bit coordinate and every face wide enough to hold its centre.
export const settingRange = {
  width: [4, 8000],
  depth: [4, 8000],
  height: [4, 8000],
  storeys: [1, 40],
  opening: [1, 20],
};

// A kind may need more than the least of a setting (a column's corners,
// rounded to whole units, stay those of a convex face from 40 across).
export function rangeOf(kind, key) {
  const [low, high] = settingRange[key];
  return [kinds[kind].least?.[key] ?? low, high];
}

// ---- Faces of the parts, in the object's coordinates ----

const face = (corners, colour) => ({ corners, colour });

// A box of half-extents hx, hy, hz round the object's position, its sides
// (and its top and bottom when asked) wound as the built-in world's cubes.
function boxFaces(hx, hy, hz, { top, bottom, sides = true, ends = true }, sideColour, topColour) {
  const faces = [];
  if (top) faces.push(face([[hx, hy, hz], [hx, hy, -hz], [-hx, hy, -hz], [-hx, hy, hz]], topColour));
  if (bottom) faces.push(face([[hx, -hy, hz], [-hx, -hy, hz], [-hx, -hy, -hz], [hx, -hy, -hz]], topColour));
  if (ends) {
    faces.push(face([[hx, -hy, hz], [hx, -hy, -hz], [hx, hy, -hz], [hx, hy, hz]], sideColour));
    faces.push(face([[-hx, -hy, -hz], [-hx, -hy, hz], [-hx, hy, hz], [-hx, hy, -hz]], sideColour));
  }
  if (sides) {
    faces.push(face([[hx, -hy, -hz], [-hx, -hy, -hz], [-hx, hy, -hz], [hx, hy, -hz]], sideColour));
    faces.push(face([[hx, -hy, hz], [-hx, -hy, hz], [-hx, hy, hz], [hx, hy, hz]], sideColour));
  }
  return faces;
}

// A part at (dx, y, dz) from the shape's centre before its turn.
const part = (dx, y, dz, size, faces) => ({ dx, y, dz, size, faces });

// A stack of cubes of edge e, its bottom at the ground, only the top one
// with a top face.
function stack(dx, dz, e, storeys, colours) {
  const h = e / 2;
  const parts = [];
  for (let i = 0; i < storeys; ++i) {
    parts.push(part(dx, h + i * e, dz, h, boxFaces(h, h, h, { top: i === storeys - 1 }, colours[0], colours[1])));
  }
  return parts;
}

const half = (value) => Math.max(2, Math.round(value / 2));
const signThickness = 10;  // the board's and the post's, in world units

// A prism standing `above` over the ground, its ridge along x.
function roofPart(hx, hy, hz, above, [slope, gable]) {
  const faces = [
    face([[hx, -hy, hz], [-hx, -hy, hz], [-hx, hy, 0], [hx, hy, 0]], slope),
    face([[-hx, -hy, -hz], [hx, -hy, -hz], [hx, hy, 0], [-hx, hy, 0]], slope),
    face([[hx, -hy, -hz], [hx, -hy, hz], [hx, hy, 0]], gable),
    face([[-hx, -hy, hz], [-hx, -hy, -hz], [-hx, hy, 0]], gable),
  ];
  return part(0, above + hy, 0, Math.min(hx, hy, hz), faces);
}

const partsOf = {
  box: (s) => {
    const [hx, hy, hz] = [half(s.width), half(s.height), half(s.depth)];
    return [part(0, hy, 0, Math.min(hx, hy, hz), boxFaces(hx, hy, hz, { top: true }, s.colours[0], s.colours[1]))];
  },
  cube: (s) => stack(0, 0, 2 * half(s.width), 1, s.colours),
  tower: (s) => stack(0, 0, 2 * half(s.width), s.storeys, s.colours),
  pyramid: (s) => {
    const [hx, hy, hz] = [half(s.width), half(s.height), half(s.depth)];
    const apex = [0, hy, 0];
    const c = s.colours[0];
    const base = [[-hx, -hy, -hz], [hx, -hy, -hz], [hx, -hy, hz], [-hx, -hy, hz]];
    const faces = base.map((corner, i) => face([corner, base[(i + 1) % 4], apex], c));
    return [part(0, hy, 0, Math.min(hx, hy, hz), faces)];
  },
  roof: (s) => [roofPart(half(s.width), half(s.height), half(s.depth), 0, s.colours)],
  // Walls of the given height under a roof half as high as the house is deep.
  house: (s) => {
    const [hx, hy, hz] = [half(s.width), half(s.height), half(s.depth)];
    const walls = part(0, hy, 0, Math.min(hx, hy, hz), boxFaces(hx, hy, hz, { top: false }, s.colours[0], s.colours[0]));
    return [walls, roofPart(hx, half(hz), hz, 2 * hy, s.colours.slice(1))];
  },
  // Two posts of cubes with a lintel of cubes between their top ones: an
  // opening `opening` cubes wide and one fewer than `storeys` high.
  gate: (s) => {
    const e = 2 * half(s.width);
    const h = e / 2;
    const post = (s.opening + 1) * h;
    const top = h + (s.storeys - 1) * e;
    const parts = [...stack(-post, 0, e, s.storeys, [s.colours[0], s.colours[0]]),
      ...stack(post, 0, e, s.storeys, [s.colours[0], s.colours[0]])];
    for (let i = 0; i < s.opening; ++i) {
      const faces = boxFaces(h, h, h, { top: true, bottom: true, ends: false }, s.colours[1], s.colours[1]);
      parts.push(part(-post + (i + 1) * e, top, 0, h, faces));
    }
    return parts;
  },
  // An upright prism of eight sides, `width` across its flats, with a top.
  column: (s) => {
    const [hy, r] = [half(s.height), half(s.width) / Math.cos(Math.PI / 8)];
    const ring = Array.from({ length: 8 }, (_, k) => {
      const a = ((2 * k + 1) * Math.PI) / 8;
      return [r * Math.sin(a), r * Math.cos(a)];
    });
    const c = s.colours[0];
    const faces = ring.map(([x, z], k) => {
      const [nx, nz] = ring[(k + 1) % 8];
      return face([[x, -hy, z], [x, hy, z], [nx, hy, nz], [nx, -hy, nz]], c);
    });
    faces.push(face(ring.map(([x, z]) => [x, hy, z]), s.colours[1]));
    return [part(0, hy, 0, Math.min(half(s.width), hy), faces)];
  },
  // A board `width` wide and half as high, facing the shape's turn, on a
  // post `height` high that holds it up from below.
  sign: (s) => {
    const [hx, hy, hz] = [half(s.width), half(s.width / 2), signThickness / 2];
    const post = half(s.height);
    const board = part(0, 2 * post + hy, 0, hz, boxFaces(hx, hy, hz, { top: true, bottom: true }, s.colours[0], s.colours[0]));
    const stand = part(0, post, 0, hz, boxFaces(hz, post, hz, { top: false }, s.colours[1], s.colours[1]));
    return [board, stand];
  },
  // A flat square a unit above the ground, facing up; nothing to hit.
  pad: (s) => {
    const [hx, hz] = [half(s.width), half(s.depth)];
    return [part(0, 1, 0, 0, [face([[hx, 0, hz], [hx, 0, -hz], [-hx, 0, -hz], [-hx, 0, hz]], s.colours[0])])];
  },
};

// Heading h faces (sin h, cos h) in x and z: a turn of t degrees takes a
// direction at heading a to a + t.
export function turned([x, y, z], degrees) {
  const t = (degrees * Math.PI) / 180;
  const [c, s] = [Math.cos(t), Math.sin(t)];
  return [x * c + z * s, y, z * c - x * s];
}

const rounded = (point) => point.map((v) => Math.round(v) + 0);

// The shape's parts placed: { x, y, z, size, faces } with every corner a
// whole number in the object's coordinates, turned with the shape.
export function shapeParts(shape) {
  return partsOf[shape.kind](shape).map((p) => {
    const [dx, , dz] = turned([p.dx, 0, p.dz], shape.turn);
    return {
      x: Math.round(shape.x + dx),
      y: Math.round(p.y),
      z: Math.round(shape.z + dz),
      size: Math.round(p.size),
      faces: p.faces.map((f) => ({ corners: f.corners.map((c) => rounded(turned(c, shape.turn))), colour: f.colour })),
    };
  });
}

// One line naming the shape and its settings, for the object's comment,
// and back.
export function describeShape(shape) {
  return 'shape ' + JSON.stringify(shape);
}

export function shapeFromDescription(text) {
  const found = /shape (\{.*\})\s*$/.exec(text);
  if (!found) return null;
  try {
    const shape = JSON.parse(found[1]);
    if (!kinds[shape.kind]) return null;
    const made = newShape(shape.kind, 0, 0);
    for (const key of Object.keys(made)) {
      if (key === 'kind') continue;
      if (key === 'colours') {
        if (!Array.isArray(shape.colours) || shape.colours.length !== made.colours.length ||
          !shape.colours.every(Number.isInteger)) return null;
      } else if (!Number.isInteger(shape[key])) {
        return null;
      }
      made[key] = shape[key];
    }
    return made;
  } catch (e) {
    return null;
  }
}
