// Draws the game's pictures (SVG) and synthesises its sounds (WAV) for every resource path the
// content names, plus the app icons. Run by build-site.mjs:
//   node make-res.mjs CONTENT_DIR OUT_DIR
// A path gets a drawing by what its name says (an animal, a button, a panel, a station ...);
// a path that says nothing we know gets no file, and the page draws its neutral placeholder.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// ------------------------------------------------------------------ what the content names
export function resourcePaths(contentDir) {
  const sprites = new Set(), sounds = new Set();
  const visit = (v, key) => {
    if (Array.isArray(v)) return v.forEach((x) => visit(x, key));
    if (v && typeof v === 'object') {
      const clipLike = v.type === 'AudioSource';
      for (const [k, x] of Object.entries(v)) {
        if (typeof x === 'string' && /^[A-Za-z0-9_ ]+(\/[A-Za-z0-9_ .-]+)+$/.test(x)) {
          if (k === 'clip' || clipLike || /sound|clip/i.test(k)) sounds.add(x);
          else if (!x.startsWith('scenes/')) sprites.add(x);
        }
        visit(x, k);
      }
      return;
    }
    // Operation arguments such as {"call": "X.SetPicture", "arg": "BtnImg/Awake"}, and lists of
    // pictures a behaviour picks from ("targetList": ["Mission/Target1", ...]).
    if (typeof v === 'string' && key && /^[A-Za-z0-9_]+\/[A-Za-z0-9_ .-]+$/.test(v)) {
      if (/sound|clip/i.test(key)) sounds.add(v);
      else if (key === 'arg' || /list|sprite|image|picture/i.test(key)) sprites.add(v);
    }
  };
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.json')) visit(JSON.parse(fs.readFileSync(p, 'utf8')));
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
        for (const m of fs.readFileSync(p, 'utf8').matchAll(/"((?:BtnImg|Img|Image|Sprite|UI|Title|Map|Stage|Mission|Card|Icon)[A-Za-z0-9_]*\/[A-Za-z0-9_ ]+)"/g)) sprites.add(m[1]);
    }
  };
  for (const d of ['shell', 'location', 'stages', 'missions', 'puzzle']) code(path.join(root, d));
  for (const s of sounds) sprites.delete(s);
  return { sprites: [...sprites].sort(), sounds: [...sounds].sort() };
}

// ------------------------------------------------------------------ pictures
const hash = (s) => { let h = 2166136261; for (const c of s) h = Math.imul(h ^ c.codePointAt(0), 16777619); return h >>> 0; };
const svg = (w, h, body) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>\n`;

const ANIMALS = {
  rabbit: (c) => `<ellipse cx="205" cy="120" rx="34" ry="100" fill="${c}"/><ellipse cx="307" cy="120" rx="34" ry="100" fill="${c}"/>
    <ellipse cx="205" cy="130" rx="16" ry="70" fill="#f6c1cc"/><ellipse cx="307" cy="130" rx="16" ry="70" fill="#f6c1cc"/>
    <circle cx="256" cy="300" r="150" fill="${c}"/>` + face('#f6c1cc'),
  panda: () => `<circle cx="140" cy="160" r="58" fill="#222"/><circle cx="372" cy="160" r="58" fill="#222"/>
    <circle cx="256" cy="290" r="165" fill="#fff" stroke="#222" stroke-width="8"/>
    <ellipse cx="196" cy="270" rx="40" ry="52" fill="#222" transform="rotate(-25 196 270)"/>
    <ellipse cx="316" cy="270" rx="40" ry="52" fill="#222" transform="rotate(25 316 270)"/>
    <circle cx="200" cy="272" r="14" fill="#fff"/><circle cx="312" cy="272" r="14" fill="#fff"/>
    <ellipse cx="256" cy="345" rx="26" ry="18" fill="#222"/><path d="M226 385 Q256 410 286 385" stroke="#222" stroke-width="8" fill="none"/>`,
  elephant: () => `<ellipse cx="120" cy="260" rx="100" ry="130" fill="#9fb4c7"/><ellipse cx="392" cy="260" rx="100" ry="130" fill="#9fb4c7"/>
    <circle cx="256" cy="240" r="140" fill="#b7c8d8"/><path d="M226 300 Q220 430 300 470 Q320 460 300 440 Q262 410 286 300 Z" fill="#b7c8d8"/>
    <circle cx="206" cy="220" r="16" fill="#2b2b2b"/><circle cx="306" cy="220" r="16" fill="#2b2b2b"/>
    <path d="M196 330 Q170 380 150 350" stroke="#fffbe8" stroke-width="16" fill="none" stroke-linecap="round"/>
    <path d="M316 330 Q342 380 362 350" stroke="#fffbe8" stroke-width="16" fill="none" stroke-linecap="round"/>`,
  tiger: () => `<circle cx="140" cy="140" r="50" fill="#f29a2e"/><circle cx="372" cy="140" r="50" fill="#f29a2e"/>
    <circle cx="256" cy="280" r="170" fill="#f29a2e"/><ellipse cx="256" cy="350" rx="100" ry="80" fill="#fff4e0"/>
    <path d="M256 112 L240 170 L272 170 Z M120 250 L190 270 L120 290 Z M392 250 L322 270 L392 290 Z" fill="#3a2a1a"/>` + face('#e7735d'),
  gorilla: () => `<circle cx="256" cy="270" r="175" fill="#4a4a52"/><circle cx="100" cy="260" r="40" fill="#4a4a52"/><circle cx="412" cy="260" r="40" fill="#4a4a52"/>
    <ellipse cx="256" cy="310" rx="120" ry="110" fill="#8d8079"/><circle cx="210" cy="240" r="16" fill="#1c1c1c"/><circle cx="302" cy="240" r="16" fill="#1c1c1c"/>
    <ellipse cx="256" cy="320" rx="44" ry="22" fill="#4a4a52"/><path d="M216 380 Q256 400 296 380" stroke="#1c1c1c" stroke-width="8" fill="none"/>`,
  seagull: () => `<path d="M40 300 Q150 180 256 290 Q362 180 472 300 Q362 250 256 330 Q150 250 40 300 Z" fill="#fff" stroke="#7b8a99" stroke-width="6"/>
    <circle cx="256" cy="250" r="70" fill="#fff" stroke="#7b8a99" stroke-width="6"/><path d="M300 250 L370 268 L300 282 Z" fill="#f5b82e"/>
    <circle cx="270" cy="235" r="10" fill="#222"/>`,
  alligator: () => `<path d="M40 300 Q60 190 256 200 L470 240 Q490 270 470 300 L256 330 Q60 360 40 300 Z" fill="#5f9e4f"/>
    <path d="M260 300 L470 290" stroke="#2e5a26" stroke-width="8"/><path d="M280 300 l12 -18 l12 18 l12 -18 l12 18 l12 -18 l12 18 l12 -18 l12 18" fill="#fff"/>
    <circle cx="200" cy="220" r="30" fill="#5f9e4f"/><circle cx="204" cy="216" r="13" fill="#222"/>
    <circle cx="110" cy="300" r="10" fill="#2e5a26"/><circle cx="150" cy="280" r="10" fill="#2e5a26"/><circle cx="150" cy="320" r="10" fill="#2e5a26"/>`,
  giraffe: () => `<rect x="226" y="200" width="60" height="300" fill="#f2c14e"/><ellipse cx="256" cy="160" rx="110" ry="80" fill="#f2c14e"/>
    <rect x="200" y="50" width="14" height="60" fill="#b07a2a"/><rect x="298" y="50" width="14" height="60" fill="#b07a2a"/>
    <circle cx="207" cy="50" r="14" fill="#b07a2a"/><circle cx="305" cy="50" r="14" fill="#b07a2a"/>
    <circle cx="236" cy="300" r="16" fill="#b07a2a"/><circle cx="270" cy="380" r="18" fill="#b07a2a"/><circle cx="240" cy="450" r="14" fill="#b07a2a"/>
    <circle cx="220" cy="150" r="12" fill="#222"/><circle cx="292" cy="150" r="12" fill="#222"/><ellipse cx="256" cy="200" rx="50" ry="22" fill="#e6a93a"/>`,
};
const face = (nose) => `<circle cx="206" cy="270" r="18" fill="#2b2b2b"/><circle cx="306" cy="270" r="18" fill="#2b2b2b"/>
  <circle cx="212" cy="264" r="6" fill="#fff"/><circle cx="312" cy="264" r="6" fill="#fff"/>
  <ellipse cx="256" cy="330" rx="20" ry="14" fill="${nose}"/><path d="M226 360 Q256 385 286 360" stroke="#2b2b2b" stroke-width="7" fill="none" stroke-linecap="round"/>
  <circle cx="170" cy="330" r="22" fill="#f7a8b5" opacity=".55"/><circle cx="342" cy="330" r="22" fill="#f7a8b5" opacity=".55"/>`;
const ANIMAL_NAMES = [
  ['rabbit', /rabbit|토끼/i], ['panda', /panda|판다/i], ['elephant', /elephant|코끼리/i], ['tiger', /tiger|호랑이/i],
  ['gorilla', /gorill?a|고릴라/i], ['seagull', /seagull?|갈매기/i], ['alligator', /all?igator|aligator|악어/i], ['giraffe', /giraffe|기린/i],
];
const PALETTE = ['#4f9a5a', '#e08a3c', '#3f7fbf', '#c9544d', '#8a62b8', '#2f9e9a', '#d4a72c'];

function animal(kind) {
  const colours = { rabbit: '#f5f0ea' };
  return svg(512, 512, `<circle cx="256" cy="256" r="250" fill="#e9f3dc"/>` + ANIMALS[kind](colours[kind] || '#ddd'));
}
function button(name) {
  const c = PALETTE[hash(name) % PALETTE.length];
  const dark = /lock|off|disable|dc$/i.test(name);
  const fill = dark ? '#9a9488' : c;
  return svg(360, 120, `<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity=".35"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient></defs>
    <rect x="6" y="10" width="348" height="104" rx="52" fill="#000" opacity=".18"/>
    <rect x="6" y="4" width="348" height="104" rx="52" fill="${fill}"/><rect x="14" y="10" width="332" height="50" rx="25" fill="url(#g)"/>
    ${/back|return|prev/i.test(name) ? '<path d="M210 30 L150 56 L210 82 M152 56 H230" stroke="#fff" stroke-width="14" fill="none" stroke-linecap="round" stroke-linejoin="round" transform="translate(-10 0)"/>' : ''}
    ${/lock/i.test(name) ? '<rect x="160" y="44" width="40" height="34" rx="6" fill="#fff"/><path d="M168 46 v-10 a12 12 0 0 1 24 0 v10" stroke="#fff" stroke-width="6" fill="none"/>' : ''}`);
}
function panel() {
  return svg(600, 400, `<rect x="8" y="12" width="584" height="380" rx="36" fill="#000" opacity=".18"/>
    <rect x="8" y="6" width="584" height="380" rx="36" fill="#fffaf0" stroke="#c9b78f" stroke-width="8"/>
    <rect x="28" y="26" width="544" height="340" rx="24" fill="none" stroke="#e8dcc0" stroke-width="4" stroke-dasharray="14 10"/>`);
}
function background() {
  return svg(720, 1280, `<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe3f5"/><stop offset="1" stop-color="#eaf6ee"/></linearGradient></defs>
    <rect width="720" height="1280" fill="url(#sky)"/><circle cx="590" cy="170" r="70" fill="#ffe38a"/>
    <ellipse cx="160" cy="200" rx="90" ry="34" fill="#fff" opacity=".9"/><ellipse cx="420" cy="300" rx="70" ry="26" fill="#fff" opacity=".8"/>
    <path d="M0 880 Q180 800 360 860 T720 840 V1280 H0 Z" fill="#8cc47a"/><path d="M0 980 Q240 920 440 990 T720 960 V1280 H0 Z" fill="#6fae5f"/>
    <g fill="#4d8a45"><circle cx="90" cy="830" r="60"/><circle cx="150" cy="800" r="50"/><circle cx="620" cy="820" r="64"/><circle cx="560" cy="850" r="44"/></g>
    <g fill="#7a5433"><rect x="110" y="860" width="18" height="70"/><rect x="608" y="870" width="18" height="70"/></g>
    <path d="M300 1280 Q340 1100 360 990 Q380 1100 420 1280 Z" fill="#e9d8ae"/>
    <g fill="#5a8f4f" opacity=".6"><circle cx="60" cy="1180" r="8"/><circle cx="200" cy="1120" r="6"/><circle cx="560" cy="1150" r="8"/><circle cx="660" cy="1220" r="6"/></g>`);
}
function logo() {
  const paw = (x, y, s) => `<g transform="translate(${x} ${y}) scale(${s})" fill="#fff"><ellipse cx="0" cy="14" rx="26" ry="22"/>
    <circle cx="-26" cy="-14" r="10"/><circle cx="-9" cy="-26" r="10"/><circle cx="9" cy="-26" r="10"/><circle cx="26" cy="-14" r="10"/></g>`;
  return svg(600, 300, `<rect x="20" y="30" width="560" height="240" rx="120" fill="#3f7f4a"/><rect x="36" y="46" width="528" height="208" rx="104" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="4 14" stroke-linecap="round"/>
    <g transform="translate(130 150) scale(.32) translate(-256 -256)">${ANIMALS.panda()}</g>
    <g transform="translate(470 150) scale(.32) translate(-256 -256)">${ANIMALS.tiger()}</g>
    ${paw(300, 150, 1.6)}`);
}
function station(name) {
  const n = (/(\d+)/.exec(name) || [, '?'])[1];
  return svg(240, 300, `<rect x="108" y="120" width="24" height="170" fill="#7a5433"/>
    <rect x="20" y="20" width="200" height="130" rx="20" fill="#f2c14e" stroke="#7a5433" stroke-width="8"/>
    <text x="120" y="112" font-family="sans-serif" font-size="90" font-weight="bold" text-anchor="middle" fill="#5a3d22">${n}</text>`);
}
function mark(name) {
  const ok = /clear|right|ok|o$/i.test(name);
  return svg(256, 256, ok
    ? `<circle cx="128" cy="128" r="110" fill="#4f9a5a"/><path d="M70 132 L112 174 L188 90" stroke="#fff" stroke-width="26" fill="none" stroke-linecap="round" stroke-linejoin="round"/>`
    : `<circle cx="128" cy="128" r="110" fill="#c9544d"/><path d="M84 84 L172 172 M172 84 L84 172" stroke="#fff" stroke-width="26" stroke-linecap="round"/>`);
}
function heart() {
  return svg(256, 256, `<path d="M128 220 C20 150 20 60 80 50 C110 45 124 70 128 84 C132 70 146 45 176 50 C236 60 236 150 128 220 Z" fill="#e5484d" stroke="#9e2a2e" stroke-width="8"/>`);
}
function arrow() {
  return svg(256, 256, `<path d="M128 16 L216 140 H160 V240 H96 V140 H40 Z" fill="#e08a3c" stroke="#8a4f1c" stroke-width="8" stroke-linejoin="round"/>`);
}
// A walking route over the park: a dashed path between a few stops.
function route(name) {
  const h = hash(name);
  const pts = [0, 1, 2, 3, 4].map((i) => [40 + i * 44, 60 + ((h >> (i * 3)) % 7) * 22]);
  const d = pts.map((p, i) => (i ? 'L' : 'M') + p[0] + ' ' + p[1]).join(' ');
  return svg(256, 256, `<rect x="8" y="8" width="240" height="240" rx="24" fill="#dcebc9"/>` +
    `<path d="${d}" fill="none" stroke="#c98a3c" stroke-width="10" stroke-dasharray="16 10" stroke-linecap="round"/>` +
    pts.map((p) => `<circle cx="${p[0]}" cy="${p[1]}" r="12" fill="#3f7f4a" stroke="#fff" stroke-width="4"/>`).join(''));
}
function curtain() {
  return svg(256, 256, `<rect x="0" y="0" width="256" height="256" rx="12" fill="#b5483f"/>` +
    [32, 96, 160, 224].map((x) => `<rect x="${x - 10}" y="0" width="20" height="256" fill="#8f342d" opacity=".6"/>`).join('') +
    `<rect x="0" y="0" width="256" height="24" fill="#d9a441"/>`);
}
function padlock() {
  return svg(256, 256, `<rect x="24" y="24" width="208" height="208" rx="36" fill="#f3ead8" opacity=".92"/>` +
    `<path d="M88 120 V92 a40 40 0 0 1 80 0 V120" fill="none" stroke="#7a6a55" stroke-width="18" stroke-linecap="round"/>` +
    `<rect x="68" y="116" width="120" height="92" rx="16" fill="#c9a25a" stroke="#7a6a55" stroke-width="8"/>` +
    `<circle cx="128" cy="156" r="12" fill="#7a6a55"/><rect x="122" y="160" width="12" height="26" rx="4" fill="#7a6a55"/>`);
}
function generic(name) {
  const c = PALETTE[hash(name) % PALETTE.length];
  return svg(256, 256, `<rect x="8" y="8" width="240" height="240" rx="40" fill="${c}" opacity=".85"/><circle cx="128" cy="128" r="60" fill="#fff" opacity=".5"/>`);
}

// A drawing for a path, or null when its name says nothing we can draw.
export function drawingFor(p) {
  const name = p.split('/').pop();
  for (const [kind, re] of ANIMAL_NAMES) if (re.test(name) || re.test(p)) return animal(kind);
  if (/background|\bbg\b/i.test(name)) return background();
  if (/logo/i.test(name)) return logo();
  if (/panel|popup|dialog|window|board|warning|notice|toast|guide|page|frame/i.test(name)) return panel();
  if (/route|map/i.test(name)) return route(name);
  if (/(^|[^c])lock/i.test(name)) return padlock();  // not a clock
  if (/cover|curtain/i.test(name)) return curtain();
  if (/^btn|button/i.test(p)) return button(name);
  if (/stage|station/i.test(name)) return station(name);
  if (/heart|hp/i.test(name)) return heart();
  if (/arrow|needle|compass/i.test(name)) return arrow();
  if (/clear|right|wrong|^o$|^x$/i.test(name)) return mark(name);
  // Anything else the content names still gets a picture of its own colour.
  return generic(name);
}

// ------------------------------------------------------------------ sounds
const RATE = 16000;
function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((s, i) => data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, s)) * 30000), i * 2));
  const h = Buffer.alloc(44);
  h.write('RIFF', 0); h.writeUInt32LE(36 + data.length, 4); h.write('WAVE', 8); h.write('fmt ', 12);
  h.writeUInt32LE(16, 16); h.writeUInt16LE(1, 20); h.writeUInt16LE(1, 22); h.writeUInt32LE(RATE, 24);
  h.writeUInt32LE(RATE * 2, 28); h.writeUInt16LE(2, 32); h.writeUInt16LE(16, 34); h.write('data', 36); h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}
// Notes: [frequency Hz (0 = noise), start s, length s, volume, shape]
function render(notes, seconds) {
  const out = new Float32Array(Math.ceil(seconds * RATE));
  let seed = 1;
  const noise = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 31) - 1;
  for (const [f, t0, len, vol, shape = 'sine'] of notes) {
    const a = Math.floor(t0 * RATE), n = Math.floor(len * RATE);
    for (let i = 0; i < n && a + i < out.length; ++i) {
      const t = i / RATE;
      const env = Math.min(1, i / (0.005 * RATE)) * Math.exp((-3 * i) / n);
      const ph = 2 * Math.PI * f * t;
      const v = f === 0 ? noise() : shape === 'square' ? Math.sign(Math.sin(ph)) * 0.5 : shape === 'tri' ? (2 / Math.PI) * Math.asin(Math.sin(ph)) : Math.sin(ph);
      out[a + i] += v * vol * env;
    }
  }
  return out;
}
const melody = (notes, beat, vol = 0.25) => notes.map((f, i) => [f, i * beat, beat * 0.95, vol, 'tri']);
const C5 = 523.25, D5 = 587.33, E5 = 659.25, F5 = 698.46, G5 = 783.99, A5 = 880, C6 = 1046.5, G4 = 392, A4 = 440, E4 = 329.63;
const SOUNDS = {
  click: () => render([[1800, 0, 0.04, 0.6, 'square']], 0.06),
  paper: () => render([[0, 0, 0.25, 0.35]], 0.3),
  lock: () => render([[900, 0, 0.05, 0.5, 'square'], [600, 0.08, 0.08, 0.5, 'square']], 0.2),
  bomb: () => render([[0, 0, 0.7, 0.9], [60, 0, 0.6, 0.8]], 0.75),
  result: () => render(melody([C5, E5, G5, C6], 0.12, 0.35), 0.6),
  rightanswer: () => render(melody([E5, A5], 0.12, 0.4), 0.3),
  wronganswer: () => render([[220, 0, 0.35, 0.4, 'square'], [180, 0.15, 0.3, 0.4, 'square']], 0.5),
  titlebgm: () => render(melody([C5, E5, G5, E5, F5, A5, G5, E5, D5, F5, E5, C5, D5, G4, C5, C5], 0.25, 0.18)
    .concat(melody([C5 / 2, C5 / 2, F5 / 4, F5 / 4, G4 / 2, G4 / 2, C5 / 2, C5 / 2], 0.5, 0.12)), 4),
  mission5: () => render(melody([A4, C5, E5, C5, G4, C5, E5, C5, A4, C5, E5, A5, G5, E5, C5, E4], 0.18, 0.2), 2.88),
  rabbit: () => render([[1400, 0, 0.08, 0.4], [1600, 0.1, 0.08, 0.4]], 0.2),
  panda: () => render([[300, 0, 0.3, 0.5, 'tri'], [260, 0.25, 0.3, 0.4, 'tri']], 0.6),
  elephant: () => render([[420, 0, 0.7, 0.5, 'square'], [520, 0.1, 0.6, 0.3, 'square']], 0.8),
  tiger: () => render([[110, 0, 0.7, 0.7, 'square'], [0, 0, 0.7, 0.3]], 0.8),
  gorila: () => render([[140, 0, 0.15, 0.6, 'tri'], [140, 0.2, 0.15, 0.6, 'tri'], [140, 0.4, 0.15, 0.6, 'tri']], 0.6),
  giraffe: () => render([[700, 0, 0.25, 0.4], [500, 0.25, 0.25, 0.4]], 0.5),
  aligator: () => render([[90, 0, 0.5, 0.6, 'square']], 0.55),
};
export function soundFor(p) {
  const key = p.split('/').pop().toLowerCase().replace(/[^a-z0-9]/g, '');
  const make = SOUNDS[key] || SOUNDS[key.replace('gorilla', 'gorila').replace('alligator', 'aligator')];
  if (make) return wav(make());
  const f = 400 + (hash(p) % 8) * 90;
  return wav(render([[f, 0, 0.15, 0.4, 'tri'], [f * 1.5, 0.12, 0.15, 0.3, 'tri']], 0.3));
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

// ------------------------------------------------------------------ main
if (process.argv[1] && process.argv[1].endsWith('make-res.mjs')) {
  const [contentDir, outDir] = process.argv.slice(2);
  const { sprites, sounds } = resourcePaths(contentDir);
  const written = [];
  const put = (rel, data) => {
    const file = path.join(outDir, 'res', rel);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, data);
    written.push(rel);
  };
  for (const p of sprites) { const d = drawingFor(p); if (d) put(p + '.svg', d); }
  for (const p of sounds) put(p + '.wav', soundFor(p));
  fs.writeFileSync(path.join(outDir, 'res', 'index.json'), JSON.stringify(written.sort()) + '\n');
  fs.mkdirSync(path.join(outDir, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(outDir, 'icons', 'icon.svg'), svg(512, 512, `<rect width="512" height="512" rx="96" fill="#3f7f4a"/>
    <g fill="#fff"><ellipse cx="256" cy="307" rx="87" ry="72"/><circle cx="159" cy="215" r="36"/><circle cx="220" cy="169" r="36"/><circle cx="292" cy="169" r="36"/><circle cx="353" cy="215" r="36"/></g>`));
  for (const s of [192, 512]) fs.writeFileSync(path.join(outDir, 'icons', `icon-${s}.png`), png(s, iconPixel));
  console.log(`resources: ${written.length} files for ${sprites.length} pictures and ${sounds.length} sounds named by the content`);
}
