#!/usr/bin/env node
// Writes the flights over the shipped worlds (scripts/flights/towers-tour.txt,
// slalom-run.txt and limits-tour.txt). Each is planned as legs (fly to a
// point at a speed and altitude, turn to a heading, hover) and flown here by
// a small autopilot over a copy of the flight model, bounces included, so
// the script it writes flies the same way through the program. Run it after
// make_worlds.mjs when a world or a leg changes, then look at the flight
// (tarnwick-replay --world W --trace F) and record its trace again
// (tests/worlds/README.md).

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const flights = join(here, '..', 'flights');

// --- The flight model, as the program has it ---------------------------------

const wrap16 = (v) => ((((v + 32768) % 65536) + 65536) % 65536) - 32768;
function roundTiesEven(v) {
    const f = Math.floor(v);
    const d = v - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return f % 2 === 0 ? f : f + 1;
}
const roundTo16 = (v) => Math.max(-32768, Math.min(32767, roundTiesEven(v)));
// The tables are worked in double from the single-precision pi and narrowed
// to float.
const pi = Math.fround(Math.PI);
const sinTable = [];
const cosTable = [];
for (let a = 0; a <= 360; ++a) {
    sinTable.push(Math.fround(Math.sin((a * pi) / 180)));
    cosTable.push(Math.fround(Math.cos((a * pi) / 180)));
}

const axisLow = 50;
const axisHigh = 100;

function applyControls(f, input) {
    if (input.axis0 < axisLow) f.turnRate = wrap16(f.turnRate - 4);
    if (input.axis0 > axisHigh) f.turnRate = wrap16(f.turnRate + 4);
    let heading = roundTo16(f.heading + f.turnRate / 5);
    if (heading < 0) heading += 360;
    if (heading > 360) heading -= 360;
    f.heading = heading;
    if (f.turnRate > 0) f.turnRate -= 2;
    if (f.turnRate < 0) f.turnRate += 2;
    if (f.turnRate > 14) f.turnRate -= 2;
    if (f.turnRate < -14) f.turnRate += 2;

    if (input.axis1 < axisLow) f.speed = wrap16(f.speed + 4);
    if (input.axis1 > axisHigh) f.speed = wrap16(f.speed - 4);
    f.posX = wrap16(roundTiesEven(f.posX + f.speed * sinTable[f.heading] * 2));
    f.posZ = wrap16(roundTiesEven(f.posZ + f.speed * cosTable[f.heading] * 2));
    if (f.speed > 0) f.speed -= 2;
    if (f.speed < 0) f.speed += 2;
    f.speed = Math.max(-24, Math.min(38, f.speed));

    if (input.climb) f.climbRate = wrap16(f.climbRate + 2);
    if (f.climbRate > 12) f.climbRate = 12;
    if (f.climbRate > 0) f.climbRate -= 1;
    if (input.descend) f.climbRate = wrap16(f.climbRate - 2);
    if (f.climbRate < -12) f.climbRate = -12;
    if (f.climbRate < 0) f.climbRate += 1;
    f.posY = Math.max(50, Math.min(32767, f.posY + f.climbRate));
}

// The scene pass's bounces: every object whose sphere holds the position
// (the restored one after a hit) reverses the speed and puts it back.
function bounces(f, objects) {
    let count = 0;
    for (const o of objects) {
        const dx = wrap16(o.x - f.posX);
        const dy = wrap16(o.y - f.posY);
        const dz = wrap16(o.z - f.posZ);
        if (o.radiusSq > dx * dx + dy * dy + dz * dz) {
            f.speed = wrap16(-f.speed);
            f.posX = f.prevX;
            f.posY = f.prevY;
            f.posZ = f.prevZ;
            ++count;
        }
    }
    return count;
}

// The objects of a world file: its numbers read in order, sections skipped.
function worldObjects(path) {
    const values = readFileSync(path, 'utf8')
        .split('\n')
        .map((l) => l.replace(/#.*/, ''))
        .join(' ')
        .split(/\s+/)
        .filter((w) => w !== '')
        .map(Number);
    let at = 0;
    const next = () => values[at++];
    const skip = (n) => {
        at += n;
    };
    skip(4 * next());
    skip(next());
    skip(3 * next());
    const faces = next();
    for (let i = 0; i < faces; ++i) skip(next() + 3);
    const objects = [];
    const count = next();
    for (let i = 0; i < count; ++i) {
        const x = next(), y = next(), z = next();
        skip(next());
        const size = next();
        objects.push({ x, y, z, radiusSq: 3 * size * size });
    }
    return objects;
}

// --- The autopilot -----------------------------------------------------------

const rest = 75;
const towards = (from, to) => wrap16(to - from);
function headingTo(f, x, z) {
    const h = (Math.atan2(towards(f.posX, x), towards(f.posZ, z)) * 180) / Math.PI;
    return h < 0 ? h + 360 : h;
}
function headingError(f, wanted) {
    let e = wanted - f.heading;
    while (e > 180) e -= 360;
    while (e <= -180) e += 360;
    return e;
}
// The turn goes on by about turnRate^2 / 20 degrees once the stick is let go.
function steer(f, wanted) {
    const coast = (f.turnRate * Math.abs(f.turnRate)) / 20;
    const e = headingError(f, wanted) - coast;
    if (e > 1.5) return 255;
    if (e < -1.5) return 0;
    return rest;
}
function drive(f, wanted) {
    if (f.speed < wanted) return 0;
    if (f.speed > wanted + 2) return 255;
    return rest;
}
// Where the climb rate carries the helicopter once the buttons are let go.
function settling(f) {
    const c = f.climbRate;
    return f.posY + (c > 0 ? (c * (c - 1)) / 2 : -((c * (c + 1)) / 2));
}
function holdAltitude(f, wanted, input) {
    const settle = settling(f);
    input.climb = settle < wanted - 8;
    input.descend = settle > wanted + 8;
}

// One frame's input for a leg, and whether the leg is done. The altitude
// is the leg's, or the last one a leg named.
function legInput(leg, f, frames, altitude, bounced) {
    const input = { axis0: rest, axis1: rest, climb: false, descend: false };
    holdAltitude(f, altitude, input);
    switch (leg.kind) {
    case 'hover':
        input.axis1 = drive(f, 0);
        return [input, frames > leg.frames];
    case 'altitude':
        input.axis1 = drive(f, 0);
        return [input, Math.abs(f.posY - altitude) <= 10 && f.climbRate === 0 && f.speed === 0];
    case 'heading': {
        input.axis0 = steer(f, leg.heading);
        input.axis1 = drive(f, leg.speed ?? 0);
        const settled = Math.abs(headingError(f, leg.heading)) <= 1 && f.turnRate === 0;
        return [input, settled && Math.abs(f.posY - altitude) <= 10 && f.climbRate === 0];
    }
    case 'to': {
        const [x, z] = leg.at;
        const wanted = headingTo(f, x, z);
        const distance = Math.hypot(towards(f.posX, x), towards(f.posZ, z));
        const behind = Math.abs(headingError(f, wanted)) > 90;
        // Close to the point its bearing swings: the heading is held there.
        if (distance > 30) input.axis0 = steer(f, wanted);
        const facing = Math.abs(headingError(f, wanted)) <= (leg.slack ?? 8);
        const braking = leg.stop && (behind || distance < (f.speed * f.speed) / 5 + 20);
        input.axis1 = drive(f, braking ? 0 : facing ? leg.speed : Math.min(leg.speed, 4));
        if (leg.untilBounce) return [input, bounced];
        if (leg.stop) return [input, f.speed === 0 && (distance < (leg.within ?? 40) || behind)];
        return [input, distance < (leg.within ?? 40) || (behind && distance < 2 * (leg.within ?? 40))];
    }
    default:
        throw new Error(`leg ${leg.kind}`);
    }
}

const buttons = (input) => (input.climb && input.descend ? 'AC' : input.climb ? 'A' : input.descend ? 'C' : '-');

// Flies the legs from the start and writes the script, the input of equal
// frames run together, each leg's lines under its note.
function plan(name, worldFile, opening, legs) {
    const objects = worldObjects(join(here, worldFile));
    const f = { posX: -1000, posY: 150, posZ: 400, heading: 90, turnRate: 0, speed: 0, climbRate: 0 };
    f.prevX = f.posX;
    f.prevY = f.posY;
    f.prevZ = f.posZ;
    const lines = opening.map((l) => `# ${l}`);
    let total = 0;
    let hits = 0;
    let altitude = f.posY;
    for (const leg of legs) {
        altitude = leg.y ?? altitude;
        let bounced = false;
        lines.push(`# ${leg.note}`);
        let run = null;
        const flush = () => {
            if (run) lines.push(`${run.count} ${run.text}`);
            run = null;
        };
        for (let frames = 1; ; ++frames) {
            const count = bounces(f, objects);
            hits += count;
            bounced ||= count > 0;
            const [input, done] = legInput(leg, f, frames, altitude, bounced);
            if (done) break;
            if (frames > (leg.limit ?? 1500)) {
                throw new Error(`${name}: "${leg.note}" does not end: ${JSON.stringify(f)}`);
            }
            const text = `${input.axis0} ${input.axis1} ${buttons(input)}`;
            if (run && run.text === text) {
                ++run.count;
            } else {
                flush();
                run = { text, count: 1 };
            }
            f.prevX = f.posX;
            f.prevY = f.posY;
            f.prevZ = f.posZ;
            applyControls(f, input);
            ++total;
        }
        flush();
        if (process.env.PLAN_DEBUG) console.log(`  ${leg.note} ${total} (${f.posX}, ${f.posY}, ${f.posZ}) ${f.heading}`);
    }
    writeFileSync(join(flights, `${name}.txt`), lines.join('\n') + '\n');
    console.log(`${name}: ${total} frames, ${hits} bounces`);
}

// --- The flights -------------------------------------------------------------

plan('towers-tour', 'towers.world',
    [
        'A tour of scripts/worlds/towers.world: down the avenue between the',
        'towers, right into a street and down it, right again along the next',
        'street out of the city, a climb above the tallest tower and back over',
        'the roofs at speed, down into the avenue from its far end and, at',
        'last, slowly into the tall glass tower by it: a bounce.',
    ],
    [
        { kind: 'hover', frames: 20, note: 'The start view, down the avenue.' },
        { kind: 'to', at: [1650, 400], speed: 14, stop: true, within: 30,
            note: 'Down the avenue, stopping at the street after the sixth column.' },
        { kind: 'heading', heading: 180, note: 'Turn right into the street.' },
        { kind: 'to', at: [1650, -50], speed: 8, stop: true, within: 20, note: 'Down the street between the towers.' },
        { kind: 'heading', heading: 270, note: 'Turn right into the next street.' },
        { kind: 'to', at: [-400, -50], speed: 10, within: 60, note: 'Along it and out of the city.' },
        { kind: 'altitude', y: 1400, note: 'Climb above the tallest tower.' },
        { kind: 'heading', heading: 60, y: 1400, note: 'Turn back to the city.' },
        { kind: 'to', at: [2600, 1400], speed: 38, y: 1400, within: 80, note: 'Over the roofs at full speed, looking down.' },
        { kind: 'to', at: [2800, 400], speed: 12, y: 1400, within: 60, note: 'Round to the far end of the avenue.' },
        { kind: 'heading', heading: 270, y: 150, note: 'Face back down the avenue and come down into it.' },
        { kind: 'to', at: [1400, 400], speed: 12, within: 40, note: 'Back along the avenue.' },
        { kind: 'heading', heading: 0, note: 'Turn to the tall glass tower on the left.' },
        { kind: 'to', at: [1200, 700], speed: 6, untilBounce: true, note: 'Slowly into it: the bounce.' },
        { kind: 'hover', frames: 60, note: 'Drift back after the bounce.' },
    ]);

const gates = [];
for (let g = 0; g < 8; ++g) gates.push({ x: -200 + 700 * g, z: 400 + Math.round(350 * Math.sin((g * Math.PI) / 3.5)) });
plan('slalom-run', 'slalom.world',
    [
        'A run through the eight gates of scripts/worlds/slalom.world, under',
        'each lintel and between its posts, weaving along the curve; then a',
        'climb, a turn and a fast flight back above the gates to the start,',
        'and down.',
    ],
    [
        { kind: 'hover', frames: 20, note: 'The start view: the first gate ahead.' },
        ...gates.flatMap((g, i) => [
            { kind: 'to', at: [g.x - 200, g.z], speed: 12, within: 30, slack: 4, note: `Line up with gate ${i + 1}.` },
            { kind: 'to', at: [g.x + 100, g.z], speed: 12, within: 30, slack: 4, note: `Through gate ${i + 1}.` },
        ]),
        { kind: 'altitude', y: 700, note: 'Climb above the lintels.' },
        { kind: 'heading', heading: 270, y: 700, note: 'Turn back.' },
        { kind: 'to', at: [-1000, 400], speed: 38, y: 700, within: 80, note: 'Back above the course at full speed.' },
        { kind: 'hover', frames: 60, y: 150, note: 'Down to where the run began.' },
    ]);

plan('limits-tour', 'limits.world',
    [
        'A flight through scripts/worlds/limits.world: the start view shows all',
        '799 listed faces; then slowly into the first layer of discs and a',
        'bounce off one, a turn and a climb out of the cloud, over it looking',
        'down, back out in front of it and a last look at it all from higher up.',
    ],
    [
        { kind: 'hover', frames: 30, note: 'The start view: every listed face at once.' },
        { kind: 'altitude', y: 230, note: 'Up to the second row of the first layer.' },
        { kind: 'to', at: [-200, 400], speed: 6, untilBounce: true, note: 'Slowly into the first layer: a bounce.' },
        { kind: 'hover', frames: 40, note: 'Drift back from it.' },
        { kind: 'heading', heading: 45, note: 'Turn left among the discs.' },
        { kind: 'altitude', y: 900, note: 'Climb out of the cloud.' },
        { kind: 'heading', heading: 90, y: 900, note: 'Face the layers again.' },
        { kind: 'to', at: [1200, 400], speed: 16, y: 900, within: 80, note: 'Over the layers, looking down at them.' },
        { kind: 'heading', heading: 270, y: 900, note: 'Turn back: from here every face looks away.' },
        { kind: 'to', at: [-1400, 400], speed: 38, within: 80, note: 'Back out in front of the cloud, above it.' },
        { kind: 'heading', heading: 90, y: 400, note: 'Down, facing the cloud and the columns behind it.' },
        { kind: 'hover', frames: 60, note: 'The whole cloud again, from higher up.' },
    ]);

plan('valley-run', 'valley.world',
    [
        'A run along scripts/worlds/valley.world, made in the world editor:',
        'between the slopes of the pyramids, through the red gate and the',
        'blue one, over the two pads to the tower at the end; then up above',
        'it, a turn, and a fast flight back above the valley to the start.',
    ],
    [
        { kind: 'hover', frames: 20, note: 'The start view: the valley and its red gate.' },
        { kind: 'to', at: [600, 400], speed: 12, within: 30, slack: 4, note: 'Line up with the red gate.' },
        { kind: 'to', at: [1000, 400], speed: 12, within: 30, slack: 4, note: 'Through the red gate.' },
        { kind: 'to', at: [2400, 400], speed: 12, within: 30, slack: 4, note: 'Over the first pad to the blue gate.' },
        { kind: 'to', at: [2800, 400], speed: 12, within: 30, slack: 4, note: 'Through the blue gate.' },
        { kind: 'to', at: [4200, 400], speed: 16, within: 60, note: 'Along the valley to the tower.' },
        { kind: 'altitude', y: 1000, note: 'Climb above the tower.' },
        { kind: 'heading', heading: 270, y: 1000, note: 'Turn back.' },
        { kind: 'to', at: [-1000, 400], speed: 38, y: 1000, within: 80, note: 'Back above the valley at full speed.' },
        { kind: 'hover', frames: 60, y: 150, note: 'Down to where the run began.' },
    ]);

plan('harbour-tour', 'harbour.world',
    [
        'A tour of scripts/worlds/harbour.world, made in the world editor: up',
        'over the warehouses and the yellow cranes on the quay, out over the',
        'water to the lighthouse at the end of the breakwater, back low',
        'across the piers and their boats, and home above the town.',
    ],
    [
        { kind: 'hover', frames: 20, note: 'The start view: the warehouses along the quay.' },
        { kind: 'to', at: [0, 400], speed: 12, within: 40, note: 'Towards the town.' },
        { kind: 'altitude', y: 420, note: 'Up over the roofs.' },
        { kind: 'to', at: [3800, -400], speed: 16, y: 420, within: 50, note: 'Over the warehouses and the cranes, out to sea.' },
        { kind: 'to', at: [4000, -1350], speed: 10, y: 200, within: 60, note: 'Down to the lighthouse.' },
        { kind: 'heading', heading: 270, y: 200, note: 'Turn back along the breakwater.' },
        { kind: 'to', at: [900, -900], speed: 20, y: 200, within: 60, note: 'Low over the water, across the piers.' },
        { kind: 'altitude', y: 600, note: 'Climb above the town.' },
        { kind: 'to', at: [-1000, 400], speed: 30, y: 600, within: 80, note: 'Home above the quay.' },
        { kind: 'hover', frames: 60, y: 150, note: 'Down to where the tour began.' },
    ]);

const canyonCentre = (x) => 400 + Math.round(400 * Math.sin(x / 800));
const canyonPoints = [];
for (let x = -200; x <= 5200; x += 300) canyonPoints.push([x, canyonCentre(x)]);
plan('canyon-run', 'canyon.world',
    [
        'A run along scripts/worlds/canyon.world, made in the world editor:',
        'low between the walls of towers, following the canyon as it bends',
        'left and right, to the red pad at its end; then up out of it and',
        'back above the towers at full speed.',
    ],
    [
        { kind: 'hover', frames: 20, note: 'The start view: the mouth of the canyon.' },
        { kind: 'altitude', y: 250, note: 'Up to the height of the run.' },
        ...canyonPoints.map((at, i) => ({ kind: 'to', at, speed: 8, within: 40, slack: 6, note: `Along the canyon, point ${i + 1}.` })),
        { kind: 'altitude', y: 1300, note: 'Up out of the canyon.' },
        { kind: 'heading', heading: 270, y: 1300, note: 'Turn back.' },
        { kind: 'to', at: [-1000, 400], speed: 38, y: 1300, within: 80, note: 'Back above the towers at full speed.' },
        { kind: 'hover', frames: 60, y: 150, note: 'Down to where the run began.' },
    ]);
