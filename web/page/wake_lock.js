// The screen kept on while a flight is flown, where the browser offers a
// wake lock: a flight flown with a pad, or only watched, touches nothing
// that would keep it on. The browser lets the lock go whenever the page is
// hidden, so it is taken again when the page comes back mid-flight. A lock
// refused (a battery saver, a browser's policy) leaves the screen as it was.
let flying = false;
let lock = null;
let asking = false;

async function takeLock() {
  if (!flying || lock || asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
  asking = true;
  try {
    const taken = await navigator.wakeLock.request('screen');
    taken.addEventListener('release', () => { if (lock === taken) lock = null; });
    lock = taken;
  } catch {
    // refused: the screen goes dark as it would anyway
  } finally {
    asking = false;
  }
  // The flight may have ended while the lock was being asked for.
  if (!flying) releaseLock();
}

function releaseLock() {
  const held = lock;
  lock = null;
  held?.release().catch(() => {});
}

export function flightStarted() {
  flying = true;
  takeLock();
}

export function flightEnded() {
  flying = false;
  releaseLock();
}

export function install() {
  document.addEventListener('visibilitychange', takeLock);
}
