// The station course as a visitor plays it on a phone: the scanner shows the camera, a broken
// picture comes back with the network, and the whole course walked through real taps (with a
// reload in a stage, a reload on a guidance screen and the back gesture) ends in its finale.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serve, launch, openGame, zt, clickObject, waitForScene, waitShown, waitFor, moveTo, screenshot, pixelOf,
} from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const GATE = { latitude: 35.18389, longitude: 129.04626 };
// The seven stations in course order: the scenes' animal and the scenario that plays its stage.
const STATIONS = ['Rabbit', 'Panda', 'Elephant', 'Tiger', 'Gorilla', 'Seagull', 'Alligator'];

let server, browser;
before(async () => {
  server = await serve({ release: '1' }); // the real 20 m radius
  browser = await launch({ args: ['--use-fake-device-for-media-stream'] }); // chromium's moving test picture
});
after(async () => { await browser?.close(); await server?.close(); });

const phone = (extra = {}) => browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
  permissions: ['geolocation', 'camera'], geolocation: GATE, ...extra,
});

// The stage canvas's opacity at a fraction of an object's rectangle (0: the camera shows through).
const alphaOf = (page, name, fx = 0.5, fy = 0.5) => page.evaluate(([n, x, y]) => {
  const c = document.getElementById('stage');
  const r = window.zootrail.rectOf(n), b = c.getBoundingClientRect(), k = c.width / b.width;
  return c.getContext('2d').getImageData(Math.round((r.x - b.left + r.width * x) * k), Math.round((r.y - b.top + r.height * y) * k), 1, 1).data[3];
}, [name, fx, fy]);

test("the scanners show the live camera through their frame, the rest dimmed", async () => {
  const context = await phone();
  const { page } = await openGame(browser, server.url + '/', { context });
  await zt(page, 'load', 'QRScene');
  await waitForScene(page, 'QRScene');
  await waitFor(page, () => window.zootrail.camera().open && document.getElementById('phone').classList.contains('camera'), undefined, 10000);
  await page.waitForTimeout(300);
  // Inside the frame nothing of the stage lies over the camera; around it, a dim.
  assert.equal(await alphaOf(page, 'QRScanner/Frame', 0.5, 0.3), 0, 'the frame shows the camera');
  const dim = await alphaOf(page, 'QRScanner/Guide', 0.02, 0.5);
  assert.ok(dim > 80 && dim < 230, `around the frame the camera is dimmed, not hidden (alpha ${dim})`);
  await screenshot(page, 'course-qr-scanner');
  // Mission Mode's scanner: the same window.
  await zt(page, 'load', 'Mission Mode');
  await waitForScene(page, 'Mission Mode');
  await zt(page, 'call', 'MissionManager.QRCodeScan');
  await waitFor(page, () => window.zootrail.camera().open, undefined, 10000);
  await page.waitForTimeout(300);
  assert.equal(await alphaOf(page, 'QRScanner/Frame', 0.5, 0.3), 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a picture that failed while the network was away is fetched again when it returns', async () => {
  // No offline cache here: the page fetches the picture itself, as on a first visit.
  const context = await phone({ serviceWorkers: 'block' });
  let refuse = true;
  await context.route('**/res/StageMap/Map.svg', (route) => (refuse ? route.abort('internetdisconnected') : route.continue()));
  const { page } = await openGame(browser, server.url + '/', { context });
  await zt(page, 'load', '04.Stage_AR');
  await waitForScene(page, '04.Stage_AR');
  await page.waitForTimeout(500);
  const grey = [236, 232, 222]; // the placeholder a missing picture is drawn as
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 12);
  assert.ok(near(await pixelOf(page, 'Canvas/Map', 0.03, 0.5), grey), 'the map is a grey box while it cannot be fetched');
  refuse = false;
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  await page.waitForFunction(([g]) => {
    const c = document.getElementById('stage');
    const r = window.zootrail.rectOf('Canvas/Map'), b = c.getBoundingClientRect(), k = c.width / b.width;
    const d = c.getContext('2d').getImageData(Math.round((r.x - b.left + r.width * 0.03) * k), Math.round((r.y - b.top + r.height * 0.5) * k), 1, 1).data;
    return [0, 1, 2].some((i) => Math.abs(d[i] - g[i]) >= 12);
  }, [grey], { timeout: 10000, polling: 100 });
  await context.close();
});

// ---------------------------------------------------------------- the whole course

// A station's stage and encounter as its scenario plays them, line by line, through real taps:
// `tap` clicks the object where it is drawn once it shows, `type` types with the phone's keyboard,
// `wait` lets that much game time pass, `expect scene` / `shown` / `hidden` wait for it. Lines
// from `from` on, until `until` (a line that matches it, which is not played); returns where it
// stopped.
function stationLines(animal) {
  const text = fs.readFileSync(path.join(root, `scenarios/station_${animal.toLowerCase()}.scenario`), 'utf8');
  const lines = text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
  const words = (l) => [...l.matchAll(/"((?:[^"\\]|\\.)*)"|(\S+)/g)].map((m) => (m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]));
  // From the line after its `start`: the stage is reached by walking, not loaded.
  const start = lines.findIndex((l) => l.startsWith('start '));
  return lines.slice(start + 1).map(words);
}
const gameTime = (page) => page.evaluate(() => window.zootrail.frameStats().time);
async function play(page, animal, lines, options = {}) {
  let line = null;
  try {
    return await playLines(page, animal, lines, options, (l) => { line = l; });
  } catch (e) {
    await screenshot(page, `course-${animal.toLowerCase()}-stuck`);
    e.message = `station_${animal.toLowerCase()}.scenario, at '${(line || []).join(' ')}' in ${await zt(page, 'activeScene')}: ${e.message}`;
    throw e;
  }
}
async function playLines(page, animal, lines, { from = 0, until } = {}, at) {
  for (let i = from; i < lines.length; ++i) {
    const [cmd, a, b, c] = lines[i];
    at(lines[i]);
    if (until && until(lines[i])) return i;
    if (cmd === 'tap') {
      await waitShown(page, a, 20000);
      await clickObject(page, a);
      await page.waitForTimeout(120);
    } else if (cmd === 'type') {
      await waitShown(page, a, 20000);
      await clickObject(page, a);
      await page.waitForSelector('#keyboard', { state: 'visible' });
      await page.fill('#keyboard', b); // what was there is replaced, as the scenario's `type` does
      await page.keyboard.press('Enter');
      await page.waitForTimeout(120);
    } else if (cmd === 'wait') {
      const t = await gameTime(page);
      await page.waitForFunction(([t0, s]) => window.zootrail.frameStats().time >= t0 + s - 1e-6, [t, Number(a)], { timeout: 60000, polling: 50 });
    } else if (cmd === 'frames') {
      const n = await page.evaluate(() => window.zootrail.frameStats().frames);
      await page.waitForFunction(([n0, k]) => window.zootrail.frameStats().frames >= n0 + k, [n, Number(a)], { timeout: 10000 });
    } else if (cmd === 'expect' && a === 'scene') {
      await waitForScene(page, b, 20000);
    } else if (cmd === 'expect' && a === 'shown') {
      await waitShown(page, b, 20000);
    } else if (cmd === 'expect' && a === 'hidden') {
      await waitFor(page, (n) => { try { return !window.zootrail.shown(n); } catch { return false; } }, b, 20000);
    } else if (cmd === 'expect' && a === 'pref') {
      if (c === 'missing') continue;
      await waitFor(page, ([k, v]) => String(window.zootrail.pref(k)) === v, [b, c], 20000);
    } else if (['touch'].includes(cmd)) {
      await zt(page, 'touch', a);
    } else if (['call', 'set'].includes(cmd)) {
      throw new Error(`station_${animal.toLowerCase()}.scenario has '${cmd}': a visitor cannot do that`);
    }
    // Everything else (seed, prefs, fix, reply, the other expectations) is the headless run's own.
  }
  return lines.length;
}

const reload = async (page) => {
  await page.reload();
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
};

// From the map into a station's guidance: its sign, start, "도전하기", the guide's line.
async function enterStation(page, k, animal) {
  await waitForScene(page, '04.Stage_AR');
  for (const n of [`Stage ${k} DC`, 'Start', 'JumpPlay', 'Canvas/Dialogue']) {
    await waitShown(page, n);
    await clickObject(page, n);
  }
  await waitForScene(page, `Gps_${animal}`);
}
// Walking to the guidance's target (a few steps, the last at the point) and pressing its button.
async function walkToTarget(page, context, animal) {
  await waitFor(page, () => window.zootrail.targets().length > 0);
  const [t] = await zt(page, 'targets');
  for (const f of [0.6, 0.3, 0]) await moveTo(context, t.lat + (GATE.latitude - t.lat) * f, t.lon + (GATE.longitude - t.lon) * f);
  await waitShown(page, 'Canvas/SearchBtn', 15000);
  await clickObject(page, 'Canvas/SearchBtn');
  await waitShown(page, 'Canvas/Dialogue');
  await clickObject(page, 'Canvas/Dialogue');
  await waitForScene(page, `Stage_${animal}`, 15000);
}

test('the whole course through real taps, with two reloads and the back gesture, ends in its finale', { timeout: 900000 }, async () => {
  const context = await phone();
  const { page } = await openGame(browser, server.url + '/', { context });
  await zt(page, 'setPref', 'ARTest', 'string', 'True'); // the AR trial was done before
  await waitShown(page, 'Canvas/Start');
  await clickObject(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  for (const n of ['arMode Btn', 'ARStart']) { await waitShown(page, n); await clickObject(page, n); }
  await waitForScene(page, '03.Course_Select');
  for (const n of ['Num.1', 'Canvas/Dialogue', 'GoMap']) { await waitShown(page, n); await clickObject(page, n); }
  const started = Date.now();

  for (const [i, animal] of STATIONS.entries()) {
    const k = i + 1;
    await enterStation(page, k, animal);
    if (k === 2) {
      // Reloaded on the way: back on the same guidance, on the same course.
      await reload(page);
      await waitForScene(page, 'Gps_Panda', 15000);
      assert.equal(await zt(page, 'field', 'LoadManager.num3'), 'true');
    }
    if (k === 3) {
      // The back gesture: to the map, inside the game; then in again.
      await page.goBack();
      await waitForScene(page, '04.Stage_AR');
      assert.equal(new URL(page.url()).origin, new URL(server.url).origin);
      await enterStation(page, k, animal);
    }
    await walkToTarget(page, context, animal);
    const lines = stationLines(animal);
    if (k === 1) {
      // Reloaded in the stage once the picture is put together: back in the stage, picture done.
      const at = await play(page, animal, lines, { until: (l) => l[0] === 'expect' && l[1] === 'ran' && l[2] === 'Puzzle Clear' });
      await waitFor(page, () => window.zootrail.pref('Place Step') === 'Puzzle Clear');
      await reload(page);
      await waitForScene(page, 'Stage_Rabbit', 15000);
      await play(page, animal, lines, { from: at + 1 });
    } else {
      await play(page, animal, lines);
    }
    await waitForScene(page, '04.Stage_AR', 20000);
    assert.equal(await zt(page, 'pref', k === 6 ? 'Seagul Clear' : `${animal} Clear`), 'True', animal);
  }

  // The finale: by itself after the seventh station, then from the map's button.
  await waitShown(page, 'Canvas/Finale', 10000);
  const minutes = Math.max(1, Math.round((Date.now() - started) / 60000));
  const said = await zt(page, 'text', 'Canvas/Finale/Time');
  const m = /^걸린 시간 (\d+)분$/.exec(said);
  assert.ok(m && Math.abs(Number(m[1]) - minutes) <= 2, `${said}, played about ${minutes} min`);
  await screenshot(page, 'course-finale');
  await clickObject(page, 'Canvas/Finale/Close');
  await waitFor(page, () => !window.zootrail.shown('Canvas/Finale'));
  await waitShown(page, 'Canvas/FinaleBtn');
  await clickObject(page, 'Canvas/FinaleBtn');
  await waitShown(page, 'Canvas/Finale');
  assert.deepEqual(page.errors, []);
  await context.close();
});
