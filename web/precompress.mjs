// Writes FILE.gz and FILE.br beside each FILE named, for any static server
// to send in place of the file to a browser that accepts them:
//   node precompress.mjs FILE...
// Both at their smallest (gzip -9, brotli quality 11) and the same bytes on
// every build: the gzip header carries no time and no name.
import { readFileSync, writeFileSync } from 'node:fs';
import { extname } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const textTypes = new Set(['.html', '.js', '.mjs', '.webmanifest', '.json', '.css', '.svg']);

for (const file of process.argv.slice(2)) {
  const bytes = readFileSync(file);
  // zlib's own header: modification time 0, no file name.
  writeFileSync(`${file}.gz`, gzipSync(bytes, { level: 9 }));
  writeFileSync(`${file}.br`, brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_MODE]: textTypes.has(extname(file)) ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
}
