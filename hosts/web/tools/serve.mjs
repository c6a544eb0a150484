// A small server for local play and the browser tests: the built site's files, the release
// flag's answer, and a connectivity probe.
//   node serve.mjs [--dir build/site] [--port 8080] [--host 127.0.0.1] [--release "1;"]
//                  [--edit CONTENT_DIR --lint HEADLESS] [--max-age SECONDS]
// The release reply defaults to "1;", the game's real 20 m radius; "0" lifts it (a demo without
// walking).
// Only files below the site folder are ever served.
import dns from 'node:dns';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { LIMITS, pushBounded, readCappedBody, requestPath, siteFile, within } from './serve_guard.mjs';
import { chooseEncoding } from './precompress.mjs';
import { handleEdit } from './edit-content.mjs';

// The server listens on 127.0.0.1 and names itself http://localhost:PORT. Node 18 (Debian 12's)
// looks "localhost" up as ::1 first and does not fall back, so a node client in this process (the
// tests, the tools) would find nothing there: in this process, IPv4 answers come first.
dns.setDefaultResultOrder('ipv4first');

const here = path.dirname(fileURLToPath(import.meta.url));
// `edit` (./zootrail serve --edit): {contentDir, lint: [command, ...]}, the course editor may
// write the course into the content folder (edit-content.mjs).
// `maxAge` (seconds): the site's files are sent with that HTTP cache lifetime, as many static
// hosts do, instead of "no-cache" (the offline cache's tests play against it).
export function startServer({ dir, port = 8080, host = '127.0.0.1', release = '1;', quiet = false, edit = null, maxAge = 0 } = {}) {
  const siteDir = fs.realpathSync(path.resolve(dir || path.join(here, '../../../build/site')));
  const csp = fs.existsSync(path.join(siteDir, 'csp.txt')) ? fs.readFileSync(path.join(siteDir, 'csp.txt'), 'utf8').trim() : "default-src 'self'";
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.wav': 'audio/wav', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg',
  };
  // The files' bodies, kept once read and checked against the disk at each request (its size and
  // time): a page's start asks for a dozen files at once, and the thread pool's round trips for
  // each one (look up, open, read, close) took it longer than the sending.
  const bodies = new Map(); // file -> { size, mtimeMs, body }
  let kept = 0;
  const bodyOf = (file, st) => {
    const had = bodies.get(file);
    if (had && had.size === st.size && had.mtimeMs === st.mtimeMs) return had.body;
    if (st.size > LIMITS.keptFileBytes) return null; // sent from the disk as it reads
    const body = fs.readFileSync(file);
    if (body.length !== st.size) return null; // changing under us: sent from the disk
    if (kept + body.length > LIMITS.keptBytes) { bodies.clear(); kept = 0; }
    if (had) kept -= had.body.length;
    bodies.set(file, { size: st.size, mtimeMs: st.mtimeMs, body });
    kept += body.length;
    return body;
  };
  // requests: every request as "METHOD /path"; sent: each file sent with its body, by path.
  const state = { release, online: true, requests: [], sent: [], releaseChecks: [] };

  const orNull = (look) => { try { return look(); } catch { return null; } };
  const handle = (req, res) => {
    const send = (status, body, type = 'text/plain; charset=utf-8', extra = {}) => {
      if (res.headersSent || res.destroyed) return;
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff', ...extra });
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    const pathname = requestPath(req.url);
    pushBounded(state.requests, `${req.method} ${pathname ?? '(bad target)'}`.slice(0, 300), LIMITS.loggedRequests);
    if (pathname === null) return send(400, 'bad request\n', undefined, { Connection: 'close' });
    if (pathname === '/release/release_check_quillbrook.php') {
      if (req.method !== 'POST') return send(405, 'POST only\n');
      return readCappedBody(req, { maxBytes: LIMITS.postBytes, keepBytes: LIMITS.keptBodyBytes }, (err, body) => {
        if (err) return send(413, 'too large\n', undefined, { Connection: 'close' });
        pushBounded(state.releaseChecks, { contentType: String(req.headers['content-type'] || '').slice(0, 200), body: body.toString('latin1') },
          LIMITS.keptReleaseChecks);
        send(200, state.release);
      });
    }
    if (pathname === '/probe') return state.online ? send(200, 'ok\n') : send(503, 'offline\n');
    // The course editor's requests (./zootrail serve --edit), from this machine only.
    if (handleEdit(req, res, { pathname }, edit && { ...edit, siteDir }, server.address().port, send)) return;
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n');

    const file = siteFile(siteDir, pathname);
    if (file === null) return send(404, 'not found\n');
    const real = orNull(() => fs.realpathSync(file));
    if (!real || !within(siteDir, real)) return send(404, 'not found\n');
    // The brotli or gzip copy made at site build, when the browser takes it.
    const pick = chooseEncoding(real, req.headers['accept-encoding']);
    const st = orNull(() => fs.statSync(pick.file));
    if (!st || !st.isFile()) return send(404, 'not found\n');
    const headers = { 'Content-Length': st.size };
    if (pick.encoding) headers['Content-Encoding'] = pick.encoding;
    if (pick.vary) headers.Vary = 'Accept-Encoding';
    if (real.endsWith('.html')) headers['Content-Security-Policy'] = csp;
    if (real.endsWith('sw.js')) headers['Service-Worker-Allowed'] = '/';
    // A browser that holds this very copy is told so (304) instead of being sent it again:
    // the page and the offline cache then fetch each file once between them.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${pick.encoding ? '-' + pick.encoding : ''}"`;
    const lifetime = maxAge > 0 ? `max-age=${Math.floor(maxAge)}` : 'no-cache';
    const common = { 'Cache-Control': lifetime, ETag: etag, 'Last-Modified': st.mtime.toUTCString() };
    if (pick.vary) common.Vary = 'Accept-Encoding';
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, common);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(real)] || 'application/octet-stream', 'Cache-Control': lifetime,
      'X-Content-Type-Options': 'nosniff', ...headers, ...common });
    if (req.method === 'HEAD') return res.end();
    pushBounded(state.sent, pathname, LIMITS.loggedRequests);
    const body = orNull(() => bodyOf(pick.file, st));
    if (body) return res.end(body);
    fs.createReadStream(pick.file).on('error', () => res.destroy()).pipe(res);
  };
  const server = http.createServer({ maxHeaderSize: LIMITS.headerBytes, requestTimeout: LIMITS.requestTimeoutMs,
    headersTimeout: LIMITS.headersTimeoutMs, connectionsCheckingInterval: LIMITS.timeoutCheckMs }, (req, res) => {
    // Whatever a request holds, it is answered or dropped; it never ends the server.
    try {
      handle(req, res);
    } catch (e) {
      if (!quiet) console.error(`serve: ${req.method} request failed: ${String(e && e.message).slice(0, 200)}`);
      if (!res.headersSent) res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8', Connection: 'close' });
      res.end('server error\n');
    }
  });
  server.maxHeadersCount = LIMITS.headerCount;
  server.maxRequestsPerSocket = LIMITS.requestsPerSocket;
  server.maxConnections = LIMITS.connections;
  // Connections by client address. One past its share takes the place of one of that client's
  // connections kept open between requests (a browser's, waiting for its next request), or is
  // closed at once: connections that never finish a request cannot take more than the share.
  const perAddress = new Map(); // address -> Set of its sockets
  server.on('connection', (socket) => {
    const who = socket.remoteAddress || '';
    let mine = perAddress.get(who);
    if (!mine) perAddress.set(who, (mine = new Set()));
    if (mine.size >= LIMITS.connectionsPerAddress) {
      const idle = [...mine].find((s) => s.ztIdle);
      if (!idle) { socket.destroy(); return; }
      mine.delete(idle);
      idle.destroy();
    }
    socket.ztIdle = false;
    mine.add(socket);
    socket.once('close', () => {
      mine.delete(socket);
      if (mine.size === 0 && perAddress.get(who) === mine) perAddress.delete(who);
    });
  });
  server.on('request', (req, res) => {
    const socket = req.socket;
    socket.ztIdle = false;
    res.once('finish', () => { socket.ztIdle = true; });
  });
  server.on('clientError', (err, socket) => {
    const status = err && err.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large' : '400 Bad Request';
    if (socket.writable && !socket.destroyed) socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\n\r\n`);
    else socket.destroy();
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
    else if (a[i] === '--max-age') opt.maxAge = Number(v);
    else if (a[i] === '--edit') opt.edit = { ...opt.edit, contentDir: path.resolve(v) };
    else if (a[i] === '--lint') opt.edit = { ...opt.edit, lint: [path.resolve(v), 'lint'] };
    else { console.error(`serve: unknown option ${a[i]}`); process.exit(2); }
  }
  if (opt.edit && (!opt.edit.contentDir || !opt.edit.lint)) { console.error('serve: --edit DIR needs --lint HEADLESS'); process.exit(2); }
  if (opt.edit && opt.host && !['127.0.0.1', 'localhost', '::1'].includes(opt.host)) { console.error('serve: --edit serves this machine only'); process.exit(2); }
  startServer(opt).catch((e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
