// Where a point of the world is on the editor's page, through the map's own
// transform: what the editor's tests and its benchmark drag and click at.
export async function mapPoint(page, x, z) {
  const box = await page.locator('#map').boundingBox();
  const [px, py] = await page.evaluate(([wx, wz]) => {
    const canvas = document.getElementById('map');
    return window.editor.map.toScreen(wx, wz).map((v, k) => v / (k ? canvas.height : canvas.width));
  }, [x, z]);
  return [box.x + px * box.width, box.y + py * box.height];
}
