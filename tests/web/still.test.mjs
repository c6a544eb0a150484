// A still screen costs the page next to nothing: once nothing on the stage changes, the page asks
// the display for no frames, yet the game runs the same frames as before, at its target rate, with
// its clock, its delayed calls and its input as on a moving screen, and pauses while hidden.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, clickObject, waitForScene, waitShown, waitFor, setPageHidden } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

// Every animation frame the page asks for, whoever asks (window.animationFrames).
const countAnimationFrames = (page) => page.addInitScript(() => {
  window.animationFrames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => ask((t) => { window.animationFrames++; cb(t); });
});
const sample = (page) => page.evaluate(() => {
  const s = window.zootrail.frameStats();
  return { frames: s.frames, time: s.time, drawn: s.drawn, animationFrames: window.animationFrames, wall: performance.now() / 1000 };
});

// The title once its start button is up and nothing has drawn for half a second.
async function stillTitle({ context: given, beforeLoad } = {}) {
  const { page, context } = await openGame(browser, server.url + '/', {
    context: given, beforeLoad: async (p, cdp) => { await countAnimationFrames(p); if (beforeLoad) await beforeLoad(p, cdp); },
  });
  await waitShown(page, 'Canvas/Start', 6000);
  await page.evaluate(() => new Promise((resolve) => {
    let drawn = -1, since = 0;
    const look = () => {
      const now = window.zootrail.frameStats().drawn;
      if (now !== drawn) { drawn = now; since = performance.now(); }
      if (performance.now() - since >= 500) resolve(); else setTimeout(look, 20);
    };
    look();
  }));
  return { page, context };
}

test('a still title asks the display for no frames, while its frames and clock go on at the target rate', async () => {
  const { page, context } = await stillTitle();
  const a = await sample(page);
  await page.waitForTimeout(2000);
  const b = await sample(page);
  assert.equal(b.drawn, a.drawn, 'the title stands still');
  assert.equal(b.animationFrames, a.animationFrames, 'no animation frame asked for while nothing draws');
  const frames = b.frames - a.frames, gameTime = b.time - a.time;
  assert.ok(frames >= 10, `the game's frames go on (${frames} in 2 s)`);
  // Never faster than the target rate allows (30 fps, with the loop's 2 ms of slack).
  assert.ok(gameTime / frames >= (1000 / 30 - 2) / 1000, `${frames} frames in ${gameTime.toFixed(3)} s of game time`);
  // The game's clock keeps to the page's: no time lost or gained (a frame apart at most, or a
  // pause of the whole page longer than the loop's cap on one step).
  assert.ok(Math.abs(gameTime - (b.wall - a.wall)) < 0.3, `game ${gameTime.toFixed(3)} s over ${(b.wall - a.wall).toFixed(3)} s`);
  await context.close();
});

test('a tap on the still title is taken by the very next frame and starts the game', async () => {
  const { page, context } = await stillTitle();
  // The frames run when the finger goes down (the press is queued then, for the next frame).
  await page.evaluate(() => window.addEventListener('pointerdown', () => { window.framesAtTap = window.zootrail.frameStats().frames; }, { capture: true }));
  const since = (await zt(page, 'journal')).length;
  await clickObject(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  const click = (await zt(page, 'journal', since)).find((e) => e.kind === 'sound' && e.text === 'Click');
  assert.ok(click, 'the button played its click');
  assert.equal(click.frame, await page.evaluate(() => window.framesAtTap) + 1, 'pressed in the first frame after the tap');
  await context.close();
});

test('a delayed call due in 2 s fires at 2 s of game time while the screen stands still', async () => {
  const { page, context } = await stillTitle();
  const since = (await zt(page, 'journal')).length;
  // The frames and game times seen, a few times a frame, until the call's sound is in the journal.
  const seen = await page.evaluate(([from]) => new Promise((resolve) => {
    const start = window.zootrail.frameStats();
    window.zootrail.later('SoundManager.Play', 'Click', 2);
    const out = { due: start.time + 2, samples: [], fired: null };
    const look = () => {
      const s = window.zootrail.frameStats();
      out.samples.push([s.frames, s.time, s.drawn]);
      out.fired = window.zootrail.journal(from).find((e) => e.kind === 'sound' && e.text === 'Click') || null;
      if (out.fired || s.time > out.due + 3) resolve(out); else setTimeout(look, 5);
    };
    look();
  }), [since]);
  assert.ok(seen.fired, 'the delayed call fired');
  // The last frame seen before the firing frame ran before the call was due; the first seen at
  // or after it ran once it was due.
  const beforeIt = seen.samples.filter(([f]) => f < seen.fired.frame).at(-1);
  const fromIt = seen.samples.find(([f]) => f >= seen.fired.frame);
  assert.ok(beforeIt[1] < seen.due, `a frame before it was at ${beforeIt[1].toFixed(3)} s, past the due ${seen.due.toFixed(3)} s: late`);
  assert.ok(fromIt[1] >= seen.due - 1e-6, `it fired at ${fromIt[1].toFixed(3)} s, before the due ${seen.due.toFixed(3)} s`);
  assert.equal(seen.samples.at(0)[2], beforeIt[2], 'nothing drew while it waited');
  await context.close();
});

test('a still title hidden runs no frames, and shown again goes on from where its clock stood', async () => {
  const { page, context } = await stillTitle();
  await setPageHidden(page, true);
  const hidden = await sample(page);
  await page.waitForTimeout(800);
  const still = await sample(page);
  assert.equal(still.frames, hidden.frames, 'no frame runs while hidden');
  await setPageHidden(page, false);
  await waitFor(page, (n) => window.zootrail.frameStats().frames > n + 5, hidden.frames);
  const shown = await sample(page);
  // Five frames or so after return: a few tenths of a second of game time, not the 0.8 s hidden.
  assert.ok(shown.time - hidden.time < (shown.wall - still.wall) + 0.3, `the clock went on by ${(shown.time - hidden.time).toFixed(2)} s`);
  await context.close();
});

// Pixels read back from the stage canvas (window.stageReads).
const countStageReads = (page) => page.addInitScript(() => {
  window.stageReads = 0;
  const read = CanvasRenderingContext2D.prototype.getImageData;
  CanvasRenderingContext2D.prototype.getImageData = function (...a) {
    if (this.canvas.id === 'stage') window.stageReads++;
    return read.apply(this, a);
  };
});

// That the bars take the stage's edge colours is phone.test.mjs's; here, what it costs.
test('on a phone taller than the stage the bars read the stage again only after a frame is drawn', async () => {
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, locale: 'ko-KR' });
  const { page } = await stillTitle({ context: phone, beforeLoad: countStageReads });
  await waitFor(page, () => document.getElementById('phone-wrap').style.background !== '');
  // A still title: a second and a half (several looks) reads nothing back.
  const reads = await page.evaluate(() => window.stageReads);
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.stageReads), reads, 'nothing read back while nothing was drawn');
  // A new screen drawn: looked at again.
  await clickObject(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  await waitFor(page, (n) => window.stageReads > n, reads);
  await phone.close();
});

test('a stage that fills the screen leaves no bars and reads nothing back', async () => {
  const { page, context } = await stillTitle({ beforeLoad: countStageReads });
  await page.waitForTimeout(900);
  assert.equal(await page.evaluate(() => window.stageReads), 0);
  assert.equal(await page.evaluate(() => document.getElementById('phone-wrap').style.background), '');
  await context.close();
});
