// The desk's course editor: points labelled and coloured by station, a station moved by
// dragging, points added and removed, the course exported; the exported course moves the game's
// target; ./zootrail serve --edit writes it into the content only when the check passes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, buildSite, zt, field, setField, waitFor, waitForScene, screenshot } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const headless = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'zootrail-headless')).filter((f) => fs.existsSync(f))
  .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
const shipped = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));
let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

async function openDesk(url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
  const { page } = await openGame(browser, url, { context });
  await page.waitForSelector('#desk-legend button[data-focus="7"]');
  await page.waitForFunction(() => window.zootrail.desk && window.zootrail.desk.pointOnPage('1.3.1'));
  return { page, context };
}
async function exported(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#desk-export')]);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-course-')), 'course.json');
  await download.saveAs(file);
  return { file, course: JSON.parse(fs.readFileSync(file, 'utf8')) };
}

test('moving a station in the editor and exporting it moves the game\'s target', async () => {
  const { page, context } = await openDesk(server.url + '/?desk=1');
  await page.click('#desk-legend button[data-focus="1"]');
  await page.click('#desk-edit');
  const from = await page.evaluate(() => window.zootrail.desk.pointOnPage('1.3.1'));
  // Shift-drag: the whole station follows.
  await page.keyboard.down('Shift');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  // (A short way: the station stays inside the park's boundary.)
  await page.mouse.move(from.x + 10, from.y - 7, { steps: 5 });
  await page.mouse.move(from.x + 20, from.y - 14, { steps: 5 });
  await page.mouse.up();
  await page.keyboard.up('Shift');
  assert.match(await page.locator('#desk-edit-info').textContent(), /바뀜/);
  await screenshot(page, 'course-editor');
  const { file, course } = await exported(page);
  const moved = course.stations[0].lists.flatMap((l) => l.points), before = shipped.stations[0].lists.flatMap((l) => l.points);
  assert.equal(moved.length, before.length);
  const dLat = moved[0][0] - before[0][0], dLon = moved[0][1] - before[0][1];
  assert.ok(dLat > 0 && dLon > 0, 'dragged up and right: north-east');
  for (let i = 0; i < moved.length; ++i) {
    assert.ok(Math.abs(moved[i][0] - before[i][0] - dLat) < 1e-9 && Math.abs(moved[i][1] - before[i][1] - dLon) < 1e-9, `point ${i} moved with the station`);
  }
  assert.deepEqual(course.stations.slice(1), shipped.stations.slice(1), 'the other stations stay');
  assert.deepEqual(course.missions, shipped.missions);
  await context.close();

  // The game built with the exported course aims at a moved point.
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-content-'));
  fs.cpSync(path.join(root, 'content'), content, { recursive: true });
  fs.copyFileSync(file, path.join(content, 'course.json'));
  const site = buildSite(content, 'site-course-editor');
  const other = await serve({ dir: site });
  try {
    const { page: game, context: ctx } = await openGame(browser, other.url + '/');
    await setField(game, 'LoadManager.num3', true);
    await zt(game, 'load', 'Gps_Rabbit');
    await waitForScene(game, 'Gps_Rabbit');
    await waitFor(game, () => Number(window.zootrail.field('RabbitGps.targetLat')) !== 0);
    const target = [Number(await field(game, 'RabbitGps.targetLat')), Number(await field(game, 'RabbitGps.targetLon'))];
    // (The field reads back with the precision of its text.)
    const near = (list) => list.some((p) => Math.abs(p[0] - target[0]) < 1e-6 && Math.abs(p[1] - target[1]) < 1e-6);
    assert.ok(near(course.stations[0].lists.find((l) => l.courses.includes(1)).points), `${target} is a moved point (Num.1 sets num3: course 1)`);
    assert.ok(!near(shipped.stations[0].lists.flatMap((l) => l.points)), `${target} is no point of the shipped course`);
    await ctx.close();
  } finally { await other.close(); }
});

test('every point is labelled and coloured by station; a point is added and removed', async () => {
  const { page, context } = await openDesk(server.url + '/?desk=1');
  // Station.course.index labels for every point, and the missions.
  const labels = await page.evaluate(() => [...document.querySelectorAll('#desk-target option')].map((o) => o.textContent));
  const stationPoints = shipped.stations.reduce((n, s) => n + s.lists.reduce((m, l) => m + l.points.length, 0), 0);
  assert.equal(labels.filter((l) => /^\d번 .+ · 코스 [\d·]+ · \d+$/.test(l)).length, stationPoints);
  assert.ok(labels.includes('5번 고릴라 · 코스 2·3 · 6') && labels.includes('미션 8'));
  await page.click('#desk-edit');
  await page.click('#desk-legend button[data-focus="4"]');
  const p = await page.evaluate(() => window.zootrail.desk.pointOnPage('4.1.7'));
  await page.mouse.click(p.x, p.y);
  assert.match(await page.locator('#desk-edit-info').textContent(), /4번 호랑이 · 코스 1 · 7/);
  await page.click('#desk-add');
  let { course } = await exported(page);
  assert.equal(course.stations[3].lists[0].points.length, 8);
  await page.click('#desk-remove');
  await page.mouse.click(p.x, p.y);
  await page.click('#desk-remove');
  ({ course } = await exported(page));
  assert.deepEqual(course.stations[3].lists[0].points, shipped.stations[3].lists[0].points.slice(0, 6));
  await context.close();
});

test('an export of the course as it is keeps the file byte for byte; undo takes a change back', async () => {
  const { page, context } = await openDesk(server.url + '/?desk=1');
  const text = fs.readFileSync(path.join(root, 'content/course.json'), 'utf8');
  assert.equal(fs.readFileSync((await exported(page)).file, 'utf8'), text, 'no reformatting ([1, 2] stays [1, 2])');
  await page.click('#desk-edit');
  const p = await page.evaluate(() => window.zootrail.desk.pointOnPage('M2'));
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.mouse.move(p.x + 40, p.y + 10, { steps: 4 });
  await page.mouse.up();
  assert.notEqual(fs.readFileSync((await exported(page)).file, 'utf8'), text);
  await page.click('#desk-undo');
  assert.equal(fs.readFileSync((await exported(page)).file, 'utf8'), text, 'the drag taken back');
  await page.keyboard.press('Control+z');
  assert.match(await page.locator('#desk-edit-info').textContent(), /되돌릴 것이 없습니다/);
  await context.close();
});

test('serve --edit refuses a spot outside the park with one Korean line pointing at it, and saves the park picture', async () => {
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-edit-content-'));
  fs.cpSync(path.join(root, 'content'), content, { recursive: true });
  const site = buildSite(content, 'site-edit-refusals');
  const editing = await serve({ dir: site, edit: { contentDir: content, lint: [headless, 'lint'] } });
  try {
    const { page, context } = await openDesk(editing.url + '/?desk=1');
    await page.waitForSelector('#desk-save:not([hidden])');
    await page.click('#desk-edit');
    // Far out: the map zoomed out, mission 6's spot dragged off to the east.
    const box = await page.locator('#desk canvas.map').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    for (let i = 0; i < 8; ++i) await page.mouse.wheel(0, 100);
    const p = await page.evaluate(() => window.zootrail.desk.pointOnPage('M6'));
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 5, p.y, { steps: 6 });
    await page.mouse.up();
    await page.click('#desk-save');
    await waitFor(page, () => /저장하지 않았습니다/.test(document.getElementById('desk-edit-info').textContent), undefined, 60000);
    const items = await page.locator('#desk-problems li').allTextContents();
    assert.equal(items.length, 1, items.join(' | '));
    assert.match(items[0], /^미션 6 장소: 공원 경계 밖에 있습니다 \(경계에서 \d+ m\)course\.json: mission 6: field 'lat': is outside the park's boundary/);
    await screenshot(page, 'course-editor-refusal');
    // The line points at the spot.
    await page.click('#desk-problems li');
    assert.match(await page.locator('#desk-edit-info').textContent(), /^미션 6: /);
    // The export is refused alike.
    await page.click('#desk-export');
    await waitFor(page, () => /저장하지 않았습니다/.test(document.getElementById('desk-edit-info').textContent), undefined, 60000);
    assert.deepEqual(JSON.parse(fs.readFileSync(path.join(content, 'course.json'), 'utf8')), shipped, 'nothing written');

    // Taken back, a park picture placed: the save writes the picture and the course.
    await page.click('#desk-undo');
    await page.click('#desk-legend button[data-focus="0"]'); // the whole park in view again
    const png = execFileSync('rsvg-convert', ['-f', 'png'], { input: '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="200" fill="#8c6"/></svg>' });
    await page.setInputFiles('#desk-picture', { name: '공원 지도.png', mimeType: 'image/png', buffer: png });
    await waitFor(page, () => /기준점/.test(document.getElementById('desk-picture-info').textContent));
    await page.click('#desk-place');
    const m4 = await page.evaluate(() => window.zootrail.desk.pointOnPage('M4'));
    const m8 = await page.evaluate(() => window.zootrail.desk.pointOnPage('M8'));
    for (const spot of [m4, m8]) {
      await page.mouse.click(spot.x - 30, spot.y - 30);
      await page.mouse.click(spot.x, spot.y);
    }
    const version = fs.readFileSync(path.join(site, 'content/version.json'), 'utf8');
    await page.click('#desk-save');
    await waitFor(page, () => /저장했습니다/.test(document.getElementById('desk-edit-info').textContent), undefined, 60000);
    const written = JSON.parse(fs.readFileSync(path.join(content, 'course.json'), 'utf8'));
    assert.equal(written.map.picture, 'park-map.png', 'a name the course takes, whatever the file was called');
    for (const dir of [content, path.join(site, 'content')]) assert.deepEqual(fs.readFileSync(path.join(dir, written.map.picture)), png, dir);
    assert.notEqual(fs.readFileSync(path.join(site, 'content/version.json'), 'utf8'), version, 'a new content version');
    const served = await page.evaluate((f) => fetch('content/' + f).then((r) => [r.status, r.headers.get('content-type')]), written.map.picture);
    assert.deepEqual(served, [200, 'image/png'], 'the running site shows the picture without a rebuild');
    await context.close();
  } finally { await editing.close(); }
});

test('serve --edit writes the course into the content only when the check passes, from this machine', async () => {
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-edit-content-'));
  fs.cpSync(path.join(root, 'content'), content, { recursive: true });
  const site = buildSite(content, 'site-edit');
  const editing = await serve({ dir: site, edit: { contentDir: content, lint: [headless, 'lint'] } });
  try {
    const { page, context } = await openDesk(editing.url + '/?desk=1');
    await page.waitForSelector('#desk-save:not([hidden])');
    await page.click('#desk-edit');
    const p = await page.evaluate(() => window.zootrail.desk.pointOnPage('M4'));
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.move(p.x + 15, p.y, { steps: 4 });
    await page.mouse.up();
    await page.click('#desk-save');
    await waitFor(page, () => /저장했습니다/.test(document.getElementById('desk-edit-info').textContent), undefined, 60000);
    const written = JSON.parse(fs.readFileSync(path.join(content, 'course.json'), 'utf8'));
    assert.ok(written.missions[3].lon > shipped.missions[3].lon, 'mission 4 moved east');
    assert.deepEqual(JSON.parse(fs.readFileSync(path.join(site, 'content/course.json'), 'utf8')), written, 'the site serves it too');
    // A course the check refuses is not written: two stations on one point.
    const broken = structuredClone(written);
    broken.stations[1].lists[0].points[0] = broken.stations[0].lists[0].points[0];
    const refused = await page.evaluate((body) => fetch('edit/content/course.json', { method: 'POST', body })
      .then(async (r) => [r.status, await r.text()]), JSON.stringify(broken));
    assert.equal(refused[0], 422);
    assert.match(refused[1], /station 2 \(PandaGps\): field 'lists\[0\]\.points\[0\]': is on the same point as station 1/);
    assert.deepEqual(JSON.parse(fs.readFileSync(path.join(content, 'course.json'), 'utf8')), written);
    // Only the course, and only from a page of this server.
    const other = await page.evaluate(() => fetch('edit/content/scenes.json', { method: 'POST', body: '{}' }).then((r) => r.status));
    assert.equal(other, 404);
    const foreign = await fetch(editing.url + '/edit/content/course.json', { method: 'POST', body: '{}', headers: { Origin: 'http://evil.test' } });
    assert.equal(foreign.status, 403);
    await context.close();
  } finally { await editing.close(); }
  // Without --edit there is nothing to write to.
  assert.deepEqual(await (await fetch(server.url + '/edit/status')).json(), { edit: false });
  assert.equal((await fetch(server.url + '/edit/content/course.json', { method: 'POST', body: '{}' })).status, 404);
});

test('a park map picture is placed under the points by two reference points', async () => {
  const { page, context } = await openDesk(server.url + '/?desk=1');
  // A picture of four coloured quarters.
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400"><rect width="200" height="200" fill="#f00"/>'
    + '<rect x="200" width="200" height="200" fill="#00f"/><rect y="200" width="200" height="200" fill="#ff0"/>'
    + '<rect x="200" y="200" width="200" height="200" fill="#f0f"/></svg>';
  const png = execFileSync('rsvg-convert', ['-f', 'png'], { input: svg });
  await page.setInputFiles('#desk-picture', { name: 'park.png', mimeType: 'image/png', buffer: png });
  await waitFor(page, () => /park\.png/.test(document.getElementById('desk-picture-info').textContent));
  const box = await page.locator('#desk canvas.map').boundingBox();
  const at = (fx, fy) => ({ x: box.x + box.width * fx, y: box.y + box.height * fy });
  await page.click('#desk-place');
  // The red quarter's middle belongs on mission 4's spot, the magenta quarter's on mission 8's.
  const m4 = await page.evaluate(() => window.zootrail.desk.pointOnPage('M4'));
  const m8 = await page.evaluate(() => window.zootrail.desk.pointOnPage('M8'));
  for (const [pic, spot] of [[at(0.25, 0.25), m4], [at(0.75, 0.75), m8]]) {
    await page.mouse.click(pic.x, pic.y);
    await page.mouse.click(spot.x, spot.y);
  }
  const text = await page.locator('#desk-picture-info').textContent();
  const placed = JSON.parse(text.slice(text.indexOf('{'), text.lastIndexOf('}') + 1));
  assert.equal(placed.picture, 'park.png');
  const near = (r, m) => Math.abs(r.lat - m.lat) < 3e-5 && Math.abs(r.lon - m.lon) < 3e-5;
  assert.ok(near(placed.refs[0], shipped.missions[3]) && near(placed.refs[1], shipped.missions[7]), text);
  assert.ok(Math.abs(placed.refs[0].x - 100) < 3 && Math.abs(placed.refs[0].y - 100) < 3, text);
  // Drawn there: red just beside mission 4's marker, magenta beside mission 8's.
  const colour = (p) => page.evaluate(([x, y]) => {
    const c = document.querySelector('#desk canvas.map'), r = c.getBoundingClientRect();
    return [...c.getContext('2d').getImageData(Math.round((x - r.left) * c.width / r.width), Math.round((y - r.top) * c.height / r.height), 1, 1).data.slice(0, 3)];
  }, [p.x + 9, p.y + 9]);
  const [r4, g4, b4] = await colour(m4), [r8, g8, b8] = await colour(m8);
  assert.ok(r4 > 150 && g4 < 120 && b4 < 120, `red at mission 4: ${[r4, g4, b4]}`);
  assert.ok(r8 > 150 && g8 < 120 && b8 > 150, `magenta at mission 8: ${[r8, g8, b8]}`);
  await screenshot(page, 'course-editor-picture');
  await context.close();
});
