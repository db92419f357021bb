// Whether a point of the map is on a face as it shows from above: inside
// the polygon of its corners, or within `slack` of one of its edges, since
// a wall seen from above is only a line and a thin board hardly more.
// Points are [x, z] pairs.

function distanceToSegment([x, z], [ax, az], [bx, bz]) {
  const [dx, dz] = [bx - ax, bz - az];
  const length = dx * dx + dz * dz;
  const t = length ? Math.min(1, Math.max(0, ((x - ax) * dx + (z - az) * dz) / length)) : 0;
  return Math.hypot(x - (ax + t * dx), z - (az + t * dz));
}

export function onOutline(outline, point, slack) {
  const [x, z] = point;
  let inside = false;
  for (let i = 0, j = outline.length - 1; i < outline.length; j = i++) {
    const [a, b] = [outline[i], outline[j]];
    if (distanceToSegment(point, a, b) <= slack) return true;
    // Even-odd: each edge crossed by a ray from the point towards +x.
    if ((a[1] > z) !== (b[1] > z) && x < a[0] + ((z - a[1]) * (b[0] - a[0])) / (b[1] - a[1])) inside = !inside;
  }
  return inside;
}
