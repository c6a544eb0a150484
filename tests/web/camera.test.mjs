// The camera is the phone's most costly device: it is open only while a scanner or an AR view
// is shown, and goes off by every route out of it (Back, another scene, the scanner closed, the
// page sent away). A camera that is refused or missing is asked for once, and the screen says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, clickObject, setPageHidden, screenshot, pixelOf } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch({ args: ['--use-fake-device-for-media-stream'] }); });
after(async () => { await browser?.close(); await server?.close(); });

// Every track the page opens, and how often it asked; `fail` makes every request fail so.
function watchCamera(fail) {
  return (page) => page.addInitScript((failWith) => {
    const md = navigator.mediaDevices;
    const real = md.getUserMedia.bind(md);
    window.cameraLog = { asks: 0, tracks: [] };
    md.getUserMedia = async (c) => {
      window.cameraLog.asks++;
      if (failWith) throw new DOMException('no camera here', failWith);
      const s = await real(c);
      window.cameraLog.tracks.push(...s.getTracks());
      return s;
    };
  }, fail || '');
}
const liveTracks = (page) => page.evaluate(() => window.cameraLog.tracks.filter((t) => t.readyState === 'live').length);
const waitLive = (page) => waitFor(page, () => window.cameraLog.tracks.some((t) => t.readyState === 'live'));
const waitEnded = (page) => waitFor(page, () => window.cameraLog.tracks.length > 0 && window.cameraLog.tracks.every((t) => t.readyState === 'ended'));

test('leaving the station scanner by Back ends the camera track', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { permissions: ['camera'], beforeLoad: watchCamera() });
  await zt(page, 'load', 'QRScene');
  await waitForScene(page, 'QRScene');
  await waitLive(page);
  const asked = await page.evaluate(() => window.cameraLog.tracks[0].getSettings());
  assert.ok(asked.width <= 640 && asked.frameRate <= 20, `a modest camera: ${JSON.stringify(asked)}`);
  await clickObject(page, 'QRScanner/Back');
  await waitForScene(page, '04.Stage_AR');
  await waitEnded(page);
  assert.equal((await zt(page, 'devices')).qr.running, false);
  await page.waitForTimeout(300);
  assert.equal(await liveTracks(page), 0, 'nothing opens it again on the stage map');
  await context.close();
});

test("Mission Mode's scanner ends the camera track when closed and when its scene is left", async () => {
  const { page, context } = await openGame(browser, server.url + '/', { permissions: ['camera'], beforeLoad: watchCamera() });
  await zt(page, 'load', 'Mission Mode');
  await waitForScene(page, 'Mission Mode');
  const routes = [
    ['closed', () => zt(page, 'call', 'MissionManager.QRCodeScanOff')],
    ['scene left', () => zt(page, 'load', '02.Mode_Select')],
  ];
  for (const [what, leave] of routes) {
    await zt(page, 'call', 'MissionManager.QRCodeScan');
    await waitLive(page);
    await leave();
    await waitEnded(page);
    assert.equal((await zt(page, 'devices')).qr.running, false, what);
  }
  await context.close();
});

test('the camera goes off while the page is hidden and comes back when it is shown', async () => {
  const { page, context } = await openGame(browser, server.url + '/', { permissions: ['camera'], beforeLoad: watchCamera() });
  await zt(page, 'load', 'QRScene');
  await waitLive(page);
  await setPageHidden(page, true);
  await waitEnded(page);
  await setPageHidden(page, false);
  await waitLive(page);
  assert.equal((await zt(page, 'devices')).qr.running, true);
  await context.close();
});

test('a refused or missing camera is asked for once and the screen says why', async () => {
  const cases = [
    ['NotAllowedError', 'refused', '허용'],
    ['NotFoundError', 'absent', '찾을 수 없어요'],
    ['NotReadableError', 'failed', '켤 수 없어요'],
  ];
  for (const [error, trouble, words] of cases) {
    const { page, context } = await openGame(browser, server.url + '/', { permissions: ['camera'], beforeLoad: watchCamera(error) });
    await zt(page, 'load', 'QRScene');
    await waitForScene(page, 'QRScene');
    await waitFor(page, () => window.zootrail.camera().trouble !== null);
    await page.waitForTimeout(1000); // some thirty frames
    assert.equal(await page.evaluate(() => window.cameraLog.asks), 1, error);
    const cam = await zt(page, 'camera');
    assert.equal(cam.trouble, trouble);
    assert.ok(cam.message.includes(words), cam.message);
    // The notice is drawn over where the picture would be: a dark panel, not the bare view.
    const [r, g, b] = await pixelOf(page, 'QRScanner/Frame', 0.5, 0.45);
    assert.ok(r < 60 && g < 60 && b < 60, `the notice's panel at the frame: ${[r, g, b]}`);
    await screenshot(page, `camera-${trouble}`);
    assert.deepEqual(page.errors.filter((e) => !/camera/.test(e)), [], error);
    await context.close();
  }
});
