// Kind to the battery: a hidden page (screen off, another app) runs no frames and holds no
// location watch, camera or sound, and takes them all up again when shown; the screen is kept
// awake only while a guidance screen is shown.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, setField, setPageHidden } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch({ args: ['--use-fake-device-for-media-stream'] }); });
after(async () => { await browser?.close(); await server?.close(); });

// What the page holds of the browser: live location watches, camera tracks, screen wake locks.
const watchDevices = (page) => page.addInitScript(() => {
  const log = window.deviceLog = { watches: new Set(), tracks: [], locks: [], asked: 0 };
  const g = navigator.geolocation;
  const watch = g.watchPosition.bind(g), clear = g.clearWatch.bind(g);
  g.watchPosition = (...a) => { const id = watch(...a); log.watches.add(id); return id; };
  g.clearWatch = (id) => { log.watches.delete(id); clear(id); };
  const md = navigator.mediaDevices, gum = md.getUserMedia.bind(md);
  md.getUserMedia = async (c) => { const s = await gum(c); log.tracks.push(...s.getTracks()); return s; };
  // A screen wake lock as a phone grants it (headless chromium has no screen to keep awake).
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request: async (type) => {
    log.asked++;
    const lock = new EventTarget();
    lock.type = type;
    lock.released = false;
    lock.release = async () => { if (!lock.released) { lock.released = true; lock.dispatchEvent(new Event('release')); } };
    log.locks.push(lock);
    return lock;
  } } });
});
const state = (page) => page.evaluate(() => ({
  watches: window.deviceLog.watches.size,
  liveTracks: window.deviceLog.tracks.filter((t) => t.readyState === 'live').length,
  heldLocks: window.deviceLog.locks.filter((l) => !l.released).length,
  asked: window.deviceLog.asked,
  frames: window.zootrail.frameStats().frames,
  audio: window.zootrail.power().audio,
}));

test('hiding the page stops the frames, the location watch, the camera and the sounds; showing resumes them', async () => {
  const { page, context } = await openGame(browser, server.url + '/', {
    permissions: ['geolocation', 'camera'], geolocation: { latitude: 35.19, longitude: 129.04 }, beforeLoad: watchDevices,
  });
  await page.mouse.click(200, 400); // the first tap starts the sound output
  await zt(page, 'load', 'QRScene');
  await waitForScene(page, 'QRScene');
  await setField(page, 'LoadManager.gpsOn', true);
  await waitFor(page, () => { const s = window.deviceLog; return s.watches.size === 1 && s.tracks.some((t) => t.readyState === 'live'); });
  assert.equal((await state(page)).audio, 'running');

  await setPageHidden(page, true);
  await waitFor(page, () => window.deviceLog.tracks.every((t) => t.readyState === 'ended'));
  const hidden = await state(page);
  assert.equal(hidden.watches, 0, 'no location watch while hidden');
  assert.equal(hidden.liveTracks, 0, 'no camera while hidden');
  assert.equal(hidden.audio, 'suspended', 'no sound while hidden');
  await page.waitForTimeout(700);
  assert.equal((await state(page)).frames, hidden.frames, 'no frame runs while hidden');
  assert.equal(await page.evaluate(() => window.zootrail.field('LoadManager.gpsOn')), 'true', 'the game still means to track');

  await setPageHidden(page, false);
  await waitFor(page, () => window.deviceLog.watches.size === 1 && window.deviceLog.tracks.some((t) => t.readyState === 'live'));
  await waitFor(page, (n) => window.zootrail.frameStats().frames > n + 5, hidden.frames);
  assert.equal((await state(page)).audio, 'running');
  assert.equal((await zt(page, 'devices')).qr.running, true);
  await context.close();
});

test("the game's clocks continue from where they stood after the page was hidden", async () => {
  const { page, context } = await openGame(browser, server.url + '/', { beforeLoad: watchDevices });
  await zt(page, 'setPref', 'Mission 1 Start', 'int', 1);
  await zt(page, 'load', 'Mission Mode');
  await waitForScene(page, 'Mission Mode');
  const clock = () => page.evaluate(() => Number(window.zootrail.field('MissionManager.endTime')));
  await page.waitForTimeout(600);
  const before = await clock();
  await setPageHidden(page, true);
  await page.waitForTimeout(1500);
  await setPageHidden(page, false);
  await page.waitForTimeout(300);
  const after = await clock();
  assert.ok(after - before < 1.0, `the clock went on by ${(after - before).toFixed(2)} s over 1.5 s hidden`);
  await context.close();
});

test('the screen is kept awake on a guidance screen only', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { beforeLoad: watchDevices });
  assert.equal((await state(page)).heldLocks, 0, 'not on the title');
  await zt(page, 'load', 'Gps_Rabbit');
  await waitFor(page, () => window.deviceLog.locks.some((l) => !l.released));
  await setPageHidden(page, true);
  await waitFor(page, () => window.deviceLog.locks.every((l) => l.released));
  await setPageHidden(page, false);
  await waitFor(page, () => window.deviceLog.locks.some((l) => !l.released));
  assert.equal((await state(page)).asked, 2, 'asked again on return');
  await zt(page, 'load', '04.Stage_AR');
  await waitFor(page, () => window.deviceLog.locks.every((l) => l.released));
  await page.waitForTimeout(700);
  assert.equal((await state(page)).heldLocks, 0, 'released on the stage map');
  await context.close();
});
