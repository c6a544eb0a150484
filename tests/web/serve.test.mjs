// The local server under bad requests: every one is answered (or dropped) and the next good
// request is still served; bodies and logs stay bounded.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../../hosts/web/tools/serve.mjs';
import { LIMITS } from '../../hosts/web/tools/serve_guard.mjs';

let server, site;
before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'zt-serve-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(os.tmpdir(), 'zt-outside.txt'), 'secret');
  fs.symlinkSync(path.join(os.tmpdir(), 'zt-outside.txt'), path.join(site, 'out.txt'));
  server = await startServer({ dir: site, port: 0, quiet: true });
});
after(async () => {
  await server?.close();
  fs.rmSync(site, { recursive: true, force: true });
});

// Sends raw bytes on a fresh connection and returns the status line of the reply ('' when the
// server closed without one).
function raw(bytes) {
  return new Promise((resolve, reject) => {
    const s = net.connect(server.port, '127.0.0.1');
    let got = '';
    s.on('data', (d) => { got += d.toString('latin1'); });
    s.on('error', () => resolve(got.split('\r\n')[0]));
    s.on('close', () => resolve(got.split('\r\n')[0]));
    s.setTimeout(5000, () => { s.destroy(); reject(new Error(`no answer to ${JSON.stringify(bytes.slice(0, 60))}`)); });
    s.write(bytes);
  });
}
const get = (target) => raw(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);

// Each row: the request (raw bytes) and the status the server answers with.
const BAD_REQUESTS = [
  ['GET //[ HTTP/1.1', `GET //[ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['absolute target with port 99999', `GET http://a:99999/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 400/],
  ['unclosed IPv6 host', `GET http://[::1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 400/],
  ['user and password in a scheme-relative target', `GET //a:b@ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['asterisk target', `GET * HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 400/],
  ['bad percent escape', `GET /%E0%A4%A HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['NUL in the path', `GET /index.html%00 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['dot-dot out of the site', `GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['encoded dot-dot', `GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['a symlink out of the site', `GET /out.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, /^HTTP\/1\.1 404/],
  ['a target longer than the limit', `GET /${'a'.repeat(LIMITS.targetBytes + 10)} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`,
    /^HTTP\/1\.1 (400|431)/],
  ['headers larger than the limit', `GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'b'.repeat(LIMITS.headerBytes + 10)}\r\n\r\n`, /^HTTP\/1\.1 431/],
  ['not HTTP at all', 'hello\r\n\r\n', /^HTTP\/1\.1 400/],
  ['a broken chunked body', 'POST /release/release_check_quillbrook.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n', /^(HTTP\/1\.1 400|$)/],
  ['a declared body larger than the POST limit',
    `POST /release/release_check_quillbrook.php HTTP/1.1\r\nHost: x\r\nContent-Length: ${LIMITS.postBytes + 1}\r\n\r\n`, /^HTTP\/1\.1 413/],
];

test('every bad request is answered and a good request is served after them', async () => {
  for (const [name, bytes, status] of BAD_REQUESTS) assert.match(await raw(bytes), status, name);
  assert.match(await get('/'), /^HTTP\/1\.1 200/);
  assert.match(await get('/index.html?x=1'), /^HTTP\/1\.1 200/);
  assert.match(await get('http://localhost/index.html'), /^HTTP\/1\.1 200/, 'an absolute target is served too');
});

test('a release POST larger than the limit in bytes is refused, however it is chunked', async () => {
  const chunk = Buffer.alloc(1000, 'x');
  const body = await new Promise((resolve, reject) => {
    const s = net.connect(server.port, '127.0.0.1', () => {
      s.write('POST /release/release_check_quillbrook.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n');
      // Few, large chunks: counting chunks instead of bytes would let this through.
      for (let i = 0; i < 5; i++) s.write(`${chunk.length.toString(16)}\r\n${chunk}\r\n`);
      s.write('0\r\n\r\n');
    });
    let got = '';
    s.on('data', (d) => { got += d; });
    s.on('close', () => resolve(got));
    s.on('error', () => resolve(got));
    s.setTimeout(5000, () => { s.destroy(); reject(new Error('no answer')); });
  });
  assert.match(body, /^HTTP\/1\.1 413/);
  const ok = await fetch(server.url + '/release/release_check_quillbrook.php', { method: 'POST', body: 'a'.repeat(LIMITS.postBytes) });
  assert.equal(ok.status, 200);
  const last = server.state.releaseChecks.at(-1);
  assert.equal(last.body.length, LIMITS.keptBodyBytes, 'only the start of a body is kept');
});

test('the request log and the kept release checks stay bounded', async () => {
  const n = LIMITS.loggedRequests + 20;
  for (let i = 0; i < n; i += 50) {
    await Promise.all(Array.from({ length: Math.min(50, n - i) }, (_, k) => fetch(`${server.url}/probe?n=${i + k}`).then((r) => r.text())));
  }
  assert.equal(server.state.requests.length, LIMITS.loggedRequests);
  for (let i = 0; i < LIMITS.keptReleaseChecks + 5; i += 1) {
    await fetch(server.url + '/release/release_check_quillbrook.php', { method: 'POST', body: 'x' }).then((r) => r.text());
  }
  assert.equal(server.state.releaseChecks.length, LIMITS.keptReleaseChecks);
  assert.match(await get('/'), /^HTTP\/1\.1 200/);
});
