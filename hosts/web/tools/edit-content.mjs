// The course editor's way into the content folder (./zootrail serve --edit): the desk posts a
// changed content file; it is written only when the content check passes on a copy of the
// content with it. Only the course data document the scene list names can be written,
// only from this machine, and only through a page of this server.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';

const LIMIT = 1 << 20; // bytes of one file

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
  const m = url.pathname.match(/^\/edit\/content\/([a-z0-9_-]+\.json)$/);
  const list = JSON.parse(fs.readFileSync(path.join(edit.contentDir, 'scenes.json'), 'utf8'));
  // The course alone: the other data documents (the encounters) are the scenes' sources.
  const writable = new Set([list.data && list.data.course].filter((f) => typeof f === 'string'));
  if (!m || !writable.has(m[1])) return send(404, 'only the course can be written\n'), true;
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
      for (const dir of [edit.contentDir, edit.siteDir && path.join(edit.siteDir, 'content')].filter(Boolean)) {
        const file = path.join(dir, m[1]);
        fs.writeFileSync(file + '.new', text);
        fs.renameSync(file + '.new', file);
      }
      send(200, `${m[1]}: written, the content check passed\n`);
    });
  });
  return true;
}
