// Flights as links in the page: the address that carries one, and the
// "Share this flight" panel that makes one of the flight just flown.
import { flightLink } from './link_form.js';
import { layout } from './layout.js';
import { worldInForce } from './kept_world.js';
import { recordingHeader } from './recording_header.js';
import { defaultFramesPerSecond } from './program_rules.js';

export const sharedFlightName = 'the shared flight';

export const isFlightLink = () => location.hash.startsWith('#flight=');

// The page loaded again at its address without a link's flight, so that it
// flies the user's own input again (or a flight "Play a flight" left).
export function reloadWithoutLink() {
  if (isFlightLink()) history.replaceState(null, '', location.pathname + location.search);
  location.reload();
}

// Where a shared flight opens: this page without its query or fragment,
// with ?fps=N when the flight was flown at another rate than the default
// (the recording's first line names it, or says it was unpaced: N is 0),
// so that it plays at the pace flown.
function shareAddress(framesPerSecond) {
  const page = location.href.replace(/[?#][^]*$/, '');
  return framesPerSecond === defaultFramesPerSecond ? page : page + '?fps=' + framesPerSecond;
}

const shareButton = document.getElementById('share-flight');
const sharePanel = document.getElementById('share');
const shareField = document.getElementById('share-link');
const copyButton = document.getElementById('copy-link');
const sendButton = document.getElementById('send-link');
const shareNote = document.getElementById('share-note');
const canSend = (link) => typeof navigator.share === 'function' && (!navigator.canShare || navigator.canShare({ url: link }));

// Offered once a flight has been recorded, where the browser can pack one.
export function offerSharing() {
  shareButton.hidden = typeof CompressionStream !== 'function';
}

// A Save flight link in the note, for a flight that cannot go by link.
function offerSaveInstead(note) {
  const saved = document.getElementById('save-flight');
  const save = document.createElement('a');
  save.href = saved.href;
  save.download = saved.download;
  save.textContent = 'Save flight';
  shareNote.textContent = note + ' ';
  shareNote.append(save);
}

// The recording of the flight just flown as a link, in a field to copy
// from and, where the browser can, sent on through its own share sheet; a
// flight flown in a world of its own (its recording names it) carries the
// world file as it was opened. A flight too long for a link, or whose world
// makes it so, is offered as a file instead.
async function share() {
  const recording = (Module.tarnwickRecording || []).join('');
  const header = recordingHeader(recording);
  const address = shareAddress(header.framesPerSecond);
  const world = header.world ? worldInForce()?.bytes ?? null : null;
  const link = await flightLink(address, recording, undefined, world);
  shareField.hidden = link === null;
  copyButton.hidden = link === null || !navigator.clipboard?.writeText;
  sendButton.hidden = link === null || !canSend(link);
  if (link !== null) {
    shareField.value = link;
    shareNote.textContent = '';
  } else if (world && await flightLink(address, recording) !== null) {
    offerSaveInstead("This flight's world is too large to share by link; use Save flight and share the world file with it.");
  } else {
    offerSaveInstead('This flight is too long for a link; use Save flight instead.');
  }
  sharePanel.hidden = false;
  layout();
  if (link !== null) shareField.select();
}

export function install() {
  // A link pasted over the page's own address changes only its fragment,
  // which loads nothing: the page loads again to fly it.
  window.addEventListener('hashchange', () => {
    if (isFlightLink()) location.reload();
  });
  shareButton.addEventListener('click', share);
  copyButton.addEventListener('click', () => {
    navigator.clipboard.writeText(shareField.value).then(() => {
      shareNote.textContent = 'Copied.';
    }, () => {
      shareField.select();
      shareNote.textContent = 'The link is selected: copy it from there.';
    });
  });
  sendButton.addEventListener('click', () => {
    navigator.share({ title: 'A Tarnwick flight', url: shareField.value }).catch(() => {});
  });
}
