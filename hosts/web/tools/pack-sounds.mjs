// The generated sounds, packed for phones at site build: each res/**/*.wav becomes an MP3 beside
// it (ffmpeg, mono, 40 kbit/s), which every phone browser plays, and the WAV leaves the site.
// res/index.json then names the MP3s; res/sounds.json notes the bytes before and after.
import fs from 'node:fs';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
const BITRATE = '40k';

export async function packSounds(siteDir) {
  const res = path.join(siteDir, 'res');
  const wavs = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.wav')) wavs.push(p);
    }
  };
  if (fs.existsSync(res)) walk(res);
  let wavBytes = 0, shippedBytes = 0;
  const one = async (wav) => {
    const mp3 = wav.slice(0, -4) + '.mp3';
    try {
      await run('ffmpeg', ['-loglevel', 'error', '-y', '-i', wav, '-ac', '1', '-codec:a', 'libmp3lame', '-b:a', BITRATE, '-map_metadata', '-1', '-id3v2_version', '0', mp3]);
    } catch (e) {
      throw new Error(`${path.relative(siteDir, wav)}: ffmpeg could not pack it (${(e.stderr || e.message).trim()})`);
    }
    wavBytes += fs.statSync(wav).size;
    shippedBytes += fs.statSync(mp3).size;
    fs.rmSync(wav);
  };
  // A few at a time: each is a short ffmpeg run.
  for (let i = 0; i < wavs.length; i += 6) await Promise.all(wavs.slice(i, i + 6).map(one));
  const index = path.join(res, 'index.json');
  if (fs.existsSync(index)) {
    const names = JSON.parse(fs.readFileSync(index, 'utf8'));
    fs.writeFileSync(index, JSON.stringify(names.map((n) => (n.endsWith('.wav') ? n.slice(0, -4) + '.mp3' : n))));
  }
  const note = { format: `mp3 ${BITRATE} mono`, sounds: wavs.length, wavBytes, shippedBytes };
  fs.writeFileSync(path.join(res, 'sounds.json'), JSON.stringify(note) + '\n');
  return note;
}
