// The phone web app's costs, measured in headless chromium on an emulated phone, at full speed
// and with the CPU slowed ten times (roughly a low-end phone), each beside its target and beside
// a baseline measured in the same run: a static page of the same size that paints one picture.
//   node bench/web_bench.mjs [--site build/site] [--runs N] [--quick]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../hosts/web/tools/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const argv = process.argv.slice(2);
const opt = (name, dflt) => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : dflt; };
const SITE = path.resolve(opt('site', path.join(root, 'build/site')));
const RUNS = Number(opt('runs', 3));
// --quick: the start rows only (first frame at full speed and at 10x, data, files fetched twice).
const QUICK = argv.includes('--quick');
const SLOW = 10;
// Chromium's own "Fast 3G": 562.5 ms round trip, 1.44 Mbit/s down, 675 kbit/s up.
const FAST_3G = { offline: false, latency: 562.5, downloadThroughput: 180 * 1024, uploadThroughput: 84 * 1024 };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'ko-KR' };

if (!fs.existsSync(path.join(SITE, 'index.html'))) { console.error('bench web: build the site first (./zootrail build web)'); process.exit(1); }

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const kb = (b) => `${(b / 1024).toFixed(0)} KB`;
const ms = (t) => (t >= 1000 ? `${(t / 1000).toFixed(2)} s` : `${t.toFixed(t < 10 ? 2 : 0)} ms`);

// The baseline: one page and one picture of `bytes` bytes in all (incompressible, so it costs the
// same on the wire whatever the server does); the time its picture is painted.
function staticSite(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-static-'));
  const html = '<!doctype html><meta charset="utf-8"><meta name="viewport" content="width=device-width">' +
    '<img id="p" src="picture.png" width="360" height="640">' +
    '<script src="paint.js"></script>';
  fs.writeFileSync(path.join(dir, 'index.html'), html);
  // The server's security policy admits scripts of the page's own origin only.
  const js = 'const p = document.getElementById("p");\n' +
    'const done = () => requestAnimationFrame(() => { window.paintedAt = performance.now(); });\n' +
    'if (p.complete) done(); else p.addEventListener("load", done);\n';
  fs.writeFileSync(path.join(dir, 'paint.js'), js);
  // A one-pixel PNG followed by random bytes up to the size: decoders stop at its end.
  const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201a5f6b6e10000000049454e44ae426082', 'hex');
  const pad = Math.max(0, bytes - html.length - js.length - png.length);
  fs.writeFileSync(path.join(dir, 'picture.png'), Buffer.concat([png, Buffer.from(Array.from({ length: pad }, () => Math.random() * 256 | 0))]));
  return dir;
}

async function phonePage(browser, { slow = 1, network = null, init = null, permissions = ['geolocation', 'camera'] } = {}) {
  const context = await browser.newContext({ ...PHONE, permissions, geolocation: { latitude: 35.18998, longitude: 129.04015 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
  if (network) { await cdp.send('Network.enable'); await cdp.send('Network.emulateNetworkConditions', network); }
  await page.addInitScript(() => { performance.setResourceTimingBufferSize(2000); });
  if (init) await page.addInitScript(init);
  return { context, page, cdp };
}

// Waits for `expression` to hold in the page, asked through the browser's own protocol every 20 ms:
// the test driver's waiting helper is a script of its own, which the page would first have to
// compile and run in the middle of its start (at 10x, a tenth of a second), the game's and the
// static page's alike.
async function until(cdp, expression, timeout = 120000) {
  const end = Date.now() + timeout;
  for (;;) {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true }).catch(() => null);
    if (r && r.result && r.result.value === true) return;
    if (Date.now() > end) throw new Error(`bench web: timed out waiting for ${expression}`);
    await new Promise((res) => setTimeout(res, 20));
  }
}

// Bytes on the wire up to a moment of the page's clock, and how many files were fetched.
const transferredBy = (page, t) => page.evaluate((until) => {
  const nav = performance.getEntriesByType('navigation')[0];
  let bytes = nav ? nav.transferSize : 0, files = 1, raw = nav ? nav.decodedBodySize : 0;
  for (const r of performance.getEntriesByType('resource')) {
    if (r.responseEnd > until) continue;
    bytes += r.transferSize; raw += r.decodedBodySize; files++;
  }
  return { bytes, raw, files };
}, t);

async function gameStart(browser, server, { slow = 1, network = null } = {}) {
  const { context, page, cdp } = await phonePage(browser, { slow, network });
  server.state.sent.length = 0;
  await page.goto(server.url + '/');
  await until(cdp, "performance.getEntriesByName('zootrail:frame').length > 0");
  const first = await page.evaluate(() => window.zootrail.frameStats().firstFrameAt);
  const paint = await page.evaluate(() => {
    const p = performance.getEntriesByName('first-contentful-paint')[0] || performance.getEntriesByName('first-paint')[0];
    return p ? p.startTime : NaN;
  });
  const indicator = await page.evaluate(() => !!document.getElementById('loading'));
  // Where the time went: the page's marks (app.js) on the way to the first frame.
  const steps = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('zootrail:')).map((m) => [m.name.slice(9), m.startTime])));
  const wire = await transferredBy(page, first);
  // The offline cache fills after the start: then count the files asked for more than once.
  await page.evaluate(() => Promise.race([navigator.serviceWorker && navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 15000))]));
  await page.waitForTimeout(network ? 3000 : 500);
  const seen = new Map();
  for (const r of server.state.sent) seen.set(r, (seen.get(r) || 0) + 1);
  const twice = [...seen].filter(([, n]) => n > 1).map(([r]) => r);
  await context.close();
  return { first, paint, indicator, steps, ...wire, twice };
}

async function staticStart(browser, server, { slow = 1, network = null } = {}) {
  const { context, page, cdp } = await phonePage(browser, { slow, network });
  await page.goto(server.url + '/');
  await until(cdp, 'window.paintedAt > 0');
  const t = await page.evaluate(() => window.paintedAt);
  await context.close();
  return t;
}

// Main-thread time (the tasks Chromium counts) over `seconds` of a page already loaded: per
// second of wall time, and the animation frames the page asked for meanwhile.
async function mainThread(page, cdp, seconds, between = async () => {}) {
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric(), ra = await page.evaluate(() => window.animationFrames);
  const before = await between();
  await page.waitForTimeout(seconds * 1000);
  const b = await metric(), rb = await page.evaluate(() => window.animationFrames);
  const wall = b.Timestamp - a.Timestamp, task = (b.TaskDuration - a.TaskDuration) * 1000;
  return { wall, task, perSecond: task / wall, animationFrames: (rb - ra) / wall, before };
}

// Every animation frame the page asks for, whoever asks, is counted (window.animationFrames).
const countAnimationFrames = () => {
  window.animationFrames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => ask((t) => { window.animationFrames++; cb(t); });
};

// Main-thread time per game frame in a scene, and the frames per second, over `seconds`.
// `still`: measured once a second has passed without drawing (the pictures have all come).
async function sceneCost(browser, server, scene, { slow = 1, seconds = 3, prepare, still = false } = {}) {
  const { context, page, cdp } = await phonePage(browser, { slow, init: countAnimationFrames });
  await page.goto(server.url + '/');
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready, undefined, { timeout: 120000 });
  await page.evaluate(() => window.zootrail.ready);
  if (prepare) await prepare(page);
  if (scene) await page.evaluate((s) => window.zootrail.load(s), scene);
  await page.waitForTimeout(1500 * Math.sqrt(slow));
  if (still) {
    await page.evaluate(() => new Promise((resolve) => {
      const start = performance.now();
      let drawn = -1, since = start;
      const look = () => {
        const now = window.zootrail.frameStats().drawn;
        if (now !== drawn) { drawn = now; since = performance.now(); }
        if (performance.now() - since >= 1000 || performance.now() - start > 10000) resolve(); else setTimeout(look, 50);
      };
      look();
    }));
  }
  const stats = () => page.evaluate(() => ({ f: window.zootrail.frameStats(), s: window.zootrail.scanStats() }));
  const t = await mainThread(page, cdp, seconds, stats);
  const { f: fa, s: sa } = t.before, { f: fb, s: sb } = await stats();
  const frames = fb.frames - fa.frames;
  const decodes = sb.decodes - sa.decodes;
  const shown = await page.evaluate(() => window.zootrail.activeScene());
  await context.close();
  return { scene: shown, fps: frames / t.wall, perFrame: frames ? t.task / frames : t.task, busy: t.perSecond / 1000,
    perSecond: t.perSecond, animationFrames: t.animationFrames, drawn: fb.drawn - fa.drawn,
    decodes: decodes / t.wall, decodeMs: decodes ? (sb.ms - sa.ms) / decodes : NaN };
}

// The still screen's baseline: a blank page that runs an empty animation-frame loop, what any
// page costs that asks the display for every frame.
async function blankLoopCost(browser, { slow = 1, seconds = 3 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-loop-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><meta charset="utf-8"><script src="loop.js"></script>');
  fs.writeFileSync(path.join(dir, 'loop.js'), 'const loop = () => requestAnimationFrame(loop);\nrequestAnimationFrame(loop);\n');
  const sserver = await startServer({ dir, port: 0, quiet: true });
  const { context, page, cdp } = await phonePage(browser, { slow, init: countAnimationFrames });
  await page.goto(sserver.url + '/');
  await page.waitForTimeout(1500);
  const t = await mainThread(page, cdp, seconds);
  await context.close();
  await sserver.close();
  fs.rmSync(dir, { recursive: true, force: true });
  return t;
}

function nativeFrames() {
  const bin = path.join(root, 'build/release/frame_bench');
  if (!fs.existsSync(bin)) return null;
  try {
    const out = JSON.parse(execFileSync(bin, ['--benchmark_format=json', '--benchmark_min_time=0.2'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
    const by = Object.fromEntries(out.benchmarks.map((b) => [b.name, b]));
    return { guidance: by.BM_Frame, mission4: by.BM_Mission4Frame };
  } catch { return null; }
}

function soundBytes() {
  let wav = 0, packed = 0;
  const res = path.join(SITE, 'res');
  const walk = (d) => { for (const e of fs.readdirSync(d, { withFileTypes: true })) { const p = path.join(d, e.name); if (e.isDirectory()) walk(p); else if (/\.(wav)$/.test(e.name)) wav += fs.statSync(p).size; else if (/\.(m4a|mp3|aac|ogg)$/.test(e.name)) packed += fs.statSync(p).size; } };
  walk(res);
  const note = path.join(SITE, 'res/sounds.json');
  if (fs.existsSync(note)) { const n = JSON.parse(fs.readFileSync(note, 'utf8')); return { wav: n.wavBytes, shipped: n.shippedBytes, format: n.format }; }
  return { wav, shipped: wav + packed, format: packed ? 'compressed' : 'wav' };
}

const rows = [];
const row = (what, speed, value, target, ok, base, ratio) => rows.push({ what, speed, value, target, ok: ok == null ? '' : ok ? 'yes' : 'NO', base: base || '', ratio: ratio || '' });

const server = await startServer({ dir: SITE, port: 0, quiet: true });
// The fake camera's moving pattern: the scanner looks and finds no code, as while aiming.
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream'] });
try {
  // First game frame after navigation, and the static page of the same size.
  for (const slow of [1, SLOW]) {
    const runs = slow === 1 ? RUNS : Math.max(1, RUNS - 1);
    const game = [];
    for (let i = 0; i < runs; ++i) game.push(await gameStart(browser, server, { slow }));
    const bytes = median(game.map((g) => g.bytes));
    const dir = staticSite(bytes);
    const sserver = await startServer({ dir, port: 0, quiet: true });
    const base = [];
    for (let i = 0; i < runs; ++i) base.push(await staticStart(browser, sserver, { slow }));
    await sserver.close();
    fs.rmSync(dir, { recursive: true, force: true });
    const g = median(game.map((x) => x.first)), b = median(base);
    const speed = slow === 1 ? 'full' : `${slow}x`;
    // The steps' medians: scripts run, core compiled, boot content here, core booted, first frame.
    const step = (k) => median(game.map((x) => x.steps[k]).filter((t) => t >= 0));
    const stepLine = ['scripts', 'core', 'content', 'booted'].map((k) => `${k} ${ms(step(k))}`).join(', ');
    if (slow === 1) {
      row('first game frame, loopback', speed, ms(g), '<= 300 ms, <= 3x static', g <= 300 && g / b <= 3, ms(b), (g / b).toFixed(1) + 'x');
      row('  on the way (page clock)', speed, stepLine, '');
      const one = game[0];
      row('data before the first frame', speed, `${kb(bytes)} on the wire (${kb(one.raw)} raw, ${one.files} files)`, '<= 350 KB compressed', bytes <= 350 * 1024);
      row('files fetched more than once', speed, one.twice.length ? `${one.twice.length}: ${one.twice.slice(0, 4).join(', ')}${one.twice.length > 4 ? ', ...' : ''}` : 'none', 'none', one.twice.length === 0);
    } else {
      row('first game frame, loopback', speed, ms(g), '<= 1.5 s', g <= 1500, ms(b), (g / b).toFixed(1) + 'x');
      row('  on the way (page clock)', speed, stepLine, '');
    }
  }

  // First frame on a Fast 3G link, and when something first shows.
  if (!QUICK) {
    const g = await gameStart(browser, server, { network: FAST_3G });
    const dir = staticSite(g.bytes);
    const sserver = await startServer({ dir, port: 0, quiet: true });
    const b = await staticStart(browser, sserver, { network: FAST_3G });
    await sserver.close();
    fs.rmSync(dir, { recursive: true, force: true });
    row('first game frame, Fast 3G', 'full', ms(g.first), '<= 3 s', g.first <= 3000, ms(b), (g.first / b).toFixed(1) + 'x');
    row('first paint, Fast 3G', 'full', `${ms(g.paint)}${g.indicator ? ' (progress indicator)' : ' (no indicator)'}`, 'an indicator at once', g.indicator && g.paint <= Math.min(1500, g.first));
  }

  // Main thread per frame, scene by scene.
  const mission4 = async (page) => {
    await page.evaluate(() => window.zootrail.setPref('Mission 4 Start', 'int', 1));
    await page.evaluate(() => window.zootrail.load('Mission Mode'));
    await page.waitForFunction(() => window.zootrail.activeScene() === 'Mission Mode');
    // The scene's own start runs first (its file may have just arrived).
    const f = await page.evaluate(() => window.zootrail.frameStats().frames);
    await page.waitForFunction((n) => window.zootrail.frameStats().frames > n + 2, f);
    await page.evaluate(() => { window.zootrail.setField('LoadManager.missionMode', true); window.zootrail.call('MissionManager.MissionPlay'); });
  };
  const scenes = [
    ['title (a still screen)', null, null],
    ['stage map', '04.Stage_AR', null],
    ['rabbit guidance', 'Gps_Rabbit', null],
    ['QR scanner (camera on)', 'QRScene', null],
    ['Mission 4 falling', null, mission4],
    // The camera behind, the tiger's drawn parts in its idle clip, projected every frame.
    ['AR encounter (tiger, camera on)', 'AR_Tiger', (page) => page.evaluate(() => window.zootrail.setPref('ARWaring', 'int', 1))],
  ];
  // The game's frames on the still title run at the target rate whether or not the page asks
  // the display for frames: besides the time per game frame, its time per second of wall time
  // and per 1/30 s slot (the target rate), beside the empty animation-frame loop's.
  const SLOT = 1000 / 30;
  for (const slow of QUICK ? [] : [1, SLOW]) {
    const speed = slow === 1 ? 'full' : `${slow}x`;
    for (const [label, scene, prepare] of scenes) {
      const still = label.startsWith('title');
      const c = await sceneCost(browser, server, scene, { slow, prepare, still });
      const target = slow === 1 ? '' : (label.startsWith('QR') ? '30 fps' : '<= 25 ms');
      const ok = slow === 1 ? null : label.startsWith('QR') ? c.fps >= 28 : c.perFrame <= 25;
      row(`main thread per frame: ${label}`, speed, `${ms(c.perFrame)} at ${c.fps.toFixed(0)} fps (${(c.busy * 100).toFixed(0)}% busy)`, target, ok);
      if (still) {
        const b = await blankLoopCost(browser, { slow });
        const slot = c.perSecond / 1000 * SLOT, baseSlot = b.perSecond / 1000 * SLOT;
        row('  still title per 1/30 s slot', speed, `${ms(slot)} (${ms(c.perSecond)} a second; ${c.animationFrames.toFixed(0)} animation frames/s, ${c.drawn} drawn)`,
          slow === 1 ? '<= 1 ms per slot' : '', slow === 1 ? slot <= 1 : null,
          `empty animation-frame loop ${ms(baseSlot)} (${b.animationFrames.toFixed(0)}/s)`, (slot / baseSlot).toFixed(2) + 'x');
      }
      if (label.startsWith('QR'))
        row('QR decodes', speed, `${c.decodes.toFixed(1)}/s, ${ms(c.decodeMs || 0)} each`, 'off the main thread, a few a second', null);
    }
  }

  const nat = QUICK ? null : nativeFrames();
  if (QUICK) {
    // the start rows only
  } else if (nat && nat.mission4) {
    const m = nat.mission4.real_time, gd = nat.guidance.real_time, unit = nat.mission4.time_unit;
    row('Mission 4 frame (native)', 'full', `${(m / 1000).toFixed(2)} us, ${nat.mission4.allocations_per_frame} allocations`, '<= 3 us', unit === 'ns' && m <= 3000, `guidance ${(gd / 1000).toFixed(2)} us`, (m / gd).toFixed(1) + 'x');
  } else {
    row('Mission 4 frame (native)', 'full', 'not built (./zootrail bench)', '<= 3 us', null);
  }
  const snd = QUICK ? null : soundBytes();
  if (snd) row('sounds', '', `${kb(snd.shipped)} (${snd.format})`, '<= 1/5 of the WAV', snd.shipped <= snd.wav / 5, `WAV ${kb(snd.wav)}`, (snd.shipped / snd.wav).toFixed(2) + 'x');
} finally {
  await browser.close();
  await server.close();
}

const cols = [['what', 'what'], ['speed', 'CPU'], ['value', 'measured'], ['target', 'target'], ['ok', 'met'], ['base', 'baseline'], ['ratio', 'ratio']];
const width = cols.map(([k, h]) => Math.max(h.length, ...rows.map((r) => String(r[k]).length)));
const line = (cells) => cells.map((c, i) => String(c).padEnd(width[i])).join('  ').trimEnd();
console.log(line(cols.map(([, h]) => h)));
console.log(line(width.map((w) => '-'.repeat(w))));
for (const r of rows) console.log(line(cols.map(([k]) => r[k])));
console.log(`\nphone: 390x844 at 3x, touch; ${RUNS} runs per start figure (median); baselines: a static page of the same bytes painting one picture (start-up), a blank page running an empty animation-frame loop (the still title).`);
