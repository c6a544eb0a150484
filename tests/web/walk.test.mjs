// The walk recorder (?walk=1): the phone's positions with their accuracy, saved as a GPX file
// that ./zootrail course-check reads; players never see it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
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

test('the recorder saves every reported position with its accuracy, and course-check reads the file', async () => {
  const course = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));
  const spot = course.missions[3];
  const { page, context } = await openGame(browser, server.url + '/?walk=1',
    { geolocation: { latitude: spot.lat - 0.0005, longitude: spot.lon, accuracy: 12 } });
  await page.click('#walk-start');
  await page.waitForFunction(() => /1개/.test(document.getElementById('walk').textContent));
  // Walking north onto mission 4's spot.
  for (const [i, d] of [0.0003, 0.0001, 0].entries()) {
    await context.setGeolocation({ latitude: spot.lat - d, longitude: spot.lon, accuracy: 6 - i });
    await page.waitForFunction((n) => new RegExp(`${n}개`).test(document.getElementById('walk').textContent), i + 2);
  }
  assert.match(await page.locator('#walk').textContent(), /정확도 4 m/);
  await screenshot(page, 'walk-recorder');
  await page.click('#walk-stop');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#walk-save')]);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-walk-')), 'walk.gpx');
  await download.saveAs(file);
  const gpx = fs.readFileSync(file, 'utf8');
  assert.equal((gpx.match(/<trkpt /g) || []).length, 4);
  assert.deepEqual([...gpx.matchAll(/<zt:accuracy>([\d.]+)</g)].map((m) => Number(m[1])), [12, 6, 5, 4]);
  const report = execFileSync(check, [file], { encoding: 'utf8' });
  assert.match(report, /4 fixes over/);
  // On the spot, up to the game's single precision; arrival at the fix 11 m south (accuracy 5 m).
  assert.match(report, /\nmission 4 +0\.\d m +\+0:\d\d +\+0:\d\d +5\.0 m\n/);
  await context.close();
});
