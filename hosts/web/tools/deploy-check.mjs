// The deployment check: a site put on phones must name real servers. Every address the game
// needs (its list: `zootrail-headless settings`) must be set, must not be a placeholder or this
// site's own server ("/…", which only `./zootrail serve` answers), and every address must be
// https (phones grant location, compass and camera only to secure pages, and a secure page may
// only call secure servers).
const PLACEHOLDER_HOSTS = /(^|\.)(example|test|invalid|localhost)$|(^|\.)example\.(com|net|org)$|^localhost$|^127\.|^0\.0\.0\.0$|^\[?::1\]?$/i;
const PLACEHOLDER_WORDS = /placeholder|changeme|change-me|todo|xxx|your[-_.]?(server|site|domain)/i;

// The problems, one line each; empty when the settings can be deployed.
export function deployProblems(settings, required) {
  const problems = [];
  const has = (k) => typeof settings[k] === 'string' && settings[k].trim() !== '';
  for (const { key, what } of required) {
    if (!has(key)) { problems.push(`${key}: unset (${what})`); continue; }
    const v = settings[key].trim();
    if (v.startsWith('/')) {
      problems.push(`${key}: "${v}" is this site's own server, which only ./zootrail serve answers; set the real address (${what})`);
      continue;
    }
    let url;
    try { url = new URL(v); } catch { problems.push(`${key}: "${v}" is not an address (${what})`); continue; }
    if (PLACEHOLDER_HOSTS.test(url.hostname) || PLACEHOLDER_WORDS.test(v))
      problems.push(`${key}: "${v}" is a placeholder (${what})`);
    else if (url.protocol !== 'https:') problems.push(`${key}: "${v}" is not https`);
  }
  // Every other address too: a secure page cannot call an insecure one.
  const named = new Set(required.map((r) => r.key));
  for (const [key, v] of Object.entries(settings)) {
    if (named.has(key) || typeof v !== 'string' || !/^[a-z][a-z0-9+.-]*:/i.test(v.trim())) continue;
    if (!v.trim().toLowerCase().startsWith('https://')) problems.push(`${key}: "${v}" is not https`);
  }
  return problems;
}
