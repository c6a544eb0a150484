// A small server for local play and the browser tests: the built site's files, the release
// flag's answer, and a connectivity probe.
//   node serve.mjs [--dir build/site] [--port 8080] [--host 127.0.0.1] [--release "0;"]
// Only files below the site folder are ever served.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chooseEncoding } from './precompress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export function startServer({ dir, port = 8080, host = '127.0.0.1', release = '0;', quiet = false } = {}) {
  const siteDir = fs.realpathSync(path.resolve(dir || path.join(here, '../../../build/site')));
  const csp = fs.existsSync(path.join(siteDir, 'csp.txt')) ? fs.readFileSync(path.join(siteDir, 'csp.txt'), 'utf8').trim() : "default-src 'self'";
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.wav': 'audio/wav', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8',
  };
  // requests: every request as "METHOD /path"; sent: each file sent with its body, by path.
  const state = { release, online: true, requests: [], sent: [], releaseChecks: [] };

  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://local');
    state.requests.push(`${req.method} ${url.pathname}`);
    const send = (status, body, type = 'text/plain; charset=utf-8', extra = {}) => {
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff', ...extra });
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    if (url.pathname === '/release/release_check_quillbrook.php') {
      if (req.method !== 'POST') return send(405, 'POST only\n');
      const body = [];
      req.on('data', (c) => { if (body.length < 64) body.push(c); });
      return req.on('end', () => {
        state.releaseChecks.push({ contentType: req.headers['content-type'] || '', body: Buffer.concat(body).toString('latin1') });
        send(200, state.release);
      });
    }
    if (url.pathname === '/probe') return state.online ? send(200, 'ok\n') : send(503, 'offline\n');
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n');

    let rel;
    try { rel = decodeURIComponent(url.pathname); } catch { return send(400, 'bad path\n'); }
    if (rel.includes('\0')) return send(400, 'bad path\n');
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(siteDir, '.' + path.posix.normalize('/' + rel));
    if (file !== siteDir && !file.startsWith(siteDir + path.sep)) return send(404, 'not found\n');
    fs.realpath(file, (err, real) => {
      if (err || !(real === siteDir || real.startsWith(siteDir + path.sep))) return send(404, 'not found\n');
      // The brotli or gzip copy made at site build, when the browser takes it.
      const pick = chooseEncoding(real, req.headers['accept-encoding']);
      fs.stat(pick.file, (err2, st) => {
        if (err2 || !st.isFile()) return send(404, 'not found\n');
        const headers = { 'Content-Length': st.size };
        if (pick.encoding) headers['Content-Encoding'] = pick.encoding;
        if (pick.vary) headers.Vary = 'Accept-Encoding';
        if (real.endsWith('.html')) headers['Content-Security-Policy'] = csp;
        if (real.endsWith('sw.js')) headers['Service-Worker-Allowed'] = '/';
        // A browser that holds this very copy is told so (304) instead of being sent it again:
        // the page and the offline cache then fetch each file once between them.
        const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${pick.encoding ? '-' + pick.encoding : ''}"`;
        const common = { 'Cache-Control': 'no-cache', ETag: etag, 'Last-Modified': st.mtime.toUTCString() };
        if (pick.vary) common.Vary = 'Accept-Encoding';
        if (req.headers['if-none-match'] === etag) {
          res.writeHead(304, common);
          return res.end();
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(real)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
          'X-Content-Type-Options': 'nosniff', ...headers, ...common });
        if (req.method === 'HEAD') return res.end();
        state.sent.push(url.pathname);
        fs.createReadStream(pick.file).pipe(res);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      if (!quiet) console.log(`zootrail: serving ${siteDir} on http://${host === '127.0.0.1' ? 'localhost' : host}:${actual}`);
      resolve({ server, port: actual, state, url: `http://localhost:${actual}`, close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }) });
    });
  });
}

if (process.argv[1] && process.argv[1].endsWith('serve.mjs')) {
  const a = process.argv.slice(2);
  const opt = {};
  for (let i = 0; i < a.length; i += 2) {
    const v = a[i + 1];
    if (a[i] === '--dir') opt.dir = v;
    else if (a[i] === '--port') opt.port = Number(v);
    else if (a[i] === '--host') opt.host = v;
    else if (a[i] === '--release') opt.release = v;
    else { console.error(`serve: unknown option ${a[i]}`); process.exit(2); }
  }
  startServer(opt).catch((e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
