// Deleting items from the model. The kept faces that only the deleted
// objects listed go with them, and so do the kept vertices that only those
// faces used, so that they count against no limit and are not saved. A
// face or vertex that no object used to begin with stays: the author may
// rely on it. What stays keeps its order, renumbered.

const pointsOf = (face) => [...face.corners, face.base, face.tip];
const listedBy = (items) => new Set(items.flatMap((item) => item.object?.faces ?? []));

// Each kept record's new number (from 1), or 0 where it goes.
function numbering(keep) {
  let n = 0;
  return keep.map((kept) => (kept ? ++n : 0));
}

// The model without the items whose indices `gone` holds.
export function withoutItems(model, gone) {
  const items = model.items.filter((_, i) => !gone.has(i));
  const [before, after] = [listedBy(model.items), listedBy(items)];
  const { vertices, faces } = model.kept;
  const keepFace = faces.map((_, k) => !before.has(k + 1) || after.has(k + 1));
  const used = (keep) => new Set(faces.flatMap((f, k) => (keep[k] ? pointsOf(f) : [])));
  const [stayingUse, goingUse] = [used(keepFace), used(keepFace.map((kept) => !kept))];
  const keepVertex = vertices.map((_, k) => stayingUse.has(k + 1) || !goingUse.has(k + 1));
  const [faceNumber, vertexNumber] = [numbering(keepFace), numbering(keepVertex)];
  const vertex = (v) => vertexNumber[v - 1];
  return {
    ...model,
    kept: {
      vertices: vertices.filter((_, k) => keepVertex[k]),
      faces: faces.filter((_, k) => keepFace[k])
        .map((f) => ({ ...f, corners: f.corners.map(vertex), base: vertex(f.base), tip: vertex(f.tip) })),
    },
    items: items.map((item) => (item.object
      ? { ...item, object: { ...item.object, faces: item.object.faces.map((f) => faceNumber[f - 1]) } }
      : item)),
  };
}
