// Importing a module of the page does nothing: each adds its listeners and
// observers only when main.js installs it, and the program's state and
// Module are put on window only as the page starts. So a module can be
// imported on its own (by the editor, by the tests) without acting on the
// page, and nothing is installed twice. Each module is imported into the
// page with the page's own script left out, while whatever adds a listener,
// observes an element or registers a service worker is watched.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { browserFixture, desktopWindow, root } from './browser.mjs';

const fixture = browserFixture('tarnwick-modules-');
// Every module of web/page but the page's start.
const modules = readdirSync(join(root, 'web/page')).filter((name) => name.endsWith('.js') && name !== 'main.js');

// Run in the page before anything else: effects, what each watched call did.
function watchEffects() {
  window.effects = [];
  const watch = (prototype, method, effect) => {
    const original = prototype?.[method];
    if (!original) return;
    prototype[method] = function watched(...args) {
      window.effects.push(effect(this, args));
      return original.apply(this, args);
    };
  };
  const named = (target) => target.id ? '#' + target.id : target.constructor.name;
  watch(EventTarget.prototype, 'addEventListener', (target, [type]) => `${named(target)} listens for ${type}`);
  watch(window.ResizeObserver?.prototype, 'observe', (observer, [target]) => `${named(target)} observed`);
  watch(window.ServiceWorkerContainer?.prototype, 'register', () => 'a service worker registered');
}

test('importing any module of the page adds no listener, observes nothing and puts nothing on window', async () => {
  const context = await fixture.browser.newContext(desktopWindow);
  // index.html's elements, with none of the page's script run.
  await context.route('**/page.js', (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
  await context.addInitScript(watchEffects);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(fixture.site.url);
  const found = await page.evaluate(async (names) => {
    const seen = {};
    for (const name of names) {
      const start = window.effects.length;
      try {
        await import('./' + name);
      } catch (error) {
        seen[name] = [`import failed: ${error}`];
        continue;
      }
      if (window.effects.length > start) seen[name] = window.effects.slice(start);
    }
    for (const global of ['tarnwick', 'Module']) {
      if (global in window) (seen.window ??= []).push(`window.${global} set`);
    }
    return seen;
  }, modules);
  assert.deepEqual(found, {});
  assert.deepEqual(errors, []);
  await context.close();
});
