// The whole Mission Mode run on an emulated phone, as a visitor plays it: real taps on what is
// drawn, the phone moved to each spot, the first two missions' codes read by the camera (the
// others handed to the scanner as the desk does), a reload in the middle of a game, one on a
// quiz and one on a result, and after each the hearts, score and clock on screen checked against
// the run the phone has saved.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, zt, waitFor, waitShown, waitForScene, moveTo, qrSequenceVideo, screenshot } from './support.mjs';

const GATE = { latitude: 35.18389, longitude: 129.04626 };
const PLANTS = ['바위취', '돌단풍', '맥문동', '은방울꽃', '털머위', '비비추'];
let server, browser;
before(async () => {
  server = await serve({ release: '1' });  // the real 20 m radius
  browser = await launch({ camera: qrSequenceVideo([1, 2, 3, 4, 5, 6, 7, 8].map((n) => `Mission${n}`), 1) });
});
after(async () => { await browser?.close(); await server?.close(); });

const shown = (page, name) => zt(page, 'shown', name).catch(() => false);
const text = (page, name) => zt(page, 'text', name);
const pref = (page, key) => zt(page, 'pref', key);
const seconds = (clock) => { const [m, s] = clock.split(':').map((x) => Number(x.trim())); return m * 60 + s; };

// A finger on the middle of what is drawn.
async function tap(page, name) {
  await waitShown(page, name);
  // A new screen ignores a finger for a moment after it appears (a press belongs to its screen).
  await page.waitForFunction(() => window.zootrail.touchReady(), undefined, { polling: 50 });
  const r = await zt(page, 'rectOf', name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await page.waitForTimeout(120);
}
async function type(page, field, value) {
  await tap(page, field);
  await page.waitForSelector('#keyboard', { state: 'visible' });
  await page.keyboard.press('Control+A');  // what was typed before goes
  await page.keyboard.press('Backspace');
  await page.keyboard.insertText(value);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(150);
}
// The mission in progress (its "Start" mark), 0 for none.
async function current(page) {
  for (let n = 1; n <= 8; ++n) if (await pref(page, `Mission ${n} Start`) === 1) return n;
  return 0;
}

// What the top bar shows, and the run as saved.
async function onScreen(page) {
  let hearts = 0;
  for (let k = 1; k <= 3; ++k) hearts += await shown(page, `Canvas/TopBar/Heart${k}`) ? 1 : 0;
  return { hearts, score: Number(await text(page, 'Canvas/TopBar/Score')), clock: seconds(await text(page, 'Canvas/TopBar/Clock')) };
}
async function saved(page) {
  const lost = (await pref(page, 'heartsLost')) ?? 0;
  return { hearts: 3 - lost, score: (await pref(page, 'score')) ?? 0,
    clock: ((await pref(page, 'endMinute')) ?? 0) * 60 + ((await pref(page, 'endTime')) ?? 0) };
}
// Reloads the page, comes back into Mission Mode through the title and mode select, and checks
// the top bar against what was shown before and what is saved.
async function reloadAndCheck(page, what) {
  await page.waitForTimeout(300);  // the top bar takes in what just happened at the next frame
  const before = await onScreen(page);
  await page.reload();
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await page.evaluate(() => window.zootrail.ready);
  await tap(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  await tap(page, 'missionMode Btn');
  await tap(page, 'Mission waring Btn');
  await waitForScene(page, 'Mission Mode');
  await page.waitForTimeout(300);
  const now = await onScreen(page), kept = await saved(page);
  assert.equal(now.hearts, before.hearts, `${what}: hearts before and after the reload`);
  assert.equal(now.hearts, kept.hearts, `${what}: hearts on screen and saved`);
  assert.equal(now.score, before.score, `${what}: score before and after`);
  assert.equal(now.score, kept.score, `${what}: score on screen and saved`);
  assert.ok(now.clock >= before.clock, `${what}: the clock went back from ${before.clock} to ${now.clock}`);
  assert.ok(now.clock - kept.clock < 3, `${what}: clock ${now.clock} on screen, ${kept.clock} saved`);
  return now;
}

// Walks to the drawn mission's spot (the guidance says so, the phone vibrates) and scans its code:
// through the camera, tapping "다시 찍기" past the other codes on the sheet, or handed over.
async function arriveAndScan(page, context, n, camera) {
  await waitShown(page, 'Canvas/GPS/PlayBtn');
  const lat = Number(await zt(page, 'field', 'MissionModeGPS.targetLat'));
  const lon = Number(await zt(page, 'field', 'MissionModeGPS.targetLon'));
  // Back on the spot after a reload the phone is there already and has buzzed on the first fix.
  const there = (await text(page, 'Canvas/GPS/Heading')).startsWith('도착');
  const buzzes = there ? 0 : await page.evaluate(() => window.__vibrations.length);
  await moveTo(context, lat + 0.00002, lon);  // a couple of metres off, as a phone reads it
  await waitFor(page, () => window.zootrail.text('Canvas/GPS/Heading').startsWith('도착'), undefined, 15000);
  await waitFor(page, (b) => window.__vibrations.length > b, buzzes);
  await tap(page, 'Canvas/GPS/PlayBtn');
  await waitShown(page, 'QRScanner');
  if (camera) {
    const deadline = Date.now() + 40000;
    while (!(await shown(page, `Canvas/Mission ${n}`))) {
      assert.ok(Date.now() < deadline, `the camera never read Mission${n}`);
      if (await shown(page, 'QRScanner/Reset')) await tap(page, 'QRScanner/Reset');
      await page.waitForTimeout(200);
    }
  } else {
    await page.evaluate((code) => window.zootrail.inject.scan(code), `Mission${n}`);
  }
  await waitShown(page, `Canvas/Mission ${n}`);
  await readDialogue(page);
}
// The keeper's words: read, and tapped on, as a visitor does.
async function readDialogue(page) {
  await page.waitForTimeout(300);
  for (let i = 0; i < 20 && await shown(page, 'Canvas/Dialogue'); ++i) {
    await tap(page, 'Canvas/Dialogue');
    await page.waitForTimeout(400);
  }
}

// Each mission's game: one wrong move (a heart and 50 points), and the game won through taps
// (from wherever the wrong move left it, or afresh).
const STONE_FREE = (a, b) => a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y;
// Mission 4: taps a falling object once it is well inside the field; with `free`, only when no stone lies over it.
async function catchFalling(page, name, free, caught) {
  const field = await zt(page, 'rectOf', 'Canvas/Mission 4');
  const deadline = Date.now() + 60000;
  for (;;) {
    assert.ok(Date.now() < deadline, `${name} was never caught`);
    const r = await zt(page, 'rectOf', name);
    let ok = r.y > field.y + 150 && r.y + r.height < field.y + field.height - 60;
    for (let s = 1; s <= 9 && ok && free; ++s) ok = STONE_FREE(r, await zt(page, 'rectOf', `Canvas/Mission 4/Field/Stone${s}/X`));
    if (ok) {
      await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
      await page.waitForTimeout(100);
      if (await caught()) return;
    }
    await page.waitForTimeout(50);
  }
}
const WRONG = {
  1: async (page) => { await tap(page, 'Canvas/Mission 1/Cards/Bomb'); await page.waitForTimeout(1500); },
  2: (page) => tap(page, 'Canvas/Mission 2/Spots/Spot2/X'),
  3: async (page) => {
    for (let k = 0; k < 6; ++k) await type(page, `Canvas/Mission 3/Mission31/Rows/Row${k + 1}/Name`, k === 5 ? '비비' : PLANTS[k]);
    await tap(page, 'Canvas/Mission 3/Mission31/Check');
  },
  4: async (page) => {
    const hp = Number(await zt(page, 'field', 'MissionManager.curHp'));
    await catchFalling(page, 'Canvas/Mission 4/Field/Stone1/X', false,
      async () => Number(await zt(page, 'field', 'MissionManager.curHp')) < hp);
  },
  6: async (page) => { await tap(page, 'Canvas/Mission 6/Controls/left'); await page.waitForTimeout(3500); },
  7: async (page) => { await tap(page, 'Canvas/Mission 7/Mission71/Buttons/Bear'); await page.waitForTimeout(2500); },
  8: async (page) => { await type(page, 'Canvas/Mission 8/Number', '37'); await tap(page, 'Canvas/Mission 8/Submit'); },
};
const WIN = {
  1: async (page) => {
    // A turned card holds the others still for a second.
    for (let k = 1; k <= 8; ++k) { await tap(page, `Canvas/Mission 1/Cards/${k}`); await page.waitForTimeout(1150); }
  },
  2: async (page) => {
    for (const s of ['Spot1/Answer1', 'Spot3/Answer2', 'Spot5/Answer3', 'Spot7/Answer5']) await tap(page, `Canvas/Mission 2/Spots/${s}`);
  },
  3: async (page) => {
    for (let k = 0; k < 6; ++k) {
      const f = `Canvas/Mission 3/Mission31/Rows/Row${k + 1}/Name`;
      if (await zt(page, 'field', `${f}#InputField.text`) !== PLANTS[k]) await type(page, f, PLANTS[k]);
    }
    await tap(page, 'Canvas/Mission 3/Mission31/Check');
    await waitShown(page, 'Canvas/Mission 3/Guide32');
    await readDialogue(page);
    await tap(page, 'Canvas/Mission 3/Guide32/Start');
    const deadline = Date.now() + 90000;
    for (let done = 0; done < 6;) {
      assert.ok(Date.now() < deadline, `mission 3: ${done} of six answered`);
      let q = 0;
      for (let k = 1; k <= 6 && !q; ++k) if (await shown(page, `Canvas/Mission 3/Guide32/Questions/${k}`)) q = k;
      if (!q) { await page.waitForTimeout(100); continue; }
      await tap(page, `Canvas/Mission 3/Guide32/Answers/${q}`);
      await waitFor(page, (k) => !window.zootrail.shown(`Canvas/Mission 3/Guide32/Questions/${k}`), q);
      ++done;
    }
  },
  4: async (page) => {
    for (let k = 1; k <= 5; ++k) {
      const since = (await zt(page, 'journal')).length;
      await catchFalling(page, `Canvas/Mission 4/Field/${k}btn`, true,
        async () => (await zt(page, 'journal', since)).some((e) => e.kind === 'block' && e.text === `${k}Btn`));
    }
  },
  5: async (page) => {
    // Standing still the whole game: the start line's code, a moment, then the finish's.
    await tap(page, 'Canvas/Mission 5/ScanBtn');
    await page.evaluate(() => window.zootrail.inject.scan('M5Play'));
    await page.waitForTimeout(2500);
    await tap(page, 'Canvas/Mission 5/ScanBtn');
    await page.evaluate(() => window.zootrail.inject.scan('M5Clear'));
  },
  6: async (page) => {
    for (const d of ['up', 'right', 'up', 'left', 'up', 'right', 'up', 'left', 'up', 'right']) {
      // Each press drives the car to the next checkpoint, where it stops; a press that came
      // while it was still settling there is pressed again.
      const pos = Number(await zt(page, 'field', 'CarController.pos'));
      for (let tries = 0; ; ++tries) {
        assert.ok(tries < 4, `the car never left checkpoint ${pos} going ${d}`);
        await tap(page, `Canvas/Mission 6/Controls/${d}`);
        const moved = await waitFor(page, (p) => Number(window.zootrail.field('CarController.pos')) > p || window.zootrail.shown('Canvas/Clear'), pos, 3000)
          .then(() => true, () => false);
        if (moved) break;
      }
      await waitFor(page, () => String(window.zootrail.field('CarController.move')) === 'false');
      await page.waitForTimeout(200);
    }
  },
  7: async (page) => {
    await tap(page, 'Canvas/Mission 7/Mission71/Buttons/Answer');
    await waitShown(page, 'Canvas/Mission 7/Mission72', 15000);
    for (const a of ['Down', 'Down', 'Down', 'Right', 'Left', 'Left']) await tap(page, `Canvas/Mission 7/Mission72/Arrows/${a}`);
  },
  8: async (page) => {
    await type(page, 'Canvas/Mission 8/Number', '73');
    await tap(page, 'Canvas/Mission 8/Submit');
  },
};
// With no hearts left: the penalty, then the recovery code shown at the desk.
async function recover(page) {
  let panel = '';
  await waitFor(page, () => [1, 2, 3, 4, 5].some((k) => window.zootrail.shown(`Canvas/Penalties/Penalty${k}`)), undefined, 5000);
  for (let k = 1; k <= 5 && !panel; ++k) if (await shown(page, `Canvas/Penalties/Penalty${k}`)) panel = `Canvas/Penalties/Penalty${k}`;
  await tap(page, `${panel}/Scan`);
  await waitShown(page, 'QRScanner');
  await page.evaluate(() => window.zootrail.inject.scan('Recovery'));
  await waitFor(page, () => Number(window.zootrail.field('MissionManager.curHp')) === 3);
  assert.equal((await onScreen(page)).hearts, 3, 'hearts on screen after the recovery');
}
async function heartLost(page, hearts) {
  await waitFor(page, (h) => Number(window.zootrail.field('MissionManager.curHp')) === h, hearts, 15000);
  await page.waitForTimeout(800);  // the breaking heart has passed
  assert.equal((await onScreen(page)).hearts, hearts, 'hearts on screen after a wrong move');
}

test('the whole run on a phone: real taps, two codes read by the camera, three reloads that lose and heal nothing', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
    permissions: ['geolocation', 'camera'], geolocation: GATE,
  });
  await context.addInitScript(() => {
    window.__vibrations = [];
    navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/');
  await page.waitForFunction(() => window.zootrail && window.zootrail.ready);
  await zt(page, 'setPref', 'waring', 'int', 1);  // the safety warning was read before
  await tap(page, 'Canvas/Start');
  await waitForScene(page, '02.Mode_Select');
  await tap(page, 'missionMode Btn');
  await tap(page, 'Mission waring Btn');
  await waitForScene(page, 'Mission Mode');

  let damages = 0, hearts = 3;
  try {
    for (let k = 1; k <= 8; ++k) {
      const n = await current(page);
      assert.ok(n >= 1, `mission ${k}: none drawn`);
      await arriveAndScan(page, context, n, k <= 2);
      // The first four games each cost a heart (mission 5 has no wrong move to make here).
      if (k <= 4 && WRONG[n]) {
        await WRONG[n](page);
        damages += 1;
        hearts -= 1;
        await heartLost(page, hearts);
        if (hearts === 0) { await recover(page); hearts = 3; }
      }
      if (k === 1) {
        // Reloaded in the middle of the game: walked to and scanned again, the heart stays lost.
        await reloadAndCheck(page, 'during a game');
        assert.equal(await current(page), n, 'the mission in progress comes back');
        await arriveAndScan(page, context, n, false);
      }
      await WIN[n](page);
      await waitShown(page, `Canvas/Quiz${n}`, 30000);
      if (k === 2) {
        // Reloaded on the quiz: the won game stays won, its quiz comes back at once.
        await reloadAndCheck(page, 'on a quiz');
        await waitShown(page, `Canvas/Quiz${n}`);
        assert.equal(await shown(page, 'Canvas/GPS'), false);
      }
      await tap(page, `Canvas/Quiz${n}/Answer`);
      await waitShown(page, 'Canvas/Result');
      if (k === 3) {
        // Reloaded on the result: counted once, and the next mission is drawn.
        await reloadAndCheck(page, 'on a result');
        assert.equal(await shown(page, 'Canvas/Result'), false);
        continue;
      }
      await tap(page, 'Canvas/Result/Next');
      if (k < 8) await tap(page, 'Canvas/LeftMission/Next');
    }
  } catch (e) {
    await screenshot(page, 'run-failed');
    throw e;
  }
  await waitShown(page, 'Canvas/End');
  const final = 8 * 300 - 50 * damages;
  assert.equal(Number(await text(page, 'Canvas/End/Score')), final);
  assert.equal(await text(page, 'Canvas/End/Rank'), final > 2000 ? 'S' : final > 1800 ? 'A' : final > 1500 ? 'B' : 'C');
  assert.equal(await pref(page, 'score'), final);
  assert.equal(await pref(page, 'MissionModeClear'), 1);
  await screenshot(page, 'run-end');
  await tap(page, 'Canvas/End/Back');
  await waitForScene(page, '01.Title');
  assert.deepEqual(errors, []);
  await context.close();
});
