// The screenshot gallery: every scene in its main states on an emulated phone (390 x 844 CSS
// pixels at 3x, touch, Korean fonts), written to build/shots/ with an index page.
//   node tests/web/shots.mjs [FILTER]    (after ./zootrail build web; FILTER keeps matching shots)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openGame, zt, waitForScene } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const OUT = path.join(root, 'build/shots');
const GATE = { latitude: 35.18389, longitude: 129.04626 };
const ANIMALS = ['Rabbit', 'Panda', 'Elephant', 'Tiger', 'Gorilla', 'Seagull', 'Alligator'];
// Each AR encounter with the camera behind: idle twice half a second apart, each action half way
// through, asleep, then ◀ turning it round; and with the camera refused, over the drawn park.
const ENCOUNTER_ACTIONS = {
  Rabbit: ['Gromming Btn', 'Dig Btn', 'Eat Btn'], Panda: ['Hello Btn', 'Roar Btn'], Elephant: ['Dig Btn', 'Water Btn'],
  Tiger: ['Eat Btn', 'Roar Btn'], Gorilla: ['Hi-Five Btn', 'Chest-Hit Btn'], Seagull: ['Eat Btn', 'Fly Btn'],
  Alligator: ['Dig Btn'], Giraffe: ['Eat Btn'],
};
const encounterShots = (a) => {
  const key = a.toLowerCase(), rabbit = a === 'Rabbit';
  const steps = [['pref', 'ARWaring', 'int', 1], ['wait', 900], ['shot', 'idle-a'], ['wait', 500], ['shot', 'idle-b']];
  for (const b of ENCOUNTER_ACTIONS[a]) {
    steps.push(['press', rabbit ? `Canvas/Actions/${b}` : `Canvas/Actions/Content/${b}`], ['wait', 550],
      ['shot', b.replace(/ Btn$/, '').toLowerCase().replace(/[^a-z]+/g, '-')]);
    if (b === 'Fly Btn') steps.push(['wait', 900], ['shot', 'flying'], ['press', 'Canvas/Actions/Content/Fly Btn']);
    steps.push(['wait', 2600]);
  }
  if (!rabbit) steps.push(['press', 'Canvas/Sleep Btn'], ['wait', 1500], ['shot', 'sleep'], ['press', 'Canvas/Sleep Btn'],
    ['wait', 600], ['press', 'Canvas/Prev Btn'], ['wait', 700]);
  return [[`ar-${key}`, `AR_${a}`, steps], [`ar-${key}-refused`, `AR_${a}`, [['pref', 'ARWaring', 'int', 1], ['wait', 900]], { refuse: true }]];
};

// A state is a scene and the steps that bring it about, each one of
//   ['show', path] / ['hide', path]   an object shown or hidden
//   ['text', path, value]             a text set
//   ['press', path]                   a control pressed, as a tap would
//   ['block', name]                   a block of the scene's flowchart started
//   ['call', 'Class.Operation']       an operation called, as content calls it
//   ['set', 'Class.field', value]     a field set
//   ['scan', text]                    the scanner reads a code
//   ['fix', lat, lon]                 the phone reports this position
//   ['freeze']                        the game's time stands still (a banner caught mid-way)
//   ['pref', key, type, value]        a stored value set before the scene loads
//   ['reach', code]                   the network: 0 none, 1 mobile, 2 wifi
//   ['wait', ms]
//   ['shot', suffix]                  a screenshot on the way, named after the state and suffix
const say = (panel, who, line) => [['show', `Canvas/${panel}`], ['text', `Canvas/${panel}/${panel === 'Say' ? 'Who' : 'Name'}`, who],
  ['text', `Canvas/${panel}/Line`, line]];
// The seven stations cleared.
const CLEARED = ['Rabbit', 'Panda', 'Elephant', 'Tiger', 'Gorilla', 'Seagul', 'Alligator'].map((a) => ['pref', `${a} Clear`, 'string', 'True']);
const STATES = [
  ['title', '01.Title', [['wait', 1500]]],
  ['mode-select', '02.Mode_Select', []],
  ['mode-select-offline', '02.Mode_Select', [['reach', 0], ['wait', 1500], ['show', 'Canvas/Offline']]],
  ['mode-select-ar-index', '02.Mode_Select', [['show', 'Canvas/ARIndex']]],
  ['mode-select-mission-index', '02.Mode_Select', [['show', 'Canvas/MissionIndex']]],
  ...[1, 2, 3, 4].map((n) => [`mode-select-safety-${n}`, '02.Mode_Select',
    [['show', 'Canvas/Waring'], ['show', `Canvas/Waring/Guide${n}`], ['show', 'Canvas/Waring/Next']]]),
  ['mode-select-warning-talk', '02.Mode_Select', [['show', 'Canvas/Waring'], ['show', 'Canvas/Waring/Boobi1'],
    ['show', 'Canvas/Waring/Text'], ['text', 'Canvas/Waring/Text/Name', '부비'],
    ['text', 'Canvas/Waring/Text/Line', '미션 모드를 시작하기 전에 꼭 지켜야 할 약속이 있어요!']]],
  ['ar-trial', 'ARTestScene', [['wait', 1000]]],
  ['course-select', '03.Course_Select', []],
  ['course-select-route', '03.Course_Select', [['press', 'Num.1'], ['wait', 400]]],
  ['course-select-dialogue', '03.Course_Select', [['show', 'Canvas/Guide'], ['show', 'Canvas/Guide/Route1'],
    ...say('Dialogue', '사육사', '1코스는 토끼부터 악어까지 일곱 동물을 차례로 만나는 길이에요. 지도를 보고 출발해 볼까요?')]],
  ['stage-map', '04.Stage_AR', [['wait', 500]]],
  ['stage-map-selected', '04.Stage_AR', [['press', 'Stage 1 DC'], ['wait', 400]]],
  ['stage-map-jump', '04.Stage_AR', [['show', 'Canvas/JumpPrompt']]],
  ['stage-map-index', '04.Stage_AR', [['press', 'IndexBtn'], ['wait', 400]]],
  ['stage-map-reset', '04.Stage_AR', [['show', 'Canvas/ResetConfirm']]],
  ['stage-map-dialogue', '04.Stage_AR', say('Dialogue', '사육사', '토끼를 만나러 가 볼까요? 지도의 1번 정류장을 눌러 주세요.')],
  ['qr-scanner', 'QRScene', [['wait', 800]]],
  ['qr-scanner-read', 'QRScene', [['wait', 800], ['hide', 'QRScanner/ScanLine'], ['show', 'QRScanner/Reset'],
    ['text', 'QRScanner/ResultText', '인터넷에 연결되지 않아 판다 스테이션의 설문을 열지 못했어요. 연결되면 다시 찍어 주세요. 아직 차례가 아닌 스테이션이에요. 지도의 순서대로 가 보세요.']]],
  ['mission-scanner', 'Mission Mode', [['wait', 800], ['call', 'MissionManager.QRCodeScan'], ['wait', 800]]],
  ['stage-map-finale', '04.Stage_AR', [...CLEARED, ['pref', 'Course Time', 'float', 2820], ['wait', 800]]],
  ['stage-map-finished', '04.Stage_AR', [...CLEARED, ['pref', 'Course Finale', 'string', 'True'], ['wait', 800]]],
  ['location', '05.GPS', [['wait', 800]]],
  ['mission-guidance', 'Mission Mode', [['wait', 800]]],
  ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => [`mission-${n}`, 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', `Canvas/Mission ${n}`]]]),
  ['mission-quiz', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Quiz1']]],
  ['mission-countdown', 'Mission Mode', [['show', 'Canvas/CountDown']]],
  ['mission-result', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Result']]],
  ['mission-left', 'Mission Mode', [['show', 'Canvas/LeftMission']]],
  ['mission-end', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/End']]],
  // Each mission's clear banner over its game, caught once its words have grown in.
  ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => [`mission-${n}-clear`, 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', `Canvas/Mission ${n}`],
    ['call', 'MissionManager.M6Clear'], ['wait', 700], ['freeze']]]),
  // A wrong move in each mission's game (the mission drawn and started at its spot first).
  ...[[1, [['press', 'Canvas/Mission 1/Cards/Bomb'], ['wait', 1300]]],
    [2, [['press', 'Canvas/Mission 2/Spots/Spot2/X'], ['wait', 300]]],
    [3, [['set', 'Canvas/Mission 3/Mission31/Rows/Row1/Name#InputField.text', '바위'], ['press', 'Canvas/Mission 3/Mission31/Check'], ['wait', 300]]],
    [6, [['press', 'Canvas/Mission 6/Controls/left'], ['wait', 1800]]],
    [7, [['press', 'Canvas/Mission 7/Mission71/Buttons/Bear'], ['wait', 2300]]],
    [8, [['set', 'Canvas/Mission 8/Number#InputField.text', '37'], ['press', 'Canvas/Mission 8/Submit'], ['wait', 300]]],
  ].map(([n, wrong]) => [`mission-${n}-wrong`, 'Mission Mode', [['pref', `Mission ${n} Start`, 'int', 1], ['call', 'MissionManager.MissionPlay'],
    ['wait', 2600], ['hide', 'Canvas/Dialogue'], ...wrong]]),
  // A heart lost, its break still passing; then every heart lost: the penalty, and a wrong code then.
  ['mission-heart-lost', 'Mission Mode', [['call', 'MissionManager.OnDamage'], ['wait', 150], ['freeze']]],
  ['mission-two-lost', 'Mission Mode', [['call', 'MissionManager.OnDamage'], ['call', 'MissionManager.OnDamage'], ['wait', 1200]]],
  ['mission-penalty', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 7'], ...[1, 2, 3].map(() => ['call', 'MissionManager.OnDamage']), ['wait', 1600]]],
  ['mission-wrong-code', 'Mission Mode', [['set', 'LoadManager.missionMode', 'true'], ['call', 'MissionManager.QRCodeScan'], ['wait', 300], ['scan', 'Mission9'], ['wait', 300]]],
  ['mission-wrong-code-no-hearts', 'Mission Mode', [['set', 'LoadManager.missionMode', 'true'], ...[1, 2, 3].map(() => ['call', 'MissionManager.OnDamage']), ['wait', 1300],
    ['call', 'MissionManager.Recovery'], ['wait', 300], ['scan', 'Mission1'], ['wait', 300]]],
  ['mission-leave-asks', 'Mission Mode', [['call', 'MissionManager.MissionPlay'], ['press', 'Canvas/TopBar/Back']]],
  ['mission-guidance-arrived', 'Mission Mode', [['wait', 500], ['fix', 'target'], ['wait', 1500]]],
  ['mission-4-caught', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 4'], ['show', 'Canvas/Mission 4/Field/1btn/Caught'],
    ['show', 'Canvas/Mission 4/Field/3btn/Caught']]],
  ['mission-5-freeze', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 5'], ['hide', 'Canvas/Mission 5/Index'],
    ['show', 'Canvas/Mission 5/MissionText'], ['show', 'Canvas/Mission 5/Stop'], ['show', 'Canvas/Mission 5/FreezeImage']]],
  ['mission-7-arrows', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 7'], ['hide', 'Canvas/Mission 7/Mission71'],
    ['show', 'Canvas/Mission 7/Mission72'], ['press', 'Canvas/Mission 7/Mission72/Arrows/Down'], ['press', 'Canvas/Mission 7/Mission72/Arrows/Down'], ['wait', 300]]],
  ['mission-quiz-wrong', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Quiz7'], ['press', 'Canvas/Quiz7/X'], ['wait', 300]]],

  ['ar-trial-game', 'ARTestScene', [['wait', 800], ['hide', 'Canvas/Curtain'], ['hide', 'Canvas/ARUI'], ['show', 'Canvas/GameUI']]],
  // The trial once its warning was closed: the card and its rabbit in the camera view, the hint
  // and the progress below them; and its game view.
  ['ar-trial-view', 'ARTestScene', [['pref', 'ARWaring', 'int', 1], ['wait', 600], ['press', 'Canvas/Curtain'], ['wait', 600],
    ['show', 'ARObjects/Target'], ['wait', 1200]]],
  ['ar-trial-game-page', 'ARTestScene', [['pref', 'ARWaring', 'int', 1], ['wait', 600], ['hide', 'Canvas/Curtain'],
    ['hide', 'Canvas/ARUI'], ['show', 'Canvas/GameUI']]],
  ['ox-quiz', '06.OX_Quiz', []],
  ['ox-quiz-question', '06.OX_Quiz', [['hide', 'Canvas/Intro'], ['show', 'Canvas/Q1']]],
  ['ox-quiz-wrong', '06.OX_Quiz', [['press', 'Canvas/Intro/Go'], ['wait', 3000], ['press', 'Canvas/Q1/X'], ['wait', 300]]],
  ['ox-quiz-explain', '06.OX_Quiz', [['press', 'Canvas/Intro/Go'], ['wait', 300], ['block', 'Time Over 1']]],
  ['ox-quiz-end', '06.OX_Quiz', [['hide', 'Canvas/Intro'], ['block', 'Quiz End']]],
  ...ANIMALS.flatMap((a) => [
    [`guidance-${a.toLowerCase()}`, `Gps_${a}`, [['wait', 800]]],
    [`stage-${a.toLowerCase()}`, `Stage_${a}`, [['wait', 500]]],
    [`encounter-${a.toLowerCase()}`, `AR_${a}`, [['wait', 500]]],
  ]),
  ['guidance-rabbit-found', 'Gps_Rabbit', [['wait', 500], ['show', 'Canvas/SearchBtn'], ['hide', 'Canvas/SearchText']]],
  ['guidance-rabbit-dialogue', 'Gps_Rabbit', [['wait', 500], ...say('Dialogue', '토끼', '여기예요! 주변을 잘 살펴보면 제가 숨어 있을 거예요.')]],
  ['stage-panda-slide', 'Stage_Panda', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/SlideInfo'], ['show', 'Stage/SlidingPuzzle'], ['wait', 1500]]],
  ['stage-panda-gate', 'Stage_Panda', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Gate']]],
  // The picture puzzle opens scrambled; turned upright piece by piece (three taps bring any piece
  // upright) it is whole.
  ['stage-rabbit-puzzle-turned', 'Stage_Rabbit', [['press', 'Canvas/Puzzle/Pieces/1'], ['press', 'Canvas/Puzzle/Pieces/6'], ['wait', 300]]],
  ['stage-rabbit-puzzle-solved', 'Stage_Rabbit', [...Array.from({ length: 48 }, (_, i) => ['press', `Canvas/Puzzle/Pieces/${(i % 16) + 1}`]), ['wait', 600]]],
  ['stage-rabbit-cleared', 'Stage_Rabbit', [['pref', 'Rabbit Clear', 'string', 'True'], ['wait', 300]]],
  ['stage-elephant-quiz', 'Stage_Elephant', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Quiz'], ['show', 'Canvas/Quiz/Failed']]],
  ['stage-elephant-right', 'Stage_Elephant', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Quiz'], ['block', 'Typed Right'], ['wait', 300]]],
  ['stage-tiger-quiz-hint', 'Stage_Tiger', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Quiz'], ['show', 'Canvas/Quiz/Hint'], ['show', 'Canvas/Quiz/Failed']]],
  ['stage-seagull-card', 'Stage_Seagull', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Cards'], ['press', 'Canvas/Cards/Idle/Card4'], ['wait', 300]]],
  ['stage-rabbit-cards', 'Stage_Rabbit', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Cards']]],
  ['stage-rabbit-card', 'Stage_Rabbit', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Cards'], ['press', 'Canvas/Cards/Idle/Card1'], ['wait', 300]]],
  ['stage-rabbit-ar-warning', 'Stage_Rabbit', [['show', 'Canvas/ArWarning']]],
  ['stage-rabbit-answer', 'Stage_Rabbit', [['show', 'Canvas/AnswerPanel']]],
  ['stage-rabbit-say', 'Stage_Rabbit', say('Say', '토끼', '퍼즐을 맞추면 제 사진이 나타나요. 조각을 눌러 돌려 보세요.')],
  ['encounter-rabbit-play', 'AR_Rabbit', [['hide', 'Canvas/ARWarning']]],
  ['encounter-rabbit-found', 'AR_Rabbit', [['hide', 'Canvas/ARWarning'], ['show', 'Canvas/Found/Text1'], ['show', 'Canvas/Found/Text2']]],
  ['encounter-rabbit-clear', 'AR_Rabbit', [['hide', 'Canvas/ARWarning'], ['show', 'Canvas/ClearPanel'],
    ...say('Say', '토끼', '고마워요! 다음 동물 친구를 만나러 지도로 돌아가요.')]],
  ['encounter-giraffe', 'AR_Giraffe', [['wait', 500]]],
  ...[...ANIMALS, 'Giraffe'].flatMap(encounterShots),
];

async function step(page, s, shoot) {
  const [kind, a, b, c] = s;
  if (kind === 'shot') return shoot(a);
  if (kind === 'show' || kind === 'hide') await zt(page, 'setActive', a, kind === 'show');
  else if (kind === 'text') await zt(page, 'setField', `${a}#Text.text`, b);
  else if (kind === 'press') await zt(page, 'press', a);
  else if (kind === 'block') await zt(page, 'call', 'Flowchart.ExecuteBlock', a);
  else if (kind === 'call') await zt(page, 'call', a);
  else if (kind === 'pref') await zt(page, 'setPref', a, b, c);
  else if (kind === 'reach') await page.evaluate((code) => window.zootrail.inject.reach(code), a);
  else if (kind === 'call') await zt(page, 'call', a);
  else if (kind === 'set') await zt(page, 'setField', a, b);
  else if (kind === 'scan') await page.evaluate((t) => window.zootrail.inject.scan(t), a);
  else if (kind === 'freeze') await zt(page, 'timeScale', 0);
  else if (kind === 'fix') {
    const lat = a === 'target' ? Number(await zt(page, 'field', 'MissionModeGPS.targetLat')) : a;
    const lon = a === 'target' ? Number(await zt(page, 'field', 'MissionModeGPS.targetLon')) : b;
    await page.evaluate(([x, y]) => window.zootrail.inject.fix(x, y, 4), [lat, lon]);
    await page.waitForTimeout(300);
    await page.evaluate(([x, y]) => window.zootrail.inject.fix(x + 1e-7, y, 4), [lat, lon]);
  }
  else if (kind === 'wait') await page.waitForTimeout(a);
  else throw new Error(`unknown step ${kind}`);
}

async function main() {
  const filter = process.argv[2] ? new RegExp(process.argv[2]) : null;
  fs.mkdirSync(OUT, { recursive: true });
  const server = await serve({ release: '0;' });
  // A fake camera (chromium's test pattern) behind the AR views and the scanner.
  const browser = await launch({ args: ['--use-fake-device-for-media-stream'] });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ko-KR',
    permissions: ['geolocation', 'camera'], geolocation: GATE,
  });
  const made = [];
  try {
    for (const [name, scene, steps, how = {}] of STATES) {
      if (filter && !filter.test(name)) continue;
      // Each state from an empty store: what one state saved (a lost heart) never shows in the next.
      // A refused camera: the browser says no to every request for it.
      const beforeLoad = (p) => p.addInitScript((refuse) => {
        localStorage.clear();
        if (refuse) navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
      }, !!how.refuse);
      const { page } = await openGame(browser, server.url + '/', { context, beforeLoad });
      const shoot = async (suffix) => {
        const file = `${name}-${suffix}.png`;
        await page.screenshot({ path: path.join(OUT, file) });
        made.push({ name: `${name}-${suffix}`, scene, file, errors: [] });
      };
      await zt(page, 'setPref', 'ARTest', 'string', 'True');
      for (const s of steps.filter((x) => x[0] === 'pref')) await step(page, s, shoot);
      if (scene !== '01.Title') {
        await zt(page, 'load', scene);
        await waitForScene(page, scene);
      }
      await page.waitForTimeout(300);
      for (const s of steps.filter((x) => x[0] !== 'pref')) await step(page, s, shoot);
      await page.waitForTimeout(400);
      const file = name + '.png';
      await page.screenshot({ path: path.join(OUT, file) });
      made.push({ name, scene, file, errors: page.errors.slice() });
      if (page.errors.length) console.error(`${name}: ${[...new Set(page.errors)].join('; ')}`);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const cells = made.map((m) => `<figure><a href="${m.file}"><img src="${m.file}" loading="lazy"></a>` +
    `<figcaption>${m.name}<br><small>${m.scene}</small></figcaption></figure>`).join('\n');
  fs.writeFileSync(path.join(OUT, 'index.html'), `<!doctype html><meta charset="utf-8"><title>Zoo Trail screens</title>
<style>body{font:14px sans-serif;background:#ddd;margin:16px}figure{display:inline-block;margin:8px;text-align:center}
img{width:195px;border:1px solid #888;background:#fff}</style>
<h1>Zoo Trail: ${made.length} screens (390 x 844, 3x)</h1>
<p><a href="pictures.html">every picture</a></p>
${cells}
`);
  // Every picture the site carries, by name, beside the screens.
  const res = JSON.parse(fs.readFileSync(path.join(root, 'build/site/res/index.json'), 'utf8')).filter((f) => f.endsWith('.svg'));
  fs.writeFileSync(path.join(OUT, 'pictures.html'), `<!doctype html><meta charset="utf-8"><title>Zoo Trail pictures</title>
<style>body{font:12px sans-serif;background:#ccc;margin:16px}figure{display:inline-block;margin:6px;width:150px;text-align:center}
img{width:140px;height:140px;object-fit:contain;background:#eee;border:1px solid #999}</style>
<h1>${res.length} pictures</h1>
${res.map((f) => `<figure><img src="../site/res/${f}" loading="lazy"><figcaption>${f.replace(/\.svg$/, '')}</figcaption></figure>`).join('\n')}
`);
  console.log(`shots: ${made.length} screens in ${path.relative(root, OUT)}/ (index.html; pictures.html)`);
}

main().catch((e) => { console.error(e); process.exit(1); });
