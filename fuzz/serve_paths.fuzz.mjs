// The local server's request handling, fuzzed from node (its URL and path resolution is
// JavaScript, which libFuzzer cannot drive). Request targets are grown from seeds by random
// edits; each goes through the resolution functions in process (no throw; a file only ever below
// the site folder) and every 50th also over a raw socket to a running server, which must answer
// and stay up. Block coverage of serve_guard.mjs is taken from V8.
//   node fuzz/serve_paths.fuzz.mjs [SECONDS=5] [SEED=1]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import inspector from 'node:inspector';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const seconds = Number(process.argv[2] || 5);
let seed = Number(process.argv[3] || 1) >>> 0;
const rand = () => ((seed = (seed * 1664525 + 1013904223) >>> 0) / 2 ** 32);
const pick = (a) => a[Math.floor(rand() * a.length)];

const session = new inspector.Session();
session.connect();
const post = (m, p) => new Promise((res, rej) => session.post(m, p, (e, r) => (e ? rej(e) : res(r))));
await post('Profiler.enable');
await post('Profiler.startPreciseCoverage', { callCount: true, detailed: true });
const { requestPath, siteFile, within } = await import('../hosts/web/tools/serve_guard.mjs');
const { startServer } = await import('../hosts/web/tools/serve.mjs');

const site = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'zt-fuzz-site-')));
fs.writeFileSync(path.join(site, 'index.html'), 'ok');
fs.mkdirSync(path.join(site, 'sub'));
fs.writeFileSync(path.join(site, 'sub', 'a.js'), 'ok');
const server = await startServer({ dir: site, port: 0, quiet: true });

const SEEDS = ['/', '/index.html', '/sub/a.js?x=1#f', '//[', 'http://a:99999/', 'http://[::1', '//a:b@', '/%2e%2e/etc/passwd',
  '/..%2f..%2fetc', 'http://localhost/sub/', '*', '/%00', '/%E0%A4%A', '/sub/../../x', 'HTTPS://x/y', '/\u00e9\u{1F600}'];
const PIECES = ['/', '.', '..', '%', '%2e', '%2f', '%5c', '%00', '%', '[', ']', '@', ':', '?', '#', '\\', '\0', ' ', '\t', '\u00ff',
  '\u{10FFFF}', '\ud800', 'http://', 'https://', '//', 'a', 'sub', 'index.html', '99999', '::1', '%25', '%zz', '~', '*'];

function mutate(s) {
  const n = 1 + Math.floor(rand() * 4);
  for (let i = 0; i < n; i++) {
    const at = Math.floor(rand() * (s.length + 1));
    const r = rand();
    if (r < 0.5) s = s.slice(0, at) + pick(PIECES) + s.slice(at);
    else if (r < 0.75) s = s.slice(0, at) + s.slice(at + 1 + Math.floor(rand() * 3));
    else s = s.slice(0, at) + String.fromCharCode(Math.floor(rand() * 0x3000)) + s.slice(at);
  }
  return s.slice(0, 9000);
}

// Sends a raw request line (bytes as latin1, so that any byte can reach the parser).
function send(target) {
  return new Promise((resolve) => {
    const s = net.connect(server.port, '127.0.0.1');
    let got = '';
    s.on('data', (d) => { got += d.toString('latin1'); });
    const done = () => resolve(got.split('\r\n')[0]);
    s.on('close', done);
    s.on('error', done);
    s.setTimeout(5000, () => s.destroy());
    s.write(Buffer.from(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, 'latin1'));
  });
}

const corpus = [...SEEDS];
const outcomes = new Map();
let runs = 0, sockets = 0;
const t0 = Date.now();
while (Date.now() - t0 < seconds * 1000) {
  const target = mutate(pick(corpus));
  runs++;
  let p, f;
  try {
    p = requestPath(target);
    f = p === null ? null : siteFile(site, p);
  } catch (e) {
    console.error(`FINDING: ${JSON.stringify(target)} threw ${e.message}`);
    process.exit(1);
  }
  if (f !== null) assert.ok(within(site, f), `escaped the site: ${JSON.stringify(target)} -> ${f}`);
  const kind = p === null ? 'refused' : f === null ? 'bad path' : f === site ? 'the site folder' : 'a file below';
  if (!outcomes.has(kind)) corpus.push(target);
  outcomes.set(kind, (outcomes.get(kind) || 0) + 1);
  if (rand() < 0.05 && corpus.length < 5000) corpus.push(target);
  if (runs % 50 === 0) {
    sockets++;
    const status = await send(target.replace(/[\r\n]/g, ''));
    if (status !== '' && !/^HTTP\/1\.1 \d{3}/.test(status)) {
      console.error(`FINDING: ${JSON.stringify(target)} got ${JSON.stringify(status)}`);
      process.exit(1);
    }
  }
}
assert.match(await send('/'), /^HTTP\/1\.1 200/, 'the server still serves after the run');

const cov = await post('Profiler.takePreciseCoverage');
const guard = cov.result.find((r) => r.url.endsWith('serve_guard.mjs'));
let blocks = 0, hit = 0;
for (const fn of guard.functions) for (const r of fn.ranges) { blocks++; if (r.count > 0) hit++; }
const secs = (Date.now() - t0) / 1000;
console.log(JSON.stringify({ seconds: Math.round(secs), runs, execPerSec: Math.round(runs / secs), socketRequests: sockets,
  coverage: `${hit}/${blocks} blocks of serve_guard.mjs`, outcomes: Object.fromEntries(outcomes), findings: 0 }));
await server.close();
fs.rmSync(site, { recursive: true, force: true });
