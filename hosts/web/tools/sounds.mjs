// The game's sounds, synthesised: each named sound is made to be told for what it is (the
// arrival alarm beeps, the siren wails, a tiger roars, the gorilla beats its chest, each
// station's tune starts with its animal's call). 16-bit mono WAV at 22.05 kHz.
export const RATE = 22050;

// A tiny synthesiser: voices summed into one buffer.
class Mix {
  constructor(seconds) { this.out = new Float32Array(Math.ceil(seconds * RATE)); this.seed = 7; }
  noise() { this.seed = (this.seed * 1103515245 + 12345) >>> 0; return this.seed / 2 ** 31 - 1; }
  // A voice from t0 for dur seconds. f: start frequency (0: noise), to: end frequency (glide,
  // exponential), shape: sine | tri | square | saw | noise, attack/release in seconds, vib: depth
  // (fraction of f) at vibRate Hz, am: roughness (0..1) at amRate Hz, lp: one-pole low-pass cut-off.
  voice({ f = 440, to = f, t0 = 0, dur = 0.2, vol = 0.3, shape = 'sine', attack = 0.005, release = 0.05, decay = 0,
    vib = 0, vibRate = 6, am = 0, amRate = 30, lp = 0, partials = null }) {
    const a = Math.floor(t0 * RATE), n = Math.floor(dur * RATE);
    let phase = 0, low = 0;
    const k = lp ? 1 - Math.exp((-2 * Math.PI * lp) / RATE) : 1;
    for (let i = 0; i < n && a + i < this.out.length; ++i) {
      const t = i / RATE, u = i / n;
      const freq = f * Math.pow(to / f, u) * (1 + vib * Math.sin(2 * Math.PI * vibRate * t));
      phase += freq / RATE;
      const p = phase % 1;
      let v;
      if (shape === 'noise') v = this.noise();
      else if (partials) v = partials.reduce((s, [m, g, d]) => s + g * Math.exp(-d * t) * Math.sin(2 * Math.PI * phase * m), 0);
      else if (shape === 'square') v = p < 0.5 ? 0.6 : -0.6;
      else if (shape === 'saw') v = 2 * p - 1;
      else if (shape === 'tri') v = 4 * Math.abs(p - 0.5) - 1;
      else v = Math.sin(2 * Math.PI * p);
      if (lp) { low += k * (v - low); v = low; }
      let env = Math.min(1, t / Math.max(attack, 1e-4)) * Math.min(1, (dur - t) / Math.max(release, 1e-4));
      if (decay) env *= Math.exp(-decay * t);
      if (am) env *= 1 - am * (0.5 + 0.5 * Math.sin(2 * Math.PI * amRate * t + 3 * Math.sin(7 * t)));
      this.out[a + i] += v * vol * env;
    }
    return this;
  }
  // Notes of a tune: [semitones from A4 or null for a rest, beats], from t0 at a tempo.
  tune(notes, { t0 = 0, bpm = 120, shape = 'tri', vol = 0.22, octave = 0, legato = 0.9, lp = 0 } = {}) {
    const beat = 60 / bpm;
    let t = t0;
    for (const [semi, beats] of notes) {
      if (semi !== null) this.voice({ f: 440 * 2 ** ((semi + 12 * octave) / 12), t0: t, dur: beats * beat * legato, vol, shape, release: 0.04, lp });
      t += beats * beat;
    }
    return t;
  }
  // A soft drum: a pitched thump (kick, tom) or a noise tick (hat).
  drum(t0, kind, vol = 0.4) {
    if (kind === 'hat') return this.voice({ f: 0, shape: 'noise', t0, dur: 0.05, vol: vol * 0.4, lp: 6000, decay: 60 });
    const f = kind === 'kick' ? 110 : 180;
    return this.voice({ f, to: f * 0.45, t0, dur: 0.25, vol, decay: 14 });
  }
  samples() {
    let peak = 0;
    for (const v of this.out) peak = Math.max(peak, Math.abs(v));
    const g = peak > 0 ? 0.8 / peak : 1;  // every sound at the same peak level
    return this.out.map((v) => v * g);
  }
}

const bell = (m, t0, f, vol = 0.3, dur = 0.6) => m.voice({ f, t0, dur, vol, partials: [[1, 1, 5], [2.76, 0.4, 9], [5.4, 0.2, 14]], release: 0.1 });
// Animal calls, each on its own: they open the stations' tunes and sound in the encounters.
const CALLS = {
  rabbit: (m, t) => { // soft foot thumps and a squeak
    for (let i = 0; i < 3; ++i) m.voice({ f: 90, to: 50, t0: t + i * 0.16, dur: 0.12, vol: 0.6, decay: 25 });
    m.voice({ f: 1800, to: 2400, t0: t + 0.55, dur: 0.12, vol: 0.25, vib: 0.05, vibRate: 40 });
    return t + 0.8;
  },
  panda: (m, t) => { // a goat-like bleat, then munching bamboo
    m.voice({ f: 520, to: 440, t0: t, dur: 0.6, vol: 0.35, shape: 'saw', lp: 1800, vib: 0.06, vibRate: 9, am: 0.4, amRate: 18 });
    for (let i = 0; i < 4; ++i) m.voice({ f: 0, shape: 'noise', t0: t + 0.75 + i * 0.18, dur: 0.08, vol: 0.4, lp: 2500, decay: 30 });
    return t + 1.5;
  },
  elephant: (m, t) => { // a trumpet call through the trunk
    m.voice({ f: 380, to: 720, t0: t, dur: 0.35, vol: 0.35, shape: 'saw', lp: 3000, vib: 0.04, vibRate: 11 });
    m.voice({ f: 720, to: 520, t0: t + 0.33, dur: 0.8, vol: 0.35, shape: 'saw', lp: 2600, vib: 0.05, vibRate: 13, am: 0.3 });
    m.voice({ f: 0, shape: 'noise', t0: t, dur: 1.1, vol: 0.08, lp: 3000 });
    return t + 1.3;
  },
  tiger: (m, t) => { // a deep, rough roar swelling and fading
    m.voice({ f: 95, to: 70, t0: t, dur: 1.4, vol: 0.5, shape: 'saw', lp: 900, attack: 0.25, release: 0.5, am: 0.6, amRate: 28 });
    m.voice({ f: 0, shape: 'noise', t0: t, dur: 1.4, vol: 0.35, lp: 700, attack: 0.25, release: 0.5 });
    return t + 1.6;
  },
  gorilla: (m, t) => { // hoots rising, then the chest beaten faster and faster
    for (let i = 0; i < 3; ++i) m.voice({ f: 260 + i * 60, to: 330 + i * 70, t0: t + i * 0.28, dur: 0.22, vol: 0.3, shape: 'tri' });
    let x = t + 0.95;
    for (let i = 0; i < 8; ++i) { m.voice({ f: 120, to: 70, t0: x, dur: 0.1, vol: 0.7, decay: 28 }); x += 0.15 - i * 0.012; }
    return x + 0.3;
  },
  giraffe: (m, t) => { // the giraffe's low night-time hum
    m.voice({ f: 92, t0: t, dur: 1.3, vol: 0.45, partials: [[1, 1, 0], [2, 0.5, 0], [3, 0.3, 0], [4, 0.15, 0]], attack: 0.2, release: 0.4, vib: 0.01, vibRate: 4 });
    return t + 1.4;
  },
  alligator: (m, t) => { // a hiss, then a low bellow
    m.voice({ f: 0, shape: 'noise', t0: t, dur: 0.7, vol: 0.3, attack: 0.05, release: 0.2 });
    m.voice({ f: 55, to: 48, t0: t + 0.7, dur: 0.9, vol: 0.55, shape: 'saw', lp: 400, am: 0.7, amRate: 16, attack: 0.1, release: 0.3 });
    return t + 1.7;
  },
  pandaRoar: (m, t) => { // a bear's growl, lower and shorter than the tiger's
    m.voice({ f: 120, to: 85, t0: t, dur: 0.9, vol: 0.5, shape: 'saw', lp: 700, attack: 0.1, release: 0.3, am: 0.7, amRate: 22 });
    m.voice({ f: 0, shape: 'noise', t0: t, dur: 0.9, vol: 0.25, lp: 500, attack: 0.1, release: 0.3 });
    return t + 1;
  },
};
// Each station's tune after its animal's call: melody (semitones from A4, beats), tempo, voice.
const TUNES = {
  rabbit: { bpm: 150, shape: 'tri', notes: [[3, 0.5], [7, 0.5], [10, 0.5], [7, 0.5], [15, 1], [12, 0.5], [10, 0.5], [7, 1]] },
  panda: { bpm: 100, shape: 'sine', notes: [[0, 1], [2, 0.5], [4, 0.5], [7, 1], [9, 1], [7, 0.5], [4, 0.5], [2, 1]] },
  elephant: { bpm: 110, shape: 'square', octave: -1, notes: [[0, 1], [0, 0.5], [5, 0.5], [7, 1], [5, 1], [4, 0.5], [2, 0.5], [0, 1]] },
  tiger: { bpm: 130, shape: 'saw', lp: 1500, notes: [[-2, 0.5], [1, 0.5], [3, 0.5], [1, 0.5], [-2, 1], [6, 1], [3, 1]] },
  gorilla: { bpm: 120, shape: 'tri', octave: -1, notes: [[0, 0.5], [3, 0.5], [5, 0.5], [7, 0.5], [10, 1], [7, 1], [5, 1]] },
  giraffe: { bpm: 80, shape: 'sine', notes: [[7, 1], [12, 1], [11, 0.5], [9, 0.5], [7, 1], [4, 2]] },
  alligator: { bpm: 95, shape: 'saw', lp: 900, octave: -1, notes: [[0, 0.75], [3, 0.25], [5, 0.5], [6, 0.5], [7, 1], [3, 1], [0, 1]] },
};
function station(animal) {
  const m = new Mix(7);
  const t = CALLS[animal](m, 0) + 0.15;
  const tune = TUNES[animal];
  const end = m.tune(tune.notes, { t0: t, bpm: tune.bpm, shape: tune.shape, octave: tune.octave || 0, lp: tune.lp || 0 });
  for (let x = t, i = 0; x < end; x += 60 / tune.bpm, ++i) m.drum(x, i % 2 ? 'hat' : 'kick', 0.3);
  return trimmed(m, end + 0.3);
}
const trimmed = (m, seconds) => m.samples().slice(0, Math.ceil(seconds * RATE));

const MAKERS = {
  click: () => { const m = new Mix(0.06); m.voice({ f: 0, shape: 'noise', dur: 0.004, vol: 0.6 }); m.voice({ f: 2200, t0: 0.002, dur: 0.04, vol: 0.4, decay: 90 }); return m.samples(); },
  paper: () => { const m = new Mix(0.45); for (let i = 0; i < 5; ++i) m.voice({ f: 0, shape: 'noise', t0: i * 0.08, dur: 0.1, vol: 0.35, lp: 5000, decay: 20 }); return m.samples(); },
  lock: () => { const m = new Mix(0.35); m.voice({ f: 3200, t0: 0, dur: 0.03, vol: 0.5, shape: 'square', decay: 120 }); m.voice({ f: 2600, t0: 0.1, dur: 0.04, vol: 0.5, shape: 'square', decay: 100 }); m.voice({ f: 160, to: 90, t0: 0.12, dur: 0.15, vol: 0.5, decay: 30 }); return m.samples(); },
  bomb: () => { const m = new Mix(1.3); m.voice({ f: 0, shape: 'noise', dur: 1.2, vol: 0.9, lp: 900, attack: 0.002, decay: 3.5 }); m.voice({ f: 80, to: 30, dur: 0.8, vol: 0.8, decay: 5 }); return m.samples(); },
  result: () => { const m = new Mix(1.6); const t = m.tune([[3, 0.5], [7, 0.5], [10, 0.5], [15, 1.5]], { bpm: 180, shape: 'saw', vol: 0.2, lp: 2500 }); for (const s of [3, 7, 10, 15]) m.voice({ f: 440 * 2 ** (s / 12), t0: t - 0.5, dur: 0.9, vol: 0.12, shape: 'saw', lp: 2500, release: 0.4 }); return m.samples(); },
  rightanswer: () => { const m = new Mix(0.8); bell(m, 0, 1318.5); bell(m, 0.14, 1760, 0.3, 0.65); return m.samples(); },
  wronganswer: () => { const m = new Mix(0.6); m.voice({ f: 155, dur: 0.22, vol: 0.4, shape: 'square', lp: 1200 }); m.voice({ f: 116, t0: 0.25, dur: 0.32, vol: 0.4, shape: 'square', lp: 1200 }); return m.samples(); },
  alarm: () => { const m = new Mix(1.5); for (let i = 0; i < 3; ++i) { m.voice({ f: 880, t0: i * 0.45, dur: 0.16, vol: 0.35, shape: 'square', lp: 4000 }); m.voice({ f: 1175, t0: i * 0.45 + 0.18, dur: 0.16, vol: 0.35, shape: 'square', lp: 4000 }); } return m.samples(); },
  siren: () => { const m = new Mix(2.6); m.voice({ f: 600, to: 1300, dur: 0.65, vol: 0.3, shape: 'tri' }); m.voice({ f: 1300, to: 600, t0: 0.65, dur: 0.65, vol: 0.3, shape: 'tri' }); m.voice({ f: 600, to: 1300, t0: 1.3, dur: 0.65, vol: 0.3, shape: 'tri' }); m.voice({ f: 1300, to: 600, t0: 1.95, dur: 0.65, vol: 0.3, shape: 'tri' }); return m.samples(); },
  stopsignal: () => { const m = new Mix(0.9); m.voice({ f: 2900, dur: 0.8, vol: 0.3, vib: 0.04, vibRate: 32, am: 0.3, amRate: 32, attack: 0.01, release: 0.1 }); m.voice({ f: 0, shape: 'noise', dur: 0.8, vol: 0.05, lp: 6000 }); return m.samples(); },
  iron: () => { const m = new Mix(1.4); m.voice({ f: 220, dur: 1.3, vol: 0.5, partials: [[1, 1, 3], [2.65, 0.6, 4], [4.6, 0.4, 6], [6.9, 0.25, 8]], attack: 0.001, release: 0.2 }); return m.samples(); },
  irondoor: () => { const m = new Mix(1.8); m.voice({ f: 85, to: 65, dur: 1.0, vol: 0.35, shape: 'saw', lp: 1400, am: 0.8, amRate: 23, attack: 0.05 }); m.voice({ f: 180, t0: 1.0, dur: 0.8, vol: 0.5, partials: [[1, 1, 4], [2.4, 0.5, 6], [5.1, 0.3, 9]], attack: 0.001 }); return m.samples(); },
  titlebgm: () => { // a cheerful walking tune with bass and drums, eight bars, looping
    const m = new Mix(8.1);
    const bpm = 120, beat = 0.5;
    const mel = [[3, 1], [7, 1], [10, 1], [7, 1], [8, 1], [12, 1], [10, 2], [5, 1], [8, 1], [7, 1], [5, 1], [3, 1], [7, 1], [3, 2],
      [3, 1], [7, 1], [10, 1], [15, 1], [12, 1], [10, 1], [8, 2], [7, 1], [5, 1], [2, 1], [5, 1], [3, 4]];
    m.tune(mel, { bpm, shape: 'tri', vol: 0.2 });
    const bass = [3, 3, 8, 8, 5, 5, 3, 3, 3, 3, 8, 8, 10, 10, 3, 3];
    bass.forEach((s, i) => m.voice({ f: 110 * 2 ** (s / 12), t0: i * beat * 2, dur: beat * 1.8, vol: 0.16, shape: 'sine', release: 0.1 }));
    for (let i = 0; i < 16; ++i) m.drum(i * beat, i % 2 ? 'hat' : 'kick', 0.25);
    return trimmed(m, 8);
  },
  mission5: () => { // a tense, ticking loop for red light, green light
    const m = new Mix(3.3);
    m.tune([[0, 0.5], [0, 0.5], [3, 0.5], [0, 0.5], [5, 0.5], [3, 0.5], [7, 1], [null, 0.5], [6, 0.5], [5, 0.5], [3, 0.5], [0, 1]], { bpm: 140, shape: 'square', vol: 0.15, lp: 2000 });
    for (let i = 0; i < 12; ++i) m.voice({ f: 0, shape: 'noise', t0: i * 0.2143 * 1.2, dur: 0.03, vol: 0.25, lp: 7000, decay: 80 });
    return trimmed(m, 3.2);
  },
  pandaroar: () => { const m = new Mix(1.1); CALLS.pandaRoar(m, 0); return m.samples(); },
  tigerroar: () => { const m = new Mix(1.7); CALLS.tiger(m, 0); return m.samples(); },
  rabbit: () => station('rabbit'), panda: () => station('panda'), elephant: () => station('elephant'), tiger: () => station('tiger'),
  gorila: () => station('gorilla'), giraffe: () => station('giraffe'), aligator: () => station('alligator'),
};

export function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  samples.forEach((s, i) => data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, s)) * 32000), i * 2));
  const h = Buffer.alloc(44);
  h.write('RIFF', 0); h.writeUInt32LE(36 + data.length, 4); h.write('WAVE', 8); h.write('fmt ', 12);
  h.writeUInt32LE(16, 16); h.writeUInt16LE(1, 20); h.writeUInt16LE(1, 22); h.writeUInt32LE(RATE, 24);
  h.writeUInt32LE(RATE * 2, 28); h.writeUInt16LE(2, 32); h.writeUInt16LE(16, 34); h.write('data', 36); h.writeUInt32LE(data.length, 40);
  return Buffer.concat([h, data]);
}
// The sound for a clip path ("Sound/TigerRoar"), or null when none is made for it.
export function soundFor(p) {
  const key = p.split('/').pop().toLowerCase().replace(/[^a-z0-9]/g, '');
  const make = MAKERS[key];
  return make ? wav(make()) : null;
}
