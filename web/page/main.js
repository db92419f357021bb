// The page's start: each of its jobs is a module of its own (page/ in the
// source), run once the page is parsed, in the order of their imports; the
// program (tarnwick.js) is loaded last by startProgram, once the Module it
// reads is on window. The build bundles them all into page.js, the one
// script index.html asks for.
import { layout } from './layout.js';
import { mayHaveKeys, showInput, touchControlsOnView } from './input_line.js';
import { isTouchDevice, showTouchControls } from './touch_controls.js';
import './keys_and_pads.js';
import './view_gestures.js';
import './full_screen.js';
import './screenshot.js';
import './settings_applied.js';
import { startProgram } from './program.js';
import './service_worker.js';
import { flightFromLink, flightLink, sharedFromLink } from './link_form.js';
import { publishState } from './page_state.js';

// The browser tests make and read links with the page's own code.
Object.assign(window, { flightLink, flightFromLink, sharedFromLink });

publishState();
if (isTouchDevice()) showTouchControls();
showInput(touchControlsOnView() && !mayHaveKeys() ? 'touch' : 'keyboard');
layout();
startProgram();
