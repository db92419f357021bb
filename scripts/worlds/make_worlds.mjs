#!/usr/bin/env node
// Writes the shipped worlds (towers, slalom, limits) beside this script, in
// the layout `tarnwick-replay --print-world` prints: a comment for each
// section and each record. The .world files are committed; run this again
// (node scripts/worlds/make_worlds.mjs) only to change them, and record the
// flights' traces again after (tests/worlds/README.md).

import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

// The checks a world file must pass, so that a mistake here fails now
// rather than when the file is loaded.
const limits = { dials: 10, palette: 15, vertices: 800, faces: 800, objects: 800, listed: 799, objectFaces: 10 };
const int16 = (v) => Number.isInteger(v) && v >= -32768 && v <= 32767;

// A fixed-seed generator, so the worlds come out the same every run.
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
}

class World {
    constructor() {
        this.dials = [];
        this.palette = [];
        this.vertices = [];
        this.faces = [];
        this.objects = [];
    }

    dial(x, y, radius, colour, note) {
        this.dials.push({ values: [x, y, radius, colour], note });
    }

    vertex(x, y, z, note) {
        this.vertices.push({ values: [x, y, z], note });
        return this.vertices.length;
    }

    face(corners, base, tip, colour, note) {
        if (corners.length < 3 || corners.length > 12) throw new Error(`face of ${corners.length} corners`);
        if (colour < 1 || colour > 14) throw new Error(`face colour ${colour}`);
        this.faces.push({ corners, base, tip, colour, note });
        return this.faces.length;
    }

    object(x, y, z, faces, size, note) {
        if (faces.length > limits.objectFaces) throw new Error(`object of ${faces.length} faces`);
        this.objects.push({ values: [x, y, z], faces, size, note });
        return this.objects.length;
    }

    check(name) {
        const fail = (why) => {
            throw new Error(`${name}: ${why}`);
        };
        if (this.dials.length < 2 || this.dials.length > limits.dials) fail('dial count');
        if (this.palette.length > limits.palette) fail('palette size');
        if (this.vertices.length > limits.vertices) fail(`${this.vertices.length} vertices`);
        if (this.faces.length > limits.faces) fail(`${this.faces.length} faces`);
        if (this.objects.length > limits.objects) fail(`${this.objects.length} objects`);
        const listed = this.objects.reduce((n, o) => n + o.faces.length, 0);
        if (listed > limits.listed) fail(`${listed} listed faces`);
        for (const v of this.vertices) if (!v.values.every(int16)) fail(`vertex ${v.values}`);
        for (const f of this.faces) {
            for (const v of [...f.corners, f.base, f.tip]) {
                if (v < 1 || v > this.vertices.length) fail(`face names vertex ${v}`);
            }
        }
        for (const o of this.objects) {
            if (!o.values.every(int16)) fail(`object at ${o.values}`);
            if (3 * o.size * o.size > 2147483647) fail(`object size ${o.size}`);
            for (const f of o.faces) if (f < 1 || f > this.faces.length) fail(`object names face ${f}`);
        }
        return listed;
    }

    text(opening) {
        const lines = opening.map((l) => (l ? `# ${l}` : '#'));
        lines.push('', '# A world: five sections, each led by its count, in this order. Whole',
            "# numbers separated by white space; '#' starts a comment that runs to the", '# end of its line.');
        const record = (values, comment) => `${values}  # ${comment}`;
        const named = (kind, i, note) => (note ? `${kind} ${i}: ${note}` : `${kind} ${i}`);

        lines.push('', '# Dials, at most 10: centre x, centre y, radius and colour attribute,',
            '# in screen pixels (x to the right, y down). The panel strip the',
            '# dials are drawn into runs from x 80 to 240 and y 160 to 199. Dial 2',
            '# carries the heading needle, so there are at least 2.');
        lines.push(record(this.dials.length, 'dials'));
        this.dials.forEach((d, i) => lines.push(record(d.values.join(' '), named('dial', i + 1, d.note))));

        lines.push('', '# Palette, at most 15 entries: the colour (0 to 15) that attributes 1,',
            '# 2, ... show. 13 is the sky, 14 the ground and the horizon, 15 the', '# outlines and text.');
        lines.push(record(this.palette.length, 'palette entries'));
        this.palette.forEach((c, i) => lines.push(record(c, `attribute ${i + 1}`)));

        lines.push('', '# Vertices, at most 800: x, y and z, local to the shapes that use',
            "# them (an object's position is added); y is up. Numbered from 1.");
        lines.push(record(this.vertices.length, 'vertices'));
        this.vertices.forEach((v, i) => lines.push(record(v.values.join(' '), named('vertex', i + 1, v.note))));

        lines.push('', '# Faces, at most 800: the corner count n (3 to 12); the n corner',
            '# vertices in order around the face; the normal base, a vertex on',
            '# the face, and the normal tip, a short way out along its outward',
            '# normal (the face shows while the tip is not farther from the eye',
            '# than the base); the colour attribute, 1 to 14. Numbered from 1.');
        lines.push(record(this.faces.length, 'faces'));
        this.faces.forEach((f, i) => {
            const values = `${f.corners.length}  ${f.corners.join(' ')}  ${f.base} ${f.tip}  ${f.colour}`;
            lines.push(record(values, named('face', i + 1, f.note)));
        });

        lines.push('', '# Objects, at most 800: the position x, y, z; the face count k (0 to',
            '# 10, at most 799 in the whole world); k face numbers; the size, whose',
            '# square times 3 is the squared radius of the collision sphere (a',
            "# cube's half-edge reaches its corners).");
        lines.push(record(this.objects.length, 'objects'));
        this.objects.forEach((o, i) => {
            const listed = o.faces.length > 0 ? `  ${o.faces.join(' ')}` : '';
            const values = `${o.values.join(' ')}  ${o.faces.length}${listed}  ${o.size}`;
            lines.push(record(values, named('object', i + 1, o.note)));
        });
        return lines.join('\n') + '\n';
    }
}

// The built-in world's dials and palette.
function builtInPanel(world) {
    world.dial(100, 180, 19, 2);
    world.dial(150, 180, 19, 2, 'the heading');
    world.dial(200, 185, 10, 3);
    world.dial(230, 185, 10, 3);
    world.palette = [1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12, 9, 2, 0];
}

// The cube of edge 100 round its centre, as the built-in world has it; each
// face's normal runs from the middle of the face 10 units out.
function cubeVertices(world) {
    const v = {};
    const corners = [[50, -50, 50], [50, -50, -50], [-50, -50, -50], [-50, -50, 50],
        [50, 50, 50], [50, 50, -50], [-50, 50, -50], [-50, 50, 50]];
    corners.forEach((c, i) => {
        v[i + 1] = world.vertex(...c, `cube corner ${i + 1}`);
    });
    const normals = { '-z': [0, 0, -1], '+z': [0, 0, 1], '+x': [1, 0, 0], '-x': [-1, 0, 0], top: [0, 1, 0] };
    for (const [side, [x, y, z]] of Object.entries(normals)) {
        v[`${side} base`] = world.vertex(50 * x, 50 * y, 50 * z, `middle of the cube's ${side} side`);
        v[`${side} tip`] = world.vertex(60 * x, 60 * y, 60 * z, `its normal tip`);
    }
    return v;
}

// One cube's five faces (no underside) in a top and a side colour.
function cubeFaces(world, v, top, side, name) {
    const f = (corners, key, colour, which) =>
        world.face(corners.map((c) => v[c]), v[`${key} base`], v[`${key} tip`], colour, `${name} ${which}`);
    return {
        top: f([5, 6, 7, 8], 'top', top, 'top'),
        '+x': f([1, 2, 6, 5], '+x', side, '+x side'),
        '-x': f([3, 4, 8, 7], '-x', side, '-x side'),
        '-z': f([2, 3, 7, 6], '-z', side, '-z side'),
        '+z': f([1, 4, 8, 5], '+z', side, '+z side'),
    };
}

const sides = ['+x', '-x', '-z', '+z'];

// A city of towers: stacks of the cube on a grid of streets 200 wide, with
// an avenue 500 wide down the middle along the start's line (z = 400) and
// a few tall towers, most of them by it.
function towers() {
    const world = new World();
    builtInPanel(world);
    const v = cubeVertices(world);
    const schemes = [
        cubeFaces(world, v, 7, 8, 'grey tower'),
        cubeFaces(world, v, 3, 1, 'blue tower'),
        cubeFaces(world, v, 12, 6, 'brick tower'),
        cubeFaces(world, v, 7, 11, 'glass tower'),
    ];
    const columns = [0, 300, 600, 900, 1200, 1500, 1800, 2100];
    const rows = [-500, -200, 100, 700, 1000, 1300];
    // Tall glass towers: four by the avenue, one a row behind it.
    const tall = { '600,100': 9, '1200,700': 12, '1800,100': 10, '2100,700': 8, '300,1000': 7 };
    const next = random(20240611);
    let tower = 0;
    for (const z of rows) {
        for (const x of columns) {
            const key = `${x},${z}`;
            const storeys = tall[key] ?? 1 + Math.floor(next() * 4);
            const scheme = tall[key] ? schemes[3] : schemes[Math.floor(next() * 3)];
            ++tower;
            for (let s = 0; s < storeys; ++s) {
                const top = s === storeys - 1;
                const faces = sides.map((side) => scheme[side]);
                if (top) faces.unshift(scheme.top);
                world.object(x, 50 + 100 * s, z, faces, 50,
                    `tower ${tower} at (${x}, ${z}), storey ${s + 1} of ${storeys}`);
            }
        }
    }
    const listed = world.check('towers');
    return {
        world,
        opening: [
            'towers.world: a city of towers. 48 towers of stacked cubes (edge 100)',
            'stand on a grid of streets 200 wide, six rows of eight from x 0 to',
            '2100; the avenue between the rows at z 100 and z 700 runs straight',
            'ahead of the start at (-1000, 150, 400). Five tall glass towers (7 to',
            '12 storeys) rise above the rest, four of them by the avenue.',
            `${world.objects.length} objects list ${listed} faces.`,
        ],
    };
}

// A slalom course: eight gates ahead of the start, each two posts of four
// cubes with a lintel of three across their tops, red and blue in turn,
// along a curve that swings either side of the start's line.
function slalom() {
    const world = new World();
    builtInPanel(world);
    const v = cubeVertices(world);
    v['bottom base'] = world.vertex(0, -50, 0, "middle of the cube's underside");
    v['bottom tip'] = world.vertex(0, -60, 0, 'its normal tip');
    const colours = [
        { name: 'red', top: 12, side: 4 },
        { name: 'blue', top: 3, side: 1 },
    ];
    const schemes = colours.map((c) => {
        const faces = cubeFaces(world, v, c.top, c.side, `${c.name} gate's`);
        faces.bottom = world.face([1, 4, 3, 2].map((k) => v[k]), v['bottom base'], v['bottom tip'], c.side,
            `${c.name} gate's underside`);
        return faces;
    });
    const gates = 8;
    for (let g = 0; g < gates; ++g) {
        const x = -200 + 700 * g;
        const z = 400 + Math.round(350 * Math.sin((g * Math.PI) / 3.5));
        const scheme = schemes[g % 2];
        const name = `gate ${g + 1} (${colours[g % 2].name}) at x ${x}`;
        for (const [post, side, inner] of [[200, 'left', '-z'], [-200, 'right', '+z']]) {
            // With +x ahead, +z is on the left; the side against the lintel's
            // end is left out of the top cube.
            for (let s = 0; s < 4; ++s) {
                const faces = sides.filter((f) => s < 3 || f !== inner).map((f) => scheme[f]);
                if (s === 3) faces.unshift(scheme.top);
                world.object(x, 50 + 100 * s, z + post, faces, 50,
                    `${name}, ${side} post, cube ${s + 1}`);
            }
        }
        for (const dz of [-100, 0, 100]) {
            world.object(x, 350, z + dz, [scheme.top, scheme['+x'], scheme['-x'], scheme.bottom], 50,
                `${name}, lintel`);
        }
    }
    const listed = world.check('slalom');
    return {
        world,
        opening: [
            'slalom.world: a slalom course of eight gates to fly through, red and',
            'blue in turn, 700 apart along x from x -200, ahead of the start at',
            '(-1000, 150, 400) facing +x. The gates swing along a curve up to 350',
            'either side of the start\'s line (z 400). Each is two posts of four',
            'cubes (edge 100) with a lintel of three cubes across their tops: an',
            `opening 300 wide and 300 high. ${world.objects.length} objects list ${listed} faces.`,
        ],
    };
}

// A polygon's corners from a ring of n vertices: k of them spread evenly
// round it from offset, so the ring's centre lies inside.
function ringCorners(ring, k, offset) {
    const n = ring.length;
    const picked = [];
    for (let i = 0; i < k; ++i) picked.push(ring[(offset + Math.floor((i * n) / k)) % n]);
    return picked;
}

// A ring of n vertices of the given radius round (0, cy, 0) in the plane
// x = 0, its centre and a tip 10 out towards -x: a disc that faces the
// start from ahead of it.
function disc(world, n, radius, cy, name) {
    const ring = [];
    for (let k = 0; k < n; ++k) {
        const a = (2 * Math.PI * k) / n;
        ring.push(world.vertex(0, cy + Math.round(radius * Math.cos(a)), Math.round(radius * Math.sin(a)),
            `${name}, rim ${k + 1}`));
    }
    const base = world.vertex(0, cy, 0, `${name}, centre`);
    const tip = world.vertex(-10, cy, 0, `${name}, normal tip`);
    return { ring, base, tip, radius };
}

// Every table as full as the checks allow: 10 dials, 15 palette entries,
// 800 vertices, 800 faces (of 3 to 12 corners), 800 objects, 799 listed
// faces, 10 on each column. Every listed face faces the start and has its
// centre in view from it, so the first frame fills the visible-face table.
function limitsWorld() {
    const world = new World();
    for (let d = 0; d < 10; ++d) {
        world.dial(96 + 32 * (d % 5), d < 5 ? 170 : 190, 8, d % 2 ? 3 : 2, d === 1 ? 'the heading' : '');
    }
    // Twelve colours for the faces (green, the ground's, left out), then the
    // sky, the ground and the outlines as in the built-in world.
    world.palette = [1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 9, 2, 0];
    const faceColour = (i) => 1 + (i % 12);

    // 42 discs of 12 rim vertices, 9 hexagons and 10 column discs: 14,
    // 8 and 14 vertices each, 800 in all.
    const discs = [];
    for (let j = 0; j < 42; ++j) discs.push(disc(world, 12, 18 + j, 0, `disc ${j + 1}`));
    const hexagons = [];
    for (let h = 0; h < 9; ++h) hexagons.push(disc(world, 6, 30 + 5 * h, 0, `hexagon ${h + 1}`));
    const columnDiscs = [];
    for (let c = 0; c < 10; ++c) columnDiscs.push(disc(world, 12, 32, -360 + 80 * c, `column disc ${c + 1}`));

    // Each disc drawn 15 ways (3 to 12 corners, then five more of 12) and
    // each hexagon 10 ways (3 to 6 corners), each in its own colour: 720
    // faces for the single objects; 80 for the columns.
    const singles = [];
    discs.forEach((d, j) => {
        for (let w = 0; w < 15; ++w) {
            const k = w < 10 ? 3 + w : 12;
            const colour = faceColour(j * 5 + w * 7);
            const f = world.face(ringCorners(d.ring, k, w), d.base, d.tip, colour, `disc ${j + 1}, ${k} corners`);
            singles.push({ face: f, radius: d.radius, what: `disc ${j + 1}` });
        }
    });
    const hexagonCorners = [3, 4, 5, 6, 6, 5, 4, 3, 6, 6];
    hexagons.forEach((d, h) => {
        hexagonCorners.forEach((k, w) => {
            const colour = faceColour(h * 3 + w * 5);
            const f = world.face(ringCorners(d.ring, k, w), d.base, d.tip, colour,
                `hexagon ${h + 1}, ${k} corners`);
            singles.push({ face: f, radius: d.radius, what: `hexagon ${h + 1}` });
        });
    });
    const columns = [];
    for (let m = 0; m < 8; ++m) {
        columns.push(columnDiscs.map((d, c) => {
            const k = 4 + ((c + m) % 9);
            return world.face(ringCorners(d.ring, k, m), d.base, d.tip, faceColour(m * 2 + c),
                `column ${m + 1}, disc ${c + 1}, ${k} corners`);
        }));
    }
    // One face is left unlisted: 799 is all one frame can show.
    singles.pop();

    // The single faces in a shuffled order, laid out in layers across the
    // view 200 apart from 400 ahead of the start, each layer a grid 150 apart
    // that fills three quarters of the view at its distance, every other
    // layer shifted by half a step.
    const next = random(799);
    for (let i = singles.length - 1; i > 0; --i) {
        const j = Math.floor(next() * (i + 1));
        [singles[i], singles[j]] = [singles[j], singles[i]];
    }
    const eye = { x: -1000, y: 150, z: 400 };
    const step = 150;
    let placed = 0;
    for (let layer = 0; placed < singles.length; ++layer) {
        const ahead = 400 + 200 * layer;
        const x = eye.x + ahead;
        const shift = layer % 2 ? step / 2 : 0;
        const half = 0.75 * 0.8 * ahead;
        const top = eye.y + 0.75 * 0.5 * ahead;
        for (let y = 80 + shift / 2; y <= top && placed < singles.length; y += step) {
            for (let dz = -half + ((half + shift) % step); dz <= half && placed < singles.length; dz += step) {
                const s = singles[placed++];
                const size = Math.round(s.radius / Math.sqrt(3));
                world.object(x, Math.round(y), Math.round(eye.z + dz), [s.face], size,
                    `${s.what} in layer ${layer + 1}`);
            }
        }
    }
    // The columns stand behind the layers, 800 tall; the sphere holds the
    // middle two discs of each.
    for (let m = 0; m < 8; ++m) {
        world.object(1800, 430, 400 + 400 * (m - 3.5), columns[m], 40, `column ${m + 1}`);
    }
    // The rest of the object table: objects of no face and no sphere on the
    // ground ahead, which the scene pass walks over like any other.
    for (let e = 0; world.objects.length < limits.objects; ++e) {
        world.object(-800 + 40 * e, 0, 400 + (e % 2 ? 300 : -300), [], 0, 'no face, no sphere');
    }
    const listed = world.check('limits');
    if (world.vertices.length !== 800 || world.faces.length !== 800 || world.objects.length !== 800 ||
        listed !== 799) {
        throw new Error(`limits: ${world.vertices.length} vertices, ${world.faces.length} faces, ` +
            `${world.objects.length} objects, ${listed} listed`);
    }
    return {
        world,
        opening: [
            'limits.world: a world at the limits, for the benchmark and the soak.',
            'Every table is as full as the checks allow: 10 dials, 15 palette',
            'entries, 800 vertices, 800 faces of 3 to 12 corners, 800 objects and',
            '799 listed faces (all one frame can show), 10 on each of the eight',
            'columns. The faces are discs and hexagons facing the start at',
            '(-1000, 150, 400), in layers 200 apart from 400 ahead of it, with the',
            'columns behind: all 799 are in view at the start. The last 73 objects',
            'list no face and have no sphere; they fill the object table.',
        ],
    };
}

for (const [name, make] of [['towers', towers], ['slalom', slalom], ['limits', limitsWorld]]) {
    const { world, opening } = make();
    writeFileSync(join(here, `${name}.world`), world.text(opening));
}
