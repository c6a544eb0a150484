#pragma once
// The page's side of the host (bridge.js): every browser call the C++ host makes.
// Strings cross as UTF-8; coordinates as stage pixels, origin top left, y down.
extern "C" {
// preferences
char* zt_js_prefs_load();  // a JSON object of every namespaced key (caller frees)
void zt_js_prefs_set(const char* key, const char* stored);
void zt_js_prefs_remove(const char* key);
void zt_js_prefs_clear();
// devices
void zt_js_http(int id, int post, const char* url);
void zt_js_geo(int on);
void zt_js_compass(int on);
void zt_js_vibrate();
void zt_js_qr(int command);  // 0 stop, 1 start, 2 resume, 3 pause
void zt_js_ar(int on);       // the rear camera behind an AR view
int zt_js_open(const char* url);
void zt_js_audio(int play, const char* source, const char* clip, int loop);
void zt_js_wake(int guidanceShown);  // keep the screen awake (1) or let it sleep (0)
// 1 when a content file (its path in the content folder) is in the module's file system, or its
// fetch failed (reading it then reports the fault); 0 while it is on its way, asking for it.
int zt_js_content_ready(const char* file);
// The language the game now speaks ("ko", "en"): the page's own words and its `lang` follow it.
void zt_js_language(const char* language);
// drawing
// A frame that repaints only part of the stage names its rectangles first (stage units, left,
// top, width, height); after begin, each rectangle's part (its index among them) clips the calls
// that follow, up to the next part, to it, and paints the stage's background there first unless
// `under` is 0 (an opaque picture among the calls covers it).
void zt_js_dirty(float x, float y, float w, float h);
void zt_js_begin(int cameraBehind);
void zt_js_part(int index, int under);
void zt_js_image(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float fill,
                 float alpha);
void zt_js_slice(float cx, float cy, float w, float h, float rot, const char* sprite, const char* color, float ox,
                 float oy, float sx, float sy);
void zt_js_text(float cx, float cy, float w, float h, float rot, const char* text, float size, const char* color,
                const char* align, float alpha);
void zt_js_field(float cx, float cy, float w, float h, const char* text, int placeholder, float alpha);
void zt_js_slider(float cx, float cy, float w, float h, float t, float alpha);
void zt_js_clip(int push, float cx, float cy, float w, float h);
void zt_js_end();
int zt_js_text_lines(const char* text, float size, float width);  // as the page wraps it
// The part of a picture that is surely opaque, as fractions of it (left, top, right, bottom) in
// `box`; 0 while the picture has no such part or is not here yet.
int zt_js_opaque(const char* sprite, float* box);
int zt_js_stale();  // 1 when the page must draw again though the stage is unchanged
}
