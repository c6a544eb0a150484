// The course editor's way into the content folder (./zootrail serve --edit): the desk posts a
// changed content file; it is written only when the content check passes on a copy of the
// content with it. Only the course data document the scene list names can be written, and the
// park map picture (a PNG or JPEG, by its bytes), only from this machine, and only through a
// page of this server. Each write goes to the content folder and to the running site's, whose
// content version (content/version.json) then changes: phones take the new content without a
// rebuild.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { writeContentVersion } from './content-version.mjs';

const LIMIT = 1 << 20; // bytes of one file
const PICTURE_LIMIT = 8 << 20; // bytes of the park map picture
// A picture's name as the course may give it, and its kind by its first bytes.
const PICTURE_NAME = /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,80}\.(png|jpe?g)$/;
const isPicture = (b) => (b.length > 8 && b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])))
  || (b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff);

// Writes `name` into each folder, whole or not at all.
function writeInto(dirs, name, body) {
  for (const dir of dirs) {
    const file = path.join(dir, name);
    fs.writeFileSync(file + '.new', body);
    fs.renameSync(file + '.new', file);
  }
}

const local = (req) => ['127.0.0.1', '::1', '::ffff:127.0.0.1'].includes(req.socket.remoteAddress);
// A page of this server on this machine (a foreign page, or a name rebound to this machine, is refused).
function sameOrigin(req, port) {
  const hosts = [`localhost:${port}`, `127.0.0.1:${port}`, `[::1]:${port}`];
  if (!hosts.includes(req.headers.host || '')) return false;
  const origin = req.headers.origin;
  return !origin || hosts.some((h) => origin === `http://${h}`);
}

// Handles /edit/... when editing is on; false for any other request.
//   edit: { contentDir, lint: [command, ...args] (gets --content DIR appended), siteDir }
export function handleEdit(req, res, url, edit, port, send) {
  if (!url.pathname.startsWith('/edit/')) return false;
  if (!edit && url.pathname === '/edit/status') return send(200, JSON.stringify({ edit: false }), 'application/json; charset=utf-8'), true;
  if (!edit) return send(404, 'not found\n'), true;
  if (!local(req) || !sameOrigin(req, port)) return send(403, 'editing is for this machine only\n'), true;
  if (url.pathname === '/edit/status') return send(200, JSON.stringify({ edit: true }), 'application/json; charset=utf-8'), true;
  const dirs = [edit.contentDir, edit.siteDir && path.join(edit.siteDir, 'content')].filter(Boolean);
  const changed = () => edit.siteDir && writeContentVersion(path.join(edit.siteDir, 'content'));
  const pic = url.pathname.match(/^\/edit\/content\/([^/]+)$/);
  if (pic && PICTURE_NAME.test(pic[1])) {
    if (req.method !== 'POST') return send(405, 'POST only\n'), true;
    const parts = [];
    let got = 0;
    req.on('data', (c) => { got += c.length; if (got <= PICTURE_LIMIT) parts.push(c); });
    req.on('end', () => {
      if (got > PICTURE_LIMIT) return send(413, `too large (at most ${PICTURE_LIMIT >> 20} MiB)\n`);
      const body = Buffer.concat(parts);
      if (!isPicture(body)) return send(400, 'not a PNG or JPEG picture\n');
      writeInto(dirs, pic[1], body);
      changed();
      send(200, `${pic[1]}: written\n`);
    });
    return true;
  }
  // /edit/check/FILE runs the check alone (the editor's export); /edit/content/FILE also writes.
  const checkOnly = url.pathname.startsWith('/edit/check/');
  const m = url.pathname.match(/^\/edit\/(?:content|check)\/([a-z0-9_-]+\.json)$/);
  const list = JSON.parse(fs.readFileSync(path.join(edit.contentDir, 'scenes.json'), 'utf8'));
  // The course alone: the other data documents (the encounters) are the scenes' sources.
  const writable = new Set([list.data && list.data.course].filter((f) => typeof f === 'string'));
  if (!m || !writable.has(m[1])) return send(404, 'only the course and the park map picture can be written\n'), true;
  if (req.method !== 'POST') return send(405, 'POST only\n'), true;
  const chunks = [];
  let size = 0;
  req.on('data', (c) => { size += c.length; if (size <= LIMIT) chunks.push(c); });
  req.on('end', () => {
    if (size > LIMIT) return send(413, 'too large\n');
    const text = Buffer.concat(chunks).toString('utf8');
    try { JSON.parse(text); } catch (e) { return send(400, `not JSON: ${e.message}\n`); }
    // The check runs on a copy of the content with the new file.
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zootrail-edit-'));
    fs.cpSync(edit.contentDir, tmp, { recursive: true });
    fs.writeFileSync(path.join(tmp, m[1]), text);
    const [cmd, ...args] = edit.lint;
    execFile(cmd, [...args, '--content', tmp], { timeout: 120000, maxBuffer: 1 << 20 }, (err, stdout) => {
      fs.rmSync(tmp, { recursive: true, force: true });
      if (err) return send(422, stdout || String(err.message));
      if (checkOnly) return send(200, `${m[1]}: the content check passed\n`);
      writeInto(dirs, m[1], text);
      changed();
      send(200, `${m[1]}: written, the content check passed\n`);
    });
  });
  return true;
}
