// The site's pictures and sounds: every one the content names is made, each picture drawn for
// its subject (no two families share a drawing), and a name without a drawing stops the build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { resourcePaths, pictureRules, drawingFor } from '../../hosts/web/tools/make-res.mjs';
import { soundFor } from '../../hosts/web/tools/sounds.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const content = path.join(root, 'content');
const makeRes = path.join(root, 'hosts/web/tools/make-res.mjs');

test('every picture and sound the shipped content names is made', () => {
  const { sprites, sounds } = resourcePaths(content);
  const rules = pictureRules(content);
  assert.ok(sprites.length > 300, `${sprites.length} pictures`);
  assert.deepEqual(sprites.filter((p) => !drawingFor(p, rules)), []);
  assert.deepEqual(sounds.filter((s) => !soundFor(s)), []);
  // Object paths are no pictures: nothing under the canvas is taken for one.
  assert.deepEqual(sprites.filter((p) => p.startsWith('Canvas/')), []);
});

test('pictures of different subjects are drawn differently', () => {
  const rules = pictureRules(content);
  const cases = [
    ['AR/Rabbit', 'AR/Panda_Cleared', 'each animal'],
    ['AR/Rabbit', 'AR/Rabbit_Cleared', 'an animal in two poses'],
    ['BtnImg/PandaSleep', 'BtnImg/TigerSleep', 'two sleeping animals'],
    ['Mission/Target1', 'Mission/Target2', 'two mission spots'],
    ['Puzzle/Rabbit_1', 'Puzzle/Rabbit_6', 'two pieces of one puzzle'],
    ['StageMap/Stage1', 'StageMap/Stage1Clear', 'a station sign open and cleared'],
    ['Mission/Plant1', 'Mission/Plant4', 'two plants of mission 3'],
    ['UI/Panel', 'UI/Dialogue', 'a panel and the dialogue bubble'],
  ];
  for (const [a, b, what] of cases) assert.notEqual(drawingFor(a, rules), drawingFor(b, rules), what);
  // The scanner's frame is an outline: its middle is left clear (no filled shape covers it).
  assert.doesNotMatch(drawingFor('QR/Frame', rules), /<rect[^>]*fill="(?!none)/);
});

test('a picture the content names that no rule draws stops the site build, naming it and its file', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-res-'));
  fs.mkdirSync(path.join(dir, 'content/scenes'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'content/scenes.json'), JSON.stringify({ scenes: [{ name: 'T', file: 'scenes/t.json' }] }));
  fs.writeFileSync(path.join(dir, 'content/scenes/t.json'), JSON.stringify({ objects: [
    { name: 'Canvas', children: [{ name: 'A', components: [{ type: 'Image', sprite: 'BtnImg/Start' }] },
      { name: 'B', components: [{ type: 'Image', sprite: 'Odd/Unknown' }] }] }] }));
  fs.writeFileSync(path.join(dir, 'content/pictures.json'), JSON.stringify({ pictures: [
    { match: '^BtnImg/Start$', draw: 'button', args: { fill: '#9ed39a' } }] }));
  let err = null;
  try {
    execFileSync(process.execPath, [makeRes, path.join(dir, 'content'), path.join(dir, 'out')], { stdio: 'pipe' });
  } catch (e) {
    err = e;
  }
  assert.ok(err, 'the build failed');
  assert.match(String(err.stderr), /Odd\/Unknown \(named in scenes\/t\.json\): no drawing/);
  assert.doesNotMatch(String(err.stderr), /BtnImg\/Start/);
});

// The encounter sets its sleep button's picture from its entry at run time: a picture only the
// encounters document names is made too (and an object path there is still no picture).
test('the sleep picture an encounter entry names is made though no scene names it', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-res-'));
  fs.mkdirSync(path.join(dir, 'scenes'));
  fs.writeFileSync(path.join(dir, 'scenes.json'), JSON.stringify({ data: { encounters: 'encounters.json' },
    scenes: [{ name: 'T', file: 'scenes/t.json' }] }));
  fs.writeFileSync(path.join(dir, 'scenes/t.json'), JSON.stringify({ objects: [] }));
  fs.writeFileSync(path.join(dir, 'encounters.json'), JSON.stringify({ encounters: [
    { class: 'ElephantAR', sleepPicture: 'BtnImg/ESleep', blocks: [{ name: 'X', steps: [{ hide: 'Canvas/Sleep Btn' }] }] }] }));
  const { sprites } = resourcePaths(dir);
  assert.ok(sprites.includes('BtnImg/ESleep'), sprites.join(', '));
  assert.equal(sprites.filter((p) => p.startsWith('Canvas/')).length, 0);
});

// A drawn figure's parts are drawn from their art in rigs.json: a part the scene names that the
// figure has no art for stops the build, naming the picture, its file and what is missing.
test('a drawn figure part without art stops the site build; one with art is drawn from it', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-res-'));
  fs.mkdirSync(path.join(dir, 'content/scenes'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'content/scenes.json'), JSON.stringify({ scenes: [{ name: 'T', file: 'scenes/t.json' }] }));
  const part = (name) => ({ name, components: [{ type: 'Renderer', sprite: `Rig/Rabbit/${name}` }] });
  fs.writeFileSync(path.join(dir, 'content/scenes/t.json'), JSON.stringify({ objects: [
    { name: 'Rabbit', children: [part('Head'), part('Nose')] }] }));
  fs.writeFileSync(path.join(dir, 'content/rigs.json'), JSON.stringify({ shared: {}, rigs: [{ name: 'Rabbit', parts: [
    { name: 'Head', box: [0, -100, 100, 100], pivot: [50, -20], art: "<circle cx='50' cy='-50' r='40' fill='#fff'/>" }] }] }));
  fs.writeFileSync(path.join(dir, 'content/pictures.json'), JSON.stringify({ pictures: [
    { match: '^Rig/(Rabbit)/([A-Za-z]+)$', draw: 'rigPart', args: { rig: '$1', part: '$2' } }] }));
  let err = null;
  try {
    execFileSync(process.execPath, [makeRes, path.join(dir, 'content'), path.join(dir, 'out')], { stdio: 'pipe' });
  } catch (e) {
    err = e;
  }
  assert.ok(err, 'the build failed');
  assert.match(String(err.stderr), /Rig\/Rabbit\/Nose \(named in scenes\/t\.json\): rigs\.json has no part 'nose' in a rig 'rabbit'/);
  assert.doesNotMatch(String(err.stderr), /Rig\/Rabbit\/Head/);
  // The part with art: its box is the picture's, its art inside it, outlined.
  fs.writeFileSync(path.join(dir, 'content/scenes/t.json'), JSON.stringify({ objects: [{ name: 'Rabbit', children: [part('Head')] }] }));
  execFileSync(process.execPath, [makeRes, path.join(dir, 'content'), path.join(dir, 'out')], { stdio: 'pipe' });
  const head = fs.readFileSync(path.join(dir, 'out/res/Rig/Rabbit/Head.svg'), 'utf8');
  assert.match(head, /viewBox="0 -100 100 100"/);
  assert.match(head, /<circle cx='50' cy='-50' r='40'/);
});
