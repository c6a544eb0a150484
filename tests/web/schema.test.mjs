// The published schemas (docs/settings.schema.json, docs/course.schema.json): the settings a site
// build takes, one refusal a line for a typo'd key or a value of the wrong form, one line for a
// settings file that is missing or no JSON; the shipped course fits its schema, which refuses
// unknown keys and wrong types as the content check does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import Ajv from 'ajv';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-schema-'));
const headless = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'zootrail-headless')).filter((f) => fs.existsSync(f))
  .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
const schema = (name) => JSON.parse(fs.readFileSync(path.join(root, 'docs', name), 'utf8'));
const check = (file) => spawnSync(process.execPath, [path.join(root, 'hosts/web/tools/build-site.mjs'), '--check-only', '--settings', file],
  { encoding: 'utf8' });
const write = (name, text) => { const f = path.join(tmp, name); fs.writeFileSync(f, text); return f; };

test('the settings schema names every setting the game asks the deployment for', () => {
  const keys = JSON.parse(execFileSync(headless, ['settings'], { encoding: 'utf8' })).map((r) => r.key);
  const props = Object.keys(schema('settings.schema.json').properties);
  for (const k of keys) assert.ok(props.includes(k), k);
  assert.equal(props.filter((k) => k.startsWith('form.')).length, 15);
});

test('a typo\'d key and values of the wrong form are refused, one line per key', () => {
  const r = check(write('bad.json', JSON.stringify({ server: '/', 'form.rabit1': 'https://forms.zoo-trail.kr/r1',
    httpTimeoutMs: 'eight seconds', 'location.maxAccuracy': '-5', 'location.maxSpeed': '7' })));
  assert.equal(r.status, 1, r.stderr);
  const lines = r.stderr.trim().split('\n');
  assert.match(lines[0], /bad\.json: 3 settings refused/);
  assert.deepEqual(lines.slice(1).map((l) => l.trim().match(/^field '([^']+)'/)[1]), ['form.rabit1', 'httpTimeoutMs', 'location.maxAccuracy']);
  assert.match(lines[1], /did you mean 'form\.rabbit1'/);
  assert.match(lines[2], /"eight seconds" is refused; it takes how long a request may take, in whole milliseconds/);
  // The shipped settings pass.
  assert.equal(check(path.join(root, 'hosts/web/site/settings.json')).status, 0);
});

test('a settings file that is missing or no JSON object is one line, not a stack trace', () => {
  for (const [file, want] of [[path.join(tmp, 'none.json'), /none\.json: cannot be read \(ENOENT\)/],
    [write('broken.json', '{"server": '), /broken\.json: not JSON: /], [write('list.json', '["a"]'), /list\.json: must hold one JSON object/]]) {
    const r = check(file);
    assert.equal(r.status, 1);
    assert.equal(r.stderr.trim().split('\n').length, 1, r.stderr);
    assert.match(r.stderr, want);
  }
});

test('the shipped course fits its schema; unknown keys and wrong types do not', () => {
  const validate = new Ajv({ allErrors: true, strict: false }).compile(schema('course.schema.json'));
  const course = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));
  assert.ok(validate(course), JSON.stringify(validate.errors));
  const bad = [
    (c) => { c.boundry = c.boundary; },
    (c) => { c.stations[0].lists[0].points[0][0] = '35.18'; },
    (c) => { c.stations[2].lists[1].courses = [4]; },
    (c) => { c.missions[1].alt = 12; },
    (c) => { delete c.boundary; },
  ];
  for (const edit of bad) {
    const c = structuredClone(course);
    edit(c);
    assert.equal(validate(c), false, edit.toString());
  }
});
