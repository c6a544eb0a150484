// The seven station animals as the game draws them (pictures.mjs), one SVG each, for the QR
// sheet's visitor cards: node animal-pictures.mjs OUTDIR
import fs from 'node:fs';
import path from 'node:path';
import { DRAWINGS } from './pictures.mjs';

const ANIMALS = ['rabbit', 'panda', 'elephant', 'tiger', 'gorilla', 'seagull', 'alligator'];
const out = process.argv[2];
if (!out) { console.error('animal-pictures: which folder? node animal-pictures.mjs OUTDIR'); process.exit(2); }
fs.mkdirSync(out, { recursive: true });
for (const animal of ANIMALS) fs.writeFileSync(path.join(out, `${animal}.svg`), DRAWINGS.animal({ animal, ground: true }));
