// The first script the page runs: it starts compiling the game core while the page's other
// scripts still arrive (app.js hands the compiled module to the core's loader). Compiling is
// the longest step of the start; begun here it overlaps the rest of the downloads. The core is
// the same fetch as the page's preload of it, so it crosses the network once.
'use strict';
window.zootrailCore = fetch('zootrail.wasm', { credentials: 'same-origin' }).then((r) => {
  if (!r.ok) throw new Error(`zootrail.wasm: ${r.status}`);
  // A server that does not say application/wasm gets the whole file compiled once it is here.
  const streams = WebAssembly.compileStreaming && /^application\/wasm\b/.test(r.headers.get('Content-Type') || '');
  return streams ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then((b) => WebAssembly.compile(b));
});
window.zootrailCore.catch(() => {}); // app.js reports a failure
