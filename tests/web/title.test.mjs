// The title screen in a real browser: Korean text on the stage, the start button after two
// seconds, and a real click that leads to mode select.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, clickObject, waitForScene, waitShown, waitFor, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

// Dark pixels of the stage inside an object's rectangle (the page's own canvas, not a screenshot).
const inkIn = (page, name) => page.evaluate((n) => {
  const c = document.getElementById('stage');
  const r = window.zootrail.rectOf(n), b = c.getBoundingClientRect(), k = c.width / b.width;
  const d = c.getContext('2d').getImageData((r.x - b.left) * k, (r.y - b.top) * k, r.width * k, r.height * k).data;
  let ink = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 200) ++ink;
  return ink;
}, name);

test('the title shows its Korean name in a Korean font, then the start button after two seconds', async (t) => {
  const { page, context } = await openGame(browser, server.url + '/');
  assert.equal(await zt(page, 'activeScene'), '01.Title');
  assert.equal(await zt(page, 'shown', 'Canvas/Start'), false, 'the start button waits two seconds');
  assert.equal(await zt(page, 'text', 'Canvas/TitleText'), '동물원 탐험대');
  assert.ok(await page.evaluate(() => document.fonts.check('72px "NanumGothic"', '동물원 탐험대')), 'a Korean font is available');
  assert.ok(await inkIn(page, 'Canvas/TitleText') > 500, 'the title text is drawn');
  await waitShown(page, 'Canvas/Start', 6000);
  await page.waitForTimeout(100);
  await screenshot(page, 'title');
  const stats = await zt(page, 'frameStats');
  t.diagnostic(`first frame drawn ${stats.firstFrameAt.toFixed(0)} ms after navigation; core ${stats.coreMedianMs.toFixed(3)} ms a frame (median; mean ${stats.coreMs.toFixed(3)}, max ${stats.coreMaxMs.toFixed(1)}) at ${stats.targetFps} fps`);
  const perFrame = await zt(page, 'benchFrames', 3000);
  t.diagnostic(`core frame of the title scene, back to back: ${(perFrame * 1000).toFixed(2)} µs`);
  assert.equal(stats.targetFps, 30);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a real click on the start button plays the click and opens mode select', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await waitShown(page, 'Canvas/Start', 6000);
  assert.deepEqual(await zt(page, 'sounds'), [], 'no sound before the first tap');
  const before = (await zt(page, 'journal')).length;
  await clickObject(page, 'Canvas/Start');
  // The tap lets the page start audio: the title music that was waiting, then the click.
  await waitFor(page, () => window.zootrail.sounds().includes('Title Bgm'));
  await waitForScene(page, '02.Mode_Select');
  const events = (await zt(page, 'journal', before)).map((e) => `${e.kind} ${e.text}`);
  assert.ok(events.includes('sound Click'), events.join('; '));
  assert.ok(await inkIn(page, 'Canvas/Heading') > 100, 'mode select draws its heading');
  await screenshot(page, 'mode-select');
  await context.close();
});

test('clicks reach nested controls: the reset panel opens over the title and closes again', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await clickObject(page, 'Canvas/Reset');
  await waitShown(page, 'Canvas/ResetConfirm');
  await clickObject(page, 'Canvas/ResetConfirm/No');
  await page.waitForFunction(() => !window.zootrail.shown('Canvas/ResetConfirm'));
  await context.close();
});

test('a phone set to English gets the English title; the switch turns it Korean at once, and a reload keeps that', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'en-US',
  });
  const { page } = await openGame(browser, server.url + '/', { context });
  assert.equal(await zt(page, 'text', 'Canvas/TitleText'), 'Zoo Explorers');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  await screenshot(page, 'title-en');
  await clickObject(page, 'Canvas/Language');
  await waitFor(page, () => window.zootrail.text('Canvas/TitleText') === '동물원 탐험대');
  assert.equal(await zt(page, 'text', 'Canvas/Start/Label'), '시작하기');
  await waitFor(page, () => document.documentElement.lang === 'ko');
  assert.deepEqual(page.errors, []);
  // (A reload cuts the idle fetches of the other scenes short: the page says so, which is no fault.)
  await page.reload();
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
  assert.equal(await zt(page, 'text', 'Canvas/TitleText'), '동물원 탐험대', 'the choice outlives the reload');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ko');
  await context.close();
});
