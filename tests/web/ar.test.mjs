// The AR view on the phone: chromium's fake camera plays a plain magenta picture, so wherever the
// camera image shows, the stage reads magenta. The camera stands behind every AR encounter and
// comes back after the game view; the animal stays put in the world while the phone turns; a
// refused camera is said on the screen, asked for once, and the drawn background stays.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, zt, waitFor, waitForScene, clickObject, screenshot } from './support.mjs';

const ENCOUNTERS = [['AR_Rabbit', 'Rabbit'], ['AR_Panda', 'Panda'], ['AR_Elephant', 'Elephant'], ['AR_Tiger', 'Tiger'],
  ['AR_Gorilla', 'Gorilla'], ['AR_Seagull', 'Seagull'], ['AR_Alligator', 'Alligator'], ['AR_Giraffe', 'Giraffe']];
const LIVE = 2, REFUSED = 3;

function colourVideo(colour) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-cam-'));
  const y4m = path.join(dir, 'cam.y4m');
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', `color=c=${colour}:size=640x480:rate=10`,
    '-t', '1', '-pix_fmt', 'yuv420p', y4m]);
  return y4m;
}

let server, browser;
before(async () => { server = await serve(); browser = await launch({ camera: colourVideo('magenta') }); });
after(async () => { await browser?.close(); await server?.close(); });

async function phone({ camera = true, beforeLoad } = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
    permissions: camera ? ['camera', 'accelerometer', 'gyroscope', 'magnetometer'] : ['accelerometer', 'gyroscope', 'magnetometer'],
  });
  const game = await openGame(browser, server.url + '/', { context, beforeLoad });
  await zt(game.page, 'setPref', 'ARWaring', 'int', 1); // the AR warning was dismissed before
  return game;
}
// The screen's pixel at stage coordinates (720 x 1280, top left), read from a screenshot: the
// camera's video shows through the clear stage, so the canvas alone does not hold it.
const stagePixel = async (page, x, y) => {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ([data, sx, sy]) => {
    const c = document.getElementById('stage').getBoundingClientRect();
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const k = img.width / window.innerWidth;
    const g = document.createElement('canvas');
    g.width = 1, g.height = 1;
    const cx = g.getContext('2d');
    cx.drawImage(img, Math.round((c.left + (sx * c.width) / 720) * k), Math.round((c.top + (sy * c.height) / 1280) * k), 1, 1, 0, 0, 1, 1);
    return [...cx.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, [png, x, y]);
};
const isMagenta = ([r, g, b]) => r > 200 && g < 60 && b > 200;
const feed = async (page) => (await zt(page, 'devices')).ar.feed;
// A point of the stage that only the background covers in every encounter (left of the animal).
const BARE = [40, 420];

test('the camera image fills the screen behind each AR encounter', async () => {
  const { page, context } = await phone();
  for (const [scene, animal] of ENCOUNTERS) {
    await zt(page, 'load', scene);
    await waitForScene(page, scene);
    await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
    await page.waitForTimeout(150);
    assert.ok(isMagenta(await stagePixel(page, ...BARE)), `${scene}: the camera image shows around the animal`);
    const r = await zt(page, 'rectOf', 'AR/' + animal);
    assert.ok(r.width > 40 && r.height > 40, `${scene}: the animal stands in the camera view`);
    await screenshot(page, 'ar-camera-' + animal.toLowerCase());
  }
  await zt(page, 'load', '04.Stage_AR');
  await waitForScene(page, '04.Stage_AR');
  await waitFor(page, () => window.zootrail.devices().ar.wanted === false);
  assert.ok(!isMagenta(await stagePixel(page, ...BARE)), 'the map has no camera behind it');
  await context.close();
});

// Each encounter's drawn animal, its parts named in content/rigs.json.
const RIGS = JSON.parse(fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../content/rigs.json'), 'utf8'));
const ACTIONS = {
  Rabbit: ['Gromming Btn', 'Dig Btn', 'Eat Btn'], Panda: ['Hello Btn', 'Roar Btn'], Elephant: ['Dig Btn', 'Water Btn'],
  Tiger: ['Eat Btn', 'Roar Btn'], Gorilla: ['Hi-Five Btn', 'Chest-Hit Btn'], Seagull: ['Eat Btn', 'Fly Btn'],
  Alligator: ['Dig Btn'], Giraffe: ['Eat Btn'],
};
// Stage rectangles (720 x 1280, top left) of objects, by path; null for one not drawn.
const stageRects = (page, paths) => page.evaluate((ps) => {
  const c = document.getElementById('stage').getBoundingClientRect(), k = 720 / c.width;
  return ps.map((p) => {
    if (!window.zootrail.shown(p)) return null;
    const r = window.zootrail.rectOf(p);
    return { l: (r.x - c.left) * k, t: (r.y - c.top) * k, r: (r.x + r.width - c.left) * k, b: (r.y + r.height - c.top) * k, shown: true };
  });
}, paths);
// How far apart two looks at the animal's parts are: stage pixels their edges moved, and a
// part shown or hidden counts as much as a large move.
const apart = (a, b) => a.reduce((sum, x, i) => {
  const y = b[i];
  if (!x || !y) return sum + (x === y ? 0 : 100);
  return sum + Math.abs(x.l - y.l) + Math.abs(x.t - y.t) + Math.abs(x.r - y.r) + Math.abs(x.b - y.b);
}, 0);

test('each AR animal stands on the ground low in the view, stays put as the phone turns, lives, and answers every button', async () => {
  const { page, cdp, context } = await phone();
  const focal = 640 / Math.tan(Math.PI / 6);
  for (const [scene, animal] of ENCOUNTERS) {
    await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 90, gamma: 0 });
    await zt(page, 'load', scene);
    await waitForScene(page, scene);
    await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
    await page.waitForTimeout(300);
    const rig = RIGS.rigs.find((r) => r.name === animal);
    const parts = rig.parts.map((p) => `AR/${animal}/${p.name}`);
    const [whole] = await stageRects(page, [`AR/${animal}`]);
    const startX = (await zt(page, 'rectOf', `AR/${animal}`)).x;
    assert.ok(whole.b > 640 && whole.b < 1000, `${scene}: the feet stand in the lower half of the view (${whole.b})`);
    assert.ok(whole.t > 300, `${scene}: the whole animal is below the texts at the top (${whole.t})`);

    // Turned 30 degrees to the left: it slides right by the angle, exactly as its place in the world does.
    await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 30, beta: 90, gamma: 0 });
    await waitFor(page, (x) => window.zootrail.rectOf(x[0]).x > x[1] + 50, [`AR/${animal}`, startX]);
    await page.waitForTimeout(100);
    const [turned] = await stageRects(page, [`AR/${animal}`]);
    const moved = (turned.l + turned.r) / 2 - (whole.l + whole.r) / 2;
    assert.ok(Math.abs(moved - focal * Math.tan(Math.PI / 6)) < 4, `${scene}: moved ${moved} stage pixels for 30 degrees`);
    // Its feet, below the horizon, are where their place in the world now projects: seen 30
    // degrees off the middle of the view, a point lies further from the horizon by 1 / cos 30.
    const feet = 640 + (whole.b - 640) / Math.cos(Math.PI / 6);
    assert.ok(Math.abs(turned.b - feet) < 4, `${scene}: its feet at ${turned.b}, their place in the world at ${feet}`);
    await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 90, gamma: 0 });
    await waitFor(page, (x) => Math.abs(window.zootrail.rectOf(x[0]).x - x[1]) < 1, [`AR/${animal}`, startX]);

    // Alive on a still phone: two looks half a second apart differ.
    const idleA = await stageRects(page, parts);
    await page.waitForTimeout(500);
    const idleB = await stageRects(page, parts);
    assert.ok(apart(idleA, idleB) > 1, `${scene}: the idle animal moves`);

    // No text of the screen lies over its face, with the found lines and a line of dialogue shown.
    for (const t of ['Canvas/Found/Text1', 'Canvas/Found/Text2', 'Canvas/Say']) await zt(page, 'setActive', t, true);
    await zt(page, 'setField', 'Canvas/Say/Line#Text.text', '고마워요! 다음 동물 친구를 만나러 지도로 돌아가요.');
    await page.waitForTimeout(100);
    const texts = ['Canvas/Heading', 'Canvas/Found/Text1', 'Canvas/Found/Text2', 'Canvas/Say', 'Canvas/QuizUI/Question', 'Canvas/Back'];
    const [face, ...over] = await stageRects(page, [`AR/${animal}/${rig.head}`, ...texts]);
    over.forEach((r, i) => {
      if (r) assert.ok(r.b <= face.t || r.t >= face.b || r.r <= face.l || r.l >= face.r, `${scene}: '${texts[i]}' lies over the face`);
    });
    for (const t of ['Canvas/Found/Text1', 'Canvas/Found/Text2', 'Canvas/Say']) await zt(page, 'setActive', t, false);

    // Each action plays a clip of its own: the animal moves well beyond its idle motion, and is back at rest after.
    const base = (b) => (animal === 'Rabbit' ? 'Canvas/Actions/' : 'Canvas/Actions/Content/') + b;
    for (const b of ACTIONS[animal]) {
      await page.waitForTimeout(200);
      const rest = await stageRects(page, parts);
      await zt(page, 'press', base(b));
      let most = 0;
      for (let i = 0; i < 8; ++i) {
        await page.waitForTimeout(100);
        most = Math.max(most, apart(rest, await stageRects(page, parts)));
      }
      assert.ok(most > 40, `${scene}: '${b}' visibly changes the animal (${Math.round(most)})`);
      if (b === 'Fly Btn') await zt(page, 'press', base(b)); // and lands again
      await page.waitForTimeout(2400);
    }
    if (animal === 'Rabbit') continue;
    // Asleep: eyes closed, Zs above it; awake again after.
    await zt(page, 'press', 'Canvas/Sleep Btn');
    await waitFor(page, (a) => window.zootrail.shown(`AR/${a}/Zs`), animal);
    assert.equal(await zt(page, 'shown', `AR/${animal}/Eyes`), false, `${scene}: asleep with its eyes closed`);
    assert.equal(await zt(page, 'shown', `AR/${animal}/EyesShut`), true);
    await zt(page, 'press', 'Canvas/Sleep Btn');
    await waitFor(page, (a) => window.zootrail.shown(`AR/${a}/Eyes`), animal);
    // ◀ turns it round to face left, a step that way: its head, where it is off the middle of
    // its body, goes to the other side; ▶ brings it back.
    await page.waitForTimeout(500);
    const side = async () => {
      const [whole2, head, body] = await stageRects(page, [`AR/${animal}`, `AR/${animal}/${rig.head}`, `AR/${animal}/Body`]);
      return { at: (whole2.l + whole2.r) / 2, head: (head.l + head.r) / 2 - (body.l + body.r) / 2 };
    };
    // (Looked at until it holds, for a few seconds: a loaded machine draws the step late, and the
    // idle motion moves the head a little meanwhile.)
    const settles = async (holds) => {
      let now;
      for (let i = 0; i < 25; ++i) {
        await page.waitForTimeout(150);
        now = await side();
        if (holds(now)) break;
      }
      return now;
    };
    const right = await side();
    await zt(page, 'press', 'Canvas/Prev Btn');
    const left = await settles((l) => l.at < right.at - 5 && (Math.abs(right.head) <= 10 || Math.sign(l.head) === -Math.sign(right.head)));
    assert.ok(left.at < right.at - 5, `${scene}: ◀ takes a step to the left (${left.at - right.at})`);
    if (Math.abs(right.head) > 10) assert.ok(Math.sign(left.head) === -Math.sign(right.head), `${scene}: and it faces left`);
    await zt(page, 'press', 'Canvas/Next Btn');
    const back = await settles((b) => Math.abs(b.at - right.at) < 3 && Math.abs(b.head - right.head) < 8);
    assert.ok(Math.abs(back.at - right.at) < 3 && Math.abs(back.head - right.head) < 8, `${scene}: ▶ turns it back`);
  }
  await context.close();
});

test('the AR trial: the camera goes with the game view and comes back with the AR view', async () => {
  const { page, context } = await phone();
  await zt(page, 'load', 'ARTestScene');
  await waitForScene(page, 'ARTestScene');
  await clickObject(page, 'Canvas/Curtain');
  await waitFor(page, () => !window.zootrail.shown('Canvas/Curtain'));
  await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
  await page.waitForTimeout(150);
  assert.ok(isMagenta(await stagePixel(page, ...BARE)), 'the trial opens on the camera');
  await clickObject(page, 'Canvas/ARUI/Scan');
  await waitFor(page, () => window.zootrail.shown('ARObjects/Target'));
  assert.equal(await feed(page), LIVE);
  await clickObject(page, 'Canvas/ARUI/ToGame');
  await waitFor(page, () => window.zootrail.shown('Canvas/GameUI'));
  await page.waitForTimeout(150);
  assert.notEqual(await feed(page), LIVE, 'the game view lets the camera go');
  assert.ok(!isMagenta(await stagePixel(page, ...BARE)));
  assert.equal(await zt(page, 'field', 'Camera.orthographic'), 'true', 'the game camera ends orthographic');
  await waitFor(page, () => !window.zootrail.shown('Canvas/Dialogue')); // its line covers the switch
  await clickObject(page, 'Canvas/GameUI/ToAR');
  await waitFor(page, () => window.zootrail.shown('Canvas/ARUI'));
  await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
  await page.waitForTimeout(150);
  assert.ok(isMagenta(await stagePixel(page, ...BARE)), 'back in the AR view the camera image is behind it again');
  const card = await zt(page, 'rectOf', 'ARObjects/Target');
  assert.ok(card.width > 20, 'the card stands in the camera view');
  await screenshot(page, 'ar-trial-back');
  await context.close();
});

test('the animal stays put in the world while the phone turns', async () => {
  const { page, cdp, context } = await phone();
  // Upright, facing north: the reading the view opens with.
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 90, gamma: 0 });
  await waitFor(page, () => window.ZootrailAr.state().angles !== null);
  await zt(page, 'load', 'AR_Rabbit');
  await waitForScene(page, 'AR_Rabbit');
  await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
  await page.waitForTimeout(200);
  const stage = await page.evaluate(() => document.getElementById('stage').getBoundingClientRect().width / 720);
  const at = async () => zt(page, 'rectOf', 'AR/Rabbit');
  const start = await at();
  const focal = 640 / Math.tan(Math.PI / 6); // stage pixels, the view's 60-degree height
  // Turned 20 degrees to the left: the rabbit slides right by the angle, then back.
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 20, beta: 90, gamma: 0 });
  await waitFor(page, (x) => window.zootrail.rectOf('AR/Rabbit').x > x + 50, start.x);
  await page.waitForTimeout(150);
  const turned = await at();
  const moved = (turned.x + turned.width / 2 - (start.x + start.width / 2)) / stage;
  assert.ok(Math.abs(moved - focal * Math.tan(20 * Math.PI / 180)) < 15, `moved ${moved} stage pixels`);
  await screenshot(page, 'ar-turned');
  // Tilted up: it sinks; turned back: it is exactly where it stood.
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 105, gamma: 0 });
  await waitFor(page, (y) => window.zootrail.rectOf('AR/Rabbit').y > y + 50, start.y);
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 90, gamma: 0 });
  await waitFor(page, (y) => Math.abs(window.zootrail.rectOf('AR/Rabbit').y - y) < 1, start.y);
  const back = await at();
  assert.ok(Math.abs(back.x - start.x) < 1 && Math.abs(back.width - start.width) < 1);
  await context.close();
});

test('a refused camera: said on the screen in Korean, asked for once, the drawn background stays', async () => {
  const { page, context } = await phone({
    camera: false,
    beforeLoad: (p) => p.addInitScript(() => {
      window.__cameraAsks = 0;
      navigator.mediaDevices.getUserMedia = () => {
        window.__cameraAsks++;
        return Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
      };
    }),
  });
  await zt(page, 'load', 'AR_Panda');
  await waitForScene(page, 'AR_Panda');
  await waitFor(page, () => window.zootrail.devices().ar.feed === 3);
  await waitFor(page, () => window.zootrail.shown('Canvas/CameraNotice'));
  const notice = await zt(page, 'text', 'Canvas/CameraNotice/Label');
  assert.match(notice, /카메라/);
  assert.match(notice, /허용/);
  assert.ok(!isMagenta(await stagePixel(page, ...BARE)));
  const r = await zt(page, 'rectOf', 'AR/Panda');
  assert.ok(r.width > 40, 'the panda still stands there, over the drawn background');
  await screenshot(page, 'ar-camera-refused');
  // Another encounter asks nothing more of the browser.
  await zt(page, 'load', 'AR_Tiger');
  await waitForScene(page, 'AR_Tiger');
  await waitFor(page, () => window.zootrail.shown('Canvas/CameraNotice'));
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.__cameraAsks), 1);
  assert.equal(await feed(page), REFUSED);
  await context.close();
});

test('the encounter answers the player: an action moves the animal, a right answer is marked, a wrong one says so', async () => {
  const { page, context } = await phone();
  await zt(page, 'load', 'AR_Rabbit');
  await waitForScene(page, 'AR_Rabbit');
  await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
  await page.waitForTimeout(200);
  const rest = await zt(page, 'rectOf', 'AR/Rabbit');
  await clickObject(page, 'Canvas/Actions/Dig Btn');
  // Watched through the 1.5 s of the dig: the rabbit bobs down and up.
  const moved = await page.evaluate(async (y0) => {
    let most = 0;
    for (let i = 0; i < 24; ++i) {
      await new Promise((r) => setTimeout(r, 50));
      most = Math.max(most, Math.abs(window.zootrail.rectOf('AR/Rabbit').y - y0));
    }
    return most;
  }, rest.y);
  assert.ok(moved > 2, `digging moves the rabbit (${moved} px)`);
  await screenshot(page, 'ar-action-dig');
  await page.waitForTimeout(1000);
  const after = await zt(page, 'rectOf', 'AR/Rabbit');
  assert.ok(Math.abs(after.y - rest.y) < 0.5, 'and it ends where it stood');

  const mark = 'Canvas/QuizUI/Choice 1/Answer Btn 1/Mark';
  await clickObject(page, 'Canvas/QuizUI/Choice 1/Answer Btn 1');
  await waitFor(page, (m) => window.zootrail.shown(m), mark);
  await screenshot(page, 'ar-answer-marked');
  await clickObject(page, 'Canvas/QuizUI/Choice 2/Wrong Btn');
  await waitFor(page, () => window.zootrail.shown('Canvas/QuizUI/Wrong'));
  assert.equal(await zt(page, 'shown', mark), false, 'a wrong answer loses the answers found, and their marks');
  assert.match(await zt(page, 'text', 'Canvas/QuizUI/Wrong/Label'), /틀렸어요/);
  await screenshot(page, 'ar-answer-wrong');
  await waitFor(page, () => !window.zootrail.shown('Canvas/QuizUI/Wrong'));
  await context.close();
});

// Immersive AR with a hit test, from a stand-in for the browser's XR device: the viewer stands
// 1.4 m above the floor looking level, and the hit test finds the floor 3 m ahead.
function fakeXr() {
  const state = { viewer: { x: 0, y: 1.4, z: 0 }, sessions: 0 };
  window.__xr = state;
  const f = 1 / Math.tan(Math.PI / 6), aspect = window.innerWidth / window.innerHeight;
  const projection = [f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0];
  const orientation = { x: 0, y: 0, z: 0, w: 1 };
  const frame = {
    getViewerPose: () => {
      const transform = { position: { ...state.viewer }, orientation };
      return { transform, views: [{ transform, projectionMatrix: projection }] };
    },
    getHitTestResults: () => [{ getPose: () => ({ transform: { position: { x: 0, y: 0, z: -3 } } }) }],
  };
  class Session extends EventTarget {
    constructor() { super(); this.renderState = {}; state.sessions++; state.session = this; }
    updateRenderState(s) { Object.assign(this.renderState, s); return Promise.resolve(); }
    requestReferenceSpace(type) { return Promise.resolve({ type }); }
    requestHitTestSource() { return Promise.resolve({ cancel() {} }); }
    requestAnimationFrame(cb) { setTimeout(() => cb(performance.now(), frame), 16); }
    end() { this.dispatchEvent(new Event('end')); return Promise.resolve(); }
  }
  window.XRWebGLLayer = class { constructor() { this.framebuffer = null; } };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    if (kind === 'webgl') return { FRAMEBUFFER: 0, COLOR_BUFFER_BIT: 0, bindFramebuffer() {}, clearColor() {}, clear() {} };
    return getContext.call(this, kind, ...rest);
  };
  Object.defineProperty(navigator, 'xr', { configurable: true, value: {
    isSessionSupported: async (mode) => mode === 'immersive-ar',
    requestSession: async () => new Session(),
  } });
}

test('where the browser offers immersive AR with a hit test, the animal stands on the floor it found', async () => {
  const { page, context } = await phone({
    beforeLoad: (p) => p.addInitScript(fakeXr),
  });
  await zt(page, 'load', 'AR_Rabbit');
  await waitForScene(page, 'AR_Rabbit');
  const button = page.getByRole('button', { name: '바닥에 세우기' });
  await button.waitFor({ state: 'visible' });
  await screenshot(page, 'ar-immersive-offered');
  await button.click();
  await waitFor(page, () => window.zootrail.devices().ar.onGround === true);
  await page.waitForTimeout(150);
  const stage = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return { top: r.top, k: 720 / r.width, H: window.innerHeight };
  });
  const toStage = (r) => ({ x: (r.x + r.width / 2) * stage.k, feet: (r.y + r.height - stage.top) * stage.k, h: r.height * stage.k });
  const fy = (1 / Math.tan(Math.PI / 6)) * stage.H * stage.k / 2;
  const a = toStage(await zt(page, 'rectOf', 'AR/Rabbit'));
  assert.ok(Math.abs(a.feet - (640 + fy * 1.4 / 3)) < 6, `the feet on the floor 3 m ahead: ${a.feet}`);
  assert.ok(Math.abs(a.h - fy * 0.7 / 3) < 4, `70 cm tall at 3 m: ${a.h}`);
  assert.equal(await page.evaluate(() => document.body.style.background), 'transparent', 'the camera shows through the page');
  // A step to the right: the rabbit stays on its spot, to the left of the view.
  const before = (await zt(page, 'rectOf', 'AR/Rabbit')).x;
  await page.evaluate(() => { window.__xr.viewer.x = 1; });
  await waitFor(page, (x) => window.zootrail.rectOf('AR/Rabbit').x < x - 20, before);
  await page.waitForTimeout(100);
  const b = toStage(await zt(page, 'rectOf', 'AR/Rabbit'));
  const fx = fy; // square pixels
  assert.ok(Math.abs(a.x - b.x - fx / 3) < 6, `moved ${a.x - b.x} stage pixels`);
  // The session ends: back to the orientation-anchored view with the ordinary camera.
  await page.evaluate(() => window.__xr.session.end());
  await waitFor(page, () => window.zootrail.devices().ar.onGround === false && window.zootrail.devices().ar.feed === 2);
  assert.equal(await page.evaluate(() => document.body.style.background), '');
  await button.waitFor({ state: 'visible' });
  await context.close();
});

test('the staff can switch the immersive offer off', async () => {
  const { page, context } = await phone({
    beforeLoad: async (p) => {
      await p.addInitScript(fakeXr);
      await p.route('**/settings.json', async (route) => {
        const r = await route.fetch();
        route.fulfill({ response: r, json: { ...(await r.json()), 'ar.immersive': '0' } });
      });
    },
  });
  await zt(page, 'load', 'AR_Rabbit');
  await waitForScene(page, 'AR_Rabbit');
  await waitFor(page, () => window.zootrail.devices().ar.feed === 2);
  await page.waitForTimeout(300);
  assert.equal(await page.getByRole('button', { name: '바닥에 세우기' }).count(), 0);
  await context.close();
});
