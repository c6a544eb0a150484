// A small server for local play and the browser tests: the built site's files, the release
// flag's answer, and a connectivity probe.
//   node serve.mjs [--dir build/site] [--port 8080] [--host 127.0.0.1] [--release "1;"]
//                  [--edit CONTENT_DIR --lint HEADLESS]
// The release reply defaults to "1;", the game's real 20 m radius; "0" lifts it (a demo without
// walking).
// Only files below the site folder are ever served.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { handleEdit } from './edit-content.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// `edit` (./zootrail serve --edit): {contentDir, lint: [command, ...]}, the course editor may
// write the course into the content folder (edit-content.mjs).
export function startServer({ dir, port = 8080, host = '127.0.0.1', release = '1;', quiet = false, edit = null } = {}) {
  const siteDir = fs.realpathSync(path.resolve(dir || path.join(here, '../../../build/site')));
  const csp = fs.existsSync(path.join(siteDir, 'csp.txt')) ? fs.readFileSync(path.join(siteDir, 'csp.txt'), 'utf8').trim() : "default-src 'self'";
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.json': 'application/json; charset=utf-8', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.wav': 'audio/wav', '.txt': 'text/plain; charset=utf-8',
  };
  const state = { release, online: true, requests: [], releaseChecks: [] };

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
    if (handleEdit(req, res, url, edit && { ...edit, siteDir }, server.address().port, send)) return;
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n');

    let rel;
    try { rel = decodeURIComponent(url.pathname); } catch { return send(400, 'bad path\n'); }
    if (rel.includes('\0')) return send(400, 'bad path\n');
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(siteDir, '.' + path.posix.normalize('/' + rel));
    if (file !== siteDir && !file.startsWith(siteDir + path.sep)) return send(404, 'not found\n');
    fs.realpath(file, (err, real) => {
      if (err || !(real === siteDir || real.startsWith(siteDir + path.sep))) return send(404, 'not found\n');
      fs.stat(real, (err2, st) => {
        if (err2 || !st.isFile()) return send(404, 'not found\n');
        const headers = { 'Content-Length': st.size };
        if (real.endsWith('.html')) headers['Content-Security-Policy'] = csp;
        if (real.endsWith('sw.js')) headers['Service-Worker-Allowed'] = '/';
        res.writeHead(200, { 'Content-Type': types[path.extname(real)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
          'X-Content-Type-Options': 'nosniff', ...headers });
        if (req.method === 'HEAD') return res.end();
        fs.createReadStream(real).pipe(res);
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
    else if (a[i] === '--edit') opt.edit = { ...opt.edit, contentDir: path.resolve(v) };
    else if (a[i] === '--lint') opt.edit = { ...opt.edit, lint: [path.resolve(v), 'lint'] };
    else { console.error(`serve: unknown option ${a[i]}`); process.exit(2); }
  }
  if (opt.edit && (!opt.edit.contentDir || !opt.edit.lint)) { console.error('serve: --edit DIR needs --lint HEADLESS'); process.exit(2); }
  if (opt.edit && opt.host && !['127.0.0.1', 'localhost', '::1'].includes(opt.host)) { console.error('serve: --edit serves this machine only'); process.exit(2); }
  startServer(opt).catch((e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
