// The program (tarnwick.js and tarnwick.wasm, built by Emscripten) and the
// page: the Module it finds on window, with what it calls back, which keep
// the program's state (page_state.js) up to date.
import { showPage } from './layout.js';
import { showInput, showInputAgain } from './input_line.js';
import { say, sayPlaying, sayStart } from './messages.js';
import { touch } from './touch_controls.js';
import { playFlight, playingName, offerRecording } from './recording.js';
import { isFlightLink, sharedFlightName } from './flight_links.js';
import { sharedFromLink } from './link_form.js';
import { forgetWorld, nameSharedWorld, sharedWorldName, useWorld, worldInForce } from './kept_world.js';
import { refusedWorldWords, showWorld, showWorldWarnings } from './open_world.js';
import { bindingsText, onSettingsChange, settings } from './settings.js';
import { keysForPage } from './keys_and_pads.js';
import { flightEnded, flightStarted } from './wake_lock.js';
import { showWatchedLength, watchFlight, watchedPageShown, watchingEnded } from './watched_flight.js';
import {
  countPageShown, playsFlight, programEnded, programRefused, programRuns, programState, traceLine,
} from './page_state.js';

const view = document.getElementById('view');
const endButton = document.getElementById('end');

let lastError = '';
let worldRefused = false;

// Settled once the program has put its first picture on the page (the
// title's, or a played flight's first frame): what comes after it, such as
// the service worker, waits so as not to slow it.
let firstPictureShown;
export const firstPicture = new Promise((resolve) => { firstPictureShown = resolve; });

// exitStatus: none when the program stopped short.
function flightOver(exitStatus) {
  programEnded(exitStatus);
  flightEnded();
  endButton.disabled = true;
  watchingEnded(exitStatus ?? null, programState.pagesShown);
  showInputAgain();
}

// Whatever the program reads of it must be here before tarnwick.js runs.
const programModule = () => ({
  tarnwickTouch: touch,
  tarnwickTypedKeys: [],
  // The keys bound to the program's actions, taken again at its next key
  // whenever they change; and the rate it flies at unless ?fps= says.
  tarnwickKeyBindings: bindingsText(),
  tarnwickKeysForPage: keysForPage,
  tarnwickFramesPerSecond: settings.framesPerSecond,
  print: (text) => console.log(text),
  printErr: (text) => { console.warn(text); lastError = text; },
  onRuntimeInitialized: () => {
    programRuns();
    if (playingName() !== null) {
      sayPlaying(playingName());
      endButton.disabled = false;
    } else {
      sayStart();
    }
    // The keys are the picture's from the start; its ring is kept for the
    // keyboard bringing them back, and would only frame it on a phone.
    view.focus({ focusVisible: false });
  },
  onPageShown: () => {
    const shown = countPageShown();
    if (shown === 1) {
      flightStarted();
      if (playingName() === null) {
        say('');
        endButton.disabled = false;
      }
    }
    watchedPageShown(shown);
  },
  onPut: (page) => {
    showPage(page);
    firstPictureShown();
  },
  onInputUsed: showInput,
  onScriptPlayed: showWatchedLength,
  onScriptRefused: (message) => {
    lastError = message;
  },
  // A world refused is no longer in force: the next page flies in the
  // built-in one.
  onWorldRefused: (message) => {
    lastError = message;
    worldRefused = true;
    forgetWorld();
  },
  onWorld: (name) => {
    if (Module.tarnwickWorld?.fromLink) nameSharedWorld(name);
    showWorld(name);
  },
  onWorldWarnings: showWorldWarnings,
  onTraceLine: traceLine,
  onFlightEnded: (exitStatus, framesRecorded) => {
    flightOver(exitStatus);
    if (framesRecorded > 0 && Module.tarnwickRecording) offerRecording(Module.tarnwickRecording, framesRecorded);
    if (exitStatus === 0) say('The flight has ended.', true);
    else if (worldRefused) say(refusedWorldWords + lastError + '.', true, 'Fly');
    else if (exitStatus === 2) say('That flight cannot be played: ' + lastError + '.', true);
    else say('The program stopped: ' + (lastError || 'exit status ' + exitStatus) + '.', true);
  },
  onAbort: (what) => {
    flightOver();
    say('The program stopped: ' + what + '.', true);
  },
  // The WebAssembly the page's head has been compiling as it came in, or
  // compiled now as it comes (a link's flight, read first).
  instantiateWasm: (imports, receive) => {
    const compiling = window.tarnwickCompiling ?? WebAssembly.compileStreaming(fetch('tarnwick.wasm'));
    compiling.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), (error) => Module.onAbort(String(error)));
    return {};
  },
});

// The program is built for WebAssembly SIMD; a browser without it would
// only fail to compile it, so it is told why instead.
const simdModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
  10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);  // () -> v128: i32.const 0, i8x16.splat
function loadProgram() {
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(simdModule)) {
    programRefused();
    say('This browser is too old to fly Tarnwick: it needs WebAssembly with SIMD ' +
      '(Chrome or Edge 91, Firefox 89, Safari 16.4 or later).', false);
    return;
  }
  const program = document.createElement('script');
  program.src = 'tarnwick.js';
  document.body.append(program);
}

// The program is loaded once the page knows what it flies and where: a
// link's flight is read first, with its world (which is in force from then
// on, the built-in one for a link that carries none, and which the program
// names), and one that cannot be read runs nothing.
export function startProgram() {
  window.Module = programModule();
  onSettingsChange(() => { Module.tarnwickKeyBindings = bindingsText(); });
  playsFlight(playingName() !== null);
  if (!isFlightLink()) {
    Module.tarnwickWorld = worldInForce();
    if (playingName() !== null) {
      watchFlight();
      showInputAgain();
    }
    loadProgram();
    return;
  }
  sharedFromLink(location.href).then(({ flight, world }) => {
    Module.tarnwickFlight = { name: sharedFlightName, text: flight };
    if (world) useWorld(sharedWorldName, world);
    else forgetWorld();
    Module.tarnwickWorld = world && { ...worldInForce(), fromLink: true };
    playFlight(sharedFlightName);
    playsFlight(true);
    watchFlight();
    showInputAgain();
    loadProgram();
  }, (error) => {
    programRefused();
    say(`This link's ${error.part ?? 'flight'} cannot be read: ` + error.message + '.', true, 'Fly');
  });
}
