// The page's start: each of its jobs is a module of its own (page/ in the
// source), none of which does anything as it is imported. Here the
// program's state is published for the tests, each module that listens is
// installed in turn (its listeners added), and the program (tarnwick.js) is
// loaded last by startProgram, once the Module it reads is on window. The build bundles them all into
// page.js, the one script index.html asks for.
import { install as installLayout, layout } from './layout.js';
import { mayHaveKeys, showInput, touchControlsOnView } from './input_line.js';
import { install as installTouchControls, isTouchDevice, showTouchControls } from './touch_controls.js';
import { install as installFlightLinks } from './flight_links.js';
import { install as installSettingsDialog } from './settings_dialog.js';
import { install as installFullScreen } from './full_screen.js';
import { install as installScreenshot } from './screenshot.js';
import { install as installKeys } from './keys_and_pads.js';
import { install as installViewGestures } from './view_gestures.js';
import { install as installSettings } from './settings_applied.js';
import { install as installRecording } from './recording.js';
import { install as installOpenWorld } from './open_world.js';
import { install as installWakeLock } from './wake_lock.js';
import { install as installServiceWorker } from './service_worker.js';
import { startProgram } from './program.js';
import { publishState } from './page_state.js';
import { flightFromLink, flightLink, sharedFromLink } from './link_form.js';

// The browser tests make and read links with the page's own code.
Object.assign(window, { flightLink, flightFromLink, sharedFromLink });

publishState();
for (const install of [installLayout, installFlightLinks, installSettingsDialog, installFullScreen, installScreenshot,
  installKeys, installTouchControls, installViewGestures, installSettings, installRecording, installOpenWorld,
  installWakeLock, installServiceWorker]) {
  install();
}
if (isTouchDevice()) showTouchControls();
showInput(touchControlsOnView() && !mayHaveKeys() ? 'touch' : 'keyboard');
layout();
startProgram();
