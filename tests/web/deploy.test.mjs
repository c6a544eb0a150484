// The deployment check: the site build refuses unset, placeholder, local and insecure addresses
// with one line each, and builds with complete settings.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { deployProblems } from '../../hosts/web/tools/deploy-check.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The headless host built last (./zootrail test builds the debug one).
const headless = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'zootrail-headless')).filter((f) => fs.existsSync(f))
  .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-deploy-'));
// The addresses the game needs, from its own list.
const requiredFile = path.join(tmp, 'required.json');
fs.writeFileSync(requiredFile, execFileSync(headless, ['settings']));
const required = JSON.parse(fs.readFileSync(requiredFile, 'utf8'));

const buildSite = (...extra) => spawnSync(process.execPath, [path.join(root, 'hosts/web/tools/build-site.mjs'),
  '--core', path.join(root, 'build/web'), '--deploy', '--required', requiredFile, ...extra], { encoding: 'utf8' });

test('the game needs its server, the probe and the fifteen station forms', () => {
  const keys = required.map((r) => r.key);
  assert.ok(keys.includes('server') && keys.includes('probeUrl'));
  assert.equal(keys.filter((k) => k.startsWith('form.')).length, 15);
});

test('the shipped settings are refused, every missing or local address listed', () => {
  const out = path.join(tmp, 'refused');
  const r = buildSite('--out', out);
  assert.equal(r.status, 1, r.stderr);
  const named = r.stderr.split('\n').map((l) => l.trim().split(':')[0]).filter((k) => required.some((q) => q.key === k));
  assert.deepEqual(named.sort(), required.map((q) => q.key).sort());
  assert.match(r.stderr, /server: "\/" is this site's own server/);
  assert.match(r.stderr, /form\.alligator3: unset/);
  assert.ok(!fs.existsSync(path.join(out, 'index.html')), 'nothing was built');
});

test('each kind of bad address is named', () => {
  const good = Object.fromEntries(required.map((r) => [r.key, `https://park.zoo-trail.kr/${r.key}`]));
  const cases = [
    ['server', 'https://zootrail.example', /server: "https:\/\/zootrail\.example" is a placeholder/],
    ['probeUrl', 'http://www.zoo-trail.kr/ping', /probeUrl: "http:\/\/www\.zoo-trail\.kr\/ping" is not https/],
    ['form.tiger1', 'https://forms.example.com/tiger1', /form\.tiger1: .* is a placeholder/],
    ['form.panda2', 'https://localhost:8443/panda2', /form\.panda2: .* is a placeholder/],
    ['form.rabbit1', 'forms/rabbit1', /form\.rabbit1: "forms\/rabbit1" is not an address/],
    ['form.seagull1', '  ', /form\.seagull1: unset/],
    ['httpTimeoutMs', 'http://insecure.zoo-trail.kr/', /httpTimeoutMs: .* is not https/],
  ];
  for (const [key, value, want] of cases) {
    const problems = deployProblems({ ...good, [key]: value }, required);
    assert.equal(problems.length, 1, `${key}: ${problems.join(' | ')}`);
    assert.match(problems[0], want);
  }
  assert.deepEqual(deployProblems(good, required), []);
});

test('complete settings build the site with them', () => {
  const settings = { ...Object.fromEntries(required.map((r) => [r.key, `https://forms.zoo-trail.kr/${r.key}`])),
    server: 'https://game.zoo-trail.kr', probeUrl: 'https://www.zoo-trail.kr/', httpTimeoutMs: '8000' };
  const file = path.join(tmp, 'settings.json');
  fs.writeFileSync(file, JSON.stringify(settings));
  const out = path.join(tmp, 'site');
  const r = buildSite('--out', out, '--settings', file);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(JSON.parse(fs.readFileSync(path.join(out, 'settings.json'), 'utf8')), settings);
  assert.match(fs.readFileSync(path.join(out, 'csp.txt'), 'utf8'), /connect-src 'self'.*https:\/\/game\.zoo-trail\.kr/);
  assert.ok(fs.existsSync(path.join(out, 'content/course.json')));
});
