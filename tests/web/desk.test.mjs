// The desk simulator beside the phone frame: placing the player on the park map, walking to a
// target, and handing a QR payload to the scanner.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, field, setField, waitFor, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const metres = (a, b) => {
  const R = 6371008.8, r = Math.PI / 180;
  const h = Math.sin(((b[0] - a[0]) * r) / 2) ** 2 + Math.cos(a[0] * r) * Math.cos(b[0] * r) * Math.sin(((b[1] - a[1]) * r) / 2) ** 2;
  return 2 * R * Math.asin(Math.sqrt(h));
};

test('a click on the map places the player, and the walk moves them towards the target', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { page } = await openGame(browser, server.url + '/?desk=1', { context });
  await page.waitForSelector('#desk canvas.map');
  await page.waitForFunction(() => document.querySelectorAll('#desk-target option').length > 1);
  // The map holds the Mission Mode spots and every station's points from the game's course.
  await page.waitForFunction(() => [...document.querySelectorAll('#desk-target option')]
    .some((o) => o.textContent === '1번 토끼 · 코스 1 · 1'));
  await setField(page, 'LoadManager.gpsOn', true);
  const map = await page.locator('#desk canvas.map').boundingBox();
  await page.mouse.click(map.x + map.width * 0.2, map.y + map.height * 0.8);
  await waitFor(page, () => Number(window.zootrail.field('LoadManager.myLat')) !== 0);
  const start = [Number(await field(page, 'LoadManager.myLat')), Number(await field(page, 'LoadManager.myLon'))];
  assert.ok(start[0] > 35.17 && start[0] < 35.2 && start[1] > 129.03 && start[1] < 129.06, `${start} is in the park`);

  const target = await page.evaluate(() => {
    const sel = document.getElementById('desk-target');
    sel.value = [...sel.options].find((o) => o.textContent === '미션 2').value;
    return fetch('content/course.json').then((r) => r.json()).then((c) => c.missions[1]);
  });
  await page.selectOption('#desk-timescale', '10');
  await page.click('#desk-walk');
  const d0 = metres(start, [target.lat, target.lon]);
  await waitFor(page, ([lat, lon, d]) => {
    const p = [Number(window.zootrail.field('LoadManager.myLat')), Number(window.zootrail.field('LoadManager.myLon'))];
    const r = Math.PI / 180;
    const h = Math.sin(((lat - p[0]) * r) / 2) ** 2 + Math.cos(p[0] * r) * Math.cos(lat * r) * Math.sin(((lon - p[1]) * r) / 2) ** 2;
    return 2 * 6371008.8 * Math.asin(Math.sqrt(h)) < d - 30;
  }, [target.lat, target.lon, d0], 15000);
  await screenshot(page, 'desk');
  await context.close();
});

test('a payload from the palette reaches the running scanner once', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { page } = await openGame(browser, server.url + '/?desk=1', { context });
  await page.waitForSelector('#desk button[data-payload="Recovery"]');
  await page.click('#desk button[data-payload="Mission1"]');
  assert.equal(await zt(page, 'scanner', 'take'), null, 'a closed scanner decodes nothing');
  await zt(page, 'scanner', 'start');
  await page.click('#desk button[data-payload="M5Play"]');
  await page.click('#desk button[data-payload="Recovery"]');
  assert.equal(await zt(page, 'scanner', 'take'), 'M5Play');
  assert.equal(await zt(page, 'scanner', 'take'), null, 'paused after a delivery');
  assert.equal(await page.locator('#desk button[data-payload]').count(), 26);
  await context.close();
});

test('a GPX track replays, and the dial, the shake button and the switches drive the devices', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { page } = await openGame(browser, server.url + '/?desk=1', { context });
  await page.waitForSelector('#desk-gpx');
  await setField(page, 'LoadManager.gpsOn', true);
  await waitFor(page, () => window.zootrail.devices().gps !== 0); // the game has asked for the position
  const gpx = `<?xml version="1.0"?><gpx version="1.1" creator="test"><trk><trkseg>
    <trkpt lat="35.18998" lon="129.04015"><time>2026-05-01T10:00:00Z</time></trkpt>
    <trkpt lat="35.18990" lon="129.04030"><time>2026-05-01T10:00:01Z</time></trkpt>
    <trkpt lat="35.18929" lon="129.04061"><time>2026-05-01T10:00:02Z</time></trkpt>
  </trkseg></trk></gpx>`;
  await page.setInputFiles('#desk-gpx', { name: 'walk.gpx', mimeType: 'application/gpx+xml', buffer: Buffer.from(gpx) });
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18998) < 1e-5);
  await waitFor(page, () => Math.abs(Number(window.zootrail.field('LoadManager.myLat')) - 35.18929) < 1e-5, undefined, 8000);

  await page.locator('#desk-dial').click({ position: { x: 116, y: 60 } }); // east
  await waitFor(page, () => Math.abs(window.zootrail.devices().heading - 90) < 5);

  await page.click('#desk-shake');
  await waitFor(page, () => Math.abs(window.zootrail.devices().accel[0]) > 2);
  await waitFor(page, () => Math.abs(window.zootrail.devices().accel[0]) < 0.01, undefined, 3000); // back at rest

  await page.click('#desk button[data-reach="0"]');
  assert.equal((await zt(page, 'devices')).reach, 0);
  await page.click('#desk button[data-reach="1"]');
  assert.equal((await zt(page, 'devices')).reach, 1);
  // The release switch shows the game's radius, as the server's "1;" set it, and flips it.
  await waitFor(page, () => Number(window.zootrail.field('LoadManager.myDis')) === 20);
  await waitFor(page, () => document.getElementById('desk-release').textContent.includes('20 m'));
  await page.click('#desk-release');
  assert.ok(Number(await field(page, 'LoadManager.myDis')) > 1e17, 'the release flag switched on');
  await waitFor(page, () => document.getElementById('desk-release').textContent.includes('도착 반경: 없음'));
  await page.click('#desk-release');
  assert.equal(Number(await field(page, 'LoadManager.myDis')), 20, 'the release flag switched off');
  await context.close();
});
