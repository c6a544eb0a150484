// A saved content edit reaches a phone that has the game in its offline cache, with the server's
// HTTP cache lifetime on (an hour, as static hosts often send): the content comes from the
// network first, and the page takes the new version at the title, never in the middle of a
// station or a mission.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, buildSite, zt, setField, waitFor, waitForScene } from './support.mjs';
import { writeContentVersion } from '../../hosts/web/tools/content-version.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
let server, browser, site;
before(async () => {
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-content-'));
  fs.cpSync(path.join(root, 'content'), content, { recursive: true });
  site = buildSite(content, 'site-content-version');
  server = await serve({ dir: site, maxAge: 3600 });
  browser = await launch();
});
after(async () => { await browser?.close(); await server?.close(); });

// Moves station 1's course-1 points north by `dLat` in the served site, as a saved edit does.
function moveRabbit(dLat) {
  const file = path.join(site, 'content/course.json');
  const course = JSON.parse(fs.readFileSync(file, 'utf8'));
  const list = course.stations[0].lists.find((l) => l.courses.includes(1));
  list.points = list.points.map(([lat, lon]) => [+(lat + dLat).toFixed(9), lon]);
  fs.writeFileSync(file, JSON.stringify(course, null, 1));
  for (const copy of [file + '.br', file + '.gz']) fs.rmSync(copy, { force: true });
  writeContentVersion(path.join(site, 'content'));
  return list.points;
}
// The rabbit's target as the game picks it on course 1 ("Num.1" sets num3).
async function rabbitTarget(page) {
  await setField(page, 'LoadManager.num3', true);
  await zt(page, 'load', 'Gps_Rabbit');
  await waitForScene(page, 'Gps_Rabbit');
  await waitFor(page, () => Number(window.zootrail.field('RabbitGps.targetLat')) !== 0);
  return Number(await page.evaluate(() => window.zootrail.field('RabbitGps.targetLat')));
}
const among = (lat, points) => points.some((p) => Math.abs(p[0] - lat) < 1e-6);

test('a saved edit reaches the cached game at the title, not in the middle of a station', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await page.waitForFunction(() => !!navigator.serviceWorker.controller);
  const before = JSON.parse(fs.readFileSync(path.join(site, 'content/course.json'), 'utf8'))
    .stations[0].lists.find((l) => l.courses.includes(1)).points;

  // At the title: the page takes the new version by itself.
  const moved = moveRabbit(0.0004);
  const reloaded = page.waitForEvent('load');
  await page.evaluate(() => window.zootrail.checkContentVersion());
  await reloaded;
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
  assert.ok(!!(await page.evaluate(() => navigator.serviceWorker.controller)), 'still played from the offline cache');
  const lat = await rabbitTarget(page);
  assert.ok(among(lat, moved) && !among(lat, before), `${lat} is a point of the saved course`);

  // In the middle of a station: the game goes on with what it began, even when asked to look.
  await page.evaluate(() => { window.stillThisPage = true; });
  moveRabbit(0.0002);
  await page.evaluate(() => window.zootrail.checkContentVersion());
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'no reload in the middle of a station');
  assert.equal(Number(await page.evaluate(() => window.zootrail.field('RabbitGps.targetLat'))), lat);

  // Offline, the cache gives the content the page last fetched: the saved edit it started with.
  await context.setOffline(true);
  const offline = await page.evaluate(() => fetch('content/course.json').then((r) => r.json()));
  assert.deepEqual(offline.stations[0].lists.find((l) => l.courses.includes(1)).points, moved);
  await context.close();
});
