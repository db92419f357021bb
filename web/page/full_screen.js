// Full screen: the whole stage, from the button, a double-click or a
// double-tap (view_gestures.js).
import { layout } from './layout.js';
import { touchControlsOnView } from './input_line.js';

const stage = document.getElementById('stage');
const view = document.getElementById('view');
const fullScreenButton = document.getElementById('full-screen');

export function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
    return;
  }
  stage.requestFullscreen({ navigationUI: 'hide' }).then(() => {
    // A phone flies best on its side; browsers that refuse are fine.
    if (touchControlsOnView() && Math.min(screen.width, screen.height) < 600) {
      screen.orientation?.lock?.('landscape').catch(() => {});
    }
  }, () => {});
}

// The button, where the browser allows full screen, named for what it does.
export function install() {
  fullScreenButton.hidden = !document.fullscreenEnabled;
  fullScreenButton.addEventListener('click', () => { toggleFullScreen(); view.focus(); });
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    layout();
  });
}
