// Drawing on a phone: the canvas has the screen's own pixels (sharp text at three device pixels
// per CSS pixel), and a still screen is not drawn again until something on the stage changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const phone = (b) => b.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'ko-KR' });

test('the canvas draws at the device pixel ratio', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { context: await phone(browser) });
  const [w, h, cssW, cssH] = await page.evaluate(() => {
    const c = document.getElementById('stage'), r = c.getBoundingClientRect();
    return [c.width, c.height, r.width, r.height];
  });
  assert.equal(w, Math.round(cssW * 3));
  assert.equal(h, Math.round(cssH * 3));
  await screenshot(page, 'title-at-3x');
  await context.close();
});

test('a still screen is not drawn again; a change on the stage is', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await zt(page, 'load', '02.Mode_Select');
  await waitForScene(page, '02.Mode_Select');
  await page.waitForTimeout(1500); // its pictures arrive, its openings settle
  const a = await zt(page, 'frameStats');
  await page.waitForTimeout(1000);
  const b = await zt(page, 'frameStats');
  assert.ok(b.frames - a.frames >= 20, `the game runs: ${b.frames - a.frames} frames`);
  assert.equal(b.drawn, a.drawn, 'nothing changed, nothing drawn');
  // A panel opens: drawn again.
  await zt(page, 'press', 'Canvas/arMode Btn');
  await waitFor(page, (d) => window.zootrail.frameStats().drawn > d, b.drawn);
  assert.equal(await zt(page, 'shown', 'Canvas/ARIndex'), true);
  await context.close();
});
