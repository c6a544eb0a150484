// The page on a real phone's shape: the stage fills a tall phone with the scene's own colours
// (no dark bars), and a phone held sideways is asked to turn upright.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const phone = (width, height) => browser.newContext({
  viewport: { width, height }, deviceScaleFactor: 2, hasTouch: true, isMobile: true, locale: 'ko-KR',
});
// The page's colour at a CSS pixel, from a screenshot (what the player sees, bars included).
async function pageColour(page, x, y) {
  return page.evaluate(async ([png, px, py]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width, c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return [...g.getImageData(px * 2, py * 2, 1, 1).data.slice(0, 3)];
  }, [(await page.screenshot()).toString('base64'), x, y]);
}
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);

test('on a tall phone the bars above and below the stage take the scene\'s own colours', async () => {
  const context = await phone(390, 844);
  const { page } = await openGame(browser, server.url + '/', { context });
  await page.waitForTimeout(1200);
  const stage = await page.evaluate(() => document.getElementById('stage').getBoundingClientRect().toJSON());
  assert.ok(stage.top > 20, 'the stage is shorter than this phone, so there is room above it');
  const above = await pageColour(page, 195, Math.floor(stage.top / 2));
  const below = await pageColour(page, 195, Math.floor((stage.bottom + 844) / 2));
  const stageTop = await pageColour(page, 195, Math.ceil(stage.top) + 2);
  const stageBottom = await pageColour(page, 195, Math.floor(stage.bottom) - 3);
  assert.ok(near(above, stageTop), `above the stage ${above} matches its top edge ${stageTop}`);
  assert.ok(near(below, stageBottom), `below the stage ${below} matches its bottom edge ${stageBottom}`);
  assert.equal(await page.locator('#turn').isVisible(), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a phone held sideways is asked to turn upright, and the prompt goes when it does', async () => {
  const context = await phone(844, 390);
  const { page } = await openGame(browser, server.url + '/', { context });
  assert.equal(await page.locator('#turn').isVisible(), true);
  assert.match(await page.locator('#turn').innerText(), /세로로 돌려 주세요/);
  await screenshot(page, 'turn-upright');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.getElementById('turn').hidden);
  assert.deepEqual(page.errors, []);
  await context.close();
});
