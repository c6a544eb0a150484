// Playing in the park, in the browser: the first station walked to with the phone's location, and
// a mission started by pointing the camera at its printed code.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serve, launch, openGame, zt, field, clickObject, waitForScene, waitShown, waitFor, qrVideo, screenshot, moveTo,
} from './support.mjs';

const GATE = { latitude: 35.18389, longitude: 129.04626 };
let server, browser;
// The release flag keeps the 20-metre radius, as on the day the park opens.
before(async () => { server = await serve({ release: '1' }); browser = await launch({ camera: qrVideo('Mission8') }); });
after(async () => { await browser?.close(); await server?.close(); });

// Clicks each object once it is shown, as a player would.
async function clickThrough(page, ...names) {
  for (const n of names) {
    await waitShown(page, n);
    await clickObject(page, n);
  }
}

test('the first station: the map leads to the rabbit, walking there shows the search button', async () => {
  const { page, context } = await openGame(browser, server.url + '/', {
    geolocation: GATE,
    beforeLoad: (p) => p.addInitScript(() => {
      window.__vibrations = [];
      navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return true; };
    }),
  });
  await zt(page, 'setPref', 'ARTest', 'string', 'True');  // the AR trial was done before
  await clickThrough(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  await clickThrough(page, 'arMode Btn', 'ARStart');
  await waitForScene(page, '03.Course_Select');
  await clickThrough(page, 'Num.1', 'Canvas/Dialogue', 'GoMap');
  await waitForScene(page, '04.Stage_AR');
  await screenshot(page, 'stage-map');
  await clickThrough(page, 'Stage 1 DC', 'Start', 'JumpPlay', 'Canvas/Dialogue');
  await waitForScene(page, 'Gps_Rabbit');
  // Far away: the distance line, no search button.
  await waitFor(page, () => /미터$/.test(window.zootrail.text('RabbitGps.meterText')));
  const far = parseInt(await zt(page, 'text', 'RabbitGps.meterText'), 10);
  assert.ok(far > 20, `distance ${far}`);
  assert.equal(await zt(page, 'shown', 'Canvas/SearchBtn'), false);
  await waitFor(page, (g) => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - g) < 1e-5, GATE.latitude);
  await screenshot(page, 'guidance');
  // At the point: the search button, a vibration and the alarm.
  const lat = Number(await field(page, 'RabbitGps.targetLat'));
  const lon = Number(await field(page, 'RabbitGps.targetLon'));
  await moveTo(context, lat, lon);
  await waitShown(page, 'Canvas/SearchBtn');
  await waitFor(page, () => window.__vibrations.length > 0);
  assert.ok((await zt(page, 'journal')).some((e) => e.kind === 'sound' && e.text === 'Alarm'));
  await clickThrough(page, 'Canvas/SearchBtn', 'Canvas/Dialogue');
  await waitForScene(page, 'Stage_Rabbit');
  await page.waitForTimeout(300);
  await screenshot(page, 'stage');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a mission: the guidance leads to its spot and the camera reads its code', async () => {
  const { page, context } = await openGame(browser, server.url + '/', {
    permissions: ['geolocation', 'camera'], geolocation: GATE,
  });
  // Seven missions done before: the draw can only pick the eighth.
  await zt(page, 'setPref', 'waring', 'int', 1);
  for (let k = 1; k <= 7; ++k) await zt(page, 'setPref', `Mission ${k}`, 'int', 1);
  await clickThrough(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  await clickThrough(page, 'missionMode Btn', 'Mission waring Btn');
  await waitForScene(page, 'Mission Mode');
  await waitFor(page, () => Number(window.zootrail.field('MissionModeGPS.targetLat')) !== 0);
  const lat = Number(await field(page, 'MissionModeGPS.targetLat'));
  const lon = Number(await field(page, 'MissionModeGPS.targetLon'));
  await moveTo(context, lat, lon);
  await waitFor(page, () => window.zootrail.text('Canvas/GPS/Meter') === '0');
  await screenshot(page, 'mission-guidance');
  await clickThrough(page, 'Canvas/GPS/PlayBtn');
  // The camera shows the eighth mission's code: the mission opens with its introduction.
  await waitShown(page, 'Canvas/Mission 8', 20000);
  assert.ok((await zt(page, 'journal')).some((e) => e.kind === 'block' && e.text === 'guide8 Start'));
  await screenshot(page, 'mission-8');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the panda's sliding puzzle: real clicks on the board move its tiles", async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await zt(page, 'load', 'Stage_Panda');
  await waitForScene(page, 'Stage_Panda');
  // The picture puzzle first (its pieces are ordinary buttons; three quarter turns bring any piece
  // upright), then the board comes up.
  for (let i = 1; i <= 16; ++i) for (let t = 0; t < 3; ++t) await zt(page, 'press', `Canvas/Puzzle/Pieces/${i}`);
  await waitShown(page, 'Stage/SlidingPuzzle');
  const tiles = [];
  for (let c = 0; c < 3; ++c) for (let r = 0; r < 3; ++r) tiles.push(`Tile_${c}_${r}`);
  await waitFor(page, () => { try { return window.zootrail.shown('Tile_0_0'); } catch { return false; } });
  const where = () => Promise.all(tiles.map((n) => zt(page, 'rectOf', n).then((r) => `${Math.round(r.x)},${Math.round(r.y)}`)));
  const before = await where();
  for (const n of tiles) {
    await clickObject(page, n);
    await page.waitForTimeout(350);  // a tile slides for a moment
  }
  const after = await where();
  assert.ok(before.some((b, i) => b !== after[i]), `no tile moved: ${after.join(' ')}`);
  await screenshot(page, 'sliding-puzzle');
  assert.deepEqual(page.errors, []);
  await context.close();
});
