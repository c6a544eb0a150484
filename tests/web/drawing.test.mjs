// Drawing on a phone: the canvas has the screen's own pixels (sharp text at three device pixels
// per CSS pixel), and a still screen is not drawn again until something on the stage changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, screenshot, setField } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const phone = (b, extra = {}) => b.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'ko-KR', ...extra });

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

// The page's parts of the partial frames: how many, and how many an opaque picture covers.
const countParts = (p) => p.addInitScript(() => {
  let real;
  window.parts = { frames: 0, parts: 0, covered: 0 };
  Object.defineProperty(window, 'createZootrail', { configurable: true, set(v) { real = v; }, get() {
    return real && ((o) => {
      const d = o.zt.draw, { part, dirty } = d;
      let named = 0;
      d.dirty = (...a) => { if (named++ === 0) window.parts.frames++; return dirty(...a); };
      d.part = (index, under) => { window.parts.parts++; if (!under) window.parts.covered++; named = 0; return part(index, under); };
      return real(o);
    });
  } });
});

// Frames that repaint only where something moved leave the canvas exactly as a whole repaint
// would: on the falling buttons and stones of mission 4 (apart, in several parts of the stage,
// over the board that covers them), on the panda's sliding puzzle and on a station's guidance.
test('repainting only the changed parts leaves the same picture as repainting everything', async () => {
  const scenes = [
    ['Mission 4', async (page) => {
      await zt(page, 'setPref', 'Mission 4 Start', 'int', 1);
      await zt(page, 'load', 'Mission Mode');
      await waitForScene(page, 'Mission Mode');
      await setField(page, 'LoadManager.missionMode', true);
      await zt(page, 'call', 'MissionManager.MissionPlay');
      await page.waitForTimeout(2500); // the introduction, then the falling
    }],
    // The sliding puzzle's pieces fly in from far off the stage: frames whose changes lie wholly
    // out of sight repaint nothing (not the stage's colour over everything).
    ['panda slide', async (page) => {
      await zt(page, 'load', 'Stage_Panda');
      await waitForScene(page, 'Stage_Panda');
      await page.waitForTimeout(1500);
      for (const [path, on] of [['Canvas/Puzzle', false], ['Canvas/SlideInfo', true], ['Stage/SlidingPuzzle', true]])
        await zt(page, 'setActive', path, on);
      await page.waitForTimeout(100);
    }],
    ['guidance', async (page) => {
      await zt(page, 'load', 'Gps_Rabbit');
      await waitForScene(page, 'Gps_Rabbit');
      // A compass reading: the needle turns towards the target (without one it is hidden).
      await page.evaluate(() => window.zootrail.inject.heading(200));
      await page.waitForTimeout(800);
    }],
  ];
  for (const [what, go] of scenes) {
    // Location allowed, so the guidance's needle and distance show (refused, the status line hides them).
    const geo = { permissions: ['geolocation'], geolocation: { latitude: 35.19, longitude: 129.04 } };
    const { page, context } = await openGame(browser, server.url + '/', { context: await phone(browser, geo), beforeLoad: countParts });
    await go(page);
    const before = await zt(page, 'frameStats');
    await page.evaluate(() => { window.parts = { frames: 0, parts: 0, covered: 0 }; });
    await page.waitForTimeout(1000);
    const moving = await zt(page, 'frameStats');
    assert.ok(moving.partial - before.partial >= 5, `${what}: frames repainted in part: ${moving.partial - before.partial}`);
    if (what === 'Mission 4') {
      const p = await page.evaluate(() => window.parts);
      assert.ok(p.parts >= 2 * p.frames, `${what}: the falling things repainted apart: ${JSON.stringify(p)}`);
      assert.ok(p.covered > 0, `${what}: parts drawn from the board that covers them: ${JSON.stringify(p)}`);
    }
    // Still: the canvas as the partial frames left it, then as a whole repaint paints it.
    await zt(page, 'timeScale', 0);
    await page.waitForTimeout(300);
    const pixels = () => page.evaluate(() => {
      const c = document.getElementById('stage');
      return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
    });
    const a = await pixels();
    const drawn = (await zt(page, 'frameStats')).drawn;
    await zt(page, 'redraw');
    await waitFor(page, (d) => window.zootrail.frameStats().drawn > d, drawn);
    const b = await pixels();
    let off = 0;
    for (let i = 0; i < a.length; i++) if (Math.abs(a[i] - b[i]) > 2) off++;
    assert.ok(off <= a.length * 1e-4, `${what}: ${off} of ${a.length} channel values differ`);
    await context.close();
  }
});

// A picture that an opaque picture drawn later hides wholly is left out of the frame; one that
// shows past the cover's edges, or under a see-through cover, is drawn: the guidance's target
// under Mission 4's board (the guidance shown there by the test), the background whose corners
// show round the board.
test('what an opaque picture hides wholly is not drawn, what shows past it or through it is', async () => {
  const { page, context } = await openGame(browser, server.url + '/', {
    context: await phone(browser),
    // The page's drawing calls of the last whole frame, by picture.
    beforeLoad: (p) => p.addInitScript(() => {
      let real;
      window.drawnPictures = [];
      Object.defineProperty(window, 'createZootrail', { configurable: true, set(v) { real = v; }, get() {
        return real && ((o) => {
          const d = o.zt.draw, { begin, image, dirty } = d;
          let whole = true, now = [];
          d.dirty = (...a) => { whole = false; return dirty(...a); };
          d.begin = (...a) => { if (whole) window.drawnPictures = now = []; else now = []; return begin(...a); };
          d.image = (...a) => { now.push(a[5]); return image(...a); };
          const end = d.end;
          d.end = (...a) => { whole = true; return end(...a); };
          return real(o);
        });
      } });
    }),
  });
  await zt(page, 'setPref', 'Mission 4 Start', 'int', 1);
  await zt(page, 'load', 'Mission Mode');
  await waitForScene(page, 'Mission Mode');
  await page.waitForTimeout(800);
  const wholeFrame = async () => {
    await zt(page, 'timeScale', 0);
    const drawn = (await zt(page, 'frameStats')).drawn;
    await zt(page, 'redraw');
    await waitFor(page, (d) => window.zootrail.frameStats().drawn > d, drawn);
    return page.evaluate(() => window.drawnPictures);
  };
  const guidance = await wholeFrame();
  assert.ok(guidance.includes('Mission/Target4'), `the guidance's target shows: ${guidance}`);
  await zt(page, 'timeScale', 1);
  await setField(page, 'LoadManager.missionMode', true);
  await zt(page, 'call', 'MissionManager.MissionPlay');
  await page.waitForTimeout(2500); // the introduction, then the falling
  // The game puts the guidance away while it is on; shown again here, its target lies under
  // the board.
  await zt(page, 'setActive', 'Canvas/GPS', true);
  const falling = await wholeFrame();
  assert.ok(falling.includes('Mission/Panel4'), `the board: ${falling}`);
  assert.ok(!falling.includes('Mission/Target4'), `the target under the board is not drawn: ${falling}`);
  assert.ok(falling.includes('Mission/Background'), `the background round the board's corners is: ${falling}`);
  assert.equal(await zt(page, 'shown', 'Canvas/Mission 4'), true);
  // The board made see-through: the target under it is drawn again.
  await setField(page, 'Canvas/Mission 4#Image.color', '#ffffffc0');
  const through = await wholeFrame();
  assert.ok(through.includes('Mission/Target4'), `the target under a see-through board is drawn: ${through}`);
  await context.close();
});
