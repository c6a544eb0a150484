// The phone's devices as the browser gives them, reaching the core: location (and a refusal),
// the compass, the accelerometer, vibration.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, field, setField, waitFor, moveTo } from './support.mjs';

let server, browser;
// The server lifts the radius ("0;"), so the tests can tell its reply from the 20 m fallback.
before(async () => { server = await serve({ release: '0;' }); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const near = (a, b, tol = 1e-5) => Math.abs(Number(a) - b) < tol;

test('location fixes reach the play state while it tracks the position', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { geolocation: { latitude: 35.18998, longitude: 129.04015 } });
  await page.waitForTimeout(300);
  assert.equal(Number(await field(page, 'LoadManager.myLat')), 0, 'nothing is copied before tracking starts');
  await setField(page, 'LoadManager.gpsOn', true);
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18998) < 1e-5);
  assert.ok(near(await field(page, 'LoadManager.myLon'), 129.04015));
  assert.equal((await zt(page, 'devices')).gps, 2, 'the location service runs');
  await moveTo(context, 35.18807, 129.04); // 212 m away: held until the next fix confirms it
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18807) < 1e-5);
  assert.ok(near(await field(page, 'LoadManager.myLon'), 129.04));
  await context.close();
});

test('a refused location permission leaves the location service disabled', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { permissions: [] });
  await setField(page, 'LoadManager.gpsOn', true);
  await waitFor(page, () => window.zootrail.devices().gpsEnabled === false);
  const d = await zt(page, 'devices');
  assert.equal(d.gps, 0, 'stopped, not failed');
  assert.equal(Number(await field(page, 'LoadManager.myLat')), 0);
  await context.close();
});

test('the compass turns with the device orientation', async () => {
  const { page, cdp, context } = await openGame(browser, server.url + '/', { permissions: ['accelerometer', 'gyroscope', 'magnetometer'] });
  assert.equal((await zt(page, 'devices')).compassOn, true, 'the play state switches the compass on');
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 90, beta: 0, gamma: 0 });
  await waitFor(page, () => Math.abs(window.zootrail.devices().heading - 270) < 0.01);
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 315, beta: 10, gamma: 0 });
  await waitFor(page, () => Math.abs(window.zootrail.devices().heading - 45) < 0.01);
  await context.close();
});

test('a shake reaches the accelerometer in g with gravity included', async () => {
  const motion = ['accelerometer', 'linear-acceleration', 'gyroscope', 'gravity'];
  const read = (cdp, x, y, z) => Promise.all(motion.map((type) => cdp.send('Emulation.setSensorOverrideReadings', {
    type, reading: { xyz: type === 'accelerometer' ? { x, y, z } : type === 'gravity' ? { x: 0, y: 0, z: 9.80665 } : { x: 0, y: 0, z: 0 } },
  })));
  const { page, cdp, context } = await openGame(browser, server.url + '/', {
    permissions: ['accelerometer', 'gyroscope', 'magnetometer'],
    beforeLoad: async (_, s) => {
      for (const type of motion) await s.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
      await read(s, 0, 0, 9.80665); // at rest, face up
    },
  });
  await waitFor(page, () => Math.abs(window.zootrail.devices().accel[2] + 1) < 1e-3);
  await read(cdp, 24.5, -4.9, 9.80665); // a hard shake to the right
  await waitFor(page, () => window.zootrail.devices().accel[0] < -2);
  const [x, y, z] = (await zt(page, 'devices')).accel;
  assert.ok(near(x, -24.5 / 9.80665, 1e-3) && near(y, 4.9 / 9.80665, 1e-3) && near(z, -1, 1e-3), `${x} ${y} ${z}`);
  await context.close();
});

test('the game vibrates the phone through the vibration API', async () => {
  const { page, context } = await openGame(browser, server.url + '/', {
    beforeLoad: (p) => p.addInitScript(() => {
      window.__vibrations = [];
      navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return true; };
    }),
  });
  const before = (await zt(page, 'journal')).length;
  await zt(page, 'vibrate');
  await zt(page, 'vibrate');
  assert.equal((await page.evaluate(() => window.__vibrations)).length, 2);
  const kinds = (await zt(page, 'journal', before)).map((e) => e.kind);
  assert.deepEqual(kinds, ['vibrate', 'vibrate']);
  await context.close();
});

test('web forms open in a new tab, and only web addresses do', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  const before = (await zt(page, 'journal')).length;
  assert.equal(await zt(page, 'openUrl', 'javascript:alert(1)'), false);
  assert.equal(await zt(page, 'openUrl', 'file:///etc/passwd'), false);
  const popup = context.waitForEvent('page');
  assert.equal(await zt(page, 'openUrl', server.url + '/probe?form=rabbit1'), true);
  const tab = await popup;
  await tab.waitForLoadState();
  assert.equal(tab.url(), server.url + '/probe?form=rabbit1');
  assert.equal(await tab.evaluate(() => window.opener), null, 'the form cannot reach back into the game');
  const opened = (await zt(page, 'journal', before)).filter((e) => e.kind === 'open').map((e) => e.text);
  assert.deepEqual(opened, [server.url + '/probe?form=rabbit1']);
  await context.close();
});

test('the release flag is posted once as an empty multipart form', async () => {
  const checks = server.state.releaseChecks.length;
  const { page, context } = await openGame(browser, server.url + '/');
  await waitFor(page, () => Number(window.zootrail.field('LoadManager.myDis')) > 1e17); // the local server releases
  const mine = server.state.releaseChecks.slice(checks);
  assert.equal(mine.length, 1);
  const m = /^multipart\/form-data; boundary=(.+)$/.exec(mine[0].contentType);
  assert.ok(m, mine[0].contentType);
  assert.equal(mine[0].body.trim(), `--${m[1]}--`, 'no parts');
  await context.close();
});

// Bad readings handed in by the desk: each row the injected values and whether the position
// changes. Null, empty or text coordinates are refused (they once read as 0, 0); NaN passes to the
// core, which ignores it; a good fix afterwards is still taken.
const BAD_FIXES = [
  ['null coordinates', [null, null], false],
  ['empty strings', ['', ''], false],
  ['text', ['35.1', '129'], false],
  ['NaN', [NaN, NaN], false],
  ['infinity', [Infinity, 129.04], false],
  ['off the globe', [95, 129.04], false],
];

test('the desk\'s fix injector refuses what is not a position', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { geolocation: { latitude: 35.18998, longitude: 129.04015 } });
  await setField(page, 'LoadManager.gpsOn', true);
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18998) < 1e-5);
  for (const [what, [lat, lon]] of BAD_FIXES) {
    await page.evaluate(([a, b]) => window.zootrail.inject.fix(a, b), [lat, lon]);
    await page.waitForTimeout(100);
    assert.ok(near(await field(page, 'LoadManager.myLat'), 35.18998), what);
    assert.ok(near(await field(page, 'LoadManager.myLon'), 129.04015), what);
  }
  assert.equal(await page.evaluate(() => window.zootrail.inject.fix(null, null)), false, 'refused outright');
  // A good fix, 200 m on: the fix filter holds a single jump back until the next fix confirms it.
  await page.evaluate(() => window.zootrail.inject.fix(35.18807, 129.04));
  await page.waitForTimeout(250);
  await page.evaluate(() => window.zootrail.inject.fix(35.1880701, 129.04));
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18807) < 1e-5);
  await context.close();
});
