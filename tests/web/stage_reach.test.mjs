// The panda's stage after its mini-games, touched with a real mouse: the third game's panel is
// played and left, and neither it nor the reward picture covers the puzzle or the gate's button.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  serve, launch, openGame, zt, field, clickObject, waitForScene, waitShown, waitFor, screenshot, journalKinds,
} from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const hidden = (page, name) => waitFor(page, (n) => !window.zootrail.shown(n), name);

test("the panda's stage with the roar and the sliding puzzle done: the third game is played and nothing covers the controls", async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await zt(page, 'setPref', 'Panda_Game1', 'string', 'True');
  await zt(page, 'setPref', 'Panda_Game2', 'string', 'True');
  await zt(page, 'load', 'Stage_Panda');
  await waitForScene(page, 'Stage_Panda');
  await waitShown(page, 'Canvas/Game3/Open');
  // A puzzle piece takes the touch: turned upright (three quarter turns at most) it is placed,
  // drawn one step further back.
  const piece = 'Canvas/Puzzle/Pieces/1#Renderer.sortingOrder';
  const order = Number(await field(page, piece));
  for (let t = 0; t < 3; ++t) {
    await clickObject(page, 'Canvas/Puzzle/Pieces/1');
    await page.waitForTimeout(250);
  }
  await waitFor(page, ([p, o]) => Number(window.zootrail.field(p)) < o, [piece, order]);
  // The third game: opened, left, opened again and played.
  await clickObject(page, 'Canvas/Game3/Open');
  await waitShown(page, 'Canvas/Game3Panel');
  await screenshot(page, 'panda-third-game');
  await clickObject(page, 'Canvas/Game3Panel/Close');
  await hidden(page, 'Canvas/Game3Panel');
  await page.waitForTimeout(200);  // shown again by the every-frame gate, were it the panel
  assert.equal(await zt(page, 'shown', 'Canvas/Game3Panel'), false);
  await clickObject(page, 'Canvas/Game3/Open');
  await waitShown(page, 'Canvas/Game3Panel/Feed');
  await clickObject(page, 'Canvas/Game3Panel/Feed');
  await hidden(page, 'Canvas/Game3Panel');
  assert.equal(await zt(page, 'pref', 'Panda_Game3'), 'True');
  await waitShown(page, 'Canvas/Reward');
  // With the reward shown, the gate's open button still takes the touch.
  await zt(page, 'call', 'Flowchart.ExecuteBlock', 'Pass Slide');
  await waitShown(page, 'Canvas/Gate', 8000);
  await screenshot(page, 'panda-gate-reward');
  const since = (await zt(page, 'journal')).length;
  await clickObject(page, 'Canvas/Gate/Open');
  await waitFor(page, (n) => window.zootrail.journal(n).some((e) => e.kind === 'block'), since);
  const opened = journalKinds(await zt(page, 'journal', since), 'block');
  assert.ok(opened.some((b) => ['Fast', 'Half Fast', 'Half Slow'].includes(b)), `blocks: ${opened.join(', ')}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
