// A small static server for the browser build: serves the files at the top
// of one folder (the page, its .js and .wasm, the manifest and the icons) on
// 127.0.0.1, nothing else.
//   node scripts/serve_web.mjs DIR [PORT]     (PORT 0 or none: a free port)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving dir; resolves to the server and the page's address.
export function serveFolder(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const name = path === '/' ? 'index.html' : path.slice(1);
    const type = types[extname(name)];
    if (request.method !== 'GET' || name !== basename(name) || !type) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(root, name));
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolvePromise({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node scripts/serve_web.mjs DIR [PORT]');
    process.exit(2);
  }
  const { url } = await serveFolder(dir, Number(port ?? 0));
  console.log(`Tarnwick is served at ${url} (Ctrl+C stops the server)`);
}
