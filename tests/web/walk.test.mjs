// The walk recorder (?walk=1): the phone's positions with their accuracy, saved as a GPX file
// that ./zootrail course-check reads; players never see it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, screenshot } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const check = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'zootrail-course-check')).filter((f) => fs.existsSync(f))
  .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

test('players see no recorder', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await page.waitForTimeout(300);
  assert.equal(await page.locator('#walk').count(), 0);
  await context.close();
});

test('the recorder keeps every reported position across a reload, marks the sign, and course-check reads the file', async () => {
  const course = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));
  const spot = course.missions[3];
  const { page, context } = await openGame(browser, server.url + '/?walk=1',
    { geolocation: { latitude: spot.lat - 0.0002, longitude: spot.lon, accuracy: 12 } });
  const count = (n) => page.waitForFunction((k) => new RegExp(`${k}개`).test(document.getElementById('walk').textContent), n);
  await page.click('#walk-start');
  await count(1);
  // Walking north onto mission 4's spot, a few metres a fix (the game's filter holds back faster
  // jumps); the page is reloaded half way (the walk used to be lost).
  await context.setGeolocation({ latitude: spot.lat - 0.0001, longitude: spot.lon, accuracy: 6 });
  await count(2);
  await page.reload();
  await page.waitForSelector('#walk');
  // The stored walk, still recording: the position the watch reports again at once comes on top.
  await page.waitForFunction(() => /기록 중 · [23]개/.test(document.getElementById('walk').textContent));
  const kept = Number((await page.locator('#walk').textContent()).match(/(\d+)개/)[1]);
  for (const [i, d] of [0.00005, 0].entries()) {
    await context.setGeolocation({ latitude: spot.lat - d, longitude: spot.lon, accuracy: 5 - i });
    await count(kept + i + 1);
  }
  assert.match(await page.locator('#walk').textContent(), /정확도 4 m/);
  await page.click('#walk-sign');
  assert.match(await page.locator('#walk').textContent(), /표지판 1곳/);
  await screenshot(page, 'walk-recorder');
  await page.click('#walk-stop');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#walk-save')]);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-walk-')), 'walk.gpx');
  await download.saveAs(file);
  const gpx = fs.readFileSync(file, 'utf8');
  assert.equal((gpx.match(/<trkpt /g) || []).length, kept + 2);
  const accuracies = [...gpx.matchAll(/<zt:accuracy>([\d.]+)</g)].map((m) => Number(m[1]));
  assert.deepEqual([accuracies.slice(0, 2), accuracies.slice(-2)], [[12, 6], [5, 4]], 'the fixes before the reload are kept');
  assert.match(gpx, /<wpt [^>]+><time>[^<]+<\/time><name>표지판 1<\/name><type>sign<\/type><\/wpt>/);
  // The other points are never reached on this short walk: course-check says so with its status.
  const run = spawnSync(check, [file], { encoding: 'utf8' });
  assert.equal(run.status, 1, run.stderr);
  const report = run.stdout;
  assert.match(report, new RegExp(`${kept + 2} fixes over`));
  // On the spot, up to the filter and the game's single precision, with the sign mark beside it.
  assert.match(report, /\nmission 4 +\d\.\d m +\+0:\d\d +\+0:\d\d +\d\.0 m +\[표지판 1 \(\+0:\d\d\): \d\.\d m\]\n/);
  assert.match(report, /\n {2}표지판 1 \(\+0:\d\d\): \d\.\d m from mission 4\n/);
  await context.close();
});
