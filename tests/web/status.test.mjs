// The guidance's status line on the phone: a refused location (and how to allow it), a phone
// without a compass (the needle says it cannot point), a fix too coarse to use (its accuracy
// told), and nothing at all when everything works.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const HERE = { latitude: 35.18389, longitude: 129.04626 };
const SENSORS = ['accelerometer', 'gyroscope', 'magnetometer'];

async function guidance({ permissions, geolocation, compass = true, scene = 'Gps_Rabbit' }) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
    permissions, geolocation,
  });
  const game = await openGame(browser, server.url + '/', { context });
  if (compass) await game.cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 30, beta: 80, gamma: 0 });
  await zt(game.page, 'load', scene);
  await waitForScene(game.page, scene);
  return game;
}
const statusOf = (page, path = 'Canvas/Status') => page.evaluate((p) => (window.zootrail.shown(p) ? window.zootrail.text(p) : ''), path);

test('refused location: the status says so and how to allow it; no distance, no needle', async () => {
  const { page, context } = await guidance({ permissions: SENSORS });
  await waitFor(page, () => /위치 권한/.test(window.zootrail.text('Canvas/Status')) && window.zootrail.shown('Canvas/Status'));
  const line = await statusOf(page);
  assert.match(line, /허용/);
  assert.equal(await zt(page, 'shown', 'Canvas/Distance'), false, 'no distance from a position nobody knows');
  assert.equal(await zt(page, 'shown', 'Canvas/Compass/Needle'), false);
  assert.match(await zt(page, 'text', 'Canvas/Compass/NeedleNote/Label'), /가리킬 수 없어요/);
  await screenshot(page, 'status-refused');
  await context.close();
});

test('no compass: the status says so and the needle says it cannot point', async () => {
  const { page, context } = await guidance({ permissions: ['geolocation'], geolocation: HERE, compass: false });
  await waitFor(page, () => window.zootrail.devices().compassAvailable === false, undefined, 15000);
  await waitFor(page, () => /나침반/.test(window.zootrail.text('Canvas/Status')));
  assert.equal(await zt(page, 'shown', 'Canvas/Distance'), true, 'the distance is known');
  assert.equal(await zt(page, 'shown', 'Canvas/Compass/Needle'), false);
  assert.match(await zt(page, 'text', 'Canvas/Compass/NeedleNote/Label'), /나침반이 없어/);
  await screenshot(page, 'status-no-compass');
  await context.close();
});

test('poor accuracy: the reported accuracy is told and the coarse fix is not used', async () => {
  const { page, context } = await guidance({
    permissions: ['geolocation', ...SENSORS], geolocation: { ...HERE, accuracy: 480 },
  });
  await waitFor(page, () => /오차 약 480 m/.test(window.zootrail.text('Canvas/Status')));
  assert.equal(await zt(page, 'shown', 'Canvas/Distance'), false);
  await screenshot(page, 'status-poor-accuracy');
  // A good fix: the line goes, the distance comes.
  await context.setGeolocation({ ...HERE, accuracy: 6 });
  await waitFor(page, () => !window.zootrail.shown('Canvas/Status') && window.zootrail.shown('Canvas/Distance'));
  await screenshot(page, 'status-all-well');
  await context.close();
});

test('Mission Mode and 내 위치 show the same line', async () => {
  for (const [scene, path] of [['Mission Mode', 'Canvas/GPS/Status'], ['05.GPS', 'Canvas/Status']]) {
    const { page, context } = await guidance({ permissions: SENSORS, scene });
    await waitFor(page, (p) => /위치 권한/.test(window.zootrail.text(p)), path);
    if (scene === '05.GPS') {
      assert.equal(await zt(page, 'shown', 'Canvas/Testers'), false, 'the English lines are for testers');
      assert.equal(await zt(page, 'shown', 'FrameTime'), false);
    }
    await screenshot(page, 'status-' + scene.replace(/\W+/g, '-').toLowerCase());
    await context.close();
  }
});
