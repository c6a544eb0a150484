// The QR sheet to hang in the park: every visitor card decodes to the game's address with its
// code (a phone's camera opens the game; the game's scanner reads the code in it), and the set is
// exactly the codes the game reads (its own list), each at least 6 cm wide and at error-correction
// level H; the installer's notes are on a placement sheet of their own, and the entrance poster
// carries the game's address.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { readBarcodes, prepareZXingModule } from 'zxing-wasm/reader';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The headless host built last (./zootrail test builds the debug one).
const headless = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'zootrail-headless')).filter((f) => fs.existsSync(f))
  .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-sheet-'));
const SITE = 'https://park.zoo-trail.kr/';
const address = (payload) => `${SITE}?code=${payload}`;
let codes;

before(async () => {
  assert.ok(headless, 'build the headless host first: ./zootrail build debug');
  // The game's own list of the codes it reads.
  codes = JSON.parse(execFileSync(headless, ['codes'], { encoding: 'utf8' }));
  fs.writeFileSync(path.join(out, 'codes.json'), JSON.stringify(codes));
  execFileSync(process.execPath, [path.join(root, 'hosts/web/tools/animal-pictures.mjs'), path.join(out, 'pictures')]);
  execFileSync('python3', [path.join(root, 'tools/qr_sheet.py'), '--codes', path.join(out, 'codes.json'),
    '--course', path.join(root, 'content/course.json'), '--out', out, '--site', SITE, '--pictures', path.join(out, 'pictures')],
  { stdio: 'ignore' });
  const wasm = fs.readFileSync(path.join(root, 'node_modules/zxing-wasm/dist/reader/zxing_reader.wasm'));
  await prepareZXingModule({ overrides: { wasmBinary: wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength) }, fireImmediately: true });
});

// The codes in a drawing, rendered as a printer would at the given resolution.
async function decode(svg, dpi) {
  const png = execFileSync('rsvg-convert', ['-d', String(dpi), '-p', String(dpi), '-b', 'white', svg]);
  return readBarcodes(new Blob([png]), { formats: ['QRCode'], maxNumberOfSymbols: 8 });
}

test('the game lists the fifteen station codes, the eight missions, mission 5\'s steps and the recovery code', () => {
  const by = (use) => codes.filter((c) => c.use === use).map((c) => c.payload);
  assert.equal(by('station').length, 15);
  assert.deepEqual(by('mission'), ['Mission1', 'Mission2', 'Mission3', 'Mission4', 'Mission5', 'Mission6', 'Mission7', 'Mission8']);
  assert.deepEqual(by('step'), ['M5Play', 'M5Clear']);
  assert.deepEqual(by('recovery'), ['Recovery']);
  assert.ok(codes.filter((c) => c.use === 'station').every((c) => c.setting === `form.${c.payload}`));
});

test('every visitor card decodes to the game\'s address with its own code, at level H, at least 6 cm wide', async () => {
  for (const c of codes) {
    const file = path.join(out, 'svg', `${c.payload}.svg`);
    const found = await decode(file, 150);
    assert.deepEqual(found.map((r) => r.text), [address(c.payload)], c.payload);
    assert.equal(found[0].ecLevel, 'H', c.payload);
    const svg = fs.readFileSync(file, 'utf8');
    // The symbol's drawing (with its four-module quiet zone) in millimetres, and its modules.
    const m = svg.match(/<svg x="[\d.]+" y="[\d.]+" width="([\d.]+)" height="[\d.]+" viewBox="0 0 (\d+) \d+" shape-rendering="crispEdges"/);
    assert.ok(m, c.payload);
    const symbolMm = (Number(m[1]) * (Number(m[2]) - 8)) / Number(m[2]);
    assert.ok(symbolMm >= 60, `${c.payload}: ${symbolMm} mm`);
    // For visitors: what to do, and the station's animal; the installer's notes are elsewhere.
    assert.match(svg, /스캔으로/);
    assert.doesNotMatch(svg, /걸 곳: |하는 일: /);
    if (c.use === 'station') assert.match(svg, /viewBox="0 0 512 512"/, `${c.payload}: the animal's picture`);
  }
});

test('the placement sheet says where each card hangs and what it does; the poster opens the game', async () => {
  const placement = fs.readdirSync(out).filter((f) => /^placement-\d+\.svg$/.test(f)).map((f) => fs.readFileSync(path.join(out, f), 'utf8')).join('');
  for (const c of codes) assert.ok(placement.includes(`· ${c.payload}</text>`), c.payload);
  assert.equal((placement.match(/걸 곳: /g) || []).length, codes.length);
  assert.equal((placement.match(/하는 일: /g) || []).length, codes.length);
  for (const pdf of ['zootrail-placement.pdf', 'zootrail-poster.pdf']) assert.ok(fs.readFileSync(path.join(out, pdf), 'latin1').startsWith('%PDF'), pdf);
  const found = await decode(path.join(out, 'poster-1.svg'), 100);
  assert.deepEqual(found.map((r) => r.text), [SITE]);
  assert.match(fs.readFileSync(path.join(out, 'poster-1.svg'), 'utf8'), /찾아 떠나요/);
});

test('the pages of the PDF hold exactly the codes the game reads, each once', async () => {
  const pages = fs.readdirSync(out).filter((f) => /^page-\d+\.svg$/.test(f)).sort();
  const decoded = [];
  for (const p of pages) decoded.push(...(await decode(path.join(out, p), 100)).map((r) => r.text));
  assert.deepEqual([...decoded].sort(), codes.map((c) => address(c.payload)).sort());
  const pdf = fs.readFileSync(path.join(out, 'zootrail-qr.pdf'), 'latin1');
  assert.ok(pdf.startsWith('%PDF'));
  assert.equal((pdf.match(/\/Type\s*\/Page[^s]/g) || []).length, pages.length);
  // A4 pages, in points.
  assert.match(pdf, /\/MediaBox\s*\[\s*0 0 595\.\d+ 841\.\d+\s*\]/);
});
