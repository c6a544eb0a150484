// The local server's defences against bad requests: the request target read without ever
// throwing, a path that can only name something below the site folder, bounded logs and a body
// read that keeps at most a few bytes.
import path from 'node:path';

export const LIMITS = {
  targetBytes: 8192, // the longest request target served
  headerBytes: 16384, // all header lines of one request together
  headerCount: 64,
  postBytes: 4096, // the release flag's form is a few hundred bytes; anything longer is refused
  keptBodyBytes: 256, // of each release POST, this much is kept for the tests to look at
  loggedRequests: 1000, // the request log keeps the latest this many
  keptReleaseChecks: 200,
  requestsPerSocket: 1000,
  connections: 256,
  // One client's share: a browser opens six or so to one server; a client that holds more (slow
  // headers, an idle socket, a body sent a byte at a time) cannot take the rest from the others.
  connectionsPerAddress: 64,
  headersTimeoutMs: 10000,
  requestTimeoutMs: 30000,
  // How often unfinished requests are checked against those two timeouts (node's default, 30 s,
  // let slow clients hold every connection three times longer than the header timeout).
  timeoutCheckMs: 1000,
  keptFileBytes: 4 * 1024 * 1024, // a site file up to this size is kept in memory once read
  keptBytes: 64 * 1024 * 1024, // and all kept files together
};

// The path of a request target ("/a/b?x" or "http://host/a/b"), or null when it is not one this
// server answers. Never throws, whatever the text.
export function requestPath(target) {
  if (typeof target !== 'string' || target.length === 0 || target.length > LIMITS.targetBytes) return null;
  if (target.startsWith('/')) {
    const cut = target.search(/[?#]/);
    return cut < 0 ? target : target.slice(0, cut);
  }
  if (!/^https?:\/\//i.test(target)) return null;
  try {
    return new URL(target).pathname;
  } catch {
    return null;
  }
}

// The file below siteDir a request path names ("/" gives index.html), or null when the path is
// malformed or would lead outside. Symlinks are checked by the caller once the file is found.
export function siteFile(siteDir, pathname) {
  if (typeof pathname !== 'string') return null;
  let rel;
  try {
    rel = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (rel.includes('\0')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(siteDir, '.' + path.posix.normalize('/' + rel));
  return within(siteDir, file) ? file : null;
}

export function within(dir, file) {
  return file === dir || file.startsWith(dir + path.sep);
}

// An array that keeps only its latest `cap` entries.
export function pushBounded(list, entry, cap) {
  list.push(entry);
  if (list.length > cap) list.splice(0, list.length - cap);
}

// Reads a request body of at most maxBytes, keeping its first keepBytes. Calls done(null, kept)
// at its end, or done('too large') as soon as it is longer (or says it will be) and stops reading.
export function readCappedBody(req, { maxBytes, keepBytes }, done) {
  const declared = Number(req.headers['content-length']);
  if (Number.isFinite(declared) && declared > maxBytes) return done('too large');
  const kept = [];
  let keptBytes = 0;
  let total = 0;
  let over = false;
  req.on('data', (chunk) => {
    if (over) return;
    total += chunk.length;
    if (total > maxBytes) {
      over = true;
      req.pause();
      return done('too large');
    }
    if (keptBytes < keepBytes) {
      const part = chunk.subarray(0, keepBytes - keptBytes);
      kept.push(part);
      keptBytes += part.length;
    }
  });
  req.on('end', () => {
    if (!over) done(null, Buffer.concat(kept));
  });
  req.on('error', () => {
    if (!over) {
      over = true;
      done('broken');
    }
  });
}
