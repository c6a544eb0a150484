// The QR scanner with a camera: chromium's fake camera plays a video of a printed code.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, qrVideo, screenshot } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch({ camera: qrVideo('Mission3') }); });
after(async () => { await browser?.close(); await server?.close(); });

test('a code in front of the camera is decoded once, then the scanner waits until resumed', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { permissions: ['camera'] });
  assert.equal(await zt(page, 'scanner', 'take'), null);
  await zt(page, 'scanner', 'start');
  await waitFor(page, () => window.zootrail.devices().qr.paused, undefined, 20000);
  assert.equal(await zt(page, 'scanner', 'take'), 'Mission3');
  await screenshot(page, 'scanner');
  // The code is still in view: nothing more arrives while paused.
  await page.waitForTimeout(700);
  assert.equal(await zt(page, 'scanner', 'take'), null);
  await zt(page, 'scanner', 'resume');
  await waitFor(page, () => window.zootrail.devices().qr.paused, undefined, 10000);
  assert.equal(await zt(page, 'scanner', 'take'), 'Mission3');
  // The camera view is drawn behind the stage while the scanner runs, and released after.
  assert.equal(await page.evaluate(() => !!document.getElementById('camera').srcObject), true);
  await zt(page, 'scanner', 'stop');
  await waitFor(page, () => !document.getElementById('camera').srcObject);
  // Decoded off the page's main thread, a few frames a second.
  const stats = await zt(page, 'scanStats');
  assert.equal(stats.by, 'zxing', 'chromium on Linux has no barcode detector of its own: zxing in the worker');
  assert.ok(stats.decodes >= 2, JSON.stringify(stats));
  // The decoder came from this site, not from anywhere else.
  assert.ok(server.state.requests.includes('GET /vendor/zxing_reader.wasm'), server.state.requests.join(', '));
  await context.close();
});
