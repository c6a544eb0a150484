// Which settings open connections, by the same rule the game applies to an address
// (platform/services/web_address.cpp): http or https in any case, a host without wildcards, no
// user or password, a port from 1 to 65535, no spaces or control characters.

// 'none' when the value is no http(s) address at all, otherwise { origin } or { error }.
export function settingAddress(value) {
  if (typeof value !== 'string' || !/^https?:\/\//i.test(value)) return 'none';
  const refuse = (why) => ({ error: `${why}: ${JSON.stringify(value.slice(0, 80))}` });
  if (value.length > 2048) return refuse('longer than 2048 characters');
  if (/[\x00-\x20\x7f]/.test(value)) return refuse('a space or control character');
  const authority = value.replace(/^https?:\/\//i, '').split(/[/?#]/)[0];
  if (authority.includes('@')) return refuse('a user or password in the address');
  if (authority.includes('*')) return refuse('a wildcard in the address');
  const m = /^(\[[^\]]*\]|[^:[\]]*)(?::(\d*))?$/.exec(authority);
  if (!m || m[1] === '' || m[1] === '[]') return refuse('no host');
  if (m[2] !== undefined && m[2] !== '' && (m[2].length > 5 || Number(m[2]) < 1 || Number(m[2]) > 65535)) return refuse('a port out of range');
  let url;
  try {
    url = new URL(value);
  } catch {
    return refuse('not a valid address');
  }
  return { origin: url.origin };
}
