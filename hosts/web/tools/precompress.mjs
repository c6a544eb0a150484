// Precompressed copies of the site's text files (brotli and gzip, made once at site build), and
// the choice of copy for a request. Any static server can serve them: see the README's
// "Compressed files" for the rules a deployment server needs.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// What compresses: text, the core and the decoder. Pictures in PNG and sounds are packed already.
export const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.svg', '.wasm', '.txt']);
const SMALLEST = 256; // below this the headers cost more than the saving

// Writes FILE.br and FILE.gz beside each compressible file under `dir` that gets smaller.
export function precompress(dir) {
  let raw = 0, br = 0, files = 0;
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) { walk(p); continue; }
      if (!COMPRESSIBLE.has(path.extname(p)) || fs.statSync(p).size < SMALLEST) continue;
      const data = fs.readFileSync(p);
      const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } });
      const g = zlib.gzipSync(data, { level: 9 });
      if (b.length < data.length * 0.95) fs.writeFileSync(p + '.br', b);
      if (g.length < data.length * 0.95) fs.writeFileSync(p + '.gz', g);
      raw += data.length; br += Math.min(b.length, data.length); files++;
    }
  };
  walk(dir);
  return { files, raw, br };
}

// The copy of `file` to send for a request's Accept-Encoding: { file, encoding } (encoding null
// for the file itself), and whether the answer varies with Accept-Encoding. A copy older than its
// file (the file was edited after the build) is never sent.
export function chooseEncoding(file, acceptEncoding = '') {
  const vary = COMPRESSIBLE.has(path.extname(file));
  if (!vary) return { file, encoding: null, vary };
  // "br;q=0" refuses brotli; a token without a weight takes it.
  const accepted = new Set();
  for (const part of String(acceptEncoding).split(',')) {
    const [name, ...params] = part.split(';').map((t) => t.trim().toLowerCase());
    const q = params.find((p) => p.startsWith('q='));
    if (name && (!q || Number(q.slice(2)) > 0)) accepted.add(name);
  }
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.has(encoding)) continue;
    const copy = fs.statSync(file + ext, { throwIfNoEntry: false });
    if (copy && copy.isFile() && copy.mtimeMs >= fs.statSync(file).mtimeMs) return { file: file + ext, encoding, vary };
  }
  return { file, encoding: null, vary };
}
