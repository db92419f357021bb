// A first visit on a slow phone, as first_visit.test.mjs and
// bench/first_visit.mjs make it: the phone, its network (for the page and
// its workers), the time of the program's first picture, and a server that
// logs each answer.
import { performance } from 'node:perf_hooks';
import { serveFolder } from '../../scripts/serve_web.mjs';

// The phone the page was tried on: 1.6 Mbps down, 750 kbps up, 150 ms
// each way and back, a CPU four times slower than this one's.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const slowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// The same network for the page's workers, the service worker among them,
// which the page's own emulation does not reach: each is held as it starts
// until it has the slow network too. Playwright's session keeps a flat
// protocol of its own, so these are reached through messages to the target.
export async function slowWorkers(cdp) {
  let id = 0;
  const waiting = new Map();
  cdp.on('Target.receivedMessageFromTarget', ({ message }) => {
    const { id: answered } = JSON.parse(message);
    waiting.get(answered)?.();
    waiting.delete(answered);
  });
  const send = (sessionId, method, params = {}) => new Promise((resolve) => {
    waiting.set(++id, resolve);
    cdp.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id, method, params }) }).catch(resolve);
  });
  cdp.on('Target.attachedToTarget', async ({ sessionId }) => {
    await send(sessionId, 'Network.enable');
    await send(sessionId, 'Network.emulateNetworkConditions', slowNetwork);
    await send(sessionId, 'Runtime.runIfWaitingForDebugger');
  });
  await cdp.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
}

// The time of the first picture the program puts on the page (the title's),
// from the start of the navigation: the page's Module is watched as it is
// set, so that the figure means the same whatever the page's own code does.
export function watchFirstPicture() {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value === module) return;
      module = value;
      const put = value.onPut;
      value.onPut = (...args) => {
        window.firstPictureAt ??= performance.now();
        return put?.(...args);
      };
    },
  });
}

// A folder served with a log of each answer: the path, its status, the
// bytes of its body, its coding and when it was asked for (on the clock the
// page's performance.timeOrigin is on).
export async function serveLogged(dir) {
  const site = await serveFolder(dir, 0);
  site.answers = [];
  site.server.on('request', (request, response) => {
    const at = performance.timeOrigin + performance.now();
    // The server writes its headers and body in one go each.
    let bytes = 0;
    let coding;
    const writeHead = response.writeHead.bind(response);
    response.writeHead = (status, headers) => {
      coding = headers?.['Content-Encoding'];
      return writeHead(status, headers);
    };
    const end = response.end.bind(response);
    response.end = (body) => {
      bytes = body?.length ?? 0;
      return end(body);
    };
    response.on('finish', () => site.answers.push({
      path: request.url, status: response.statusCode, at, done: performance.timeOrigin + performance.now(),
      bytes, coding,
    }));
  });
  return site;
}
