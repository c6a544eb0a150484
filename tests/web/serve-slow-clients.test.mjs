// The local server under slow clients: a few hundred loopback connections that send their header
// bytes slowly, sit idle, or send a body a byte at a time, and reconnect whenever they are
// dropped, while a visitor's page asks for files. The desk and the editor run on this server.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../../hosts/web/tools/serve.mjs';

const SLOW_CLIENTS = 300;
const GOOD_REQUESTS = 60;
// The slow clients come from other loopback addresses than the page (all of 127/8 is this machine).
const SLOW_FROM = ['127.0.0.2', '127.0.0.3', '127.0.0.4'];

let server, site;
before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'zt-slow-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
  server = await startServer({ dir: site, port: 0, quiet: true });
});
after(async () => {
  await server?.close();
  fs.rmSync(site, { recursive: true, force: true });
});

// One slow client of a kind; it connects again at once whenever the server drops it, until `stop`.
function slowClient(kind, from, stop) {
  const sockets = new Set();
  const open = () => {
    if (stop.done) return;
    const s = net.connect({ port: server.port, host: '127.0.0.1', localAddress: from });
    sockets.add(s);
    let timer = null;
    s.on('connect', () => {
      if (kind === 'idle') return;
      const head = kind === 'body'
        ? 'POST /release/release_check_quillbrook.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4000\r\n\r\n'
        : 'GET / HTTP/1.1\r\nHost: x\r\n';
      s.write(head);
      timer = setInterval(() => s.write(kind === 'body' ? 'a' : 'X'), 400);
    });
    s.on('data', () => {});
    s.on('error', () => {});
    s.on('close', () => {
      clearInterval(timer);
      sockets.delete(s);
      setTimeout(open, 20);
    });
  };
  open();
  return () => { for (const s of sockets) s.destroy(); };
}

function timedGet() {
  return new Promise((resolve) => {
    const t0 = performance.now();
    const req = http.get({ host: '127.0.0.1', port: server.port, path: '/index.html', agent: false, localAddress: '127.0.0.1' }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode === 200 ? performance.now() - t0 : Infinity));
    });
    req.on('error', () => resolve(Infinity));
    req.setTimeout(5000, () => { req.destroy(); resolve(Infinity); });
  });
}

test('good requests are answered within a second while a few hundred slow clients hold on', async () => {
  const stop = { done: false };
  const kinds = ['headers', 'idle', 'body'];
  const closers = [];
  for (let i = 0; i < SLOW_CLIENTS; ++i) closers.push(slowClient(kinds[i % 3], SLOW_FROM[i % SLOW_FROM.length], stop));
  try {
    await new Promise((r) => setTimeout(r, 1500)); // the slow clients take what they can
    const times = [];
    for (let i = 0; i < GOOD_REQUESTS; ++i) {
      times.push(await timedGet());
      await new Promise((r) => setTimeout(r, 50));
    }
    const fast = times.filter((t) => t < 1000).length;
    assert.ok(fast >= Math.ceil(GOOD_REQUESTS * 0.95),
      `${fast} of ${GOOD_REQUESTS} good requests answered within a second (slowest ${Math.max(...times).toFixed(0)} ms)`);
  } finally {
    stop.done = true;
    closers.forEach((close) => close());
  }
});

