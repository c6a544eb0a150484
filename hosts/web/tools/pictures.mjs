// The game's pictures, drawn as SVG in one style: flat shapes with a soft dark outline, rounded
// corners, the park's palette. content/pictures.json says which drawing each picture the content
// names gets (a rule per family: a pattern over the picture's path, a drawing, its parameters);
// each drawing here takes those parameters.
const INK = '#3d3a33';
const svg = (w, h, body, extra = '') =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"${extra}>${body}</svg>\n`;
const line = (w = 6) => `stroke="${INK}" stroke-width="${w}" stroke-linejoin="round" stroke-linecap="round"`;
const star = (cx, cy, r, fill = '#ffd84a') => {
  const p = [];
  for (let i = 0; i < 10; ++i) {
    const a = -Math.PI / 2 + (i * Math.PI) / 5, rr = i % 2 ? r * 0.45 : r;
    p.push(`${(cx + rr * Math.cos(a)).toFixed(1)},${(cy + rr * Math.sin(a)).toFixed(1)}`);
  }
  return `<polygon points="${p.join(' ')}" fill="${fill}" ${line(4)}/>`;
};
const text = (x, y, s, size, fill = INK, weight = 'bold') =>
  `<text x="${x}" y="${y}" font-family="NanumGothic, sans-serif" font-size="${size}" font-weight="${weight}" text-anchor="middle" dominant-baseline="central" fill="${fill}">${s}</text>`;

// ------------------------------------------------------------------ animals
// Each animal: its head and body drawn on a 512 box without eyes, where its eyes sit, its fur.
const ANIMALS = {
  rabbit: {
    fur: '#f5f0ea', eyes: [[206, 270], [306, 270]], nose: '#f6a5b5',
    body: (c) => `<ellipse cx="205" cy="120" rx="34" ry="100" fill="${c}" ${line()}/><ellipse cx="307" cy="120" rx="34" ry="100" fill="${c}" ${line()}/>
      <ellipse cx="205" cy="130" rx="15" ry="70" fill="#f6c1cc"/><ellipse cx="307" cy="130" rx="15" ry="70" fill="#f6c1cc"/>
      <circle cx="256" cy="300" r="150" fill="${c}" ${line()}/>`,
  },
  panda: {
    fur: '#ffffff', eyes: [[200, 272], [312, 272]], nose: '#222',
    body: () => `<circle cx="140" cy="160" r="58" fill="#2b2b2b"/><circle cx="372" cy="160" r="58" fill="#2b2b2b"/>
      <circle cx="256" cy="290" r="165" fill="#fff" ${line()}/>
      <ellipse cx="196" cy="270" rx="40" ry="52" fill="#2b2b2b" transform="rotate(-25 196 270)"/>
      <ellipse cx="316" cy="270" rx="40" ry="52" fill="#2b2b2b" transform="rotate(25 316 270)"/>`,
    eyeColour: '#fff',
  },
  elephant: {
    fur: '#b7c8d8', eyes: [[206, 220], [306, 220]], nose: null,
    body: () => `<ellipse cx="120" cy="260" rx="100" ry="130" fill="#9fb4c7" ${line()}/><ellipse cx="392" cy="260" rx="100" ry="130" fill="#9fb4c7" ${line()}/>
      <circle cx="256" cy="240" r="140" fill="#b7c8d8" ${line()}/>
      <path d="M226 300 Q220 430 300 470 Q320 460 300 440 Q262 410 286 300 Z" fill="#b7c8d8" ${line()}/>
      <path d="M196 330 Q170 380 150 350" stroke="#fffbe8" stroke-width="16" fill="none" stroke-linecap="round"/>
      <path d="M316 330 Q342 380 362 350" stroke="#fffbe8" stroke-width="16" fill="none" stroke-linecap="round"/>`,
  },
  tiger: {
    fur: '#f29a2e', eyes: [[206, 262], [306, 262]], nose: '#e7735d',
    body: () => `<circle cx="140" cy="140" r="50" fill="#f29a2e" ${line()}/><circle cx="372" cy="140" r="50" fill="#f29a2e" ${line()}/>
      <circle cx="256" cy="280" r="170" fill="#f29a2e" ${line()}/><ellipse cx="256" cy="350" rx="100" ry="80" fill="#fff4e0"/>
      <path d="M256 112 L240 170 L272 170 Z M90 250 L170 270 L90 290 Z M422 250 L342 270 L422 290 Z M120 200 L180 225 L115 225 Z M392 200 L332 225 L397 225 Z" fill="#3a2a1a"/>`,
  },
  gorilla: {
    fur: '#4a4a52', eyes: [[210, 240], [302, 240]], nose: null,
    body: () => `<circle cx="100" cy="260" r="40" fill="#4a4a52" ${line()}/><circle cx="412" cy="260" r="40" fill="#4a4a52" ${line()}/>
      <circle cx="256" cy="270" r="175" fill="#4a4a52" ${line()}/>
      <ellipse cx="256" cy="310" rx="120" ry="110" fill="#8d8079"/>
      <ellipse cx="256" cy="320" rx="44" ry="22" fill="#4a4a52"/>`,
    eyeColour: '#1c1c1c',
  },
  seagull: {
    fur: '#ffffff', eyes: [[276, 232]], nose: null,
    body: (c, pose) => {
      const wings = pose === 'fly'
        ? `<path d="M240 290 Q140 120 30 150 Q120 220 200 320 Z" fill="#fff" ${line()}/><path d="M280 290 Q380 120 490 150 Q400 220 320 320 Z" fill="#fff" ${line()}/>`
        : `<path d="M40 300 Q150 200 256 290 Q362 200 472 300 Q362 270 256 340 Q150 270 40 300 Z" fill="#fff" ${line()}/>`;
      const legs = pose === 'land' ? `<path d="M236 400 V470 M276 400 V470 M220 470 H252 M260 470 H292" stroke="#f5b82e" stroke-width="10" stroke-linecap="round"/>` : '';
      return `${legs}${wings}<ellipse cx="256" cy="330" rx="70" ry="80" fill="#fff" ${line()}/>
        <circle cx="256" cy="250" r="70" fill="#fff" ${line()}/><path d="M316 250 L390 266 L316 282 Z" fill="#f5b82e" ${line(4)}/>
        <path d="M150 300 Q256 250 362 300" fill="none" stroke="#9aa8b6" stroke-width="8"/>`;
    },
  },
  alligator: {
    fur: '#5f9e4f', eyes: [[200, 214]], nose: null,
    body: () => `<path d="M40 300 Q60 190 256 200 L470 240 Q490 270 470 300 L256 330 Q60 360 40 300 Z" fill="#5f9e4f" ${line()}/>
      <path d="M260 300 L470 290" stroke="#2e5a26" stroke-width="8"/>
      <path d="M280 300 l12 -18 l12 18 l12 -18 l12 18 l12 -18 l12 18 l12 -18 l12 18" fill="#fff" ${line(3)}/>
      <circle cx="200" cy="220" r="32" fill="#5f9e4f" ${line()}/>
      <g fill="#2e5a26"><circle cx="110" cy="300" r="10"/><circle cx="150" cy="280" r="10"/><circle cx="150" cy="320" r="10"/><circle cx="190" cy="300" r="10"/></g>`,
  },
  giraffe: {
    fur: '#f2c14e', eyes: [[220, 150], [292, 150]], nose: null,
    body: () => `<rect x="226" y="200" width="60" height="300" fill="#f2c14e" ${line()}/><ellipse cx="256" cy="160" rx="110" ry="80" fill="#f2c14e" ${line()}/>
      <rect x="200" y="50" width="14" height="60" fill="#b07a2a"/><rect x="298" y="50" width="14" height="60" fill="#b07a2a"/>
      <circle cx="207" cy="50" r="14" fill="#b07a2a"/><circle cx="305" cy="50" r="14" fill="#b07a2a"/>
      <circle cx="246" cy="300" r="16" fill="#b07a2a"/><circle cx="270" cy="380" r="18" fill="#b07a2a"/><circle cx="246" cy="450" r="14" fill="#b07a2a"/>
      <ellipse cx="256" cy="200" rx="50" ry="22" fill="#e6a93a"/>`,
  },
  bear: {
    fur: '#8a5a3b', eyes: [[212, 250], [300, 250]], nose: '#2b2b2b',
    body: (c) => `<circle cx="150" cy="150" r="55" fill="${c}" ${line()}/><circle cx="362" cy="150" r="55" fill="${c}" ${line()}/>
      <circle cx="256" cy="280" r="165" fill="${c}" ${line()}/><ellipse cx="256" cy="330" rx="70" ry="55" fill="#d9b38c"/>`,
  },
  bird: {
    fur: '#6fb7e8', eyes: [[226, 230]], nose: null,
    body: (c) => `<ellipse cx="256" cy="300" rx="150" ry="130" fill="${c}" ${line()}/><path d="M300 290 Q420 250 440 330 Q360 340 300 330 Z" fill="#4a92c6" ${line()}/>
      <path d="M160 250 L90 270 L160 290 Z" fill="#f5b82e" ${line(4)}/><ellipse cx="256" cy="340" rx="80" ry="60" fill="#fff6d8"/>`,
  },
  eagle: {
    fur: '#7a5233', eyes: [[226, 220], [300, 220]], nose: null,
    body: (c) => `<path d="M60 330 Q140 180 256 250 Q372 180 452 330 Q350 300 256 380 Q162 300 60 330 Z" fill="${c}" ${line()}/>
      <circle cx="262" cy="230" r="85" fill="#fff" ${line()}/><path d="M262 250 L330 270 Q300 310 262 290 Z" fill="#f5b82e" ${line(4)}/>`,
  },
  frog: {
    fur: '#7cc36b', eyes: [[190, 190], [322, 190]], nose: null,
    body: (c) => `<circle cx="190" cy="190" r="55" fill="${c}" ${line()}/><circle cx="322" cy="190" r="55" fill="${c}" ${line()}/>
      <ellipse cx="256" cy="320" rx="190" ry="130" fill="${c}" ${line()}/><path d="M170 340 Q256 400 342 340" fill="none" ${line(8)}/>`,
    eyeColour: '#1c1c1c',
  },
};
const EYES = {
  open: (x, y, c = '#2b2b2b') => `<circle cx="${x}" cy="${y}" r="18" fill="${c}"/><circle cx="${x + 6}" cy="${y - 6}" r="6" fill="${c === '#fff' ? '#2b2b2b' : '#fff'}"/>`,
  closed: (x, y, c = '#2b2b2b') => `<path d="M${x - 18} ${y} Q${x} ${y + 14} ${x + 18} ${y}" fill="none" stroke="${c === '#fff' ? '#fff' : INK}" stroke-width="7" stroke-linecap="round"/>`,
  happy: (x, y, c = '#2b2b2b') => `<path d="M${x - 18} ${y + 6} Q${x} ${y - 16} ${x + 18} ${y + 6}" fill="none" stroke="${c === '#fff' ? '#fff' : INK}" stroke-width="7" stroke-linecap="round"/>`,
};
// The animal alone on a transparent ground, in a pose: stand, happy, sleep, fly, land.
function animalBody(kind, pose = 'stand') {
  const a = ANIMALS[kind];
  if (!a) throw new Error(`no animal '${kind}'`);
  const eye = pose === 'sleep' ? EYES.closed : pose === 'happy' ? EYES.happy : EYES.open;
  let s = a.body(a.fur, pose) + a.eyes.map(([x, y]) => eye(x, y, a.eyeColour)).join('');
  if (a.nose) {
    const [[x1, y1], [x2 = x1]] = [a.eyes[0], a.eyes[1] || a.eyes[0]];
    const cx = (x1 + x2) / 2, ny = y1 + 60;
    s += `<ellipse cx="${cx}" cy="${ny}" rx="20" ry="14" fill="${a.nose}"/>`;
    s += pose === 'happy'
      ? `<path d="M${cx - 34} ${ny + 24} Q${cx} ${ny + 70} ${cx + 34} ${ny + 24} Z" fill="#c8505a" ${line(5)}/>`
      : `<path d="M${cx - 30} ${ny + 28} Q${cx} ${ny + 52} ${cx + 30} ${ny + 28}" stroke="${INK}" stroke-width="7" fill="none" stroke-linecap="round"/>`;
  }
  if (pose === 'sleep') s += text(430, 90, 'Z', 70, '#5b6fb5') + text(470, 40, 'z', 50, '#5b6fb5');
  if (pose === 'happy') s += star(70, 80, 40) + star(450, 110, 30) + star(440, 440, 26, '#ff9fb2');
  return s;
}
const HABITAT_SKY = {
  rabbit: '#cfe9f7', panda: '#d8efd0', elephant: '#fbe3b8', tiger: '#d7ecc4', gorilla: '#cfe3c0',
  seagull: '#c6e6f7', alligator: '#d3ecd8', giraffe: '#fbe3b8',
};
function animalPicture({ animal, pose = 'stand', ground = false }) {
  const back = ground ? `<circle cx="256" cy="256" r="250" fill="${HABITAT_SKY[animal] || '#e9f3dc'}" ${line()}/>` : '';
  return svg(512, 512, back + animalBody(animal, pose));
}
// One of the sixteen pieces of the animal's portrait (numbered left to right, top to bottom).
function puzzleTile({ animal, n }) {
  const i = Number(n) - 1, x = (i % 4) * 128, y = Math.floor(i / 4) * 128;
  return svg(128, 128, `<svg x="0" y="0" width="128" height="128" viewBox="${x} ${y} 128 128">
    <rect width="512" height="512" fill="${HABITAT_SKY[animal] || '#e9f3dc'}"/>${animalBody(animal, 'stand')}</svg>
    <rect x="3" y="3" width="122" height="122" rx="10" fill="none" stroke="#fff" stroke-width="6"/>
    <rect x="1" y="1" width="126" height="126" rx="12" fill="none" stroke="${INK}" stroke-width="3"/>`);
}
// The sliding puzzle's photo: the portrait with the grid it is cut along, so every tile shows its edge.
function puzzlePhoto({ animal, grid = 4 }) {
  const s = 512 / grid;
  let lines = '';
  for (let i = 0; i < grid; ++i)
    for (let j = 0; j < grid; ++j)
      lines += `<rect x="${i * s + 3}" y="${j * s + 3}" width="${s - 6}" height="${s - 6}" rx="10" fill="none" stroke="#fff" stroke-width="6"/>` +
        `<rect x="${i * s + 1}" y="${j * s + 1}" width="${s - 2}" height="${s - 2}" rx="12" fill="none" stroke="${INK}" stroke-width="3"/>`;
  return svg(512, 512, `<rect width="512" height="512" fill="${HABITAT_SKY[animal]}"/>${animalBody(animal)}${lines}`);
}
// A fact card: the animal small at the top, the topic's sign, the card's number.
const TOPICS = [
  (x, y) => `<path d="M${x} ${y + 30} Q${x - 40} ${y} ${x} ${y - 40} Q${x + 40} ${y} ${x} ${y + 30} Z" fill="#6cbf5a" ${line(4)}/>`, // food
  (x, y) => `<path d="M${x - 34} ${y + 30} V${y - 4} L${x} ${y - 34} L${x + 34} ${y - 4} V${y + 30} Z" fill="#f2c14e" ${line(4)}/>`, // home
  (x, y) => `<ellipse cx="${x}" cy="${y + 10}" rx="24" ry="20" fill="#c98a5a" ${line(4)}/><circle cx="${x - 24}" cy="${y - 18}" r="9" fill="#c98a5a"/><circle cx="${x}" cy="${y - 28}" r="9" fill="#c98a5a"/><circle cx="${x + 24}" cy="${y - 18}" r="9" fill="#c98a5a"/>`, // body
  (x, y) => star(x, y, 34), // surprise
];
// A station card's own sign, about 130 pixels across around (x, y): what its fact is about.
const CARD_SIGNS = {
  ear: (x, y) => `<path d="M${x - 30} ${y + 55} Q${x - 60} ${y - 20} ${x - 28} ${y - 62} Q${x} ${y - 20} ${x - 8} ${y + 55} Z" fill="#f4c6c6" ${line(5)}/>` +
    `<path d="M${x + 8} ${y + 55} Q${x} ${y - 20} ${x + 28} ${y - 62} Q${x + 60} ${y - 20} ${x + 30} ${y + 55} Z" fill="#f4c6c6" ${line(5)}/>`,
  tooth: (x, y) => `<path d="M${x - 45} ${y - 50} H${x + 45} V${y + 10} Q${x + 45} ${y + 60} ${x + 20} ${y + 60} L${x} ${y + 25} L${x - 20} ${y + 60} Q${x - 45} ${y + 60} ${x - 45} ${y + 10} Z" fill="#fff" ${line(5)}/>`,
  eye: (x, y) => `<path d="M${x - 62} ${y} Q${x} ${y - 55} ${x + 62} ${y} Q${x} ${y + 55} ${x - 62} ${y} Z" fill="#fff" ${line(5)}/><circle cx="${x}" cy="${y}" r="22" fill="#5a8fd0" ${line(4)}/><circle cx="${x}" cy="${y}" r="9" fill="${INK}"/>`,
  jump: (x, y) => `<path d="M${x - 60} ${y + 50} Q${x - 20} ${y - 70} ${x + 30} ${y + 10}" fill="none" ${line(6)} stroke-dasharray="4 12"/>` +
    `<path d="M${x + 20} ${y - 10} L${x + 40} ${y + 20} L${x + 8} ${y + 22} Z" fill="${INK}"/><path d="M${x - 62} ${y + 58} H${x + 62}" ${line(5)}/>`,
  food: (x, y) => `<path d="M${x} ${y + 60} Q${x - 60} ${y} ${x} ${y - 62} Q${x + 60} ${y} ${x} ${y + 60} Z" fill="#6cbf5a" ${line(5)}/><path d="M${x} ${y + 60} V${y - 40}" ${line(4)}/>`,
  paw: (x, y) => `<ellipse cx="${x}" cy="${y + 20}" rx="40" ry="32" fill="#c98a5a" ${line(5)}/>` +
    [[-40, -22], [-14, -44], [14, -44], [40, -22]].map(([dx, dy]) => `<circle cx="${x + dx}" cy="${y + dy}" r="14" fill="#c98a5a" ${line(4)}/>`).join(''),
  baby: (x, y) => `<ellipse cx="${x}" cy="${y + 5}" rx="42" ry="55" fill="#fff6dc" ${line(5)}/><path d="M${x - 30} ${y - 8} L${x - 12} ${y + 8} L${x + 4} ${y - 10} L${x + 20} ${y + 8} L${x + 34} ${y - 6}" fill="none" ${line(4)}/>`,
  family: (x, y) => [[-40, 18, 24], [0, -8, 32], [40, 18, 24]].map(([dx, dy, r]) =>
    `<circle cx="${x + dx}" cy="${y + dy - r}" r="${r * 0.55}" fill="#f2c14e" ${line(4)}/><path d="M${x + dx - r} ${y + dy + r + 10} Q${x + dx} ${y + dy - 8} ${x + dx + r} ${y + dy + r + 10} Z" fill="#f2c14e" ${line(4)}/>`).join(''),
  trunk: (x, y) => `<path d="M${x - 20} ${y - 60} Q${x - 30} ${y + 20} ${x + 10} ${y + 45} Q${x + 40} ${y + 60} ${x + 50} ${y + 30}" fill="none" stroke="#9aa3ad" stroke-width="30" stroke-linecap="round"/>` +
    `<path d="M${x - 20} ${y - 60} Q${x - 30} ${y + 20} ${x + 10} ${y + 45} Q${x + 40} ${y + 60} ${x + 50} ${y + 30}" fill="none" ${line(4)}/>`,
  stripes: (x, y) => `<rect x="${x - 60}" y="${y - 55}" width="120" height="110" rx="18" fill="#f29a3a" ${line(5)}/>` +
    [-30, 0, 30].map((dx) => `<path d="M${x + dx - 8} ${y - 55} Q${x + dx + 10} ${y} ${x + dx - 8} ${y + 55}" fill="none" stroke="${INK}" stroke-width="10"/>`).join(''),
  size: (x, y) => `<path d="M${x} ${y - 62} V${y + 62} M${x - 20} ${y - 40} L${x} ${y - 62} L${x + 20} ${y - 40} M${x - 20} ${y + 40} L${x} ${y + 62} L${x + 20} ${y + 40}" fill="none" ${line(6)}/>` +
    `<rect x="${x + 22}" y="${y - 50}" width="34" height="100" rx="6" fill="#f2c14e" ${line(4)}/>`,
  water: (x, y) => `<path d="M${x} ${y - 62} Q${x + 50} ${y} ${x + 40} ${y + 25} Q${x + 30} ${y + 60} ${x} ${y + 60} Q${x - 30} ${y + 60} ${x - 40} ${y + 25} Q${x - 50} ${y} ${x} ${y - 62} Z" fill="#7cc3e8" ${line(5)}/>`,
  alone: (x, y) => `<circle cx="${x}" cy="${y - 30}" r="22" fill="#f2c14e" ${line(4)}/><path d="M${x - 36} ${y + 55} Q${x} ${y - 20} ${x + 36} ${y + 55} Z" fill="#f2c14e" ${line(4)}/>` +
    `<path d="M${x - 62} ${y + 60} H${x + 62}" ${line(4)} stroke-dasharray="6 10"/>`,
  star: (x, y) => star(x, y, 58),
  sound: (x, y) => `<circle cx="${x - 30}" cy="${y}" r="22" fill="#c98a5a" ${line(4)}/>` +
    [30, 52].map((r) => `<path d="M${x - 30 + r} ${y - r} Q${x - 30 + r * 1.5} ${y} ${x - 30 + r} ${y + r}" fill="none" ${line(5)}/>`).join(''),
  wind: (x, y) => [-30, 0, 30].map((dy, i) => `<path d="M${x - 60} ${y + dy} H${x + 20 - i * 10} Q${x + 50} ${y + dy} ${x + 40} ${y + dy - 22}" fill="none" ${line(6)}/>`).join(''),
  time: (x, y) => `<path d="M${x - 40} ${y - 60} H${x + 40} L${x} ${y} L${x + 40} ${y + 60} H${x - 40} L${x} ${y} Z" fill="#fff6dc" ${line(5)}/><path d="M${x - 20} ${y + 50} H${x + 20} L${x} ${y + 25} Z" fill="#e0c27a"/>`,
};
// (The card's label goes in the strip below the portrait.) With a topic, the card's own sign
// fills the portrait and the animal stands small in its corner, so the four cards differ.
function factCard({ animal, n, topic }) {
  const k = (Number(n) - 1) % 4;
  if (topic) {
    const sign = CARD_SIGNS[topic];
    if (!sign) throw new Error(`factCard: no card sign '${topic}' (one of ${Object.keys(CARD_SIGNS).join(', ')})`);
    return svg(280, 400, `<rect x="8" y="8" width="264" height="384" rx="28" fill="#fffaf0" ${line()}/>
    <rect x="24" y="24" width="232" height="250" rx="20" fill="${HABITAT_SKY[animal]}"/>
    <circle cx="120" cy="130" r="86" fill="#fffaf0" ${line(5)}/>${sign(120, 130)}
    <g transform="translate(160 170) scale(.18)">${animalBody(animal)}</g>`);
  }
  return svg(280, 400, `<rect x="8" y="8" width="264" height="384" rx="28" fill="#fffaf0" ${line()}/>
    <rect x="24" y="24" width="232" height="250" rx="20" fill="${HABITAT_SKY[animal]}"/>
    <g transform="translate(34 40) scale(.41)">${animalBody(animal)}</g>
    <circle cx="226" cy="58" r="40" fill="#fffaf0" ${line(4)}/><g transform="translate(226 62) scale(.8) translate(-226 -62)">${TOPICS[k](226, 62)}</g>`);
}
// A course's button: its number on a badge at the left, its name and description beside it.
function courseCard({ n }) {
  const tint = ['#9ed39a', '#9ccbf0', '#f7c07a'][(Number(n) - 1) % 3];
  return svg(560, 180, `<rect x="6" y="12" width="548" height="162" rx="40" fill="${INK}" opacity=".25"/>
    <rect x="6" y="6" width="548" height="162" rx="40" fill="${tint}" ${line(5)}/><rect x="22" y="14" width="516" height="40" rx="20" fill="#fff" opacity=".3"/>
    <circle cx="72" cy="87" r="44" fill="#fffaf0" ${line(5)}/>${text(72, 90, n, 54)}`);
}

// ------------------------------------------------------------------ places
function scenery(kind) {
  const sky = { meadow: '#cfe9f7', bamboo: '#d8efd0', savanna: '#fbe3b8', jungle: '#cfe3c0', beach: '#c6e6f7', river: '#d3ecd8', park: '#cfe9f7' }[kind];
  const ground = { meadow: '#8cc47a', bamboo: '#7fb56a', savanna: '#e0c27a', jungle: '#5f9e4f', beach: '#f1dca6', river: '#8cc47a', park: '#8cc47a' }[kind];
  let props = '';
  if (kind === 'bamboo') for (const x of [60, 140, 600, 670]) props += `<rect x="${x}" y="420" width="26" height="520" fill="#6aa84f" ${line(4)}/><path d="M${x} 560 H${x + 26} M${x} 700 H${x + 26}" ${line(4)}/>`;
  if (kind === 'savanna') props += `<path d="M90 880 V760 M40 760 Q90 700 140 760 Z" fill="#6b8e3a" ${line()}/><path d="M600 880 V740 M540 740 Q600 680 660 740 Z" fill="#6b8e3a" ${line()}/>`;
  if (kind === 'jungle') for (const [x, y] of [[60, 760], [160, 700], [600, 720], [680, 790]]) props += `<circle cx="${x}" cy="${y}" r="80" fill="#3f7f3a" ${line()}/>`;
  if (kind === 'beach') props += `<path d="M0 860 Q180 830 360 860 T720 850 V940 H0 Z" fill="#7cc3e8"/><circle cx="600" cy="200" r="70" fill="#ffe38a"/>`;
  if (kind === 'river') props += `<path d="M0 1000 Q200 960 360 1010 T720 990 V1120 Q520 1080 360 1120 T0 1100 Z" fill="#7cc3e8" ${line(4)}/>`;
  if (kind === 'meadow' || kind === 'park') props += `<g fill="#4d8a45" ${line(4)}><circle cx="90" cy="830" r="60"/><circle cx="620" cy="820" r="64"/></g>` +
    `<g fill="#fff" opacity=".9"><ellipse cx="160" cy="200" rx="90" ry="34"/><ellipse cx="480" cy="300" rx="70" ry="26"/></g>`;
  return svg(720, 1280, `<rect width="720" height="1280" fill="${sky}"/>
    <path d="M0 880 Q180 800 360 860 T720 840 V1280 H0 Z" fill="${ground}"/>
    <path d="M0 1000 Q240 940 440 1010 T720 980 V1280 H0 Z" fill="${ground}" opacity=".8"/>${props}
    <path d="M300 1280 Q340 1100 360 1000 Q380 1100 420 1280 Z" fill="#efe2bf" opacity=".8"/>`);
}
function habitat({ place, animal }) {
  const bg = scenery(place);
  if (!animal) return bg;
  const shadow = `<ellipse cx="360" cy="440" rx="140" ry="24" fill="${INK}" opacity=".18"/>`;
  return bg.replace(/<\/svg>\n$/, `${shadow}<g transform="translate(194 110) scale(.65)">${animalBody(animal)}</g></svg>\n`);
}
function background({ place = 'park' }) { return place === 'arPark' ? arPark() : place === 'title' ? titlePark() : scenery(place); }
// The park seen at eye height, where an AR view has no camera image: the horizon a little above
// the middle, so an animal standing low in the view stands on the grass; trees and bushes to the
// sides, the path and the lawn left open in the middle where the animal stands.
function arPark() {
  const tree = (x, y, r, c = '#4d8a45') => `<rect x="${x - r * 0.14}" y="${y}" width="${r * 0.28}" height="${r * 1.1}" rx="${r * 0.1}" fill="#7a5433" ${line(4)}/>` +
    `<circle cx="${x}" cy="${y - r * 0.2}" r="${r}" fill="${c}" ${line(5)}/><circle cx="${x - r * 0.35}" cy="${y - r * 0.45}" r="${r * 0.35}" fill="#fff" opacity=".12"/>`;
  const bush = (x, y, r) => `<g fill="#5f9e4f" ${line(4)}><circle cx="${x - r * 0.7}" cy="${y}" r="${r * 0.7}"/><circle cx="${x + r * 0.7}" cy="${y}" r="${r * 0.7}"/><circle cx="${x}" cy="${y - r * 0.35}" r="${r * 0.85}"/></g>`;
  const flowers = [[70, 900, '#f29b8f'], [120, 960, '#f5d76e'], [610, 930, '#c4a6e6'], [660, 880, '#f29b8f'], [40, 1040, '#f5d76e'], [690, 1010, '#fff'],
    [160, 1120, '#c4a6e6'], [560, 1150, '#f5d76e'], [250, 760, '#fff'], [480, 780, '#f29b8f']]
    .map(([x, y, c]) => `<circle cx="${x}" cy="${y}" r="9" fill="${c}" ${line(3)}/>`).join('');
  const fence = Array.from({ length: 19 }, (_, i) => `<rect x="${i * 40 + 6}" y="618" width="12" height="46" rx="4" fill="#e8d3a8" ${line(3)}/>`).join('') +
    `<rect x="0" y="630" width="720" height="10" fill="#e8d3a8" ${line(3)}/>`;
  return svg(720, 1280, `<rect width="720" height="1280" fill="#cfe9f7"/><rect y="380" width="720" height="260" fill="#e3f3fb"/>
    <circle cx="600" cy="170" r="60" fill="#ffe38a" opacity=".9"/>
    <g fill="#fff" opacity=".9"><ellipse cx="150" cy="210" rx="90" ry="32"/><ellipse cx="210" cy="190" rx="60" ry="30"/><ellipse cx="470" cy="300" rx="70" ry="24"/></g>
    <path d="M0 600 Q120 520 260 580 Q380 520 520 570 Q620 530 720 580 V700 H0 Z" fill="#a9d38f"/>
    ${tree(60, 520, 70, '#3f7f3a')}${tree(170, 560, 50)}${tree(560, 540, 58, '#3f7f3a')}${tree(670, 500, 76)}
    <path d="M0 640 H720 V1280 H0 Z" fill="#8cc47a"/>${fence}
    <path d="M300 1280 Q330 900 350 700 Q355 660 362 640 Q370 660 376 700 Q400 900 460 1280 Z" fill="#efe2bf"/>
    <path d="M0 1000 Q200 960 330 1000 M420 990 Q560 950 720 990" fill="none" stroke="#7fb56a" stroke-width="6" opacity=".6"/>
    ${bush(40, 720, 50)}${bush(690, 740, 46)}${bush(90, 1200, 60)}${bush(640, 1220, 62)}${flowers}`);
}

// The park's station map: a path through the stations' places (stage pixels around the map's
// centre, as the map scene places its signs), with trees and a pond around it.
// The pond and the trees keep to the map's edges, clear of the stations' signs and of the names
// under them.
function parkMap({ w, h, points }) {
  const P = points.map(([x, y]) => [w / 2 + x, h / 2 - y]);
  const d = P.map((p, i) => (i ? 'L' : 'M') + p[0] + ' ' + p[1]).join(' ');
  return svg(w, h, `<rect x="6" y="6" width="${w - 12}" height="${h - 12}" rx="40" fill="#dcebc9" ${line()}/>
    <ellipse cx="${w * 0.1}" cy="${h * 0.33}" rx="50" ry="36" fill="#9fd3ee" ${line(4)}/>
    <g fill="#7fb56a" ${line(4)}>${[[0.1, 0.1], [0.9, 0.16], [0.08, 0.6], [0.92, 0.82], [0.14, 0.9], [0.92, 0.45]].map(([x, y]) => `<circle cx="${w * x}" cy="${h * y}" r="30"/>`).join('')}</g>
    <path d="${d}" fill="none" stroke="#c98a3c" stroke-width="34" stroke-linecap="round" stroke-linejoin="round"/>
    <path d="${d}" fill="none" stroke="#f3dca6" stroke-width="20" stroke-linecap="round" stroke-linejoin="round" stroke-dasharray="2 26"/>
    ${P.map(([x, y]) => `<circle cx="${x}" cy="${y}" r="26" fill="#f3dca6" ${line(4)}/>`).join('')}`);
}
// A course's route: its stations in order along a path, numbered.
function courseRoute({ order }) {
  const spots = [[120, 560], [240, 430], [130, 300], [330, 210], [480, 320], [420, 470], [560, 580]];
  const P = order.map((i) => spots[i - 1]);
  const d = P.map((p, i) => (i ? 'L' : 'M') + p[0] + ' ' + p[1]).join(' ');
  // Each station's animal beside its number, the encounters' own figures, small; trees and the
  // pond where the path does not go.
  const ANIMAL_AT = ['Rabbit', 'Panda', 'Elephant', 'Tiger', 'Gorilla', 'Seagull', 'Alligator'];
  const tree = ([x, y]) => `<rect x="${x - 5}" y="${y}" width="10" height="26" fill="#7a5433" ${line(3)}/><circle cx="${x}" cy="${y - 6}" r="24" fill="#5a9a4e" ${line(4)}/>`;
  return svg(640, 720, `<rect x="6" y="6" width="628" height="708" rx="36" fill="#dcebc9" ${line()}/>
    <ellipse cx="540" cy="120" rx="70" ry="40" fill="#9fd3ee" ${line(4)}/><path d="M505 118 q12 -10 24 0 M545 130 q12 -10 24 0" fill="none" stroke="#fff" stroke-width="5"/>
    ${[[70, 110], [200, 90], [60, 430], [300, 640], [610, 420], [250, 330], [400, 90]].map(tree).join('')}
    <path d="${d}" fill="none" stroke="#c98a3c" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>
    <path d="${d}" fill="none" stroke="#f3dca6" stroke-width="10" stroke-linecap="round" stroke-linejoin="round" stroke-dasharray="2 22"/>
    ${P.map(([x, y], k) => `<circle cx="${x}" cy="${y}" r="34" fill="${k === 0 ? '#8fce8a' : '#fffaf0'}" ${line(5)}/>${text(x, y + 2, order[k], 34)}`).join('')}
    ${P.map(([x, y], k) => figure(ANIMAL_AT[order[k] - 1], x + (x > 500 ? -20 : 58), y + (x > 500 ? 66 : 4), 0.1)).join('')}
    ${text(P[0][0], P[0][1] - 58, '출발', 28)}`);
}
function stationSign({ n, clear = false }) {
  return svg(240, 240, `<rect x="108" y="130" width="24" height="100" fill="#7a5433" ${line(4)}/>
    <rect x="24" y="20" width="192" height="130" rx="24" fill="${clear ? '#8fce8a' : '#f5d76e'}" ${line()}/>
    ${text(120, 86, n, 86)}${clear ? `<circle cx="196" cy="36" r="30" fill="#3f9a4a" ${line(4)}/><path d="M182 36 L193 48 L212 26" stroke="#fff" stroke-width="8" fill="none" stroke-linecap="round"/>` : ''}`);
}
function padlock() {
  return svg(240, 240, `<path d="M78 112 V82 a42 42 0 0 1 84 0 V112" fill="none" stroke="${INK}" stroke-width="22" stroke-linecap="round"/>
    <path d="M78 112 V82 a42 42 0 0 1 84 0 V112" fill="none" stroke="#b9b3a6" stroke-width="12" stroke-linecap="round"/>
    <rect x="54" y="108" width="132" height="100" rx="18" fill="#d9a441" ${line()}/>
    <circle cx="120" cy="150" r="13" fill="${INK}"/><rect x="114" y="154" width="12" height="28" rx="4" fill="${INK}"/>`);
}
function selectRing() {
  return svg(240, 240, `<circle cx="120" cy="120" r="104" fill="#fff3a0" opacity=".55"/>
    <circle cx="120" cy="120" r="104" fill="none" stroke="#f08a24" stroke-width="14" stroke-dasharray="26 14"/>`);
}
// A place in the park where a mission waits: its landmark and the mission's number on a flag.
const LANDMARKS = [
  () => `<circle cx="200" cy="190" r="70" fill="#9fd3ee" ${line()}/><rect x="185" y="90" width="30" height="90" fill="#c9c4b8" ${line(4)}/><path d="M200 90 Q160 60 150 110 M200 90 Q240 60 250 110" fill="none" stroke="#7cc3e8" stroke-width="8"/>`, // fountain
  () => `<rect x="60" y="200" width="280" height="40" rx="14" fill="#a0764f" ${line(4)}/>` + [100, 170, 240, 310].map((x, i) => `<path d="M${x} 210 V150" stroke="#5f9e4f" stroke-width="8"/><path d="M${x} 190 q-26 -8 -30 -26 q22 0 30 20" fill="#6cbf5a"/>` +
    [0, 72, 144, 216, 288].map((r) => `<ellipse cx="${x}" cy="${128}" rx="11" ry="20" fill="${['#f29b8f', '#f5d76e', '#c4a6e6', '#f6b867'][i]}" ${line(3)} transform="rotate(${r} ${x} 146)"/>`).join('') + `<circle cx="${x}" cy="146" r="9" fill="#f5d76e" ${line(3)}/>`).join(''), // flower bed
  () => `<path d="M90 240 V140 Q200 40 310 140 V240 Z" fill="#cdeeea" ${line()}/><path d="M200 70 V240 M90 170 H310" ${line(4)}/>`, // greenhouse
  () => `<path d="M90 240 L150 100 L210 240" fill="none" ${line(8)}/><rect x="140" y="96" width="140" height="16" fill="#f29b8f" ${line(4)}/><path d="M270 104 L330 240" ${line(8)}/>`, // playground
  () => `<rect x="70" y="200" width="260" height="40" rx="20" fill="#8cc47a" ${line(4)}/><circle cx="140" cy="140" r="50" fill="#4d8a45" ${line()}/><rect x="132" y="180" width="16" height="30" fill="#7a5433"/>`, // lawn and tree
  () => `<rect x="60" y="200" width="280" height="44" fill="#c9c4b8" ${line(4)}/><path d="M130 200 V244 M200 200 V244 M270 200 V244" stroke="#fff" stroke-width="6"/>
    <path d="M150 196 V150 Q150 136 166 136 H234 Q250 136 256 150 L270 176 V196 Z" fill="#8cc3ee" ${line(4)}/><circle cx="172" cy="198" r="14" fill="${INK}"/><circle cx="246" cy="198" r="14" fill="${INK}"/>
    <rect x="70" y="70" width="60" height="60" rx="10" fill="#3f7fbf" ${line(4)}/>${text(100, 102, 'P', 44, '#fff')}<path d="M100 130 V200" ${line(5)}/>`, // car park
  () => `<path d="M100 240 V130 Q200 50 300 130 V240" fill="none" ${line(6)}/><path d="M130 240 V150 M170 240 V120 M230 240 V120 M270 240 V150" ${line(4)}/>`, // aviary
  () => `<ellipse cx="200" cy="200" rx="140" ry="50" fill="#9fd3ee" ${line()}/><path d="M140 190 Q160 170 180 190" fill="none" ${line(4)}/><circle cx="260" cy="190" r="14" fill="#7cc36b"/>`, // pond
];
// What each spot is called in the park, written on its picture.
const LANDMARK_NAMES = ['분수대', '꽃밭', '온실', '놀이터', '큰 나무 잔디밭', '주차장', '새장', '연못'];
function missionSpot({ n }) {
  const k = (Number(n) - 1) % LANDMARKS.length;
  return svg(400, 300, `<rect x="6" y="6" width="388" height="288" rx="30" fill="#eaf5e0" ${line()}/>
    <g transform="translate(0 -10)">${LANDMARKS[k]()}</g>
    <rect x="90" y="236" width="220" height="50" rx="16" fill="#fffaf0" ${line(4)}/>${text(200, 262, LANDMARK_NAMES[k], 30)}
    <path d="M340 40 V150" ${line(5)}/><path d="M340 40 H390 L375 62 L390 84 H340 Z" fill="#f29b8f" ${line(4)}/>${text(362, 62, n, 26)}`);
}
// The stamp a finished mission leaves: a round badge with the mission's number and a ribbon.
function missionStamp({ n }) {
  return svg(300, 300, `<path d="M110 200 L80 290 L120 270 L140 300 L160 220 Z M190 200 L220 290 L180 270 L160 300 L140 220 Z" fill="#f29b8f" ${line(4)}/>
    <circle cx="150" cy="130" r="110" fill="#f5d76e" ${line()}/><circle cx="150" cy="130" r="86" fill="none" stroke="#fff" stroke-width="8" stroke-dasharray="14 10"/>
    ${text(150, 78, '미션', 30)}${text(150, 148, n, 90)}`);
}

// ------------------------------------------------------------------ things
const FOODS = {
  carrot: `<path d="M120 60 L190 200 Q200 230 170 230 L100 90 Z" fill="#f29a2e" ${line()}/><path d="M110 70 Q80 20 60 40 M110 70 Q110 10 130 20 M110 70 Q150 30 160 50" stroke="#5f9e4f" stroke-width="12" fill="none" stroke-linecap="round"/>`,
  bamboo: `<rect x="100" y="20" width="44" height="210" rx="10" fill="#8ccf6a" ${line()}/><path d="M100 90 H144 M100 160 H144" ${line(5)}/><path d="M144 70 Q200 40 220 70 Q180 90 144 80 Z" fill="#5f9e4f" ${line(4)}/>`,
  apple: `<circle cx="125" cy="140" r="80" fill="#e5484d" ${line()}/><path d="M125 62 Q130 30 150 20" ${line(6)}/><path d="M132 50 Q170 30 180 60 Q150 70 132 50 Z" fill="#5f9e4f" ${line(4)}/>`,
  meat: `<ellipse cx="140" cy="120" rx="80" ry="60" fill="#d9654f" ${line()}/><ellipse cx="140" cy="120" rx="40" ry="28" fill="#f3b1a0"/><path d="M70 170 L40 210" stroke="#fffbe8" stroke-width="22" stroke-linecap="round"/><circle cx="34" cy="216" r="16" fill="#fffbe8" ${line(4)}/>`,
  fish: `<path d="M40 125 Q120 50 190 125 Q120 200 40 125 Z" fill="#7cc3e8" ${line()}/><path d="M190 125 L230 90 V160 Z" fill="#7cc3e8" ${line()}/><circle cx="80" cy="115" r="8" fill="${INK}"/>`,
  banana: `<path d="M50 80 Q120 220 220 120 Q200 110 190 120 Q120 180 70 70 Z" fill="#f5d76e" ${line()}/>`,
  water: `<path d="M125 30 Q200 140 200 170 A75 75 0 0 1 50 170 Q50 140 125 30 Z" fill="#7cc3e8" ${line()}/><path d="M90 170 Q95 200 125 205" stroke="#fff" stroke-width="10" fill="none" stroke-linecap="round"/>`,
  leaves: `<path d="M125 230 V120" ${line(8)}/><path d="M125 150 Q40 120 60 50 Q130 70 125 150 Z M125 120 Q210 90 190 20 Q120 40 125 120 Z" fill="#6cbf5a" ${line()}/>`,
  tree: `<rect x="110" y="140" width="30" height="100" fill="#7a5433" ${line(4)}/><circle cx="125" cy="100" r="80" fill="#4d8a45" ${line()}/>`,
  peanut: `<g transform="rotate(-30 125 125)"><ellipse cx="125" cy="80" rx="46" ry="52" fill="#e0c27a" ${line()}/><ellipse cx="125" cy="170" rx="50" ry="56" fill="#e0c27a" ${line()}/><ellipse cx="125" cy="125" rx="34" ry="20" fill="#e0c27a"/><path d="M105 70 Q125 62 145 70 M100 165 Q125 157 150 165" fill="none" stroke="#b58f45" stroke-width="5"/></g>`,
};
function food({ kind }) { if (!FOODS[kind]) throw new Error(`no food '${kind}'`); return svg(250, 250, FOODS[kind]); }
// Sparkles around the edges, the middle left clear for what they celebrate.
function sparkle() {
  return svg(400, 300, star(40, 50, 30) + star(360, 60, 34, '#ffd0dc') + star(30, 250, 26, '#fff3a0') + star(370, 240, 30) +
    star(70, 150, 16, '#fff3a0') + star(330, 150, 16, '#ffd0dc'));
}
function roarWaves() {
  return svg(400, 300, [60, 110, 160].map((r) => `<path d="M${200 - r} ${150 - r * 0.7} Q${200 - r * 1.3} 150 ${200 - r} ${150 + r * 0.7} M${200 + r} ${150 - r * 0.7} Q${200 + r * 1.3} 150 ${200 + r} ${150 + r * 0.7}" fill="none" stroke="#f08a24" stroke-width="14" stroke-linecap="round"/>`).join(''));
}
function burst() {
  const p = [];
  for (let i = 0; i < 16; ++i) {
    const a = (i * Math.PI) / 8, r = i % 2 ? 70 : 140;
    p.push(`${(150 + r * Math.cos(a)).toFixed(1)},${(150 + r * Math.sin(a)).toFixed(1)}`);
  }
  return svg(300, 300, `<polygon points="${p.join(' ')}" fill="#f6b867" ${line()}/><circle cx="150" cy="150" r="55" fill="#fff3a0"/>${text(150, 152, '펑!', 44, '#c8502a')}`);
}
function bomb() {
  return svg(256, 256, `<circle cx="118" cy="150" r="86" fill="#3d3a40" ${line()}/><rect x="150" y="52" width="44" height="40" rx="8" fill="#6b6770" ${line(4)}/>
    <path d="M180 52 Q200 20 230 30" fill="none" stroke="#b07a2a" stroke-width="8"/>${star(232, 28, 20, '#f6b867')}<circle cx="90" cy="120" r="18" fill="#fff" opacity=".4"/>`);
}
const HEART = 'M128 220 C20 150 20 60 80 50 C110 45 124 70 128 84 C132 70 146 45 176 50 C236 60 236 150 128 220 Z';
// A heart: whole (red), broken (grey with a crack), empty (the place of a lost heart: a dashed
// outline), or breaking (the moment it is lost: its halves flying apart with shards).
function heart({ broken = false, empty = false, breaking = false }) {
  if (empty) return svg(256, 256, `<path d="${HEART}" fill="#ece6da" stroke="#9a9488" stroke-width="10" stroke-dasharray="20 14" stroke-linejoin="round"/>`);
  if (breaking) {
    const crack = 'L108 130 L140 150 L120 210';
    const left = `<path d="M128 84 ${crack} L128 220 C20 150 20 60 80 50 C110 45 124 70 128 84 Z" fill="#e5484d" ${line()} transform="rotate(-18 90 150) translate(-22 6)"/>`;
    const right = `<path d="M128 84 ${crack} L128 220 C236 150 236 60 176 50 C146 45 132 70 128 84 Z" fill="#e5484d" ${line()} transform="rotate(18 166 150) translate(22 6)"/>`;
    const shards = [[40, 40], [216, 36], [30, 200], [226, 206]].map(([x, y]) => `<path d="M${x} ${y} l14 -10 l6 18 Z" fill="#f6b867" ${line(3)}/>`).join('');
    return svg(256, 256, shards + left + right);
  }
  const h = `<path d="${HEART}" fill="${broken ? '#c9c4b8' : '#e5484d'}" ${line()}/>`;
  return svg(256, 256, h + (broken ? `<path d="M128 84 L108 130 L140 150 L120 210" fill="none" stroke="${INK}" stroke-width="8" stroke-linejoin="round"/>` : `<circle cx="90" cy="96" r="14" fill="#fff" opacity=".6"/>`));
}
// The clear banner's burst: rays and confetti around a star, no words (they stand below it).
function celebration() {
  const rays = Array.from({ length: 12 }, (_, i) => `<path d="M200 200 L${(200 + 190 * Math.cos((i * Math.PI) / 6 - 0.13)).toFixed(1)} ${(200 + 190 * Math.sin((i * Math.PI) / 6 - 0.13)).toFixed(1)} L${(200 + 190 * Math.cos((i * Math.PI) / 6 + 0.13)).toFixed(1)} ${(200 + 190 * Math.sin((i * Math.PI) / 6 + 0.13)).toFixed(1)} Z" fill="${i % 2 ? '#fff3a0' : '#ffd0a0'}" opacity=".85"/>`).join('');
  const bits = [[60, 80, '#8cc3ee'], [330, 70, '#f29b8f'], [50, 300, '#8fce8a'], [340, 320, '#c4a6e6'], [120, 360, '#f5d76e'], [290, 40, '#8fce8a']]
    .map(([x, y, c], k) => `<rect x="${x}" y="${y}" width="22" height="12" rx="3" fill="${c}" transform="rotate(${k * 37} ${x} ${y})"/>`).join('');
  return svg(400, 400, rays + bits + `<circle cx="200" cy="200" r="110" fill="#8fce8a" ${line()}/>` + star(200, 205, 80));
}
function clearBadge() { return svg(300, 300, `<circle cx="150" cy="150" r="130" fill="#8fce8a" ${line()}/>${star(150, 140, 80)}${text(150, 245, 'CLEAR', 34, INK)}`); }
function curtainHalf({ side }) {
  const folds = [30, 80, 130].map((x) => `<path d="M${side === 'left' ? x : 180 - x} 0 V200" stroke="#8f342d" stroke-width="14" opacity=".6"/>`).join('');
  return svg(180, 200, `<rect width="180" height="200" fill="#c9544d" ${line()}/>${folds}<rect width="180" height="22" fill="#d9a441" ${line(4)}/>`);
}
function curtain() { return svg(256, 256, `<rect width="256" height="256" fill="#c9544d"/>${[32, 96, 160, 224].map((x) => `<rect x="${x - 10}" width="20" height="256" fill="#8f342d" opacity=".6"/>`).join('')}<rect width="256" height="24" fill="#d9a441"/>`); }
// The sliding puzzle's board: a frame around dark slots, which the tiles cover all but one.
function slideBoard({ grid = 3 }) {
  const cell = 600 / grid;
  let slots = '';
  for (let i = 0; i < grid; ++i)
    for (let j = 0; j < grid; ++j)
      slots += `<rect x="${21 + i * cell + 6}" y="${21 + j * cell + 6}" width="${cell - 12}" height="${cell - 12}" rx="14" fill="#2f4a36"/>` +
        `<path d="M${21 + i * cell + 40} ${21 + j * cell + cell / 2} h${cell - 80} M${21 + i * cell + cell / 2} ${21 + j * cell + 40} v${cell - 80}" stroke="#4c6b53" stroke-width="6" stroke-linecap="round"/>`;
  return svg(642, 642, `<rect x="3" y="3" width="636" height="636" rx="30" fill="#7a5433" ${line()}/><rect x="18" y="18" width="606" height="606" rx="20" fill="#1f3326"/>${slots}`);
}
function ironGate() {
  const bars = [100, 180, 260, 340, 420, 500, 580].map((x) => `<rect x="${x - 10}" y="110" width="20" height="520" fill="#8d8f96" ${line(4)}/>`).join('');
  return svg(680, 660, `<rect x="6" y="6" width="668" height="648" rx="30" fill="#efe7d6" ${line()}/><rect x="60" y="100" width="560" height="540" fill="#5c5f66" opacity=".25"/>${bars}
    <rect x="60" y="360" width="560" height="24" fill="#6b6e75" ${line(4)}/>`);
}

// ------------------------------------------------------------------ controls and panels
const ICONS = {
  back: (x, y) => `<path d="M${x + 14} ${y - 20} L${x - 10} ${y} L${x + 14} ${y + 20}" fill="none" stroke="${INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>`,
  next: (x, y) => `<path d="M${x - 14} ${y - 20} L${x + 10} ${y} L${x - 14} ${y + 20}" fill="none" stroke="${INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>`,
  scan: (x, y) => `<path d="M${x - 22} ${y - 8} V${y - 22} H${x - 8} M${x + 8} ${y - 22} H${x + 22} V${y - 8} M${x + 22} ${y + 8} V${y + 22} H${x + 8} M${x - 8} ${y + 22} H${x - 22} V${y + 8}" fill="none" stroke="${INK}" stroke-width="6"/><rect x="${x - 9}" y="${y - 9}" width="18" height="18" fill="${INK}"/>`,
  // A gull in flight, wings up; landing: the gull over the ground it comes down to.
  fly: (x, y) => `<path d="M${x - 24} ${y + 2} Q${x - 12} ${y - 18} ${x} ${y + 4} Q${x + 12} ${y - 18} ${x + 24} ${y + 2}" fill="none" stroke="${INK}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>`,
  land: (x, y) => `<path d="M${x - 20} ${y - 10} Q${x - 10} ${y - 22} ${x} ${y - 8} Q${x + 10} ${y - 22} ${x + 20} ${y - 10}" fill="none" stroke="${INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/><path d="M${x - 24} ${y + 20} H${x + 24}" stroke="${INK}" stroke-width="7" stroke-linecap="round"/><path d="M${x} ${y - 2} V${y + 12}" stroke="${INK}" stroke-width="5" stroke-linecap="round"/>`,
  search: (x, y) => `<circle cx="${x - 4}" cy="${y - 4}" r="16" fill="#fff" stroke="${INK}" stroke-width="7"/><path d="M${x + 8} ${y + 8} L${x + 22} ${y + 22}" stroke="${INK}" stroke-width="9" stroke-linecap="round"/>`,
};
// A pill-shaped button; an icon, if any, sits at one end clear of the label in the middle.
function button({ fill, icon }) {
  const ic = icon ? ICONS[icon](icon === 'next' ? 326 : 36, 60) : '';
  return svg(360, 120, `<rect x="6" y="12" width="348" height="102" rx="40" fill="${INK}" opacity=".25"/>
    <rect x="6" y="6" width="348" height="102" rx="40" fill="${fill}" ${line(5)}/><rect x="22" y="14" width="316" height="34" rx="17" fill="#fff" opacity=".35"/>${ic}`);
}
const BIG_ICONS = {
  camera: `<rect x="90" y="70" width="120" height="86" rx="16" fill="#fff" ${line()}/><circle cx="150" cy="113" r="28" fill="#8cc3ee" ${line(5)}/><rect x="120" y="56" width="40" height="18" rx="4" fill="#fff" ${line(4)}/>`,
  flag: `<path d="M110 50 V170" ${line(8)}/><path d="M110 56 H210 L188 86 L210 116 H110 Z" fill="#f29b8f" ${line()}/>`,
  o: `<circle cx="150" cy="150" r="82" fill="none" stroke="#3f7fbf" stroke-width="30"/>`,
  x: `<path d="M80 80 L220 220 M220 80 L80 220" stroke="#c9544d" stroke-width="32" stroke-linecap="round"/>`,
  open: `<rect x="80" y="60" width="140" height="180" rx="10" fill="#8d8f96" ${line()}/><path d="M110 60 V240 M150 60 V240 M190 60 V240" stroke="#5c5f66" stroke-width="8"/><circle cx="205" cy="150" r="14" fill="#f5d76e" ${line(4)}/>`,
  moon: `<path d="M180 60 A90 90 0 1 0 240 200 A70 70 0 1 1 180 60 Z" fill="#f5d76e" ${line()}/>${text(210, 90, 'z', 50, '#5b6fb5')}`,
  sun: `<circle cx="150" cy="150" r="56" fill="#ffd84a" ${line()}/>${[0, 45, 90, 135, 180, 225, 270, 315].map((a) => `<path d="M${150 + 76 * Math.cos((a * Math.PI) / 180)} ${150 + 76 * Math.sin((a * Math.PI) / 180)} L${150 + 104 * Math.cos((a * Math.PI) / 180)} ${150 + 104 * Math.sin((a * Math.PI) / 180)}" ${line(10)}/>`).join('')}`,
};
// A square button: its sign in the upper part (a label, if any, goes below the middle).
function tileButton({ fill, icon, animal, pose, top = true }) {
  const sign = animal ? `<g transform="translate(45 ${top ? 10 : 45}) scale(.41)">${animalBody(animal, pose)}</g>` : BIG_ICONS[icon];
  const place = top && !animal ? 'translate(0 -40) ' : '';
  return svg(300, 300, `<rect x="8" y="14" width="284" height="280" rx="48" fill="${INK}" opacity=".25"/>
    <rect x="8" y="8" width="284" height="280" rx="48" fill="${fill}" ${line()}/><g transform="${place}translate(150 150) scale(${top && !animal ? 0.8 : 1}) translate(-150 -150)">${sign}</g>`);
}
function panel({ fill = '#fffaf0', border = '#c9b78f', accent, n, w = 600, h = 400 }) {
  const mark = accent === 'warning' ? `<path d="M44 70 L70 24 L96 70 Z" fill="#f5d76e" ${line(4)}/>${text(70, 56, '!', 30)}`
    : accent === 'clear' ? star(54, 50, 26) + star(w - 54, 50, 26)
      : n ? `<circle cx="${w - 56}" cy="${h - 56}" r="30" fill="#8cc3ee" ${line(4)}/>${text(w - 56, h - 54, n, 30)}` : '';
  return svg(w, h, `<rect x="6" y="10" width="${w - 12}" height="${h - 14}" rx="36" fill="${INK}" opacity=".2"/>
    <rect x="6" y="4" width="${w - 12}" height="${h - 14}" rx="36" fill="${fill}" stroke="${border}" stroke-width="8"/>
    <rect x="24" y="22" width="${w - 48}" height="${h - 50}" rx="24" fill="none" stroke="${border}" stroke-width="3" stroke-dasharray="12 10" opacity=".6"/>${mark}`);
}
// A speech bubble: the dialogue's panel, its tail at the lower left towards the speaker.
function bubble() {
  return svg(680, 300, `<path d="M40 16 H640 Q664 16 664 40 V236 Q664 260 640 260 H150 L90 296 L104 260 H40 Q16 260 16 236 V40 Q16 16 40 16 Z" fill="#fffdf6" ${line(6)}/>`);
}
// A frame drawn around something: its border only, the window inside left clear.
function frame({ style = 'book' }) {
  if (style === 'scanner')
    return svg(400, 400, `<path d="M20 110 V20 H110 M290 20 H380 V110 M380 290 V380 H290 M110 380 H20 V290" fill="none" stroke="#fff" stroke-width="16" stroke-linecap="round"/>
      <path d="M20 110 V20 H110 M290 20 H380 V110 M380 290 V380 H290 M110 380 H20 V290" fill="none" stroke="${INK}" stroke-width="4" stroke-linecap="round" opacity=".5"/>`);
  return svg(620, 780, `<rect x="10" y="10" width="600" height="760" rx="30" fill="none" stroke="#b07a2a" stroke-width="20"/>
    <rect x="10" y="10" width="600" height="760" rx="30" fill="none" stroke="${INK}" stroke-width="4"/>${[[10, 10], [610, 10], [10, 770], [610, 770]].map(([x, y]) => `<circle cx="${x}" cy="${y}" r="16" fill="#f5d76e" ${line(4)}/>`).join('')}`);
}
// A page of the 도감: its ribbon, and at its foot a small picture of its subject (the map, the
// visitor's manners, the animal friends, the codes), below the page's text.
const PAGE_FOOT = [
  () => `<rect x="200" y="620" width="200" height="110" rx="14" fill="#dcebc9" ${line(4)}/><path d="M220 710 L270 650 L330 690 L380 640" fill="none" stroke="#c98a3c" stroke-width="10" stroke-linecap="round"/>${[[220, 710], [270, 650], [330, 690], [380, 640]].map(([x, y]) => `<circle cx="${x}" cy="${y}" r="9" fill="#f5d76e" ${line(3)}/>`).join('')}`,
  () => `<g transform="translate(180 612) scale(.45)">${FOODS.carrot}</g><circle cx="238" cy="668" r="54" fill="none" stroke="#e5484d" stroke-width="10"/><path d="M200 706 L276 630" stroke="#e5484d" stroke-width="10"/>` +
    `<g fill="${INK}"><ellipse cx="350" cy="700" rx="12" ry="18"/><ellipse cx="380" cy="660" rx="12" ry="18"/><ellipse cx="410" cy="700" rx="12" ry="18"/></g>`,
  () => ['rabbit', 'panda', 'tiger'].map((a, i) => `<g transform="translate(${150 + i * 110} 620) scale(.21)">${animalBody(a)}</g>`).join(''),
  () => `<rect x="250" y="610" width="100" height="130" rx="14" fill="#5c5f66" ${line(4)}/><g transform="translate(266 630)"><rect width="68" height="68" fill="#fff"/><rect x="6" y="6" width="20" height="20" fill="${INK}"/><rect x="42" y="6" width="20" height="20" fill="${INK}"/><rect x="6" y="42" width="20" height="20" fill="${INK}"/><rect x="44" y="44" width="10" height="10" fill="${INK}"/></g>`,
];
function bookPage({ n }) {
  const k = (Number(n) - 1) % 4;
  return svg(600, 760, `<rect x="0" y="0" width="600" height="760" rx="24" fill="#fffaf0"/>
    <path d="M60 150 H540" stroke="#e3d6b5" stroke-width="4"/><path d="M470 0 V90 L500 70 L530 90 V0 Z" fill="${['#f29b8f', '#8cc3ee', '#8fce8a', '#f5d76e'][k]}" ${line(4)}/>${PAGE_FOOT[k]()}`);
}
function overlay({ colour = '#1f2a24', alpha = 0.55 }) {
  return svg(72, 128, `<rect width="72" height="128" fill="${colour}" opacity="${alpha}"/>`, ' preserveAspectRatio="none"');
}
// A page of the safety rules: its picture in the upper part, room for the rule's text below.
const RULES = [
  `<rect x="250" y="120" width="140" height="240" rx="20" fill="#5c5f66" ${line()}/><rect x="266" y="150" width="108" height="170" fill="#cfe9f7"/><g transform="translate(285 200)"><rect width="70" height="70" fill="#fff"/><rect x="8" y="8" width="22" height="22" fill="${INK}"/><rect x="40" y="8" width="22" height="22" fill="${INK}"/><rect x="8" y="40" width="22" height="22" fill="${INK}"/><rect x="44" y="44" width="12" height="12" fill="${INK}"/></g>`,
  `<g transform="translate(140 110) scale(.7)">${heartBody(false)}</g><g transform="translate(330 110) scale(.7)">${heartBody(true)}</g>`,
  `<path d="M190 120 H450 Q480 120 480 150 V290 Q480 320 450 320 H300 L250 370 L260 320 H190 Q160 320 160 290 V150 Q160 120 190 120 Z" fill="#fff" ${line()}/>${text(320, 220, '?', 130, '#3f7fbf')}`,
  `<path d="M240 130 H400 V200 Q400 290 320 290 Q240 290 240 200 Z" fill="#f5d76e" ${line()}/><rect x="300" y="290" width="40" height="50" fill="#d9a441" ${line(4)}/><rect x="250" y="340" width="140" height="30" rx="8" fill="#b07a2a" ${line(4)}/>${star(320, 205, 40, '#fff3a0')}`,
];
function heartBody(broken) { return heart({ broken }).replace(/^<svg[^>]*>/, '').replace(/<\/svg>\n$/, ''); }
function ruleGuide({ n }) {
  return svg(640, 900, `<rect x="8" y="8" width="624" height="884" rx="40" fill="#fffaf0" stroke="#c9b78f" stroke-width="8"/>
    <circle cx="320" cy="250" r="190" fill="#eaf5e0"/>${RULES[(Number(n) - 1) % 4]}${text(70, 70, n, 50, '#f08a24')}`);
}
// The park's guide character: a round green sprout-headed friend, waving or pointing.
function guide({ pose }) {
  const arm = pose === 'point' ? `<path d="M190 200 L250 150" ${line(14)}/><path d="M190 200 L250 150" stroke="#9ed39a" stroke-width="8" stroke-linecap="round"/>`
    : `<path d="M190 200 Q240 170 240 120" fill="none" ${line(14)}/><path d="M190 200 Q240 170 240 120" fill="none" stroke="#9ed39a" stroke-width="8" stroke-linecap="round"/>`;
  return svg(260, 320, `<path d="M130 70 Q100 20 70 40 Q90 80 130 80 Q170 80 190 40 Q160 20 130 70 Z" fill="#6cbf5a" ${line(5)}/>
    <ellipse cx="130" cy="200" rx="95" ry="110" fill="#9ed39a" ${line()}/>${arm}
    <circle cx="98" cy="180" r="12" fill="${INK}"/><circle cx="162" cy="180" r="12" fill="${INK}"/><path d="M105 225 Q130 250 155 225" fill="none" ${line(6)}/>
    <circle cx="80" cy="215" r="12" fill="#f7a8b5" opacity=".7"/><circle cx="180" cy="215" r="12" fill="#f7a8b5" opacity=".7"/>`);
}
function logo() {
  const paw = `<g transform="translate(300 150) scale(1.6)" fill="#fff"><ellipse cx="0" cy="14" rx="26" ry="22"/><circle cx="-26" cy="-14" r="10"/><circle cx="-9" cy="-26" r="10"/><circle cx="9" cy="-26" r="10"/><circle cx="26" cy="-14" r="10"/></g>`;
  return svg(600, 300, `<rect x="20" y="30" width="560" height="240" rx="120" fill="#3f7f4a" ${line()}/>
    <g transform="translate(130 150) scale(.32) translate(-256 -256)">${animalBody('panda')}</g>
    <g transform="translate(470 150) scale(.32) translate(-256 -256)">${animalBody('tiger')}</g>${paw}`);
}
// A right answer's mark: a tick in a green disc.
function tick() {
  return svg(100, 100, `<circle cx="50" cy="50" r="44" fill="#5fb36a" ${line(5)}/><path d="M28 52 L44 68 L74 34" fill="none" stroke="#fff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>`);
}
function badge({ n, fill = '#f5d76e', shape = 'circle' }) {
  const body = shape === 'square' ? `<rect x="10" y="10" width="180" height="180" rx="36" fill="${fill}" ${line()}/>` : `<circle cx="100" cy="100" r="90" fill="${fill}" ${line()}/>`;
  return svg(200, 200, body + text(100, 104, n, 100));
}
// With `ahead`, a dial for a needle that turns with the phone: a mark and "앞" at the top (where
// the phone faces) in place of the four letters, which would not stay true.
function compass({ ahead } = {}) {
  const marks = ahead
    ? `<path d="M160 22 L180 2 L200 22 Z" fill="#c9544d" ${line(4)}/>${text(180, 50, '앞', 34, '#c9544d')}`
    : `${text(180, 46, 'N', 40, '#c9544d')}${text(180, 316, 'S', 34)}${text(316, 182, 'E', 34)}${text(44, 182, 'W', 34)}`;
  return svg(360, 360, `<circle cx="180" cy="180" r="170" fill="#fffaf0" ${line()}/><circle cx="180" cy="180" r="140" fill="none" stroke="#c9b78f" stroke-width="4"/>
    ${marks}
    ${[0, 90, 180, 270].map((a) => `<path d="M180 40 V58" ${line(6)} transform="rotate(${a + 45} 180 180)"/>`).join('')}`);
}
function needle() {
  return svg(60, 300, `<path d="M30 6 L52 150 H8 Z" fill="#e5484d" ${line(4)}/><path d="M8 150 H52 L30 294 Z" fill="#c9c4b8" ${line(4)}/><circle cx="30" cy="150" r="10" fill="${INK}"/>`);
}
function arrow({ dir = 'up' }) {
  const rot = { up: 0, right: 90, down: 180, left: 270 }[dir];
  return svg(256, 256, `<path d="M128 20 L226 130 H166 V236 H90 V130 H30 Z" fill="#f6b867" ${line()}  transform="rotate(${rot} 128 128)"/>`);
}
// The guidance's small map: strong shapes with a dark outline and a white rim, readable on any
// park picture in sunlight.
function mapMark({ kind }) {
  const M = {
    you: svg(100, 100, `<circle cx="50" cy="50" r="40" fill="#fff" stroke="#1c1c1c" stroke-width="6"/><circle cx="50" cy="50" r="26" fill="#e0472b"/>`),
    accuracy: svg(200, 200, `<circle cx="100" cy="100" r="93" fill="#e0472b" fill-opacity=".22" stroke="#b8321b" stroke-width="12" stroke-opacity=".85"/>`),
    target: svg(100, 100, `<circle cx="50" cy="50" r="44" fill="#fff" stroke="#1c1c1c" stroke-width="6"/>${star(50, 52, 34, '#ffc21a')}`),
    walked: svg(40, 40, `<circle cx="20" cy="20" r="15" fill="#1f5fbf" stroke="#fff" stroke-width="6"/>`),
    offmap: svg(100, 100, `<circle cx="50" cy="50" r="46" fill="#fff" stroke="#1c1c1c" stroke-width="5"/><path d="M50 12 L80 58 H60 V86 H40 V58 H20 Z" fill="#e0472b" stroke="#1c1c1c" stroke-width="4" stroke-linejoin="round"/>`),
  };
  if (!M[kind]) throw new Error(`no map mark '${kind}'`);
  return M[kind];
}
function clockRing() { return svg(200, 200, `<circle cx="100" cy="100" r="86" fill="#fffaf0" ${line()}/><path d="M100 100 V40 M100 100 L140 120" ${line(10)}/><circle cx="100" cy="100" r="10" fill="${INK}"/>`); }
function bar({ fill = '#8fce8a' }) { return svg(400, 40, `<rect x="3" y="3" width="394" height="34" rx="17" fill="${fill}" ${line(4)}/><rect x="14" y="8" width="372" height="8" rx="4" fill="#fff" opacity=".45"/>`, ' preserveAspectRatio="none"'); }
function hourglass() { return svg(200, 256, `<path d="M40 20 H160 M40 236 H160" ${line(12)}/><path d="M50 24 Q50 110 100 128 Q150 110 150 24 Z M50 232 Q50 146 100 128 Q150 146 150 232 Z" fill="#fff" ${line()}/><path d="M70 210 Q100 170 130 210 Z M80 60 H120 L100 100 Z" fill="#f5d76e"/>`); }
function wifi({ on }) {
  const arcs = [30, 54, 78].map((r) => `<path d="M${100 - r} ${130 - r * 0.6} Q100 ${130 - r * 1.5} ${100 + r} ${130 - r * 0.6}" fill="none" stroke="${on ? '#3f9a4a' : '#9a9488'}" stroke-width="12" stroke-linecap="round"/>`).join('');
  return svg(200, 200, `<circle cx="100" cy="100" r="94" fill="#fffaf0" ${line(5)}/>${arcs}<circle cx="100" cy="142" r="12" fill="${on ? '#3f9a4a' : '#9a9488'}"/>` +
    (on ? '' : `<path d="M40 40 L160 160" stroke="#c9544d" stroke-width="14" stroke-linecap="round"/>`));
}
// The scanner's view over the live camera: the stage dimmed around a clear window where the
// frame sits (500 x 500 stage pixels at the centre), so the visitor sees what they aim at.
function cameraView() {
  return svg(360, 640, `<path fill-rule="evenodd" fill="#0b120e" fill-opacity=".58" d="M0 0 H360 V640 H0 Z M67 195 H293 Q305 195 305 207 V433 Q305 445 293 445 H67 Q55 445 55 433 V207 Q55 195 67 195 Z"/>`);
}
function scanLine() { return svg(400, 20, `<rect width="400" height="20" rx="10" fill="#7CFC9A" opacity=".35"/><rect y="7" width="400" height="6" rx="3" fill="#35d46a"/>`, ' preserveAspectRatio="none"'); }
const PLANTS = {
  // 바위취: round hairy leaves, tiny white flowers above
  saxifrage: `<g fill="#7fb56a" ${line(4)}><circle cx="90" cy="190" r="40"/><circle cx="160" cy="200" r="40"/><circle cx="125" cy="160" r="36"/></g><path d="M125 150 V60" ${line(4)}/>${[[105, 60], [145, 55], [125, 40]].map(([x, y]) => `<circle cx="${x}" cy="${y}" r="10" fill="#fff" ${line(3)}/>`).join('')}`,
  // 돌단풍: maple-like leaves on a rock, white flower clusters
  rockmaple: `<ellipse cx="125" cy="215" rx="100" ry="30" fill="#b9b3a6" ${line(4)}/><path d="M125 200 L85 130 L110 140 L125 100 L140 140 L165 130 Z" fill="#6cbf5a" ${line(4)}/><path d="M125 110 V50" ${line(4)}/><g fill="#fff" ${line(3)}><circle cx="115" cy="45" r="9"/><circle cx="135" cy="45" r="9"/><circle cx="125" cy="30" r="9"/></g>`,
  // 맥문동: grass-like leaves, a spike of purple beads
  lilyturf: `<path d="M125 230 Q80 150 40 120 M125 230 Q120 140 100 90 M125 230 Q170 150 210 120 M125 230 Q140 140 160 90" fill="none" stroke="#3f7f3a" stroke-width="10" stroke-linecap="round"/><path d="M125 230 V60" ${line(4)}/>${[60, 80, 100, 120].map((y) => `<circle cx="125" cy="${y}" r="10" fill="#8a62b8" ${line(3)}/>`).join('')}`,
  // 은방울꽃: broad leaf, a curved stem of white bells
  valleylily: `<path d="M90 230 Q40 130 110 60 Q120 160 100 230 Z" fill="#6cbf5a" ${line(4)}/><path d="M130 230 Q140 110 200 70" fill="none" ${line(4)}/>${[[150, 130], [170, 105], [192, 86]].map(([x, y]) => `<path d="M${x - 12} ${y} Q${x} ${y - 22} ${x + 12} ${y} L${x + 14} ${y + 12} H${x - 14} Z" fill="#fff" ${line(3)}/>`).join('')}`,
  // 털머위: big round glossy leaves, yellow daisies
  leopard: `<g fill="#4d8a45" ${line(4)}><ellipse cx="80" cy="190" rx="60" ry="44"/><ellipse cx="170" cy="195" rx="60" ry="44"/></g><path d="M125 170 V70" ${line(4)}/>${[0, 60, 120, 180, 240, 300].map((a) => `<ellipse cx="125" cy="50" rx="9" ry="22" fill="#f5d76e" ${line(3)} transform="rotate(${a} 125 70)"/>`).join('')}<circle cx="125" cy="70" r="12" fill="#d9a441" ${line(3)}/>`,
  // 비비추: broad ribbed leaves, lavender bells on a tall stem
  hosta: `<g fill="#7fb56a" ${line(4)}><path d="M125 230 Q30 200 50 130 Q110 150 125 230 Z"/><path d="M125 230 Q220 200 200 130 Q140 150 125 230 Z"/></g><path d="M125 220 V40" ${line(4)}/>${[50, 80, 110].map((y) => `<path d="M125 ${y} l26 10 l-6 16 z" fill="#c4a6e6" ${line(3)}/>`).join('')}`,
};
function plant({ kind }) { if (!PLANTS[kind]) throw new Error(`no plant '${kind}'`); return svg(250, 250, `<circle cx="125" cy="125" r="120" fill="#eaf5e0"/>${PLANTS[kind]}`); }
const SYMBOLS = {
  apple: FOODS.apple, fish: FOODS.fish, banana: FOODS.banana, carrot: FOODS.carrot,
  bomb: null,
};
function missionCard({ face }) {
  const inner = face === 'back'
    ? `<rect x="24" y="24" width="112" height="132" rx="14" fill="#8cc3ee"/>${[0, 1, 2].map((i) => `<circle cx="80" cy="${60 + i * 30}" r="8" fill="#fff"/>`).join('')}${text(80, 150, '?', 34, '#fff')}`
    : face === 'bomb' ? `<g transform="translate(20 36) scale(.47)">${bomb().replace(/^<svg[^>]*>/, '').replace(/<\/svg>\n$/, '')}</g>`
      : `<g transform="translate(17 34) scale(.5)">${SYMBOLS[face]}</g>`;
  return svg(160, 180, `<rect x="6" y="6" width="148" height="168" rx="20" fill="${face === 'back' ? '#3f7fbf' : '#fffaf0'}" ${line()}/>${inner}`);
}
function thing({ kind }) {
  const T = {
    runner: `<circle cx="140" cy="50" r="28" fill="#f6b867" ${line()}/><path d="M130 80 L110 150 L150 200 M110 150 L70 200 M125 100 L80 110 M125 100 L170 130" fill="none" ${line(14)}/>`,
    freeze: `<rect x="30" y="30" width="196" height="196" rx="30" fill="#cdeeff" opacity=".85" ${line()}/>${[0, 60, 120].map((a) => `<path d="M128 60 V196" stroke="#3f7fbf" stroke-width="10" stroke-linecap="round" transform="rotate(${a} 128 128)"/>`).join('')}`,
    fail: `<circle cx="128" cy="128" r="110" fill="#f29b8f" ${line()}/><path d="M84 84 L172 172 M172 84 L84 172" stroke="#fff" stroke-width="26" stroke-linecap="round"/>`,
    goal: `<path d="M80 230 V30" ${line(10)}/><path d="M80 36 H210 V130 H80" fill="#fff" ${line()}/><path d="M80 36 H123 V68 H80 Z M123 68 H166 V100 H123 Z M166 36 H210 V68 H166 Z M80 100 H123 V130 H80 Z M166 100 H210 V130 H166 Z" fill="${INK}"/>`,
    checkpoint: `<circle cx="128" cy="128" r="100" fill="#fff6d6" stroke="#3f7fbf" stroke-width="12" stroke-dasharray="30 18"/><circle cx="128" cy="128" r="26" fill="#3f7fbf"/>`, // a stop on the way, not a done tick
    start: `<rect x="20" y="100" width="216" height="56" rx="12" fill="#fff" ${line()}/>${[0, 1, 2, 3, 4, 5].map((i) => `<rect x="${26 + i * 34}" y="${i % 2 ? 128 : 106}" width="34" height="22" fill="${INK}"/>`).join('')}`,
    stone: `<path d="M40 190 Q30 110 100 80 Q170 50 210 110 Q240 170 200 200 Z" fill="#a19b90" ${line()}/><path d="M90 120 Q110 110 130 125" fill="none" stroke="#fff" stroke-width="8" opacity=".5"/>`,
    box: `<rect x="40" y="60" width="176" height="150" rx="10" fill="#d9a441" ${line()}/><path d="M40 110 H216 M128 60 V210" ${line(6)}/>`,
    car: `<path d="M30 170 V130 Q40 100 80 96 L100 60 H170 L200 96 Q226 100 226 130 V170 Z" fill="#e5484d" ${line()}/><rect x="110" y="70" width="50" height="28" fill="#cfe9f7" ${line(4)}/><circle cx="75" cy="175" r="24" fill="${INK}"/><circle cx="185" cy="175" r="24" fill="${INK}"/>`,
    circle: `<circle cx="128" cy="128" r="100" fill="none" stroke="#e5484d" stroke-width="18"/>`,
    spot: `<circle cx="128" cy="128" r="100" fill="#fff3a0" opacity=".6"/><circle cx="128" cy="128" r="100" fill="none" stroke="#f08a24" stroke-width="12"/><circle cx="128" cy="128" r="50" fill="none" stroke="#f08a24" stroke-width="10"/><circle cx="128" cy="128" r="14" fill="#f08a24"/>`,
    hint: `<rect x="40" y="20" width="176" height="216" rx="20" fill="#f5d76e" ${line()}/><circle cx="128" cy="110" r="44" fill="#fff" ${line(5)}/><rect x="112" y="154" width="32" height="30" rx="6" fill="#fff" ${line(5)}/>`,
  };
  if (!T[kind]) throw new Error(`no thing '${kind}'`);
  return svg(256, 256, T[kind]);
}

// ------------------------------------------------------------------ drawn figures
// A part of a drawn figure (content/rigs.json): its art, in the figure's own units, seen through
// the part's rectangle, outlined in the park's ink. The site build hands the rig document over
// (useRigs) before it draws.
let RIGS = null;
export function useRigs(doc) { RIGS = doc; }
function rigPart({ rig, part }) {
  const r = RIGS && RIGS.rigs.find((x) => x.name.toLowerCase() === rig);
  const p = r && r.parts.find((x) => x.name.toLowerCase() === part);
  if (!p) throw new Error(`rigs.json has no part '${part}' in a rig '${rig}'`);
  const [x, y, w, h] = p.box;
  let art = p.art;
  if (art.startsWith('@')) {
    const shared = RIGS.shared[art.slice(1)];
    if (!shared) throw new Error(`rigs.json: rig '${r.name}' part '${p.name}': no shared drawing '${art}'`);
    art = `<g transform="translate(${x + w / 2} ${y + h / 2})">${shared.art}</g>`;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="${x} ${y} ${w} ${h}">` +
    `<g stroke="${INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">${art}</g></svg>\n`;
}

// A drawn figure at rest, whole, as a picture's part: its feet at (x, y), `k` stage pixels per
// art unit, facing left when `k` is negative (the title's animals are the encounters' own).
function figure(name, x, y, k, { omit = [], add = [] } = {}) {
  const r = RIGS && RIGS.rigs.find((f) => f.name === name);
  if (!r) return '';
  const drawn = (p) => (p.shown !== false || add.includes(p.name)) && !omit.includes(p.name) && !p.art.startsWith('@');
  const art = r.parts.filter(drawn).map((p) => p.art).join('');
  return `<g transform="translate(${x} ${y}) scale(${k} ${Math.abs(k)})" stroke="${INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">${art}</g>`;
}
// The title's park: bunting and the sun across the top, a gull overhead, trees at the sides,
// the giraffe looking over the fence, the panda and the rabbit by the path; the middle left open
// for the name and the start button.
function titlePark() {
  const flags = Array.from({ length: 9 }, (_, i) => {
    const x = 30 + i * 82, y = 70 + 26 * Math.sin((i / 8) * Math.PI);
    return `<path d="M${x - 20} ${y} L${x + 20} ${y + 2} L${x} ${y + 42} Z" fill="${['#f29b8f', '#f5d76e', '#9ccbf0', '#9ed39a'][i % 4]}" ${line(3)}/>`;
  }).join('');
  const tree = (x, y, r) => `<rect x="${x - r * 0.14}" y="${y}" width="${r * 0.28}" height="${r * 1.3}" rx="${r * 0.1}" fill="#7a5433" ${line(4)}/>` +
    `<circle cx="${x - r * 0.5}" cy="${y + r * 0.1}" r="${r * 0.62}" fill="#4d8a45" ${line(5)}/><circle cx="${x + r * 0.5}" cy="${y + r * 0.1}" r="${r * 0.62}" fill="#4d8a45" ${line(5)}/>` +
    `<circle cx="${x}" cy="${y - r * 0.35}" r="${r * 0.75}" fill="#5a9a4e" ${line(5)}/>`;
  const fence = Array.from({ length: 19 }, (_, i) => `<rect x="${i * 40 + 6}" y="728" width="12" height="50" rx="4" fill="#e8d3a8" ${line(3)}/>`).join('') +
    `<rect x="0" y="742" width="720" height="10" fill="#e8d3a8" ${line(3)}/>`;
  const flowers = [[60, 880], [140, 960], [600, 860], [680, 930], [40, 1180], [250, 1240], [470, 1230]]
    .map(([x, y], i) => `<circle cx="${x}" cy="${y}" r="10" fill="${['#f29b8f', '#f5d76e', '#c4a6e6', '#fff'][i % 4]}" ${line(3)}/>`).join('');
  return svg(720, 1280, `<rect width="720" height="1280" fill="#cfe9f7"/>
    <circle cx="610" cy="190" r="56" fill="#ffe38a"/><path d="M0 60 Q360 120 720 60" fill="none" stroke="${INK}" stroke-width="4"/>${flags}
    <g fill="#fff" opacity=".9"><ellipse cx="130" cy="250" rx="80" ry="28"/><ellipse cx="190" cy="232" rx="50" ry="26"/><ellipse cx="520" cy="330" rx="70" ry="24"/></g>
    ${figure('Seagull', 190, 190, 0.3, { omit: ['Legs', 'Shadow'], add: ['WingBack'] })}
    <path d="M0 720 Q160 640 330 690 Q500 630 720 690 V800 H0 Z" fill="#a9d38f"/>
    ${tree(50, 600, 80)}
    <path d="M0 760 H720 V1280 H0 Z" fill="#8cc47a"/>${figure('Giraffe', 690, 1010, -0.55)}${fence}
    <path d="M250 1280 Q320 1000 350 800 Q356 770 362 760 Q370 770 376 800 Q420 1000 500 1280 Z" fill="#efe2bf"/>
    ${flowers}${figure('Panda', 95, 1150, 0.5)}${figure('Rabbit', 620, 1150, -0.5)}`);
}

export const DRAWINGS = {
  rigPart,
  animal: animalPicture, puzzleTile, puzzlePhoto, factCard, habitat, background, parkMap, courseRoute, stationSign,
  padlock, selectRing, missionSpot, missionStamp, food, sparkle, roarWaves, burst, bomb, heart, clearBadge, celebration, curtainHalf,
  curtain, ironGate, slideBoard, courseCard, button, tileButton, panel, bubble, frame, bookPage, overlay, ruleGuide, guide, logo, badge,
  compass, needle, arrow, tick, mapMark, clockRing, bar, hourglass, wifi, cameraView, scanLine, plant, missionCard, thing,
};
