// A small static server for the browser build: serves the files at the top
// of one folder (the page, its .js and .wasm, the manifest and the icons) on
// 127.0.0.1, nothing else.
//   node scripts/serve_web.mjs DIR [PORT]     (PORT 0 or none: a free port)
//
// A file is sent brotli- or gzip-compressed when the request accepts it and
// the build wrote FILE.br or FILE.gz beside it (web/precompress.mjs): nothing
// is compressed here. Each answer has a strong ETag of the bytes sent, so a
// browser's revalidation of an unchanged file is a 304 with no body. HEAD is
// answered as GET is, without the body.
import { createHash } from 'node:crypto';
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

// The compressed copies looked for, best first, with the suffix the build
// gives them.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// A name that carries a hash of its content (tarnwick.0123456789abcdef.wasm)
// never changes its bytes, so it is kept for a year without asking again;
// every other file is asked after each time, which its ETag makes cheap.
const hashedName = /\.[0-9a-f]{16,}\.[a-z]+$/;
const cacheControl = (name) => (hashedName.test(name) ? 'max-age=31536000, immutable' : 'no-cache');

// The codings a request's Accept-Encoding allows: listed without q=0, or
// "*" not refused.
function acceptedEncodings(header = '') {
  const weights = new Map();
  for (const part of header.split(',')) {
    const [coding, ...params] = part.trim().toLowerCase().split(';');
    if (!coding) continue;
    const q = params.map((param) => /^\s*q=([0-9.]+)\s*$/.exec(param)).find(Boolean);
    weights.set(coding, q ? Number(q[1]) : 1);
  }
  const allowed = (coding) => (weights.get(coding) ?? weights.get('*') ?? 0) > 0;
  return encodings.filter(([coding]) => allowed(coding)).map(([coding]) => coding);
}

async function readIfThere(path) {
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

// The bytes to send for a file and how they are coded: the first accepted
// compressed copy there is, else the file itself. The file must be there
// either way; a copy without its file is not served.
async function representation(root, name, accepted) {
  const file = await readIfThere(join(root, name));
  if (!file) return null;
  for (const [coding, suffix] of encodings) {
    if (!accepted.includes(coding)) continue;
    const body = await readIfThere(join(root, name + suffix));
    if (body) return { body, coding };
  }
  return { body: file, coding: null };
}

// Starts serving dir; resolves to the server and the page's address.
export function serveFolder(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const name = path === '/' ? 'index.html' : path.slice(1);
    const type = types[extname(name)];
    if (!['GET', 'HEAD'].includes(request.method) || name !== basename(name) || !type) {
      response.writeHead(404).end();
      return;
    }
    const sent = await representation(root, name, acceptedEncodings(request.headers['accept-encoding']));
    if (!sent) {
      response.writeHead(404).end();
      return;
    }
    const etag = `"${createHash('sha256').update(sent.body).digest('base64url').slice(0, 22)}"`;
    const headers = { 'Cache-Control': cacheControl(name), 'ETag': etag, 'Vary': 'Accept-Encoding' };
    const wanted = request.headers['if-none-match'];
    if (wanted && wanted.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag)) {
      response.writeHead(304, headers).end();
      return;
    }
    if (sent.coding) headers['Content-Encoding'] = sent.coding;
    response.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': sent.body.length });
    response.end(request.method === 'HEAD' ? undefined : sent.body);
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
