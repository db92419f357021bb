// "Screenshot": the page on view as a 320x200 PNG, named after the frame on
// view (000000 on the title screen), from the pixels the program put: the
// same picture the replay tool dumps for that frame.
import { download } from './download.js';
import { programState } from './page_state.js';

const view = document.getElementById('view');

export function takeScreenshot() {
  const image = Module.tarnwickImage;
  if (!image) return;
  const picture = document.createElement('canvas');
  picture.width = image.width;
  picture.height = image.height;
  picture.getContext('2d').putImageData(image, 0, 0);
  const name = 'tarnwick-' + String(programState.pagesShown).padStart(6, '0') + '.png';
  picture.toBlob((blob) => {
    const url = URL.createObjectURL(blob);
    download(url, name);
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }, 'image/png');
}

export function install() {
  document.getElementById('screenshot').addEventListener('click', () => {
    view.focus();
    takeScreenshot();
  });
}
