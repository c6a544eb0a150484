// The C++ host's calls into the page (see bridge.h). Each forwards to the page's host object,
// handed to the module as `zt` when the page creates it (site/app.js).
mergeInto(LibraryManager.library, {
  zt_js_prefs_load: function () {
    var s = JSON.stringify(Module.zt.prefs.loadAll());
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },
  zt_js_prefs_set: function (k, v) { Module.zt.prefs.set(UTF8ToString(k), UTF8ToString(v)); },
  zt_js_prefs_remove: function (k) { Module.zt.prefs.remove(UTF8ToString(k)); },
  zt_js_prefs_clear: function () { Module.zt.prefs.clear(); },
  zt_js_http: function (id, post, url) { Module.zt.http(id, post !== 0, UTF8ToString(url)); },
  zt_js_geo: function (on) { Module.zt.geo(on !== 0); },
  zt_js_compass: function (on) { Module.zt.compass(on !== 0); },
  zt_js_vibrate: function () { Module.zt.vibrate(); },
  zt_js_qr: function (cmd) { Module.zt.qr(cmd); },
  zt_js_wake: function (on) { Module.zt.wake(on !== 0); },
  zt_js_content_ready: function (file) { return Module.zt.contentReady(UTF8ToString(file)) ? 1 : 0; },
  zt_js_ar: function (on) { Module.zt.ar(on !== 0); },
  zt_js_language: function (lang) { Module.zt.language(UTF8ToString(lang)); },
  zt_js_open: function (url) { return Module.zt.open(UTF8ToString(url)) ? 1 : 0; },
  zt_js_audio: function (play, source, clip, loop) {
    Module.zt.audio(play !== 0, UTF8ToString(source), UTF8ToString(clip), loop !== 0);
  },
  zt_js_dirty: function (x, y, w, h) { Module.zt.draw.dirty(x, y, w, h); },
  zt_js_begin: function (behind) { Module.zt.draw.begin(behind); },
  zt_js_part: function (index, under) { Module.zt.draw.part(index, under !== 0); },
  zt_js_image: function (cx, cy, w, h, rot, sprite, color, fill, alpha) {
    Module.zt.draw.image(cx, cy, w, h, rot, UTF8ToString(sprite), UTF8ToString(color), fill, alpha);
  },
  zt_js_slice: function (cx, cy, w, h, rot, sprite, color, ox, oy, sx, sy) {
    Module.zt.draw.slice(cx, cy, w, h, rot, UTF8ToString(sprite), UTF8ToString(color), ox, oy, sx, sy);
  },
  zt_js_text: function (cx, cy, w, h, rot, text, size, color, align, alpha) {
    Module.zt.draw.text(cx, cy, w, h, rot, UTF8ToString(text), size, UTF8ToString(color), UTF8ToString(align), alpha);
  },
  zt_js_field: function (cx, cy, w, h, text, placeholder, alpha) {
    Module.zt.draw.field(cx, cy, w, h, UTF8ToString(text), placeholder !== 0, alpha);
  },
  zt_js_slider: function (cx, cy, w, h, t, alpha) { Module.zt.draw.slider(cx, cy, w, h, t, alpha); },
  zt_js_clip: function (push, cx, cy, w, h) { Module.zt.draw.clip(push !== 0, cx, cy, w, h); },
  zt_js_end: function () { Module.zt.draw.end(); },
  zt_js_text_lines: function (text, size, width) { return Module.zt.draw.lines(UTF8ToString(text), size, width); },
  zt_js_opaque: function (sprite, box) {
    var b = Module.zt.draw.opaque(UTF8ToString(sprite));
    if (!b) return 0;
    HEAPF32[box >> 2] = b[0]; HEAPF32[(box >> 2) + 1] = b[1]; HEAPF32[(box >> 2) + 2] = b[2]; HEAPF32[(box >> 2) + 3] = b[3];
    return 1;
  },
  zt_js_stale: function () { return Module.zt.draw.stale() ? 1 : 0; },
});
