// Puts the static site together: the page, the compiled core, the QR decoder, the generated
// pictures and sounds, the park's coordinates for the desk simulator, the security policy and
// the offline cache's file list.
//   node build-site.mjs --core DIR --out DIR [--content DIR] [--settings FILE]
//                       [--deploy --required SETTINGS.json]
// --settings takes the site's settings from FILE instead of site/settings.json; --deploy first
// checks them against the addresses the game needs (deploy-check.mjs) and stops with the list of
// problems.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { settingAddress } from './setting_address.mjs';
import { precompress } from './precompress.mjs';
import { packSounds } from './pack-sounds.mjs';
import { deployProblems } from './deploy-check.mjs';
import { writeContentVersion } from './content-version.mjs';
import { readSettingsFile, settingsProblems } from './settings-check.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const args = Object.fromEntries(process.argv.slice(2).reduce((a, v, i, all) => (v.startsWith('--') ? [...a, [v.slice(2), all[i + 1]]] : a), []));
const settingsFile = args.settings ? path.resolve(args.settings) : null;
// The settings, checked at every build against their schema: one line per key that is unknown or
// of the wrong form, one line for a file that cannot be read.
{
  const file = settingsFile || path.join(path.resolve(here, '../site'), 'settings.json');
  const rel = path.relative(process.cwd(), file);
  const shown = rel && !rel.startsWith('..') ? rel : file;
  const read = readSettingsFile(file);
  if (read.error) { console.error(`build-site: ${read.error.replace(file, shown)}`); process.exit(1); }
  const problems = settingsProblems(read.settings);
  if (problems.length) {
    console.error(`build-site: ${shown}: ${problems.length} setting${problems.length > 1 ? 's' : ''} refused (docs/settings.schema.json):`);
    for (const p of problems) console.error(`  ${p}`);
    process.exit(1);
  }
}
if ('deploy' in args) {
  if (!args.required) { console.error('build-site: --deploy needs --required SETTINGS.json (zootrail-headless settings)'); process.exit(2); }
  const required = JSON.parse(fs.readFileSync(args.required, 'utf8'));
  const file = settingsFile || path.join(path.resolve(here, '../site'), 'settings.json');
  const problems = deployProblems(readSettingsFile(file).settings, required);
  if (problems.length) {
    console.error(`build-site: ${path.relative(process.cwd(), file) || file} is not ready to deploy (${problems.length} problem${problems.length > 1 ? 's' : ''}):`);
    for (const p of problems) console.error(`  ${p}`);
    console.error('Set them (docs/deployment.md) and build again.');
    process.exit(1);
  }
}
if ('check-only' in args) process.exit(0);
const coreDir = path.resolve(args.core || path.join(root, 'build/web'));
const out = path.resolve(args.out || path.join(root, 'build/site'));
const contentDir = path.resolve(args.content || path.join(root, 'content'));
const siteSrc = path.join(root, 'hosts/web/site');

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
fs.cpSync(siteSrc, out, { recursive: true });
if (settingsFile) fs.copyFileSync(settingsFile, path.join(out, 'settings.json'));
for (const f of ['zootrail.js', 'zootrail.wasm']) fs.copyFileSync(path.join(coreDir, f), path.join(out, f));
// The content as data files beside the page: the scene list, every scene, data document (the
// course) and text table it names.
const sceneList = JSON.parse(fs.readFileSync(path.join(contentDir, 'scenes.json'), 'utf8'));
fs.mkdirSync(path.join(out, 'content'), { recursive: true });
fs.copyFileSync(path.join(contentDir, 'scenes.json'), path.join(out, 'content/scenes.json'));
const textFiles = Object.values(sceneList.texts || {});
for (const s of [...sceneList.scenes, ...[...Object.values(sceneList.data || {}), ...textFiles].map((file) => ({ file }))]) {
  const rel = path.posix.normalize(s.file);
  if (rel.startsWith('..') || path.isAbsolute(rel)) throw new Error(`content file outside the content folder: ${s.file}`);
  fs.mkdirSync(path.dirname(path.join(out, 'content', rel)), { recursive: true });
  fs.copyFileSync(path.join(contentDir, rel), path.join(out, 'content', rel));
}
// The course's park map picture (course.json "map"), when it names one: the desk draws the course
// on it, and the guidance's small map shows it when the course turns that on.
{
  const courseFile = (sceneList.data || {}).course;
  const course = courseFile ? JSON.parse(fs.readFileSync(path.join(contentDir, courseFile), 'utf8')) : {};
  const pic = course.map && course.map.picture;
  if (typeof pic === 'string') {
    const rel = path.posix.normalize(pic);
    if (!/^[A-Za-z0-9_][A-Za-z0-9_./-]*\.(png|jpe?g)$/.test(rel) || rel.startsWith('..')) {
      console.error(`build-site: ${courseFile}: map: field 'picture': must name a PNG or JPEG file in the content folder`);
      process.exit(1);
    }
    if (fs.existsSync(path.join(contentDir, rel))) {
      fs.mkdirSync(path.dirname(path.join(out, 'content', rel)), { recursive: true });
      fs.copyFileSync(path.join(contentDir, rel), path.join(out, 'content', rel));
    } else console.error(`build-site: ${courseFile}: map: field 'picture': no such file in the content folder: ${rel} (the game goes on without the map)`);
  }
}

const contentVersionNow = writeContentVersion(path.join(out, 'content'));

// The decoder from npm, served from our own origin.
const zxing = path.join(root, 'node_modules/zxing-wasm/dist');
fs.mkdirSync(path.join(out, 'vendor'), { recursive: true });
fs.copyFileSync(path.join(zxing, 'iife/reader/index.js'), path.join(out, 'vendor/zxing-reader.js'));
fs.copyFileSync(path.join(zxing, 'reader/zxing_reader.wasm'), path.join(out, 'vendor/zxing_reader.wasm'));

execFileSync(process.execPath, [path.join(here, 'make-res.mjs'), contentDir, out], { stdio: 'inherit' });
// The sounds as MP3 (a fifth of the WAV's bytes or less), which every phone browser plays.
const sounds = await packSounds(out);
console.log(`sounds: ${sounds.sounds} packed as ${sounds.format}, ${(sounds.wavBytes / 1024).toFixed(0)} KiB of WAV -> ${(sounds.shippedBytes / 1024).toFixed(0)} KiB`);

// Every other point the scenes aim the player at: objects with targetLat/targetLon (or lat/lon).
// The course's stations and mission spots reach the desk from the course itself.
const points = [];
const visit = (v, owner, kind) => {
  if (Array.isArray(v)) return v.forEach((x, i) => visit(x, owner, kind ? `${kind} ${i + 1}` : kind));
  if (!v || typeof v !== 'object') return;
  const name = typeof v.name === 'string' ? v.name : owner;
  const type = typeof v.type === 'string' ? v.type : kind;
  const lat = v.targetLat ?? v.lat, lon = v.targetLon ?? v.lon;
  if (typeof lat === 'number' && typeof lon === 'number' && Math.abs(lat) <= 90 && Math.abs(lon) <= 180 && (lat || lon))
    points.push({ label: [name, type].filter(Boolean).join(' · '), lat, lon });
  for (const [k, x] of Object.entries(v)) if (x && typeof x === 'object') visit(x, name, Array.isArray(x) ? `${type || ''} ${k}`.trim() : type);
};
for (const f of fs.readdirSync(path.join(contentDir, 'scenes'))) {
  if (f.endsWith('.json')) visit(JSON.parse(fs.readFileSync(path.join(contentDir, 'scenes', f), 'utf8')), f.replace(/\.json$/, ''), '');
}
const extra = path.join(siteSrc, 'park.json');
const park = fs.existsSync(extra) ? JSON.parse(fs.readFileSync(extra, 'utf8')) : {};
const seen = new Set((park.points || []).map((p) => `${p.lat},${p.lon}`));
park.points = [...(park.points || []), ...points.filter((p) => !seen.has(`${p.lat},${p.lon}`) && seen.add(`${p.lat},${p.lon}`))];
fs.writeFileSync(path.join(out, 'park.json'), JSON.stringify(park, null, 1) + '\n');

// Scripts and connections only from this origin and the configured servers.
const settings = JSON.parse(fs.readFileSync(path.join(out, 'settings.json'), 'utf8'));
const origins = new Set();
for (const [k, v] of Object.entries(settings)) {
  const a = settingAddress(v);
  if (a.error) {
    console.error(`build-site: settings.json: field '${k}': refused, ${a.error}`);
    process.exit(1);
  }
  if (a.origin) origins.add(a.origin);
}
const remote = [...origins].join(' ');
const csp = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  `connect-src 'self'${remote ? ' ' + remote : ''}`,
  "img-src 'self' data: blob:",
  "media-src 'self' blob: mediastream:",
  "style-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
const indexFile = path.join(out, 'index.html');
// What the start needs is asked for at once with the page, not a round trip or two later, when
// the scripts ask (a slow link's round trips cost more than its bytes): the core, the settings,
// the picture list, the scene list, the title scene and the data documents. The other scenes
// come when first wanted, or while the phone idles after the start (app.js).
// The core first (index.html says why the order).
const preloadLink = (f, high) => `<link rel="preload" href="${encodeURI(f)}" as="fetch" crossorigin${high ? ' fetchpriority="high"' : ''}>`;
const preload = ['settings.json', 'res/index.json', 'content/scenes.json',
  ...[sceneList.scenes[0].file, ...Object.values(sceneList.data || {}), ...textFiles].map((f) => 'content/' + path.posix.normalize(f))]
  .map((f) => preloadLink(f, false)).join('\n');
fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace('@CSP@', csp)
  .replace('<!--@PRELOAD-CORE@-->', preloadLink('zootrail.wasm', true)).replace('<!--@PRELOAD@-->', preload));
fs.writeFileSync(path.join(out, 'csp.txt'), csp + '\n');

// The offline cache: every file but the worker itself and the notes for the server.
const files = [];
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else files.push(path.relative(out, p).split(path.sep).join('/'));
  }
};
walk(out);
const cached = files.filter((f) => f !== 'sw.js' && f !== 'csp.txt' && f !== 'res/sounds.json').sort();
const digest = crypto.createHash('sha256');
for (const f of cached) digest.update(f).update(fs.readFileSync(path.join(out, f)));
const swFile = path.join(out, 'sw.js');
fs.writeFileSync(swFile, fs.readFileSync(swFile, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(digest.digest('hex').slice(0, 16)))
  .replace('@FILES@', JSON.stringify(['./', ...cached])));

// Brotli and gzip copies beside the text files, for servers that send them as they are.
const packed = precompress(out);

let bytes = 0;
for (const f of files) bytes += fs.statSync(path.join(out, f)).size;
console.log(`site: ${files.length} files, content version ${contentVersionNow}, ${(bytes / 1024).toFixed(0)} KiB in ${path.relative(root, out)}; ${points.length} park points; ` +
  `${packed.files} text files precompressed, ${(packed.raw / 1024).toFixed(0)} KiB -> ${(packed.br / 1024).toFixed(0)} KiB brotli`);
