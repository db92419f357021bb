// The program's state as the page follows it, with this module its one
// owner: what the program is doing (state: 'loading', 'running', 'ended',
// or 'refused' where it never ran), the pages it has shown, the status the
// flight ended with (null until it has, and for a program that stopped),
// whether it plays a flight rather than flying one, the world it flies in
// as it names it, and the trace of the flight when the address asks for
// one (?trace). The rest of the page reads it from programState and
// changes it only through the functions below; window.tarnwick is the same
// read-only face, for the tests and benches that drive the page.
let state = 'loading';
let pagesShown = 0;
let exitStatus = null;
let playing = false;
let world = null;
let trace;

export const programState = Object.freeze({
  get state() { return state; },
  get pagesShown() { return pagesShown; },
  get exitStatus() { return exitStatus; },
  get playing() { return playing; },
  get world() { return world; },
  // A copy, so that no reader can change the flight's trace.
  get trace() { return trace?.slice(); },
});

// On the title of a flight of the player's own: nothing played, no page
// of the flight shown yet.
export const onTitle = () => state === 'running' && pagesShown === 0 && !playing;

export function publishState() {
  Object.defineProperty(window, 'tarnwick', { value: programState, enumerable: true });
}

export function programRuns() {
  state = 'running';
}

// The program will not run: this browser cannot, or a link cannot be read.
export function programRefused() {
  state = 'refused';
}

// status: the flight's exit status; none when the program stopped short,
// which leaves exitStatus as it was.
export function programEnded(status) {
  state = 'ended';
  if (status !== undefined) exitStatus = status;
}

// Counts one more page shown; the count so far.
export const countPageShown = () => ++pagesShown;

export function playsFlight(isPlaying) {
  playing = isPlaying;
}

export function worldNamed(name) {
  world = name;
}

export function traceLine(line) {
  (trace ??= []).push(line);
}
