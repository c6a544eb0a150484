// The QR sheet to hang in the park: every code decodes back, and the set is exactly the codes
// the game reads (its own list), each at least 6 cm wide and at error-correction level H.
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
let codes;

before(async () => {
  assert.ok(headless, 'build the headless host first: ./zootrail build debug');
  // The game's own list of the codes it reads.
  codes = JSON.parse(execFileSync(headless, ['codes'], { encoding: 'utf8' }));
  fs.writeFileSync(path.join(out, 'codes.json'), JSON.stringify(codes));
  execFileSync('python3', [path.join(root, 'tools/qr_sheet.py'), '--codes', path.join(out, 'codes.json'),
    '--course', path.join(root, 'content/course.json'), '--out', out], { stdio: 'ignore' });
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

test('every card decodes to its own code, at level H, at least 6 cm wide, labelled', async () => {
  for (const c of codes) {
    const file = path.join(out, 'svg', `${c.payload}.svg`);
    const found = await decode(file, 150);
    assert.deepEqual(found.map((r) => r.text), [c.payload], c.payload);
    assert.equal(found[0].ecLevel, 'H', c.payload);
    const svg = fs.readFileSync(file, 'utf8');
    // The symbol's drawing (with its four-module quiet zone) in millimetres, and its modules.
    const m = svg.match(/<svg x="[\d.]+" y="[\d.]+" width="([\d.]+)" height="[\d.]+" viewBox="0 0 (\d+) \d+"/);
    assert.ok(m, c.payload);
    const symbolMm = (Number(m[1]) * (Number(m[2]) - 8)) / Number(m[2]);
    assert.ok(symbolMm >= 60, `${c.payload}: ${symbolMm} mm`);
    assert.match(svg, /걸 곳: /);
    assert.match(svg, /하는 일: /);
  }
});

test('the pages of the PDF hold exactly the codes the game reads, each once', async () => {
  const pages = fs.readdirSync(out).filter((f) => /^page-\d+\.svg$/.test(f)).sort();
  const decoded = [];
  for (const p of pages) decoded.push(...(await decode(path.join(out, p), 100)).map((r) => r.text));
  assert.deepEqual([...decoded].sort(), codes.map((c) => c.payload).sort());
  const pdf = fs.readFileSync(path.join(out, 'zootrail-qr.pdf'), 'latin1');
  assert.ok(pdf.startsWith('%PDF'));
  assert.equal((pdf.match(/\/Type\s*\/Page[^s]/g) || []).length, pages.length);
  // A4 pages, in points.
  assert.match(pdf, /\/MediaBox\s*\[\s*0 0 595\.\d+ 841\.\d+\s*\]/);
});
