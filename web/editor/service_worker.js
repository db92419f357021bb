// The editor's files are kept by the flying page's service worker (sw.js)
// as well. A visit that starts in the editor registers it too, once the
// first cockpit view is up, and asks it to keep the replay tool that view
// is drawn with, as the flying page does for "Save frames".
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').then(async () => {
    const { active } = await navigator.serviceWorker.ready;
    active.postMessage('keep the rest');
  }).catch(() => {});
}
