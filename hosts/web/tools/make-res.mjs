// Draws the game's pictures (SVG) and synthesises its sounds (WAV) for every resource path the
// content names, plus the app icons. Run by build-site.mjs:
//   node make-res.mjs CONTENT_DIR OUT_DIR
// Each picture is drawn as the picture table (CONTENT_DIR/pictures.json) says, by the drawings
// of pictures.mjs; a picture the content names that no rule draws stops the build.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { DRAWINGS, useRigs } from './pictures.mjs';
import { soundFor } from './sounds.mjs';

// ------------------------------------------------------------------ what the content names
// Fields that hold pictures: a picture part's sprite, the lists of pictures a behaviour picks
// from, the sliding puzzle's photo, the sleep button's picture an encounter sets (its entry in
// encounters.json). Other strings with a slash are object paths.
const PICTURE_FIELDS = new Set(['sprite', 'targetList', 'resultList', 'PuzzleImage', 'sleepPicture']);
// Every picture and sound the content names, each with the file that first names it.
export function resourcePaths(contentDir) {
  const sprites = new Map(), sounds = new Map();
  const isPath = (x) => typeof x === 'string' && /^[A-Za-z0-9_ ]+(\/[A-Za-z0-9_ .-]+)+$/.test(x);
  const visit = (v, key, file) => {
    if (Array.isArray(v)) return v.forEach((x) => visit(x, key, file));
    if (v && typeof v === 'object') {
      const clipLike = v.type === 'AudioSource';
      for (const [k, x] of Object.entries(v)) {
        // A sound is the clip of a sound part; other fields named after sounds hold the path of
        // the object that plays one.
        if (isPath(x) && k === 'clip' && clipLike) { if (!sounds.has(x)) sounds.set(x, file); }
        visit(x, k, file);
      }
      return;
    }
    if (isPath(v) && PICTURE_FIELDS.has(key) && !sprites.has(v)) sprites.set(v, file);
    // Operation arguments naming a sound, such as {"call": "SoundManager.Play", "arg": "Click"}, are sound names, not paths.
  };
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.json') && e.name !== 'pictures.json') visit(JSON.parse(fs.readFileSync(p, 'utf8')), null, path.relative(contentDir, p));
    }
  };
  walk(contentDir);
  // Pictures the game's code sets at run time ("BtnImg/Awake") are string literals in its sources.
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');
  const code = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) code(p);
      else if (/\.(cpp|h)$/.test(e.name))
        for (const m of fs.readFileSync(p, 'utf8').matchAll(/"((?:BtnImg|Img|Image|Sprite|UI|Title|Map|Stage|Mission|Card|Icon)[A-Za-z0-9_]*\/[A-Za-z0-9_ ]+)"/g))
          if (!sprites.has(m[1])) sprites.set(m[1], path.relative(root, p));
    }
  };
  for (const d of ['shell', 'location', 'stages', 'missions', 'puzzle']) code(path.join(root, d));
  for (const s of sounds.keys()) sprites.delete(s);
  return { sprites: [...sprites.keys()].sort(), sounds: [...sounds.keys()].sort(), namedBy: new Map([...sprites, ...sounds]) };
}

// ------------------------------------------------------------------ pictures
const svg = (w, h, body) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>\n`;

// The picture table (content/pictures.json): the first rule whose pattern matches the whole path.
export function pictureRules(contentDir) {
  // The drawn figures' parts are drawn from their rig document: the folder's own, else the game's.
  const rigFile = [contentDir, shippedDir()].map((d) => path.join(d, 'rigs.json')).find((f) => fs.existsSync(f));
  if (rigFile) useRigs(JSON.parse(fs.readFileSync(rigFile, 'utf8')));
  const file = path.join(contentDir, 'pictures.json');
  const table = JSON.parse(fs.readFileSync(file, 'utf8'));
  return table.pictures.map((r, i) => {
    if (!DRAWINGS[r.draw]) throw new Error(`${file}: pictures[${i}] ('${r.match}'): no drawing named '${r.draw}'`);
    return { ...r, re: new RegExp(r.match) };
  });
}
// The drawing for a path, or null when no rule of the table names one.
export function drawingFor(p, rules) {
  for (const r of rules) {
    const m = r.re.exec(p);
    if (!m || m[0] !== p) continue;
    const sub = (v) => (typeof v === 'string' ? v.replace(/\$(\d)/g, (_, k) => (m[Number(k)] || '').toLowerCase()) : v);
    const args = Object.fromEntries(Object.entries(r.args || {}).map(([k, v]) => [k, sub(v)]));
    return DRAWINGS[r.draw](args);
  }
  return null;
}

// ------------------------------------------------------------------ icons (PNG, drawn by hand)
function png(size, pixel) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; ++y) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; ++x) {
      const [r, g, b, a] = pixel(x / size, y / size);
      raw.set([r, g, b, a], y * (size * 4 + 1) + 1 + x * 4);
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => { let c = n; for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1; return c >>> 0; });
  const crc = (buf) => { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const c = Buffer.alloc(4); c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4); ihdr[8] = 8; ihdr[9] = 6;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
// A green tile with a white paw print.
function iconPixel(x, y) {
  const inside = (cx, cy, rx, ry) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
  const paw = inside(0.5, 0.6, 0.17, 0.14) || inside(0.31, 0.42, 0.07, 0.08) || inside(0.43, 0.33, 0.07, 0.08) ||
    inside(0.57, 0.33, 0.07, 0.08) || inside(0.69, 0.42, 0.07, 0.08);
  return paw ? [255, 255, 255, 255] : [63, 127, 74, 255];
}

const shippedDir = () => path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../content');

// ------------------------------------------------------------------ main
if (process.argv[1] && process.argv[1].endsWith('make-res.mjs')) {
  const [contentDir, outDir] = process.argv.slice(2);
  const { sprites, sounds, namedBy } = resourcePaths(contentDir);
  // Another content folder's table comes first; the game's own table draws what the game's code names.
  const shipped = shippedDir();
  // (The folder's own table read last: its rig document is the one drawn from.)
  const shippedRules = path.resolve(contentDir) === shipped ? [] : pictureRules(shipped);
  const rules = pictureRules(contentDir).concat(shippedRules);
  const written = [];
  const put = (rel, data) => {
    const file = path.join(outDir, 'res', rel);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, data);
    written.push(rel);
  };
  // Every picture the content names has a drawing of its own, or the site is not built.
  const missing = [];
  for (const p of sprites) {
    let d;
    try {
      d = drawingFor(p, rules);
    } catch (e) {
      missing.push(`${p} (named in ${namedBy.get(p)}): ${e.message}`); // a drawn figure's part with no art
      continue;
    }
    if (d) put(p + '.svg', d); else missing.push(`${p} (named in ${namedBy.get(p)}): no drawing in ${path.join(contentDir, 'pictures.json')}`);
  }
  for (const p of sounds) {
    const w = soundFor(p);
    if (w) put(p + '.wav', w); else missing.push(`${p} (named in ${namedBy.get(p)}): no sound is made for it in sounds.mjs`);
  }
  if (missing.length) {
    console.error(`make-res: ${missing.length} resource(s) the content names are not made:\n  ${missing.join('\n  ')}`);
    process.exit(1);
  }
  fs.writeFileSync(path.join(outDir, 'res', 'index.json'), JSON.stringify(written.sort()) + '\n');
  fs.mkdirSync(path.join(outDir, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(outDir, 'icons', 'icon.svg'), svg(512, 512, `<rect width="512" height="512" rx="96" fill="#3f7f4a"/>
    <g fill="#fff"><ellipse cx="256" cy="307" rx="87" ry="72"/><circle cx="159" cy="215" r="36"/><circle cx="220" cy="169" r="36"/><circle cx="292" cy="169" r="36"/><circle cx="353" cy="215" r="36"/></g>`));
  for (const s of [192, 512]) fs.writeFileSync(path.join(outDir, 'icons', `icon-${s}.png`), png(s, iconPixel));
  // Full bleed, the paw within the middle 80 % that every mask keeps: the launcher's own shape.
  fs.writeFileSync(path.join(outDir, 'icons', 'icon-maskable-512.png'), png(512, iconPixel));
  console.log(`resources: ${written.length} files for ${sprites.length} pictures and ${sounds.length} sounds named by the content`);
}
