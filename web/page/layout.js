// The picture's size on screen: the program's 320x200 page shown in whole
// device pixels, in the scaling mode of the settings ("fill" unless changed),
// with the help in whatever room it leaves.
const stage = document.getElementById('stage');
const raster = document.getElementById('raster');
const view = document.getElementById('view');
const screenCanvas = document.getElementById('screen');
const help = document.getElementById('help');
const info = document.getElementById('info');
const lines = document.getElementById('lines');
const actions = document.getElementById('actions');

// The last page the program put (an ImageData of 320x200), drawn again
// whenever the view is resized, which clears it. A view of the page's own
// size takes it as it is; a larger one is scaled from #screen, which is put
// only when the page has changed since. The canvases' contexts are taken
// at the first draw, so that importing the module does nothing.
let shownPage = null;
let screenHoldsPage = false;
let viewContext = null;
let screenContext = null;
function drawView() {
  if (!shownPage) return;
  viewContext ??= view.getContext('2d', { alpha: false });
  if (view.width === shownPage.width && view.height === shownPage.height) {
    viewContext.putImageData(shownPage, 0, 0);
    return;
  }
  screenContext ??= screenCanvas.getContext('2d', { alpha: false });
  if (!screenHoldsPage) screenContext.putImageData(shownPage, 0, 0);
  screenHoldsPage = true;
  viewContext.imageSmoothingEnabled = false;
  viewContext.drawImage(screenCanvas, 0, 0, view.width, view.height);
}

// Called with each page the program puts, the title's included.
export function showPage(page) {
  shownPage = page;
  screenHoldsPage = false;
  drawView();
}

// The page's size in device pixels for the room the raster's row has (in
// device pixels too), in the scaling mode chosen, and how large it shows;
// null when not even one of each fits.
//   4:3          320m x 200m, shown 320m x 240m: the rows stretched
//                smoothly, as the desktop window does.
//   integer      320m x 200m shown as it is: square pixels.
//   integer-4:3  320mx x 200my, mx and my whole, shown as it is: for the
//                widest mx that fits, the my nearest 1.2 mx (5 x 6 is
//                exactly 4:3); 1.2 mx is never half-way between two. Where
//                that is 1 x 1 or 2 x 2, square, the integer picture.
//   sharp        the largest 4:3 picture that fits, in whole device
//                pixels, drawn at the largest whole multiple of 320 x 200
//                it holds and smoothed from there: each edge blurred by
//                less than one device pixel, since the smooth step is less
//                than twice.
export function pictureSize(mode, roomWidth, roomHeight) {
  const across = Math.floor(roomWidth / 320);
  const exact = (mx, my, shownHeight = 200 * my) =>
    ({ width: 320 * mx, height: 200 * my, shownWidth: 320 * mx, shownHeight });
  if (mode === 'sharp') {
    const shownWidth = Math.floor(Math.min(roomWidth, roomHeight * 4 / 3));
    const shownHeight = Math.floor(shownWidth * 3 / 4);
    if (shownWidth < 320 || shownHeight < 240) return null;
    return {
      width: 320 * Math.floor(shownWidth / 320), height: 200 * Math.floor(shownHeight / 200), shownWidth, shownHeight,
    };
  }
  if (mode === 'integer' || mode === 'integer-4:3') {
    const down = Math.floor(roomHeight / 200);
    if (mode === 'integer') {
      const m = Math.min(across, down);
      return m < 1 ? null : exact(m, m);
    }
    for (let mx = across; mx > 2; --mx) {
      const my = Math.round(1.2 * mx);
      if (my <= down) return exact(mx, my);
    }
    // 1 by 1 and 2 by 2 are square: the largest square multiple is as near.
    const m = Math.min(across, down);
    return m < 1 ? null : exact(m, m);
  }
  const m = Math.min(across, Math.floor(roomHeight / 240));
  return m < 1 ? null : exact(m, m, 240 * m);
}

// The share a picture should at least have of a touch screen: of its width
// upright, of its height on its side.
export const fillingShare = 0.8;

// The default mode, "fill": the exact 4:3 picture, unless the touch
// controls are on and it would take less than fillingShare of the screen,
// where the sharp one. A desktop keeps the largest exact picture.
function fillingSize(roomWidth, roomHeight, pixelRatio) {
  const exact = pictureSize('4:3', roomWidth, roomHeight);
  if (!stage.classList.contains('touching')) return exact;
  const upright = stage.clientHeight >= stage.clientWidth;
  const share = !exact ? 0
    : upright ? exact.shownWidth / (stage.clientWidth * pixelRatio) : exact.shownHeight / (stage.clientHeight * pixelRatio);
  return share >= fillingShare ? exact : pictureSize('sharp', roomWidth, roomHeight) ?? exact;
}

let scaleMode = 'fill';
export function setScaleMode(mode) {
  scaleMode = mode;
  layout();
}

function sizeThatFits(pixelRatio) {
  stage.classList.remove('sized');
  const room = raster.getBoundingClientRect();
  const [width, height] = [room.width * pixelRatio, room.height * pixelRatio];
  return scaleMode === 'fill' ? fillingSize(width, height, pixelRatio) : pictureSize(scaleMode, width, height);
}

// The browser paints the canvas into its layout box snapped to whole
// layout pixels: device pixels where layout works in device pixels, CSS
// pixels where a pixel ratio is only emulated (headless Chromium's). In the
// second a box is a whole number of device pixels wide only if it is a
// whole number of CSS pixels, 1280 device pixels at 3 never. The
// device-pixel-content-box size tells the two apart: it is the snapped
// width in the unit layout works in.
let layoutPixel = (pixelRatio) => 1 / pixelRatio;
function learnLayoutPixel([entry]) {
  const [size] = entry.devicePixelContentBoxSize ?? [];
  if (!size) return;
  const pixelRatio = window.devicePixelRatio || 1;
  const inDevicePixels = Math.abs(size.inlineSize - view.offsetWidth * pixelRatio) <= 2;
  const assumed = layoutPixel(pixelRatio) === 1 / pixelRatio;
  if (inDevicePixels === assumed) return;
  layoutPixel = inDevicePixels ? (ratio) => 1 / ratio : () => 1;
  // After this delivery, so that the change of size is not one more.
  requestAnimationFrame(layout);
}

// The canvas's device pixels are the page's pixels whole only where the
// painted box is exactly the picture's device pixels, with its corner on
// one. The layout box is first moved and sized onto whole layout pixels,
// so that snapping leaves it as it is; a transform then takes that box to
// the picture's own size in device pixels (less than a layout pixel
// away), its top left corner to the nearest device pixel.
function sizeOnLayoutPixels(pixelRatio, size) {
  const unit = layoutPixel(pixelRatio);
  const snap = (value) => Math.max(unit, Math.round(value / unit) * unit);
  view.style.transform = '';
  view.style.width = snap(size.shownWidth / pixelRatio) + 'px';
  view.style.height = snap(size.shownHeight / pixelRatio) + 'px';
}
// Called on a box sizeOnLayoutPixels has just sized, with no transform.
function placeOnDevicePixels(pixelRatio, size) {
  const unit = layoutPixel(pixelRatio);
  view.style.left = '';
  view.style.top = '';
  let box = view.getBoundingClientRect();
  view.style.left = Math.round(box.left / unit) * unit - box.left + 'px';
  view.style.top = Math.round(box.top / unit) * unit - box.top + 'px';
  box = view.getBoundingClientRect();
  const scaleX = size.shownWidth / pixelRatio / box.width;
  const scaleY = size.shownHeight / pixelRatio / box.height;
  const moveX = Math.round(box.left * pixelRatio) / pixelRatio - box.left;
  const moveY = Math.round(box.top * pixelRatio) / pixelRatio - box.top;
  view.style.transform = `translate(${moveX}px, ${moveY}px) scale(${scaleX}, ${scaleY})`;
}

// The arrangements of the stage to choose from, the roomiest first. With
// the touch controls, "spread" lets them lie over the picture's margins
// (its black corners) instead of keeping bands of their own, and
// "cramped" lays the lines over the top of the picture as well.
function arrangements() {
  return stage.classList.contains('touching') ? [[], ['spread'], ['spread', 'cramped']] : [[], ['cramped']];
}

// The arrangement and picture size that fit best: with the touch controls
// the largest picture, the roomiest arrangement of those that give it;
// without, the roomiest unless its picture is smaller than one CSS pixel
// to the page's pixel, where the cramped one gives a larger.
function chooseArrangement(pixelRatio) {
  const choices = arrangements();
  const fits = choices.map((classes) => {
    stage.classList.remove('spread', 'cramped');
    stage.classList.add(...classes);
    return sizeThatFits(pixelRatio);
  });
  const area = (size) => (size ? size.shownWidth * size.shownHeight : 0);
  const largest = Math.max(...fits.map(area));
  const touching = stage.classList.contains('touching');
  const chosen = largest === 0 ? choices.length - 1
    : fits.findIndex((size) => area(size) === largest || (!touching && size?.shownWidth / pixelRatio >= 320));
  stage.classList.remove('spread', 'cramped');
  stage.classList.add(...choices[chosen]);
  return fits[chosen] ?? pictureSize(scaleMode === 'fill' ? '4:3' : scaleMode, 320, 240);
}

// How far the buttons reach into the screen from the side they sit on
// (the left, or the right when left-handed), in CSS pixels: where they
// take a second column, past the column they are given.
function buttonsReach() {
  const stageBox = stage.getBoundingClientRect();
  const mirrored = stage.classList.contains('left-handed');
  let reach = 0;
  for (const button of actions.children) {
    if (button.getClientRects().length === 0) continue;
    const box = button.getBoundingClientRect();
    reach = Math.max(reach, mirrored ? stageBox.right - box.left : box.right - stageBox.left);
  }
  return reach;
}

// The canvas holds the picture's device pixels, drawn without smoothing
// (or the page's own where the browser's scaling draws them the same), and
// is shown at that many device pixels: each column of the page the same
// size on screen, each row too but in 4:3. The help goes in the room
// the picture leaves, or out of sight; the touch controls learn how much
// room there is beside the picture (--beside) and how far the buttons
// reach (--reach). Anything that changes the height of the lines or the
// buttons calls it again.
//
// The room is measured with every button and the link's row shown
// ("measuring"), and the lines and buttons keep that height after, so
// that neither the picture nor the help moves as a flight ends or its link
// is shown.
export function layout() {
  const pixelRatio = window.devicePixelRatio || 1;
  info.style.minHeight = '';
  stage.classList.add('measuring');
  const size = chooseArrangement(pixelRatio);
  const room = raster.getBoundingClientRect();
  // A picture shown at the size it is drawn (a whole multiple each way) is
  // the page's own 320x200 scaled by the browser without smoothing, which
  // draws the same device pixels without a copy of its own at that size.
  const whole = size.width === size.shownWidth && size.height === size.shownHeight;
  const [width, height] = whole ? [320, 200] : [size.width, size.height];
  view.classList.toggle('whole', whole);
  if (view.width !== width || view.height !== height) {
    view.width = width;
    view.height = height;
    drawView();
  }
  sizeOnLayoutPixels(pixelRatio, size);
  stage.classList.add('sized');
  stage.style.setProperty('--beside', (stage.clientWidth - size.shownWidth / pixelRatio) / 2 + 'px');
  help.hidden = false;
  help.hidden = help.offsetHeight > room.height - size.shownHeight / pixelRatio;
  stage.style.setProperty('--reach', buttonsReach() + 'px');
  const reserved = info.offsetHeight;
  stage.classList.remove('measuring');
  if (getComputedStyle(info).position === 'static') info.style.minHeight = reserved + 'px';
  placeOnDevicePixels(pixelRatio, size);
  // The link's row, on a touch screen, lies over the top of the picture
  // (below the lines where they lie there too).
  const stageTop = stage.getBoundingClientRect().top;
  const overTop = Math.max(view.getBoundingClientRect().top,
    getComputedStyle(lines).position === 'absolute' ? lines.getBoundingClientRect().bottom : 0);
  stage.style.setProperty('--over-top', overTop - stageTop + 'px');
  stage.classList.add('laid-out');
}

// A page zoom or a move to another screen changes the pixel ratio, which
// a resize does not always announce.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => { layout(); watchPixelRatio(); }, { once: true });
}

// The picture laid out again whenever its room, the pixel ratio or the
// layout pixel changes.
export function install() {
  new ResizeObserver(learnLayoutPixel).observe(view, { box: 'device-pixel-content-box' });
  window.addEventListener('resize', layout);
  watchPixelRatio();
}
