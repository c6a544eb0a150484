// Opening the game: the site's text files go compressed (brotli or gzip copies made at build,
// with the headers a cache needs), each file comes over the network once on a first visit (the
// page and the offline cache share it), and the page shows its progress from the first paint.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, launch, openGame, zt, SITE } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}
const decode = (r) => (r.headers['content-encoding'] === 'br' ? zlib.brotliDecompressSync(r.body)
  : r.headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(r.body) : r.body);

test('text files are sent in the encoding the browser takes, the same bytes once decoded', async () => {
  const cases = [
    ['/zootrail.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
    ['/zootrail.wasm', 'gzip', 'gzip', 'application/wasm'],
    ['/zootrail.wasm', 'br;q=0, gzip;q=0.5', 'gzip', 'application/wasm'],
    ['/zootrail.wasm', '', undefined, 'application/wasm'],
    ['/content/scenes.json', 'br', 'br', 'application/json; charset=utf-8'],
    ['/', 'br', 'br', 'text/html; charset=utf-8'],
    ['/icons/icon-192.png', 'br', undefined, 'image/png'],
  ];
  for (const [p, accept, encoding, type] of cases) {
    const r = await get(server.url + p, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${p} for "${accept}"`;
    assert.equal(r.status, 200, what);
    assert.equal(r.headers['content-encoding'], encoding, what);
    assert.equal(r.headers['content-type'], type, what);
    assert.equal(r.headers.vary, p.endsWith('.png') ? undefined : 'Accept-Encoding', what);
    assert.equal(Number(r.headers['content-length']), r.body.length, what);
    const original = fs.readFileSync(path.join(SITE, p === '/' ? 'index.html' : p));
    assert.ok(decode(r).equals(original), what);
    if (encoding) assert.ok(r.body.length < original.length * 0.6, `${what}: ${r.body.length} of ${original.length}`);
    // Asked again with the copy in hand: not sent again; another copy's tag does not match.
    const again = await get(server.url + p, { ...(accept ? { 'Accept-Encoding': accept } : {}), 'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, what);
    assert.equal(again.body.length, 0, what);
    if (encoding) {
      const other = await get(server.url + p, { 'If-None-Match': r.headers.etag });
      assert.equal(other.status, 200, `${what}: the uncompressed file has a tag of its own`);
    }
  }
});

test('a file edited after the build, or after it was last sent, is sent as it is now', async () => {
  const dir = fs.mkdtempSync(path.join(SITE, '..', 'site-edited-'));
  try {
    const text = JSON.stringify({ scenes: Array.from({ length: 50 }, (_, i) => ({ name: `S${i}`, file: 'scenes/x.json' })) });
    fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>');
    fs.writeFileSync(path.join(dir, 'list.json'), text);
    fs.writeFileSync(path.join(dir, 'list.json.br'), zlib.brotliCompressSync(Buffer.from('{"old": true}')));
    const past = new Date(Date.now() - 60000);
    fs.utimesSync(path.join(dir, 'list.json.br'), past, past);
    const s = await serve({ dir });
    try {
      const r = await get(s.url + '/list.json', { 'Accept-Encoding': 'br' });
      assert.equal(r.headers['content-encoding'], undefined);
      assert.equal(r.body.toString(), text);
      // The server keeps what it sent in memory: an edit since then is what it sends next.
      for (const edited of [text.replace('S1', 'T1'), text + ' ']) {
        fs.writeFileSync(path.join(dir, 'list.json'), edited);
        fs.utimesSync(path.join(dir, 'list.json'), new Date(), new Date(Date.now() + 1000 * edited.length));
        assert.equal((await get(s.url + '/list.json')).body.toString(), edited);
      }
    } finally { await s.close(); }
  } finally { fs.rmSync(dir, { recursive: true, force: true }); }
});

test('a first visit fetches each file once: the offline cache takes what the page already has', async () => {
  server.state.sent.length = 0;
  const { page, context } = await openGame(browser, server.url + '/');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller);
  await page.waitForTimeout(2500); // the title's start button comes after two seconds, with its picture
  const counts = new Map();
  for (const r of server.state.sent) counts.set(r, (counts.get(r) || 0) + 1);
  const twice = [...counts].filter(([, n]) => n > 1).map(([r, n]) => `${r} x${n}`);
  assert.deepEqual(twice, []);
  // The cache holds the whole game all the same.
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const c = await caches.open(keys.find((k) => k.startsWith('zootrail-') && k !== 'zootrail-fetched'));
    const wasm = await c.match('zootrail.wasm');
    return { n: (await c.keys()).length, wasm: wasm ? (await wasm.arrayBuffer()).byteLength : 0, left: keys.includes('zootrail-fetched') };
  });
  assert.equal(cached.wasm, fs.statSync(path.join(SITE, 'zootrail.wasm')).size);
  // Every file the offline cache's list names (the site build writes it into sw.js).
  const listed = JSON.parse(/const FILES = (\[.*?\]);/s.exec(fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8'))[1]);
  assert.equal(cached.n, listed.length, `${cached.n} files cached of ${listed.length} listed`);
  assert.equal(cached.left, false, 'the list of fetched files is gone once used');
  await context.close();
});

// The start fetches the scene list, the title's scene and the data documents (the course, the animals); a scene the game wants
// later comes when it is first wanted (the title stays meanwhile), the rest while the phone
// idles; each file once, the offline cache included.
test('a scene file is fetched when first wanted and once; the start fetches only the title\'s', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(SITE, 'content/scenes.json'), 'utf8'));
  const title = list.scenes[0].file, wanted = list.scenes.find((s) => s.name === 'Mission Mode');
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, locale: 'ko-KR' });
  const page = await context.newPage();
  const preloaded = [];
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/content/scenes/*.json', async (route) => {
    if (!route.request().url().endsWith('/' + title)) await held;
    await route.continue();
  });
  server.state.sent.length = 0;
  await page.goto(server.url + '/');
  await page.waitForFunction(() => { try { return window.zootrail.frameStats().drawn > 0; } catch { return false; } });
  preloaded.push(...await page.evaluate(() => [...document.querySelectorAll('link[rel=preload]')].map((l) => new URL(l.href).pathname)));
  assert.deepEqual(preloaded.filter((p) => p.startsWith('/content/')).sort(),
    ['/content/' + title, '/content/scenes.json',
      ...[...Object.values(list.data || {}), ...Object.values(list.texts || {})].map((f) => '/content/' + f)].sort());
  // Wanted while its file is still on the way: the title stays until it is here.
  await zt(page, 'load', wanted.name);
  await page.waitForTimeout(400);
  assert.equal(await zt(page, 'activeScene'), list.scenes[0].name);
  assert.equal((await zt(page, 'contentFiles'))[wanted.file], 'fetching');
  release();
  await page.waitForFunction((n) => window.zootrail.activeScene() === n, wanted.name);
  // Every scene file comes in the end (the phone idled), then the offline cache fills.
  await page.waitForFunction((n) => Object.values(window.zootrail.contentFiles()).filter((s) => s === 'here').length === n,
    1 + list.scenes.length + Object.keys(list.data || {}).length + Object.keys(list.texts || {}).length,
    { timeout: 20000 }); // the list, the scenes, the data documents, the text tables
  await page.evaluate(() => navigator.serviceWorker.ready);
  const timing = await page.evaluate(() => ({
    first: window.zootrail.frameStats().firstFrameAt,
    scenes: performance.getEntriesByType('resource').filter((r) => /\/content\/scenes\//.test(r.name))
      .map((r) => [new URL(r.name).pathname, r.startTime]),
  }));
  for (const [p, t] of timing.scenes) if (p !== '/content/' + title) assert.ok(t > timing.first, `${p} was asked for before the first frame`);
  const counts = new Map();
  for (const r of server.state.sent) if (r.startsWith('/content/')) counts.set(r, (counts.get(r) || 0) + 1);
  for (const s of list.scenes) assert.equal(counts.get('/content/' + s.file), 1, s.file);
  await context.close();
});

// A scene whose file does not come (the network dropped before the phone had it): the player
// stays where they are, told so, and the next try fetches it again.
test('a scene file that fails to come leaves the player on the current scene, and a later try fetches it', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(SITE, 'content/scenes.json'), 'utf8'));
  const title = list.scenes[0].file, wanted = list.scenes.find((s) => s.name === 'Mission Mode');
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, locale: 'ko-KR' });
  const page = await context.newPage();
  let failing = true;
  await page.route('**/content/scenes/*.json', async (route) => {
    if (route.request().url().endsWith('/' + title)) return route.continue();
    if (failing) return route.abort('internetdisconnected');
    return route.continue();
  });
  await page.goto(server.url + '/');
  await page.waitForFunction(() => { try { return window.zootrail.frameStats().drawn > 0; } catch { return false; } });
  await zt(page, 'load', wanted.name);
  await page.waitForFunction((f) => window.zootrail.journal().some((e) => e.kind === 'error' && e.text.includes(f)), wanted.file);
  assert.equal(await zt(page, 'activeScene'), list.scenes[0].name);
  failing = false;
  await zt(page, 'load', wanted.name);
  await page.waitForFunction((n) => window.zootrail.activeScene() === n, wanted.name);
  await context.close();
});

// A file the phone fetched while it idled and did not get (the network dropped) is fetched afresh
// when the game first wants it: the change goes through at the first try.
test('a scene file whose idle fetch failed is fetched again when first wanted', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(SITE, 'content/scenes.json'), 'utf8'));
  const title = list.scenes[0].file, wanted = list.scenes.find((s) => s.name === 'Mission Mode');
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, locale: 'ko-KR' });
  const page = await context.newPage();
  let failing = true, refused;
  const idleTry = new Promise((r) => { refused = r; });
  await page.route('**/content/scenes/*.json', async (route) => {
    if (route.request().url().endsWith('/' + title) || !failing) return route.continue();
    if (route.request().url().endsWith('/' + wanted.file)) refused();
    return route.abort('internetdisconnected');
  });
  await page.goto(server.url + '/');
  await idleTry;
  await page.waitForTimeout(200); // the failure reaches the page
  failing = false;
  await zt(page, 'load', wanted.name);
  await page.waitForFunction((n) => window.zootrail.activeScene() === n, wanted.name);
  const errors = (await zt(page, 'journal')).filter((e) => e.kind === 'error' && e.text.includes(wanted.file));
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page shows its progress from the first paint until the title is drawn', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  // The core arrives late, as on a slow link.
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/zootrail.wasm', async (route) => { await held; await route.continue(); });
  await page.goto(server.url + '/', { waitUntil: 'domcontentloaded' });
  const shown = await page.evaluate(() => {
    const l = document.getElementById('loading');
    const r = l.getBoundingClientRect();
    return { visible: getComputedStyle(l).display !== 'none' && r.width > 300, text: l.textContent.trim() };
  });
  assert.ok(shown.visible, 'the progress covers the page');
  assert.match(shown.text, /준비하고 있어요/);
  await page.waitForFunction(() => Number(document.getElementById('loading').getAttribute('aria-valuenow')) > 8);
  release();
  await page.waitForFunction(() => window.zootrail && window.zootrail.frameStats && (() => { try { return window.zootrail.frameStats().drawn > 0; } catch { return false; } })());
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  await context.close();
});

test('the sounds ship as MP3, a fifth of the WAV bytes or less, and the browser decodes them', async () => {
  const note = JSON.parse(fs.readFileSync(path.join(SITE, 'res/sounds.json'), 'utf8'));
  assert.ok(note.sounds > 0);
  assert.ok(note.shippedBytes * 5 <= note.wavBytes, JSON.stringify(note));
  const names = JSON.parse(fs.readFileSync(path.join(SITE, 'res/index.json'), 'utf8'));
  assert.deepEqual(names.filter((n) => n.endsWith('.wav')), []);
  const mp3s = names.filter((n) => n.endsWith('.mp3'));
  assert.equal(mp3s.length, note.sounds);
  for (const n of mp3s) assert.ok(fs.existsSync(path.join(SITE, 'res', n)), n);
  const { page, context } = await openGame(browser, server.url + '/');
  const decoded = await page.evaluate(async (files) => {
    const ctx = new OfflineAudioContext(1, 16000, 16000);
    const out = [];
    for (const f of files) {
      const b = await fetch('res/' + f).then((r) => r.arrayBuffer());
      out.push((await ctx.decodeAudioData(b)).duration);
    }
    return out;
  }, mp3s);
  assert.ok(decoded.every((d) => d > 0.02), decoded.join(', '));
  await context.close();
});
