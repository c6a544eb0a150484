// Helpers of the browser tests: a server for the built site, Debian's chromium driven by
// playwright-core, and the moves a player makes (clicking an object where it is drawn).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../hosts/web/tools/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = path.join(root, 'build/site');
export const SHOTS = path.join(root, 'build/web-test');
fs.mkdirSync(SHOTS, { recursive: true });

// Starts the site's server on a free port.
export function serve(options = {}) {
  const dir = options.dir || SITE;
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error('build the site first: ./zootrail build web');
  return startServer({ dir, port: 0, quiet: true, ...options });
}

// A site of the same core with other content (for example a scene made for one test).
export function buildSite(contentDir, name) {
  const out = path.join(root, 'build', name);
  execFileSync(process.execPath, [path.join(root, 'hosts/web/tools/build-site.mjs'), '--core', path.join(root, 'build/web'),
    '--out', out, '--content', contentDir], { stdio: 'ignore' });
  return out;
}

// The stage's pixel [r, g, b] at a fraction (fx, fy from the top left) of an object's rectangle.
export function pixelOf(page, name, fx = 0.5, fy = 0.5) {
  return page.evaluate(([n, x, y]) => {
    const c = document.getElementById('stage');
    const r = window.zootrail.rectOf(n), b = c.getBoundingClientRect(), k = c.width / b.width;
    const px = Math.round((r.x - b.left + r.width * x) * k), py = Math.round((r.y - b.top + r.height * y) * k);
    return [...c.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)];
  }, [name, fx, fy]);
}
// Pixels of an object's rectangle, for telling two drawings apart.
export function pixelsOf(page, name) {
  return page.evaluate((n) => {
    const c = document.getElementById('stage');
    const r = window.zootrail.rectOf(n), b = c.getBoundingClientRect(), k = c.width / b.width;
    return [...c.getContext('2d').getImageData((r.x - b.left) * k, (r.y - b.top) * k, r.width * k, r.height * k).data];
  }, name);
}

// Launches chromium. `camera`: a .y4m file the fake camera plays.
export async function launch({ camera, args = [] } = {}) {
  const flags = ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--use-fake-ui-for-media-stream', ...args];
  if (camera) flags.push('--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${camera}`);
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });
}

// A phone-sized page with location allowed. `beforeLoad(page, cdp)` runs before navigation.
export async function openGame(browser, url, { permissions = ['geolocation'], geolocation, beforeLoad, context } = {}) {
  const ctx = context || await browser.newContext({
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 1, hasTouch: false, locale: 'ko-KR',
    permissions, geolocation,
  });
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.errors = errors;
  const cdp = await ctx.newCDPSession(page);
  if (beforeLoad) await beforeLoad(page, cdp);
  await page.goto(url);
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
  return { page, cdp, context: ctx };
}

export const zt = (page, fn, ...args) => page.evaluate(([f, a]) => window.zootrail[f](...a), [fn, args]);
export const field = (page, name) => zt(page, 'field', name);
export const setField = (page, name, value) => zt(page, 'setField', name, value);
export const activeScene = (page) => zt(page, 'activeScene');

// Waits until the game shows `scene` (the engine's scene name) and has run a frame of it: its
// parts start in the frame after the one that built it, and a call made between the two finds
// them not started (Mission Mode's game not yet drawn, say).
export async function waitForScene(page, scene, timeout = 10000) {
  await page.waitForFunction((s) => window.zootrail.activeScene() === s, scene, { timeout });
  const built = await page.evaluate(() => window.zootrail.frameStats().frames);
  await page.waitForFunction((n) => window.zootrail.frameStats().frames > n, built, { timeout });
}
// Waits until an object is shown.
export async function waitShown(page, name, timeout = 10000) {
  await page.waitForFunction((n) => { try { return window.zootrail.shown(n); } catch { return false; } }, name, { timeout });
}
export async function waitFor(page, fn, arg, timeout = 10000) {
  return page.waitForFunction(fn, arg, { timeout, polling: 50 });
}

// Clicks an object at the centre of where it is drawn, with the real mouse, as a player does:
// not in the first moment of a new screen, which ignores a finger then.
export async function clickObject(page, name) {
  await page.waitForFunction(() => window.zootrail.touchReady(), undefined, { polling: 50 });
  const r = await zt(page, 'rectOf', name);
  await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
}

export async function screenshot(page, name) {
  const file = path.join(SHOTS, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

// A QR code as a short video the fake camera can play (qrencode, then ffmpeg).
export function qrVideo(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-qr-'));
  const png = path.join(dir, 'code.png'), y4m = path.join(dir, 'code.y4m');
  execFileSync('qrencode', ['-s', '10', '-m', '4', '-o', png, text]);
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-loop', '1', '-i', png, '-vf',
    'scale=640:480:force_original_aspect_ratio=decrease,pad=640:480:(ow-iw)/2:(oh-ih)/2:white,format=yuv420p',
    '-t', '1', '-r', '10', y4m]);
  return y4m;
}

export function journalKinds(entries, kind) {
  return entries.filter((e) => e.kind === kind).map((e) => e.text);
}

// The page as the phone hides it (screen off, another app in front) and shows it again:
// what the page reads of its visibility, and the event it is told by.
export function setPageHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Puts the player somewhere else, as a phone reports it: the fix filter holds back a single fix
// far from the last one until the next fix confirms it, so a second reading follows (a centimetre
// apart, or the browser would not report it).
export async function moveTo(context, latitude, longitude) {
  await context.setGeolocation({ latitude, longitude });
  await new Promise((r) => setTimeout(r, 250));
  await context.setGeolocation({ latitude: latitude + 1e-7, longitude });
}

// Several QR codes in turn as one video the fake camera loops: each shown for `seconds`, as a
// visitor's camera passes over the codes printed on a sheet until it meets the right one.
export function qrSequenceVideo(texts, seconds = 1) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-qrs-'));
  texts.forEach((t, i) => execFileSync('qrencode', ['-s', '10', '-m', '4', '-o', path.join(dir, `code${i + 1}.png`), t]));
  const y4m = path.join(dir, 'codes.y4m');
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-framerate', String(1 / seconds), '-i', path.join(dir, 'code%d.png'), '-vf',
    'scale=640:480:force_original_aspect_ratio=decrease,pad=640:480:(ow-iw)/2:(oh-ih)/2:white,format=yuv420p',
    '-r', '4', y4m]);
  return y4m;
}
