// The content's version: a digest of the site's content files (the scene list, the scenes, the
// course, the park map picture), written as content/version.json by the site build and again by
// the course editor after each save. The page compares it with the one it started with, and
// takes a new version at the title (app.js).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

export const VERSION_FILE = 'version.json';

export function contentVersion(contentDir) {
  const files = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (!/\.(br|gz)$/.test(e.name) && path.relative(contentDir, p) !== VERSION_FILE) files.push(p);
    }
  };
  walk(contentDir);
  const digest = crypto.createHash('sha256');
  for (const f of files.sort()) digest.update(path.relative(contentDir, f).split(path.sep).join('/')).update('\0').update(fs.readFileSync(f));
  return digest.digest('hex').slice(0, 16);
}

// Writes content/version.json in the site's content folder (atomically: a phone never reads half).
export function writeContentVersion(contentDir) {
  const version = contentVersion(contentDir);
  const file = path.join(contentDir, VERSION_FILE);
  fs.writeFileSync(file + '.new', JSON.stringify({ version }) + '\n');
  fs.renameSync(file + '.new', file);
  for (const copy of [file + '.br', file + '.gz']) fs.rmSync(copy, { force: true });
  return version;
}
