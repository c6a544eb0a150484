// The guidance's small map on the phone, with the course's option on and the sample park map
// picture (tests/web/fixture/park-map): the picture, the player's dot, the target and the path
// on the station guidance and in Mission Mode; the dot follows the phone; off the picture an
// arrow at its edge and a hint; a picture that does not load leaves the guidance as it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, buildSite, zt, field, setField, waitFor, waitShown, waitForScene, screenshot, pixelOf, moveTo } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fixture = path.join(root, 'tests/web/fixture/park-map');
const shipped = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));

// The shipped content with the sample picture and the option on.
function contentWithMap() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-map-content-'));
  fs.cpSync(path.join(root, 'content'), dir, { recursive: true });
  fs.copyFileSync(path.join(fixture, 'park-map.png'), path.join(dir, 'park-map.png'));
  const { comment, ...map } = JSON.parse(fs.readFileSync(path.join(fixture, 'map.json'), 'utf8'));
  fs.writeFileSync(path.join(dir, 'course.json'), JSON.stringify({ ...shipped, map, guidanceMap: true }, null, 1));
  return dir;
}

let browser, server, site;
before(async () => {
  browser = await launch();
  site = buildSite(contentWithMap(), 'site-guidance-map');
  server = await serve({ dir: site });
});
after(async () => { await browser?.close(); await server?.close(); });

const SOUTH = 0.00054; // about 60 m of latitude
async function phone(geolocation, url = server.url + '/') {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
    permissions: ['geolocation', 'accelerometer', 'gyroscope', 'magnetometer'], geolocation,
  });
  const game = await openGame(browser, url, { context });
  await game.cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 30, beta: 80, gamma: 0 });
  return game;
}
async function stationGuidance(page) {
  await setField(page, 'LoadManager.num1', true);
  await zt(page, 'load', 'Gps_Rabbit');
  await waitForScene(page, 'Gps_Rabbit');
  await waitFor(page, () => Number(window.zootrail.field('RabbitGps.targetLat')) !== 0);
  return { lat: Number(await field(page, 'RabbitGps.targetLat')), lon: Number(await field(page, 'RabbitGps.targetLon')) };
}
const red = ([r, g, b]) => r > 180 && g < 120 && b < 100;

test('the station guidance shows the picture, the player, the target and the path; the dot follows the phone', async () => {
  const start = { latitude: 35.18508 - SOUTH, longitude: 129.0442 };
  const { page, context } = await phone(start);
  const target = await stationGuidance(page);
  // A fix good to 20 m (its circle around the dot, as wide as the filter's accuracy makes it).
  await context.setGeolocation({ latitude: target.lat - SOUTH, longitude: target.lon, accuracy: 20 });
  await new Promise((r) => setTimeout(r, 250));
  await context.setGeolocation({ latitude: target.lat - SOUTH + 1e-7, longitude: target.lon, accuracy: 20 });
  await waitShown(page, 'Canvas/Map/You');
  await waitShown(page, 'Canvas/Map/Target');
  assert.equal(await zt(page, 'shown', 'Canvas/Map/Hint'), false, 'nothing to tell on the picture');
  // The picture is drawn (its lawn, not the page's colour) and the dot over it.
  await new Promise((r) => setTimeout(r, 500));
  const lawn = await pixelOf(page, 'Canvas/Map/Picture', 0.03, 0.5);
  assert.ok(lawn[1] > lawn[0] && lawn[1] > lawn[2] && lawn[1] > 150, `the park's lawn at the map's edge: ${lawn}`);
  assert.ok(red(await pixelOf(page, 'Canvas/Map/You')), 'the player\'s dot');
  const before = await zt(page, 'rectOf', 'Canvas/Map/You');
  // The player south of the target: lower on the map.
  const goal = await zt(page, 'rectOf', 'Canvas/Map/Target');
  assert.ok(before.y > goal.y, `${before.y} below ${goal.y}`);
  // Never over the guidance's texts and buttons.
  const map = await zt(page, 'rectOf', 'Canvas/Map');
  for (const other of ['Canvas/SearchText', 'Canvas/Distance', 'Canvas/Compass', 'Canvas/HintBtn', 'Canvas/Back']) {
    const r = await zt(page, 'rectOf', other);
    assert.ok(r.y + r.height <= map.y + 1 || r.y >= map.y + map.height - 1, `${other} clear of the map`);
  }
  await screenshot(page, 'guidance-map-station');

  // Walking north: the dot moves and is drawn where it went; the path stays behind it.
  await moveTo(context, target.lat - SOUTH / 3, target.lon + 0.0002);
  await waitFor(page, (y) => window.zootrail.rectOf('Canvas/Map/You').y < y - 5, before.y);
  await new Promise((r) => setTimeout(r, 400));
  assert.ok(red(await pixelOf(page, 'Canvas/Map/You')), 'the dot is drawn where it moved to');
  assert.ok(await zt(page, 'shown', 'Canvas/Map/Walked'), 'the path walked');
  await screenshot(page, 'guidance-map-walked');

  // Off the picture: the arrow at its edge, the hint.
  await moveTo(context, target.lat, 129.02);
  await waitShown(page, 'Canvas/Map/OffMap');
  assert.equal(await zt(page, 'shown', 'Canvas/Map/You'), false);
  assert.match(await zt(page, 'text', 'Canvas/Map/Hint/Label'), /지도 밖/);
  const arrow = await zt(page, 'rectOf', 'Canvas/Map/OffMap');
  assert.ok(arrow.x < map.x + 60, 'the arrow at the map\'s west edge');
  await screenshot(page, 'guidance-map-off');
  await context.close();
});

test('Mission Mode\'s guidance shows the map too', async () => {
  const spot = shipped.missions[0];
  const { page, context } = await phone({ latitude: spot.lat - SOUTH, longitude: spot.lon });
  await zt(page, 'load', 'Mission Mode');
  await waitForScene(page, 'Mission Mode');
  await waitShown(page, 'Canvas/GPS/Map/Target');
  await waitShown(page, 'Canvas/GPS/Map/You');
  const map = await zt(page, 'rectOf', 'Canvas/GPS/Map');
  const play = await zt(page, 'rectOf', 'Canvas/GPS/PlayBtn');
  assert.ok(play.y + play.height <= map.y + 1, 'under the Play button');
  await new Promise((r) => setTimeout(r, 400));
  await screenshot(page, 'guidance-map-mission');
  await context.close();
});

test('location refused: the map shows the target, no dot; a picture that does not load leaves the guidance as it was', async () => {
  const { page, context } = await phone(undefined);
  await context.clearPermissions();
  await stationGuidance(page);
  await waitShown(page, 'Canvas/Map/Target');
  await waitFor(page, () => /위치 권한/.test(window.zootrail.text('Canvas/Status')));
  assert.equal(await zt(page, 'shown', 'Canvas/Map/You'), false);
  assert.equal(await zt(page, 'shown', 'Canvas/Map/Hint'), false, 'the status line tells why');
  await new Promise((r) => setTimeout(r, 400));
  await screenshot(page, 'guidance-map-refused');
  await context.close();

  // The same site without its picture file.
  const broken = path.join(root, 'build/site-guidance-map-broken');
  fs.rmSync(broken, { recursive: true, force: true });
  fs.cpSync(site, broken, { recursive: true });
  fs.rmSync(path.join(broken, 'content/park-map.png'));
  const other = await serve({ dir: broken });
  try {
    const game = await phone({ latitude: 35.18508 - SOUTH, longitude: 129.0442 }, other.url + '/');
    await stationGuidance(game.page);
    await waitFor(game.page, () => window.zootrail.journal().some((e) => /picture 'park-map\.png' did not load/.test(e.text)));
    await waitFor(game.page, () => !window.zootrail.shown('Canvas/Map/Target'));
    assert.ok(game.page.errors.some((e) => /content\/park-map\.png did not load/.test(e)), 'the page says so too');
    // The guidance goes on: the distance is told.
    await waitFor(game.page, () => /미터/.test(window.zootrail.text('Canvas/Distance')));
    await game.context.close();
  } finally { await other.close(); }
});
