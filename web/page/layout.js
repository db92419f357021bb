// The picture's size on screen: the program's 320x200 page shown in whole
// device pixels at 4:3, with the help in whatever room it leaves.
const stage = document.getElementById('stage');
const raster = document.getElementById('raster');
const view = document.getElementById('view');
const screenCanvas = document.getElementById('screen');
const help = document.getElementById('help');

// Called after each page the program puts on #screen, the title's
// included, and after each resize (which clears the view).
const viewContext = view.getContext('2d', { alpha: false });
export function drawView() {
  viewContext.imageSmoothingEnabled = false;
  viewContext.drawImage(screenCanvas, 0, 0, view.width, view.height);
}

// The largest whole multiple m of the page in device pixels that the
// raster's row has room for at 4:3 (0 when not even one fits).
function multipleThatFits(pixelRatio) {
  stage.classList.remove('sized');
  const room = raster.getBoundingClientRect();
  return Math.floor(Math.min(room.width * pixelRatio / 320, room.height * pixelRatio / 240));
}

// 320m x 200m device pixels drawn without smoothing, shown 320m x 240m:
// each row and column of the page the same size on screen. The help goes
// in the room the picture leaves, or out of sight. Anything that changes
// the height of the lines or the buttons calls it again.
export function layout() {
  const pixelRatio = window.devicePixelRatio || 1;
  stage.classList.remove('cramped');
  let m = multipleThatFits(pixelRatio);
  if (m < 1) {
    stage.classList.add('cramped');
    m = Math.max(1, multipleThatFits(pixelRatio));
  }
  const room = raster.getBoundingClientRect().height;
  if (view.width !== 320 * m) {
    view.width = 320 * m;
    view.height = 200 * m;
  }
  view.style.width = 320 * m / pixelRatio + 'px';
  view.style.height = 240 * m / pixelRatio + 'px';
  drawView();
  stage.classList.add('sized');
  help.hidden = false;
  help.hidden = help.offsetHeight > room - 240 * m / pixelRatio;
}

// A page zoom or a move to another screen changes the pixel ratio, which
// a resize does not always announce.
function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => { layout(); watchPixelRatio(); }, { once: true });
}
window.addEventListener('resize', layout);
watchPixelRatio();
