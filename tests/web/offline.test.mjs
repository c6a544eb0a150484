// What outlives the page: progress in the preference store across reloads, and the whole game
// from the offline cache once visited.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, clickObject, waitShown, waitFor } from './support.mjs';

let server, browser;
// The server lifts the radius ("0;"), so the tests can tell its reply from the 20 m fallback.
before(async () => { server = await serve({ release: '0;' }); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const reload = async (page) => {
  await page.reload();
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
};

test('progress survives a reload with its types, and the title reset clears only the game keys', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await zt(page, 'setPref', 'Rabbit Clear', 'string', 'True');
  await zt(page, 'setPref', 'ARWaring', 'int', 1);
  await zt(page, 'setPref', 'Mission Time', 'float', 83.25);
  // Stored the moment the call returned.
  assert.equal(await zt(page, 'prefs', 'Rabbit Clear'), 's:True');
  await page.evaluate(() => localStorage.setItem('not-the-game', 'kept'));
  await reload(page);
  assert.equal(await zt(page, 'pref', 'Rabbit Clear'), 'True');
  assert.equal(await zt(page, 'pref', 'ARWaring'), 1);
  assert.equal(await zt(page, 'pref', 'Mission Time'), 83.25);
  assert.equal(await zt(page, 'pref', 'Panda_Game1'), null);

  await clickObject(page, 'Canvas/Reset');
  await waitShown(page, 'Canvas/ResetConfirm');
  await clickObject(page, 'Canvas/ResetConfirm/Yes');
  await waitFor(page, () => window.zootrail.pref('Rabbit Clear') === null);
  await reload(page);
  assert.equal(await zt(page, 'pref', 'Rabbit Clear'), null);
  assert.equal(await zt(page, 'pref', 'ARWaring'), null);
  assert.equal(await page.evaluate(() => localStorage.getItem('not-the-game')), 'kept');
  await context.close();
});

test('once visited, the game starts with no network; the release check then falls back to 20 m', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await page.waitForFunction(() => !!navigator.serviceWorker.controller); // the worker claims the page it was installed from
  await waitFor(page, () => Number(window.zootrail.field('LoadManager.myDis')) > 1e17, undefined, 10000); // online: released
  await context.setOffline(true);
  await waitFor(page, () => window.zootrail.devices().reach === 0); // not reachable
  await reload(page);
  assert.equal(await zt(page, 'activeScene'), '01.Title');
  await waitFor(page, () => window.zootrail.frameStats().frames > 5); // the game runs (a still screen is not drawn again)
  await waitShown(page, 'Canvas/Start', 6000);
  await waitFor(page, () => Number(window.zootrail.field('LoadManager.myDis')) === 20, undefined, 10000);
  assert.equal(await page.evaluate(() => fetch('/probe', { cache: 'no-store' }).then(() => 'answered', () => 'failed')), 'failed');
  await clickObject(page, 'Canvas/Start');
  await page.waitForFunction(() => window.zootrail.activeScene() === '02.Mode_Select');
  await context.close();
});
