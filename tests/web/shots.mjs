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
//   ['pref', key, type, value]        a stored value set before the scene loads
//   ['reach', code]                   the network: 0 none, 1 mobile, 2 wifi
//   ['wait', ms]
//   ['shot', suffix]                  a screenshot on the way, named after the state and suffix
const say = (panel, who, line) => [['show', `Canvas/${panel}`], ['text', `Canvas/${panel}/${panel === 'Say' ? 'Who' : 'Name'}`, who],
  ['text', `Canvas/${panel}/Line`, line]];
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
  ['location', '05.GPS', [['wait', 800]]],
  ['mission-guidance', 'Mission Mode', [['wait', 800]]],
  ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => [`mission-${n}`, 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', `Canvas/Mission ${n}`]]]),
  ['mission-quiz', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Quiz1']]],
  ['mission-countdown', 'Mission Mode', [['show', 'Canvas/CountDown']]],
  ['mission-result', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Result']]],
  ['mission-left', 'Mission Mode', [['show', 'Canvas/LeftMission']]],
  ['mission-end', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/End']]],
  ['mission-clear', 'Mission Mode', [['show', 'Canvas/Clear']]],
  ['mission-penalty', 'Mission Mode', [['show', 'Canvas/Penalties/Penalty1']]],
  ['mission-2-wrong', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 2'], ['press', 'Canvas/Mission 2/Spots/Spot9/X'], ['wait', 300]]],
  ['mission-3-wrong', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 3'], ['press', 'Canvas/Mission 3/Mission31/Check'], ['wait', 300]]],
  ['mission-4-caught', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 4'], ['show', 'Canvas/Mission 4/Field/1btn/Caught'],
    ['show', 'Canvas/Mission 4/Field/3btn/Caught']]],
  ['mission-5-freeze', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 5'], ['hide', 'Canvas/Mission 5/Index'],
    ['show', 'Canvas/Mission 5/MissionText'], ['show', 'Canvas/Mission 5/Stop'], ['show', 'Canvas/Mission 5/FreezeImage']]],
  ['mission-6-crash', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 6'], ['wait', 300], ['press', 'Canvas/Mission 6/Controls/left'],
    ['wait', 1100]]],
  ['mission-7-arrows', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 7'], ['hide', 'Canvas/Mission 7/Mission71'],
    ['show', 'Canvas/Mission 7/Mission72'], ['press', 'Canvas/Mission 7/Mission72/Arrows/Down'], ['press', 'Canvas/Mission 7/Mission72/Arrows/Down'], ['wait', 300]]],
  ['mission-8-wrong', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Mission 8'], ['press', 'Canvas/Mission 8/Hints/B1'], ['wait', 400],
    ['press', 'Canvas/Mission 8/Submit'], ['wait', 300]]],
  ['mission-quiz-wrong', 'Mission Mode', [['hide', 'Canvas/GPS'], ['show', 'Canvas/Quiz7'], ['press', 'Canvas/Quiz7/X'], ['wait', 300]]],
  ['ar-trial-game', 'ARTestScene', [['wait', 800], ['hide', 'Canvas/Curtain'], ['hide', 'Canvas/ARUI'], ['show', 'Canvas/GameUI']]],
  ['ox-quiz', '06.OX_Quiz', []],
  ['ox-quiz-question', '06.OX_Quiz', [['hide', 'Canvas/Intro'], ['show', 'Canvas/Q1']]],
  ['ox-quiz-say', '06.OX_Quiz', [['hide', 'Canvas/Intro'], ['show', 'Canvas/Q1'], ...say('Say', '토끼', '정답: O. 토끼는 귀로 몸의 열을 식혀요.')]],
  ...ANIMALS.flatMap((a) => [
    [`guidance-${a.toLowerCase()}`, `Gps_${a}`, [['wait', 800]]],
    [`stage-${a.toLowerCase()}`, `Stage_${a}`, [['wait', 500]]],
    [`encounter-${a.toLowerCase()}`, `AR_${a}`, [['wait', 500]]],
  ]),
  ['guidance-rabbit-found', 'Gps_Rabbit', [['wait', 500], ['show', 'Canvas/SearchBtn'], ['hide', 'Canvas/SearchText']]],
  ['guidance-rabbit-dialogue', 'Gps_Rabbit', [['wait', 500], ...say('Dialogue', '토끼', '여기예요! 주변을 잘 살펴보면 제가 숨어 있을 거예요.')]],
  ['stage-panda-slide', 'Stage_Panda', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/SlideInfo'], ['show', 'Stage/SlidingPuzzle'], ['wait', 1500]]],
  ['stage-panda-gate', 'Stage_Panda', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Gate']]],
  ['stage-rabbit-cards', 'Stage_Rabbit', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Cards']]],
  ['stage-rabbit-card', 'Stage_Rabbit', [['hide', 'Canvas/Puzzle'], ['show', 'Canvas/Cards'], ['show', 'Canvas/Cards/CardView']]],
  ['stage-rabbit-ar-warning', 'Stage_Rabbit', [['show', 'Canvas/ArWarning']]],
  ['stage-rabbit-answer', 'Stage_Rabbit', [['show', 'Canvas/AnswerPanel']]],
  ['stage-rabbit-say', 'Stage_Rabbit', say('Say', '토끼', '퍼즐을 맞추면 제 사진이 나타나요. 조각을 눌러 빈칸으로 옮겨 보세요.')],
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
  else if (kind === 'pref') await zt(page, 'setPref', a, b, c);
  else if (kind === 'reach') await page.evaluate((code) => window.zootrail.inject.reach(code), a);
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
    permissions: ['geolocation'], geolocation: GATE,
  });
  const made = [];
  try {
    for (const [name, scene, steps, how = {}] of STATES) {
      if (filter && !filter.test(name)) continue;
      // A refused camera: the browser says no to every request for it.
      const beforeLoad = how.refuse ? (p) => p.addInitScript(() => {
        navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
      }) : undefined;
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
