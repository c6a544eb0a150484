// Drawing and touching every kind of control, on a scene made for this test and served by the
// same core: the phone's keyboard over an input field (Korean text), a slider, a scroll view,
// a fill image, the interactable flag, picture slices, a moving body, an unknown picture.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, zt, field, setField, clickObject, waitShown, waitFor, waitForScene, screenshot, buildSite, pixelOf, pixelsOf, qrVideo } from './support.mjs';

let server, browser;
before(async () => {
  const site = buildSite(path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixture'), 'site-controls');
  // A picture the content names that the site does not carry: drawn as a placeholder.
  fs.rmSync(path.join(site, 'res/Zzz/Nothing.svg'), { force: true });
  const index = path.join(site, 'res/index.json');
  fs.writeFileSync(index, JSON.stringify(JSON.parse(fs.readFileSync(index, 'utf8')).filter((p) => p !== 'Zzz/Nothing.svg')));
  server = await serve({ dir: site });
  browser = await launch();
});
after(async () => { await browser?.close(); await server?.close(); });

const close = (a, b, tol = 12) => a.every((v, i) => Math.abs(v - b[i]) <= tol);
const open = async () => {
  const o = await openGame(browser, server.url + '/');
  await waitFor(o.page, () => window.zootrail.frameStats().drawn > 3);
  await o.page.waitForTimeout(150); // pictures decode
  return o;
};

test('typing Korean with the phone keyboard fills the input field and ends its edit', async () => {
  const { page, context } = await open();
  assert.equal(await zt(page, 'shown', 'Canvas/Typed'), false);
  await clickObject(page, 'Canvas/Name');
  await page.waitForSelector('#keyboard', { state: 'visible' });
  await page.keyboard.insertText('토끼 사랑');
  await page.keyboard.press('Enter');
  await waitShown(page, 'Canvas/Typed');
  assert.equal(await zt(page, 'text', 'Canvas/Name'), '토끼 사랑');
  assert.equal(await page.isVisible('#keyboard'), false);
  await screenshot(page, 'controls');
  await context.close();
});

// Texts once crossed into the core on its small stack: 1.5 million pasted characters (or a
// 3-million-character code) failed it for good, until a reload. Now they cross through its heap
// with their length, a field keeps its 200 characters and a code longer than any QR code holds is
// refused; the game plays on.
test('a two-million-character paste and a three-million-character code leave the game playing', async () => {
  const { page, context } = await open();
  await clickObject(page, 'Canvas/Name');
  await page.waitForSelector('#keyboard', { state: 'visible' });
  assert.equal(await page.getAttribute('#keyboard', 'maxlength'), '200');
  // Set past the element's own limit, as a script or an odd keyboard might.
  await page.evaluate(() => { document.getElementById('keyboard').value = '가'.repeat(2_000_000); });
  await page.keyboard.press('Enter');
  await waitShown(page, 'Canvas/Typed');
  assert.equal([...await zt(page, 'text', 'Canvas/Name')].length, 200);
  await page.evaluate(() => window.zootrail.inject.scan('r'.repeat(3_000_000)));
  await page.evaluate(() => window.zootrail.inject.scan('rabbit1\u0000junk'));
  assert.equal(await zt(page, 'text', 'Canvas/Name'), '가'.repeat(200), 'the core still answers');
  await clickObject(page, 'Canvas/ToAR');
  await waitForScene(page, 'AR');
  await context.close();
});

test('a slider follows the finger and a scroll view moves its content under its clip', async () => {
  const { page, context } = await open();
  const s = await zt(page, 'rectOf', 'Canvas/Volume');
  await page.mouse.move(s.x + 2, s.y + s.height / 2);
  await page.mouse.down();
  await page.mouse.move(s.x + s.width * 0.75, s.y + s.height / 2, { steps: 5 });
  await page.mouse.up();
  assert.ok(Math.abs(Number(await field(page, 'Canvas/Volume#Slider.value')) - 7.5) < 0.3, await field(page, 'Canvas/Volume#Slider.value'));

  const list = await zt(page, 'rectOf', 'Canvas/List');
  const before = await zt(page, 'rectOf', 'Canvas/List/Items/Second');
  assert.ok(close(await pixelOf(page, 'Canvas/List', 0.5, 0.5), [0x4f, 0x9a, 0x5a]), 'the first item shows');
  await page.mouse.move(list.x + list.width / 2, list.y + list.height * 0.9);
  await page.mouse.down();
  await page.mouse.move(list.x + list.width / 2, list.y + list.height * 0.1, { steps: 8 });
  await page.mouse.up();
  const after = await zt(page, 'rectOf', 'Canvas/List/Items/Second');
  assert.ok(before.y - after.y > list.height * 0.7, `${before.y} -> ${after.y}`);
  await page.waitForTimeout(100);
  assert.ok(close(await pixelOf(page, 'Canvas/List', 0.5, 0.5), [0x3f, 0x7f, 0xbf]), 'the second item scrolled into view');
  // Items scrolled above the view are clipped: the stage just above the list shows no item.
  const aboveList = await page.evaluate(([x, y]) => {
    const c = document.getElementById('stage'), b = c.getBoundingClientRect(), k = c.width / b.width;
    return [...c.getContext('2d').getImageData((x - b.left) * k, (y - b.top) * k - 6, 1, 1).data.slice(0, 3)];
  }, [list.x + list.width / 2, list.y]);
  assert.ok(!close(aboveList, [0x4f, 0x9a, 0x5a]), `${aboveList}`);
  // Dragging far down stops with the content's top at the view's top.
  for (let i = 0; i < 3; ++i) {
    await page.mouse.move(list.x + list.width / 2, list.y + list.height * 0.05);
    await page.mouse.down();
    await page.mouse.move(list.x + list.width / 2, list.y + list.height * 0.95, { steps: 6 });
    await page.mouse.up();
  }
  const items = await zt(page, 'rectOf', 'Canvas/List/Items');
  assert.ok(Math.abs(items.y - list.y) < 1, `content top ${items.y}, view top ${list.y}`);
  await context.close();
});

test('fill images, picture slices, moving bodies and unknown pictures are drawn', async () => {
  const { page, context } = await open();
  assert.ok(close(await pixelOf(page, 'Canvas/Gauge', 0.5, 0.85), [0xc9, 0x54, 0x4d]), 'the filled lower half');
  assert.ok(!close(await pixelOf(page, 'Canvas/Gauge', 0.5, 0.15), [0xc9, 0x54, 0x4d]), 'the empty upper half');
  const a = await pixelsOf(page, 'Tiles/TopRight'), b = await pixelsOf(page, 'Tiles/BottomLeft');
  let differing = 0;
  for (let i = 0; i < a.length; i += 4) if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) > 40) ++differing;
  assert.ok(differing > a.length / 4 / 50, `two slices of one picture differ (${differing} of ${a.length / 4})`);
  assert.ok(close(await pixelOf(page, 'Canvas/Mystery', 0.5, 0.5), [236, 232, 222], 20), 'a neutral placeholder');
  // A colour multiplies its picture: the grey copy of the sign is darker everywhere it is drawn.
  const plain = await pixelOf(page, 'Canvas/Plain', 0.5, 0.3), grey = await pixelOf(page, 'Canvas/Greyed', 0.5, 0.3);
  assert.ok(grey.every((v, i) => Math.abs(v - Math.round(plain[i] * 0x80 / 255)) < 12), `${plain} tinted ${grey}`);
  const y0 = (await zt(page, 'rectOf', 'Canvas/Falling')).y;
  await page.waitForTimeout(500);
  assert.ok((await zt(page, 'rectOf', 'Canvas/Falling')).y > y0 + 10, 'the body moves down the screen');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a button that is not interactable takes no press until it is made interactable', async () => {
  const { page, context } = await open();
  const dim = await pixelOf(page, 'Canvas/Locked', 0.5, 0.5);
  await clickObject(page, 'Canvas/Locked');
  await page.waitForTimeout(150);
  assert.equal(await zt(page, 'shown', 'Canvas/Typed'), false);
  await setField(page, 'Canvas/Locked#Button.interactable', true);
  await page.waitForTimeout(100);
  assert.ok(!close(await pixelOf(page, 'Canvas/Locked', 0.5, 0.5), dim, 8), 'drawn at full strength once interactable');
  await clickObject(page, 'Canvas/Locked');
  await waitShown(page, 'Canvas/Typed');
  await context.close();
});

// The camera image is the AR view's, whatever the game camera's projection (here orthographic).
test('an AR view shows the camera image behind the animal held at the centre', async () => {
  const cam = await launch({ camera: qrVideo('AR') });
  try {
    const { page } = await openGame(cam, server.url + '/', { permissions: ['camera'] });
    await clickObject(page, 'Canvas/ToAR');
    await waitForScene(page, 'AR');
    await waitFor(page, () => { const v = window.ZootrailAr.video; return !!v.srcObject && v.readyState >= 2; }, undefined, 10000);
    await page.waitForTimeout(300);
    // Where the stage shows the camera, the screen's pixels are the video's, cropped to cover the
    // stage (the video element shows through the clear canvas: read from a screenshot).
    const shot = (await page.screenshot()).toString('base64');
    const [stagePx, videoPx, centre] = await page.evaluate(async (png) => {
      const c = document.getElementById('stage'), v = window.ZootrailAr.video, r = c.getBoundingClientRect();
      const g = document.createElement('canvas');
      g.width = v.videoWidth; g.height = v.videoHeight;
      g.getContext('2d').drawImage(v, 0, 0);
      const k = Math.max(720 / v.videoWidth, 1280 / v.videoHeight);
      const x = 40, y = 40;
      const vx = Math.floor((x - (720 - v.videoWidth * k) / 2) / k), vy = Math.floor((y - (1280 - v.videoHeight * k) / 2) / k);
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const screen = document.createElement('canvas');
      screen.width = img.width; screen.height = img.height;
      const sg = screen.getContext('2d');
      sg.drawImage(img, 0, 0);
      const px = r.width / 720, dpr = img.width / window.innerWidth; // screen pixels per CSS pixel
      const at = (sx, sy) => [...sg.getImageData(Math.round((r.left + sx * px) * dpr), Math.round((r.top + sy * px) * dpr), 1, 1).data.slice(0, 3)];
      return [at(x, y), [...g.getContext('2d').getImageData(vx, vy, 1, 1).data.slice(0, 3)], at(360, 640)];
    }, shot);
    assert.ok(close(stagePx, videoPx, 24), `stage ${stagePx} vs camera ${videoPx}`);
    assert.ok(close(centre, [245, 240, 234], 16), `the rabbit's face at the centre: ${centre}`);
    await screenshot(page, 'ar-view');
  } finally {
    await cam.close();
  }
});
