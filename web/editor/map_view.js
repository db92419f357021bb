// The map from above, as the replay tool's --world-map draws it: x to the
// right, z up, the 16-bit seam dashed, the start a ring with a line along
// its heading, and a grid; every object's faces as outlines.
import { start } from './editor-world_limits.js';
import { onOutline } from './editor-outline_hit.js';

const seam = 32768;

// Face f of object o from above: its corners' [x, z] on the map.
const outlineOf = (tables, o, f) =>
  tables.faces[f - 1].corners.map((v) => [o.x + tables.vertices[v - 1][0], o.z + tables.vertices[v - 1][2]]);

export class MapView {
  constructor(canvas) {
    this.canvas = canvas;
    this.centre = { x: start.x + 600, z: start.z };
    this.scale = 0.25;  // pixels per unit
  }

  get width() { return this.canvas.width; }
  get height() { return this.canvas.height; }

  toScreen(x, z) {
    return [this.width / 2 + (x - this.centre.x) * this.scale, this.height / 2 - (z - this.centre.z) * this.scale];
  }

  toWorld(px, py) {
    return { x: this.centre.x + (px - this.width / 2) / this.scale, z: this.centre.z - (py - this.height / 2) / this.scale };
  }

  zoom(factor, px = this.width / 2, py = this.height / 2) {
    const before = this.toWorld(px, py);
    this.scale = Math.min(8, Math.max(0.005, this.scale * factor));
    const after = this.toWorld(px, py);
    this.centre.x += before.x - after.x;
    this.centre.z += before.z - after.z;
  }

  pan(dx, dy) {
    this.centre.x -= dx / this.scale;
    this.centre.z += dy / this.scale;
  }

  // The grid's spacing: the snap step, or a multiple of it that keeps the
  // lines at least 12 pixels apart.
  gridSpacing(step) {
    let spacing = step;
    while (spacing * this.scale < 12) spacing *= 2;
    return spacing;
  }

  draw(tables, { selected, step, viewPoint }) {
    const g = this.canvas.getContext('2d');
    g.fillStyle = '#10141a';
    g.fillRect(0, 0, this.width, this.height);
    this.drawGrid(g, step);
    this.drawSeam(g);
    for (const o of tables.objects) {
      const chosen = selected.has(o.item);
      g.strokeStyle = chosen ? '#ffd75e' : '#8fb3d9';
      g.lineWidth = chosen ? 2 : 1;
      for (const f of o.faces) {
        g.beginPath();
        outlineOf(tables, o, f).forEach(([x, z], k) => {
          const [px, py] = this.toScreen(x, z);
          if (k === 0) g.moveTo(px, py);
          else g.lineTo(px, py);
        });
        g.closePath();
        g.stroke();
      }
    }
    this.drawMarker(g, start.x, start.z, start.heading, '#ff6b6b');
    if (viewPoint) this.drawMarker(g, viewPoint.x, viewPoint.z, viewPoint.heading, '#7dff8a');
  }

  drawGrid(g, step) {
    const spacing = this.gridSpacing(step);
    const low = this.toWorld(0, this.height);
    const high = this.toWorld(this.width, 0);
    g.lineWidth = 1;
    for (const [from, to, vertical] of [[low.x, high.x, true], [low.z, high.z, false]]) {
      for (let at = Math.ceil(from / spacing) * spacing; at <= to; at += spacing) {
        g.strokeStyle = at % (spacing * 5) === 0 ? '#2c3644' : '#1c232d';
        g.beginPath();
        if (vertical) {
          const [px] = this.toScreen(at, 0);
          g.moveTo(px, 0);
          g.lineTo(px, this.height);
        } else {
          const [, py] = this.toScreen(0, at);
          g.moveTo(0, py);
          g.lineTo(this.width, py);
        }
        g.stroke();
      }
    }
  }

  // Dashes, so that the seam is not taken for a shape's edge.
  drawSeam(g) {
    g.save();
    g.setLineDash([10, 6]);
    g.strokeStyle = '#c9a0ff';
    for (const at of [-seam, seam]) {
      const [px] = this.toScreen(at, 0);
      const [, py] = this.toScreen(0, at);
      g.beginPath();
      g.moveTo(px, 0);
      g.lineTo(px, this.height);
      g.moveTo(0, py);
      g.lineTo(this.width, py);
      g.stroke();
    }
    g.restore();
  }

  // Heading h faces (sin h, cos h) in x and z.
  drawMarker(g, x, z, heading, colour) {
    const [px, py] = this.toScreen(x, z);
    const angle = (heading * Math.PI) / 180;
    g.strokeStyle = colour;
    g.lineWidth = 2;
    g.beginPath();
    g.arc(px, py, 6, 0, 2 * Math.PI);
    g.moveTo(px, py);
    g.lineTo(px + 22 * Math.sin(angle), py - 22 * Math.cos(angle));
    g.stroke();
  }

  // The item under (px, py): the last drawn with a face whose outline
  // holds the point or passes within a few pixels of it.
  itemAt(tables, px, py) {
    const { x, z } = this.toWorld(px, py);
    const slack = 4 / this.scale;
    let found = null;
    for (const o of tables.objects) {
      if (o.faces.some((f) => onOutline(outlineOf(tables, o, f), [x, z], slack))) found = o.item;
    }
    return found;
  }
}
