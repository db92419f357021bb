// The service worker (sw.js) keeps this build's files, so that after one
// visit the page loads and flies with no network, and can be installed.
// Browsers allow one only to a secure context served over http(s);
// elsewhere, or when registering fails, the page goes to the network each
// time as it always has.
import { firstPicture } from './program.js';
import { onTitle, programState } from './page_state.js';

export function install() {
  if (!('serviceWorker' in navigator && window.isSecureContext && /^https?:$/.test(location.protocol))) return;
  // A worker of a new build takes over as soon as it has the new files,
  // and this page is of the old build. Still loading or on the title, it
  // loads again, with the new files; a flight, its end and a flight
  // played go on, as the page needs no more files for them. The first
  // worker to take over a page that came from the network changes nothing.
  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    const wasControlled = controlled;
    controlled = true;
    if (wasControlled && (programState.state === 'loading' || onTitle())) location.reload();
  });
  // Registered once the first picture is up, when the page has what it
  // needs, so that the worker keeps those files from the browser's cache
  // instead of downloading them again beside the program. Once it is in
  // charge it keeps "Save frames" too, in the background.
  firstPicture.then(() => navigator.serviceWorker.register('sw.js')).then(async () => {
    const { active } = await navigator.serviceWorker.ready;
    active.postMessage('keep the rest');
  }).catch(() => {});
}
