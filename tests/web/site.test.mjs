// The site as a phone installs it: its manifest and icons, and its security policy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame } from './support.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

test('the manifest installs the game portrait and full screen, with icons the site serves', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  const m = await page.evaluate(() => fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
  assert.equal(m.display, 'fullscreen');
  assert.equal(m.orientation, 'portrait');
  assert.ok(m.icons.some((i) => i.sizes === '512x512'));
  for (const icon of m.icons) {
    const type = await page.evaluate((src) => fetch(src).then((r) => (r.ok ? r.headers.get('content-type') : `HTTP ${r.status}`)), icon.src);
    assert.equal(type, icon.type, icon.src);
  }
  await context.close();
});

test('scripts and connections are allowed only from the site itself, and no script is inline', async () => {
  const { page, context } = await openGame(browser, server.url + '/');
  const csp = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  assert.match(csp, /script-src 'self' 'wasm-unsafe-eval'(;|$)/);
  assert.match(csp, /connect-src 'self'(;|$)/);
  assert.equal(await page.evaluate(() => document.querySelectorAll('script:not([src])').length), 0);
  // An injected inline script does not run, and a fetch to another origin is refused.
  const ran = await page.evaluate(() => {
    window.__inline = false;
    const s = document.createElement('script');
    s.textContent = 'window.__inline = true';
    document.body.appendChild(s);
    return window.__inline;
  });
  assert.equal(ran, false);
  const other = server.url.replace('localhost', '127.0.0.1') + '/probe';
  assert.equal(await page.evaluate((u) => fetch(u).then(() => 'answered', () => 'refused'), other), 'refused');
  await context.close();
});
