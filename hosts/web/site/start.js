//# allFunctionsCalledOnLoad
// (That first line: the whole file is compiled as it arrives; see hosts/web/compile_hint.js.)
// The first script the page runs: it starts what the start waits for while the page's other
// scripts still arrive. The game core is compiled as it comes (the longest step of the start);
// the boot content comes beside it: the scene list, the title's scene file, the data
// documents (the course) and the text tables. app.js takes both over; every other scene file it fetches with the same
// `bytes` when the game first wants it. These are the same fetches as the page's preloads, so
// each crosses once.
'use strict';
(() => {
  const fetchOk = (path) => fetch(path, { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error(`${path}: ${r.status}`);
    return r;
  });
  const core = fetchOk('zootrail.wasm').then((r) => {
    // A server that does not say application/wasm gets the whole file compiled once it is here.
    const streams = WebAssembly.compileStreaming && /^application\/wasm\b/.test(r.headers.get('Content-Type') || '');
    return streams ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then((b) => WebAssembly.compile(b));
  });
  // A content path stays inside the content folder.
  const contentPath = (f) => typeof f === 'string' && f !== '' && !f.split('/').includes('..');
  // The files go to the core as they came (bytes), never decoded and encoded again on the way.
  const bytes = (path) => fetchOk(path).then((r) => r.arrayBuffer()).then((b) => new Uint8Array(b));
  // [[file, bytes]...] with the scene list first, and the scene files the list names.
  const content = bytes('content/scenes.json').then((list) => {
    const parsed = JSON.parse(new TextDecoder().decode(list));
    const scenes = (parsed.scenes || []).map((s) => s.file).filter(contentPath);
    const boot = [scenes[0], ...[...Object.values(parsed.data || {}), ...Object.values(parsed.texts || {})].filter(contentPath)];
    return Promise.all(boot.map((f) => bytes('content/' + f).then((b) => [f, b])))
      .then((files) => ({ scenes, files: [['scenes.json', list], ...files] }));
  });
  core.catch(() => {}); // app.js reports a failure
  content.catch(() => {});
  window.zootrailStart = { core, content, contentPath, bytes };
})();
