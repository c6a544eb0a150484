//# allFunctionsCalledOnLoad
// (That first line: the whole file is compiled as it arrives; see hosts/web/compile_hint.js.)
// The page around the game core: the browser's devices, the stage canvas, touches, the phone's
// keyboard over input fields, and window.zootrail, the small query interface that the browser
// tests and the desk simulator use. Everything the game decides stays in the core.
'use strict';
(() => {
  const STAGE_W = 720, STAGE_H = 1280;
  const NS = 'zootrail:';
  const params = new URLSearchParams(location.search);
  const deskMode = params.get('desk') === '1';
  const canvas = document.getElementById('stage');
  // Clear where the camera picture shows through (drawCamera). Desynchronized: the browser shows
  // what a frame drew without handing the whole canvas to the page's compositor each frame (a
  // copy of every pixel, what cost a moving scene most); a frame is drawn within one task, so
  // none shows half drawn. Not read often, said outright: the two pixels the bars above and below
  // take (extendBackground) must not move a phone's drawing off its graphics chip, which a
  // browser may do on its own to a canvas that is read back again and again.
  const ctx = canvas.getContext('2d', { desynchronized: true, willReadFrequently: false });
  const phone = document.getElementById('phone');
  let scale = canvas.width / STAGE_W; // canvas pixels per stage pixel (see fit)
  // The camera's picture and the keyboard's text field are made the first time they are wanted:
  // in the page from the start, they would cost its first layout the browser's own styles for both.
  let video = null, keyboard = null;
  function element(tag, id, attributes) {
    const el = document.createElement(tag);
    el.id = id;
    for (const [k, v] of Object.entries(attributes)) el.setAttribute(k, v);
    phone.appendChild(el);
    return el;
  }
  let M = null;              // the compiled core, once created
  let firstScene = '';       // the title: the one screen the back gesture leaves the game from
  let settings = {};
  let resources = new Set(); // pictures and sounds the site carries (res/index.json)

  const call = (name, ret, types, args) => M.ccall(name, ret, types, args);
  // Texts cross into the core through its heap, each as where its UTF-8 bytes lie and how many
  // there are (never on the core's small stack, never cut at a NUL): `use` gets a pointer and a
  // length per text. A text beyond TEXT_CAP characters is cut first; the core keeps far less
  // of any text from outside (a field's characters, a code's bytes) and refuses the rest.
  const encoder = new TextEncoder();
  const TEXT_CAP = 1 << 20;
  function withTexts(texts, use) {
    const held = [];
    try {
      const args = [];
      for (const t of texts) {
        const s = String(t);
        const bytes = encoder.encode(s.length > TEXT_CAP ? s.slice(0, TEXT_CAP) : s);
        const at = M._malloc(Math.max(1, bytes.length));
        if (!at) throw new Error('the core has no room for a text');
        held.push(at);
        M.HEAPU8.set(bytes, at);
        args.push(at, bytes.length);
      }
      return use(...args);
    } finally {
      held.forEach((at) => M._free(at));
    }
  }
  const query = (q) => {
    if (!M) return { error: 'the game has not started' };
    return JSON.parse(withTexts([JSON.stringify(q)], (at, n) => call('zt_hook', 'string', ['number', 'number'], [at, n])));
  };

  // ------------------------------------------------------------ preferences (localStorage)
  const prefs = {
    loadAll() {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k && k.startsWith(NS)) out[k.slice(NS.length)] = localStorage.getItem(k);
      }
      return out;
    },
    set(k, v) {
      try { localStorage.setItem(NS + k, v); } catch (e) { console.error('preferences: ' + e.message); }
    },
    remove(k) { localStorage.removeItem(NS + k); },
    clear() {
      const mine = [];
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k && k.startsWith(NS)) mine.push(k);
      }
      mine.forEach((k) => localStorage.removeItem(k));
    },
  };

  // ------------------------------------------------------------ HTTP (fetch with a timeout)
  const REPLY_CAP = 64 * 1024;
  let httpOverride = null; // the desk simulator answers some requests itself
  function finishHttp(id, status, error, body) {
    withTexts([body], (at, n) => call('zt_http_done', null, ['number', 'number', 'number', 'number', 'number'],
      [id, status, error ? 1 : 0, at, n]));
  }
  async function http(id, post, url) {
    if (httpOverride) {
      const r = httpOverride(post, url);
      if (r) { setTimeout(() => finishHttp(id, r.status || 0, !!r.error, r.body || ''), 30); return; }
    }
    // Sent once the frame that asked for it is drawn (the title asks for the release check in
    // its first frame): making a request costs the page a few milliseconds of its own.
    await new Promise((sent) => setTimeout(sent, 0));
    const abort = new AbortController();
    const timeoutMs = Number(settings.httpTimeoutMs) || 10000;
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    try {
      // An empty multipart form: FormData makes the browser write the boundary and no parts.
      // The probe is any public page: on another origin it is fetched opaquely, since only
      // whether it answers matters. The release flag's server must allow this page's origin.
      const crossOrigin = new URL(url, location.href).origin !== location.origin;
      const res = await fetch(url, {
        method: post ? 'POST' : 'GET', body: post ? new FormData() : undefined,
        mode: !post && crossOrigin ? 'no-cors' : 'cors',
        cache: 'no-store', credentials: 'omit', signal: abort.signal,
      });
      if (res.type === 'opaque') { finishHttp(id, 0, false, ''); return; }
      let body = await res.text();
      if (body.length > REPLY_CAP) body = body.slice(0, REPLY_CAP);
      finishHttp(id, res.status, false, body);
    } catch (e) {
      finishHttp(id, 0, true, abort.signal.aborted ? 'timed out' : String(e && e.message || e));
    } finally {
      clearTimeout(timer);
    }
  }

  // ------------------------------------------------------------ location
  let geoWatch = null, geoWanted = false;
  // The watch's options: high accuracy, since arrival is decided within metres of a station and
  // only satellite fixes are that good; no cached fix (maximumAge 0), so a fix from before the
  // walk never counts as arriving; 20 s to a first fix before the browser reports a timeout (the
  // core forgives a watch's first error). The watch runs only while the game tracks the player
  // and the page is shown: satellite fixes are the game's largest drain after the screen.
  const GEO_OPTIONS = { enableHighAccuracy: true, maximumAge: 0, timeout: 20000 };
  function geo(on) {
    geoWanted = on;
    geoApply();
  }
  function geoApply() {
    if (deskMode) return; // the desk simulator places the player
    const want = geoWanted && !document.hidden;
    if (want && geoWatch === null) {
      if (!navigator.geolocation) { call('zt_geo_disabled', null, [], []); return; }
      geoWatch = navigator.geolocation.watchPosition(
        (p) => reportFix(p.coords.latitude, p.coords.longitude, p.coords.altitude, p.coords.accuracy, p.timestamp),
        (e) => call('zt_geo_error', null, ['number'], [e.code]),
        GEO_OPTIONS);
    } else if (!want && geoWatch !== null) {
      navigator.geolocation.clearWatch(geoWatch);
      geoWatch = null;
    }
  }
  // A reading as a number: null, undefined, '' and other non-numbers are NaN, never 0.
  const num = (v) => (typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN);
  function reportFix(lat, lon, alt, acc, ts) {
    // The core ignores fixes that are not finite or off the globe; NaN crosses as NaN.
    call('zt_geo_fix', null, ['number', 'number', 'number', 'number', 'number'],
      [num(lat), num(lon), num(alt), num(acc), Number(ts) / 1000]);
  }

  // ------------------------------------------------------------ compass and motion
  let compassOn = false, deskHeading = null, absoluteMissing = false;
  function onOrientation(e) {
    if (e.type === 'deviceorientationabsolute' && e.alpha == null) absoluteMissing = true;
    if (!compassOn || deskHeading !== null) return;
    let heading = null;
    if (typeof e.webkitCompassHeading === 'number') heading = e.webkitCompassHeading; // iOS
    else if ((e.absolute || e.type === 'deviceorientationabsolute') && e.alpha != null) heading = (360 - e.alpha) % 360;
    // A browser without an absolute source (an emulated device, a desk machine) still turns
    // the needle from its relative orientation rather than leaving it frozen.
    else if (absoluteMissing && e.alpha != null) heading = (360 - e.alpha) % 360;
    if (heading !== null) { headingSeen = true; call('zt_heading', null, ['number'], [heading]); }
  }
  // A phone that gives no heading within a few seconds of the compass going on has none: the
  // guidance then says its needle cannot point.
  let headingSeen = false;
  const COMPASS_WAIT_MS = 4000;
  function compass(on) {
    compassOn = on;
    if (on && !deskMode) setTimeout(() => { if (compassOn && !headingSeen && deskHeading === null) call('zt_compass_missing', null, [], []); }, COMPASS_WAIT_MS);
  }
  window.addEventListener('deviceorientationabsolute', onOrientation);
  window.addEventListener('deviceorientation', onOrientation);

  const G = 9.80665;
  let deskMotion = false;
  window.addEventListener('devicemotion', (e) => {
    if (deskMotion) return;
    const a = e.accelerationIncludingGravity;
    if (!a || a.x == null) return;
    // The browser reports m/s² with +z out of the screen at rest; the core reads g, face up (0, 0, -1).
    call('zt_accel', null, ['number', 'number', 'number'], [-a.x / G, -a.y / G, -a.z / G]);
  });

  // iOS asks for motion and orientation only from a tap.
  let asked = false;
  function askSensorPermission() {
    if (asked) return;
    asked = true;
    for (const E of [window.DeviceOrientationEvent, window.DeviceMotionEvent])
      if (E && typeof E.requestPermission === 'function') E.requestPermission().catch(() => {});
  }

  // ------------------------------------------------------------ reachability
  let deskReach = null;
  function reachability() {
    if (deskReach !== null) return deskReach;
    if (!navigator.onLine) return 0;
    const c = navigator.connection;
    return c && c.type === 'cellular' ? 1 : 2;
  }
  function updateReach() { if (M) call('zt_reach', null, ['number'], [reachability()]); }
  window.addEventListener('online', updateReach);
  window.addEventListener('offline', updateReach);
  if (navigator.connection && navigator.connection.addEventListener)
    navigator.connection.addEventListener('change', updateReach);

  // ------------------------------------------------------------ vibration, web forms
  function vibrate() { if (navigator.vibrate) navigator.vibrate(200); }
  function open(url) {
    let u;
    try { u = new URL(url); } catch (e) { return false; }
    if (u.protocol !== 'https:' && u.protocol !== 'http:') return false;
    window.open(u.href, '_blank', 'noopener,noreferrer');
    return true;
  }

  // ------------------------------------------------------------ audio by sound name
  let audioCtx = null;
  const buffers = new Map(), playing = new Map();
  // Browsers start audio only from a tap: until then, looping music is remembered and started
  // with the first one; a short sound before it could not be heard anyway.
  const waitingLoops = new Map();
  function unlockAudio() {
    if (!audioCtx && (window.AudioContext || window.webkitAudioContext)) {
      audioCtx = new (window.AudioContext || window.webkitAudioContext)();
      for (const [key, [source, clip]] of waitingLoops) if (!playing.has(key)) audio(true, source, clip, true);
      waitingLoops.clear();
    }
    if (audioCtx && audioCtx.state === 'suspended') audioCtx.resume().catch(() => {});
  }
  function loadSound(clip) {
    if (!buffers.has(clip)) {
      // The site build packs its sounds as MP3; a WAV is played where one is left.
      const file = ['.mp3', '.wav'].map((ext) => clip + ext).find((f) => resources.has(f));
      buffers.set(clip, file && audioCtx
        ? fetch('res/' + file).then((r) => r.arrayBuffer()).then((b) => audioCtx.decodeAudioData(b)).catch(() => null)
        : Promise.resolve(null));
    }
    return buffers.get(clip);
  }
  function audio(play, source, clip, loop) {
    const key = source + '\u0000' + clip;
    const old = playing.get(key);
    if (old) { try { old.stop(); } catch (e) { /* already ended */ } playing.delete(key); }
    waitingLoops.delete(key);
    if (!play) return;
    if (!audioCtx) { if (loop) waitingLoops.set(key, [source, clip]); return; }
    loadSound(clip).then((buf) => {
      if (!buf) return;
      const node = audioCtx.createBufferSource();
      node.buffer = buf;
      node.loop = loop;
      node.connect(audioCtx.destination);
      node.onended = () => { if (playing.get(key) === node) playing.delete(key); };
      playing.set(key, node);
      node.start();
    });
  }

  // ------------------------------------------------------------ camera: QR scanner and AR view
  // The camera is open exactly while the game wants it (its scanner running, or an AR view
  // drawn behind the stage) and the page is shown. A camera that is refused, missing or busy is
  // asked for once: it is asked again only when the player opens a scanner anew, and the screen
  // says why there is no picture.
  let stream = null, streamWanted = { qr: false }, scanPaused = false, scanTimer = null;
  let decoding = false, lastDecoded = '';
  const scanStats = { decodes: 0, ms: 0, by: '' }; // decodes done, their time in the worker, and by what
  const grab = document.createElement('canvas');
  let opening = false, cameraFailure = null; // null, 'refused', 'absent' or 'failed'
  const CAMERA_TROUBLE = {
    refused: '카메라 사용이 허용되지 않았어요.\n브라우저 설정에서 이 사이트의 카메라를 허용한 뒤 다시 열어 주세요.',
    absent: '이 기기에서 카메라를 찾을 수 없어요.',
    failed: '카메라를 켤 수 없어요.\n다른 앱이 카메라를 쓰고 있다면 닫고 다시 열어 주세요.',
  };
  function cameraTrouble(e) {
    const name = e && e.name;
    if (name === 'NotAllowedError' || name === 'SecurityError') return 'refused';
    if (name === 'NotFoundError' || name === 'OverconstrainedError' || name === 'TypeError') return 'absent';
    return 'failed';
  }
  // The rear lens at a modest size and rate: enough for a printed code and the view behind.
  const CAMERA = { facingMode: { ideal: 'environment' }, width: { ideal: 640 }, height: { ideal: 480 }, frameRate: { ideal: 15, max: 20 } };
  async function cameraOn() {
    if (stream || opening || cameraFailure || document.hidden) return;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { cameraFailure = 'absent'; return; }
    opening = true;
    try {
      const s = await navigator.mediaDevices.getUserMedia({ video: CAMERA, audio: false });
      const v = cameraVideo();
      stream = s;
      if (!streamWanted.qr || document.hidden) { cameraOff(); return; }
      v.srcObject = stream;
      await v.play().catch(() => {});
    } catch (e) {
      cameraFailure = cameraTrouble(e);
      stale = true; // the notice goes up
      console.warn('camera: ' + (e && e.name) + ': ' + (e && e.message));
      stream = null;
    } finally {
      opening = false;
    }
  }
  function cameraOff() {
    if (stream) { stream.getTracks().forEach((t) => t.stop()); stale = true; }
    stream = null;
    if (video) video.srcObject = null;
  }
  function cameraWanted() {
    if (streamWanted.qr && !document.hidden) cameraOn(); else cameraOff();
  }
  // The decoder runs in a worker (scan-worker.js), started when the scanner first opens. A few
  // frames a second, at most 640 pixels on their long side, go to it as bitmaps; one at a time.
  let worker = null, scanId = 0;
  const waiting = new Map();
  function scanWorker() {
    if (worker) return worker;
    worker = new Worker('scan-worker.js');
    worker.onmessage = (e) => { const w = waiting.get(e.data.id); if (w) { waiting.delete(e.data.id); w(e.data); } };
    worker.onerror = (e) => console.error('scanner: ' + (e.message || 'the decoder failed'));
    return worker;
  }
  const SCAN_EVERY_MS = 250, SCAN_SIDE = 640;
  async function grabFrame() {
    const k = Math.min(1, SCAN_SIDE / Math.max(video.videoWidth, video.videoHeight));
    const w = Math.round(video.videoWidth * k), h = Math.round(video.videoHeight * k);
    if (window.createImageBitmap && window.OffscreenCanvas) return createImageBitmap(video, { resizeWidth: w, resizeHeight: h });
    // Without bitmaps the worker gets the pixels themselves.
    grab.width = w;
    grab.height = h;
    const g = grab.getContext('2d', { willReadFrequently: true });
    g.drawImage(video, 0, 0, w, h);
    return g.getImageData(0, 0, w, h);
  }
  async function scanOnce() {
    if (!streamWanted.qr || scanPaused || decoding || !stream || video.readyState < 2 || document.hidden) return;
    decoding = true;
    try {
      const frame = await grabFrame();
      const id = ++scanId;
      const reply = new Promise((r) => waiting.set(id, r));
      scanWorker().postMessage({ id, frame }, frame instanceof ImageData ? [frame.data.buffer] : [frame]);
      const r = await reply;
      if (r.error) throw new Error(r.error);
      scanStats.decodes++;
      scanStats.ms += r.ms;
      scanStats.by = r.by;
      // The scanned text goes to the game as plain data; it is never shown as markup or followed.
      if (r.text && streamWanted.qr && !scanPaused) deliverScan(r.text);
    } catch (e) {
      console.error('scanner: ' + e.message);
    } finally {
      decoding = false;
    }
  }
  function deliverScan(text) {
    lastDecoded = text;
    withTexts([text], (at, n) => call('zt_qr_decoded', null, ['number', 'number'], [at, n]));
  }
  function qr(cmd) {
    if (cmd === 1) {
      streamWanted.qr = true; scanPaused = false; cameraFailure = null; cameraWanted(); scanWorker();
      if (!scanTimer) scanTimer = setInterval(scanOnce, SCAN_EVERY_MS);
    } else if (cmd === 0) {
      streamWanted.qr = false; cameraWanted();
      clearInterval(scanTimer); scanTimer = null;
    } else if (cmd === 2) {
      scanPaused = false;
    } else if (cmd === 3) {
      scanPaused = true;
    }
  }

  // ------------------------------------------------------------ the page hidden and shown
  // Screen off or another app in front: the frame loop, the location watch, the camera and the
  // sounds pause, and resume on return; the game's clocks continue from where they stood, as on
  // a phone's pause. While a guidance screen is shown the screen is kept awake (its alarm must
  // sound when the player arrives); everywhere else it may sleep.
  let wakeWanted = false, wakeLock = null, wakeAsking = false, audioWasRunning = false;
  function wake(on) {
    wakeWanted = on;
    updateWake();
  }
  async function updateWake() {
    const want = wakeWanted && !document.hidden;
    if (want && !wakeLock && !wakeAsking && navigator.wakeLock) {
      wakeAsking = true;
      try {
        const lock = await navigator.wakeLock.request('screen');
        lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
        wakeLock = lock;
        if (!wakeWanted || document.hidden) updateWake(); // left the guidance meanwhile
      } catch (e) {
        // Refused (a battery saver, no permission): the screen may go dark as usual.
      } finally {
        wakeAsking = false;
      }
    } else if (!want && wakeLock) {
      const lock = wakeLock;
      wakeLock = null;
      lock.release().catch(() => {});
    }
  }
  function pageShownOrHidden() {
    const hidden = document.hidden;
    if (M) call('zt_page_hidden', null, ['number'], [hidden ? 1 : 0]);
    geoApply();
    cameraWanted();
    if (audioCtx) {
      if (hidden) {
        audioWasRunning = audioCtx.state === 'running';
        audioCtx.suspend().catch(() => {});
      } else if (audioWasRunning) {
        audioCtx.resume().catch(() => {});
      }
    }
    updateWake();
    stale = true;
  }
  document.addEventListener('visibilitychange', pageShownOrHidden);

  // ------------------------------------------------------------ drawing
  const pictures = new Map();
  // Pictures the site carries whose fetch failed (the network dropped): fetched again when the
  // network returns, and every little while meanwhile (a phone does not always say it is back),
  // so a grey box does not stay for the rest of the visit.
  const failedPictures = new Set();
  const PICTURE_RETRY_MS = 15000;
  function fetchFailedPicturesAgain() {
    if (!failedPictures.size || !navigator.onLine) return;
    for (const path of failedPictures) pictures.delete(path); // the next frame that draws it asks again
    failedPictures.clear();
    stale = true;
  }
  window.addEventListener('online', fetchFailedPicturesAgain);
  setInterval(fetchFailedPicturesAgain, PICTURE_RETRY_MS);
  // A picture the content keeps as a file of its own (the park map picture, "park-map.png") comes
  // from the content folder; it is drawn straight from the file, never copied into a bitmap.
  const contentPicture = (path) => /^[A-Za-z0-9_][A-Za-z0-9_./-]*\.(png|jpe?g)$/.test(path) && !path.includes('..');
  function picture(path) {
    let p = pictures.get(path);
    if (!p) {
      const file = contentPicture(path);
      p = { img: null, ready: false, file, missing: !file && !resources.has(path + '.svg') };
      if (!p.missing) {
        p.img = new Image();
        p.img.onload = () => { p.ready = true; stale = true; };
        p.img.onerror = () => {
          p.missing = true; stale = true;
          if (file) { console.error(`picture: content/${path} did not load`); if (M) query({ op: 'pictureFailed', name: path }); }
          else failedPictures.add(path); // the site carries it: the network failed it
        };
        p.img.src = file ? 'content/' + path : 'res/' + path + '.svg';
      }
      pictures.set(path, p);
    }
    return p;
  }
  // Each picture is drawn once into a bitmap at the size it shows on the screen, in device pixels
  // (and multiplied by its colour; white leaves it as drawn); later frames copy the bitmap. An
  // upright picture gets a bitmap of exactly its size in canvas pixels, copied pixel for pixel
  // (a scaled copy costs the browser's software drawing several times as much; placed to a
  // third of a screen point on a phone); a picture seen at many sizes (one that grows, shrinks or
  // turns) has its sizes rounded to steps of about 9 %, so it makes a few bitmaps, not one a
  // frame, and is scaled to its size. The least recently used go when they hold too many pixels.
  // By picture, a map of its colours (tints), each a map of its sizes (width * 65536 + height)
  // to {canvas, used}: numbers for keys, so a frame's copies build no strings.
  const BITMAP_PIXELS = 12e6;
  let bitmapPixels = 0, bitmapClock = 0;
  const step = (n) => Math.max(1, Math.min(4096, Math.round(2 ** (Math.round(Math.log2(Math.max(1, n)) * 8) / 8))));
  const tints = new Map();
  const tintOf = (color) => {
    let t = tints.get(color);
    if (t === undefined) {
      const rgb = (color || '').slice(0, 7).toLowerCase();
      t = /^#[0-9a-f]{6}$/.test(rgb) && rgb !== '#ffffff' ? rgb : '';
      if (tints.size < 4096) tints.set(color, t);
    }
    return t;
  };
  const bitmap = (p, color, w, h) => bitmapOf(p, tintOf(color), step(w * scale), step(h * scale), false);
  // Exact sizes made per picture and colour; past a few, the picture is one that changes size.
  const MOST_EXACT_SIZES = 6;
  const exactBitmap = (p, color, bw, bh) => bitmapOf(p, tintOf(color), bw, bh, true);
  // The same bitmap with no alpha at all (its see-through pixels black), for a picture covering
  // the part of the stage drawn: there it is opaque, and an opaque bitmap is copied, not blended.
  function opaqueBitmap(p, color, bw, bh) {
    const c = exactBitmap(p, color, bw, bh);
    if (!c) return null;
    if (!c.opaque) {
      c.opaque = document.createElement('canvas');
      c.opaque.width = bw;
      c.opaque.height = bh;
      c.opaque.getContext('2d', { alpha: false }).drawImage(c, 0, 0);
      bitmapPixels += bw * bh;
    }
    return c.opaque;
  }
  function bitmapOf(p, tint, bw, bh, exact) {
    if (!p.bitmaps) p.bitmaps = new Map();
    let sizes = p.bitmaps.get(tint);
    if (!sizes) p.bitmaps.set(tint, sizes = new Map());
    let e = sizes.get(bw * 65536 + bh);
    if (e) { e.used = ++bitmapClock; return e.c; }
    if (exact) {
      if (!sizes.exact) sizes.exact = new Set();
      if (!sizes.exact.has(bw * 65536 + bh)) {
        if (sizes.exact.size >= MOST_EXACT_SIZES) return null;
        sizes.exact.add(bw * 65536 + bh);
      }
    }
    const c = document.createElement('canvas');
    c.width = bw;
    c.height = bh;
    const g = c.getContext('2d');
    g.drawImage(p.img, 0, 0, bw, bh);
    if (tint) {
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = tint;
      g.fillRect(0, 0, bw, bh);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(p.img, 0, 0, bw, bh);
    }
    sizes.set(bw * 65536 + bh, e = { c, used: ++bitmapClock });
    bitmapPixels += bw * bh;
    if (bitmapPixels > BITMAP_PIXELS) dropOldBitmaps(e);
    return c;
  }
  // The least recently used bitmaps go, down to three quarters of the room (so this is rare).
  function dropOldBitmaps(keep) {
    const all = [];
    for (const q of pictures.values())
      for (const sizes of (q.bitmaps || new Map()).values())
        for (const [k, e] of sizes) if (e !== keep) all.push([e.used, sizes, k, e]);
    all.sort((x, y) => x[0] - y[0]);
    for (const [, sizes, k, e] of all) {
      if (bitmapPixels <= BITMAP_PIXELS * 0.75) break;
      bitmapPixels -= e.c.width * e.c.height * (e.c.opaque ? 2 : 1);
      sizes.delete(k);
    }
  }
  // The part of a picture that is surely opaque, as fractions of it [left, top, right, bottom]
  // (the core leaves out what it hides wholly), null when none or not here yet. Measured once,
  // on a small copy: the largest evenly inset rectangle of fully opaque pixels, less one pixel
  // of that copy all round, so it holds at any size the picture is drawn.
  const OPAQUE_SIDE = 256;
  function opaquePart(p) {
    const k = OPAQUE_SIDE / Math.max(p.img.naturalWidth || p.img.width || 1, p.img.naturalHeight || p.img.height || 1);
    const w = Math.max(1, Math.round((p.img.naturalWidth || p.img.width || 1) * k)), h = Math.max(1, Math.round((p.img.naturalHeight || p.img.height || 1) * k));
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(p.img, 0, 0, w, h);
    const px = g.getImageData(0, 0, w, h).data;
    // Counts of see-through pixels above and left of each corner, for any rectangle's at once.
    const sum = new Int32Array((w + 1) * (h + 1));
    for (let y = 0; y < h; ++y)
      for (let x = 0, row = 0; x < w; ++x) {
        row += px[(y * w + x) * 4 + 3] < 255 ? 1 : 0;
        sum[(y + 1) * (w + 1) + x + 1] = sum[y * (w + 1) + x + 1] + row;
      }
    const clear = (l, t, r, b) => sum[b * (w + 1) + r] - sum[t * (w + 1) + r] - sum[b * (w + 1) + l] + sum[t * (w + 1) + l] === 0;
    for (let i = 0; 2 * i + 2 < Math.min(w, h); ++i)
      if (clear(i, i, w - i, h - i)) return [(i + 1) / w, (i + 1) / h, (w - i - 1) / w, (h - i - 1) / h];
    return null;
  }
  function colourAlpha(c) {
    if (!c || c.length !== 9) return 1;
    const m = /^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})$/.exec(c);
    return m ? parseInt(m[1], 16) / 255 : 1;
  }
  function place(cx, cy, rot) {
    ctx.translate(cx, cy);
    if (rot) ctx.rotate(rot * Math.PI / 180);
  }
  function placeholder(w, h) {
    ctx.fillStyle = 'rgba(236,232,222,0.92)';
    ctx.strokeStyle = 'rgba(140,130,110,0.8)';
    ctx.lineWidth = 3;
    roundRect(-w / 2, -h / 2, w, h, Math.min(18, w / 4, h / 4));
    ctx.fill();
    ctx.stroke();
  }
  function roundRect(x, y, w, h, r) {
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }
  // The camera picture is the video element itself, laid under the canvas and cropped to cover
  // it around its centre (style.css): the browser shows its frames without the page drawing
  // them, and the canvas is clear where the picture shows. Until the picture comes, dark.
  function drawCamera() {
    const live = !!stream && video.readyState >= 2;
    phone.classList.toggle('camera', live);
    if (live) ctx.clearRect(0, 0, STAGE_W, STAGE_H);
    else { ctx.fillStyle = '#1d2b22'; ctx.fillRect(0, 0, STAGE_W, STAGE_H); }
  }
  function cameraVideo() {
    if (!video) {
      video = element('video', 'camera', { playsinline: '', muted: '' });
      video.muted = true;
      video.addEventListener('playing', () => { stale = true; });
    }
    return video;
  }
  // Where the camera picture would be: why there is none.
  function drawCameraTrouble(message) {
    ctx.save();
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.globalAlpha = 1;
    ctx.font = `30px ${FONT}`;
    const lines = wrap(message, 560);
    const h = lines.length * 40 + 60;
    ctx.fillStyle = 'rgba(20,28,24,0.88)';
    roundRect(STAGE_W / 2 - 310, STAGE_H / 2 - h / 2, 620, h, 24);
    ctx.fill();
    ctx.fillStyle = '#ffffff';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    lines.forEach((l, i) => ctx.fillText(l, STAGE_W / 2, STAGE_H / 2 - ((lines.length - 1) * 40) / 2 + i * 40));
    ctx.restore();
  }
  // Wrapped lines by font size, width and text: a text is measured once, not every frame.
  const wrapped = new Map();
  function wrapCached(text, width, size) {
    const key = `${size}|${width}|${text}`;
    let lines = wrapped.get(key);
    if (!lines) {
      if (wrapped.size >= 1000) wrapped.clear();
      lines = wrap(text, width);
      wrapped.set(key, lines);
    }
    return lines;
  }
  function wrap(text, width) {
    const lines = [];
    for (const para of text.split('\n')) {
      if (ctx.measureText(para).width <= width) { lines.push(para); continue; } // most texts: one look
      let line = '';
      for (const word of para.split(/(\s+)/)) {
        const next = line + word;
        if (ctx.measureText(next).width <= width || line === '') { line = next; continue; }
        lines.push(line.trimEnd());
        line = word.trimStart();
      }
      // Korean has few spaces: a word wider than the box breaks between syllables.
      while (ctx.measureText(line).width > width && line.length > 1) {
        let n = line.length - 1;
        while (n > 1 && ctx.measureText(line.slice(0, n)).width > width) --n;
        lines.push(line.slice(0, n));
        line = line.slice(n);
      }
      lines.push(line);
    }
    return lines;
  }
  // The start's steps, as marks on the page's clock (the browser benchmark reads them): the
  // scripts ran, the core was compiled, the boot content came, the core booted, the first frame.
  const mark = (name) => { if (performance.mark) performance.mark('zootrail:' + name); };
  const FONT = '"NanumGothic", "Nanum Gothic", "Apple SD Gothic Neo", "Noto Sans KR", "Malgun Gothic", sans-serif';
  let frames = 0, firstFrameAt = 0, bootResolve;
  // The core sends a frame only when the stage changed; the page asks for one more when what it
  // drew changed under it (a picture arrived, the canvas was resized, the fonts loaded, the camera
  // picture began). A camera picture shows through the clear stage and costs no repaint.
  let stale = true, cameraBehind = 0;
  const dirtyRects = [];
  let partial = false, inPart = false, coverFirst = false, partialFrames = 0;
  // The end of a part of the stage repainted on its own: what lies over all, then its clip goes.
  function closePart() {
    if (!inPart) return;
    if (streamWanted.qr && cameraFailure) drawCameraTrouble(CAMERA_TROUBLE[cameraFailure]);
    ctx.restore();
    inPart = false;
  }
  // What lies under the stage's drawing: the camera's view, or the stage's own colour.
  function background() {
    const ar = window.ZootrailAr;
    phone.classList.toggle('arcamera', cameraBehind === 1 && arVideo() && ar.showsVideo());
    if (cameraBehind === 1) { phone.classList.remove('camera'); ar.drawCamera(ctx, STAGE_W, STAGE_H); }
    else if (cameraBehind) drawCamera();
    else { phone.classList.remove('camera'); ctx.fillStyle = '#f4efe3'; ctx.fillRect(0, 0, STAGE_W, STAGE_H); }
  }
  // The AR view's camera picture (ar.js's video) laid under the canvas, when an AR view first
  // wants it: the start's first layout has no video element to style.
  let arVideoPlaced = false;
  function arVideo() {
    if (arVideoPlaced) return true;
    const v = window.ZootrailAr && window.ZootrailAr.video;
    if (!v) return false;
    v.id = 'arcamera';
    v.addEventListener('playing', () => { stale = true; });
    phone.insertBefore(v, canvas);
    arVideoPlaced = true;
    return true;
  }
  if (document.fonts) document.fonts.addEventListener('loadingdone', () => { stale = true; wrapped.clear(); });
  const draw = {
    stale() {
      return stale;
    },
    // The parts of the stage this frame repaints (none named: all of it).
    dirty(x, y, w, h) { dirtyRects.push([x, y, w, h]); },
    opaque(sprite) {
      const p = picture(sprite);
      if (!p.ready) return null;
      if (p.opaque === undefined) p.opaque = opaquePart(p);
      return p.opaque;
    },
    // Lines of a text as `text` wraps it, for the core's idea of where the text lies.
    lines(text, size, width) {
      if (!(width > 0)) return String(text).split('\n').length;
      ctx.font = `${size}px ${FONT}`;
      return wrapCached(text, Math.max(width, size), size).length;
    },
    begin(behind) {
      // The scanner's camera is this page's; an AR view's (behind === 1) is ar.js's own.
      if ((behind === 2) !== !!stream && !opening && !cameraFailure) cameraWanted();
      cameraBehind = behind;
      partial = dirtyRects.length > 0;
      if (partial) { partialFrames++; return; } // each part paints its own (part)
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.globalAlpha = 1;
      background();
    },
    // The calls up to the next part repaint the named rectangle `index` alone, over the stage's
    // background, unless their first, a picture, covers it with opaque pixels (`under` false).
    part(index, under) {
      coverFirst = !under;
      closePart();
      const [x, y, w, h] = dirtyRects[index];
      // Clipped to whole canvas pixels, so the edges repaint exactly as a whole frame would, and
      // to one rectangle, which clips without costing every pixel drawn.
      ctx.save();
      inPart = true;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      const l = Math.floor(x * scale), t = Math.floor(y * scale);
      ctx.beginPath();
      ctx.rect(l, t, Math.ceil((x + w) * scale) - l, Math.ceil((y + h) * scale) - t);
      ctx.clip();
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.globalAlpha = 1;
      if (under) background();
    },
    image(cx, cy, w, h, rot, sprite, color, fill, alpha) {
      const covers = coverFirst;
      coverFirst = false;
      if (w <= 0 || h <= 0 || fill <= 0) return;
      const p = sprite ? picture(sprite) : null;
      if (p && p.ready && !rot && fill >= 1) {
        // Upright: at whole canvas pixels, the bitmap of exactly that size copied as it is, with
        // no saved state (the stage's transform put back, the opacity too).
        const l = Math.round((cx - w / 2) * scale), t = Math.round((cy - h / 2) * scale);
        const bw = Math.max(1, Math.round((cx + w / 2) * scale) - l), bh = Math.max(1, Math.round((cy + h / 2) * scale) - t);
        const b = covers ? opaqueBitmap(p, color, bw, bh) : exactBitmap(p, color, bw, bh);
        if (b) {
          const a = alpha * colourAlpha(color);
          if (a !== 1) ctx.globalAlpha = a;
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.drawImage(b, l, t);
          ctx.setTransform(scale, 0, 0, scale, 0, 0);
          if (a !== 1) ctx.globalAlpha = 1;
          return;
        }
      }
      ctx.save();
      place(cx, cy, rot);
      ctx.globalAlpha = alpha * colourAlpha(color);
      if (fill < 1) { ctx.beginPath(); ctx.rect(-w / 2, h / 2 - h * fill, w, h * fill); ctx.clip(); }
      if (!p) {
        ctx.fillStyle = color.length === 9 ? color.slice(0, 7) : color;
        ctx.fillRect(-w / 2, -h / 2, w, h);
      } else if (p.ready) ctx.drawImage(bitmap(p, color, w, h), -w / 2, -h / 2, w, h);
      else if (p.missing) placeholder(w, h);
      ctx.restore();
    },
    slice(cx, cy, w, h, rot, sprite, color, ox, oy, sx, sy) {
      if (w <= 0 || h <= 0) return;
      ctx.save();
      place(cx, cy, rot);
      // A negative texture width shows the picture mirrored (a drawn figure facing the other way).
      if (sx < 0) { ctx.scale(-1, 1); sx = -sx; }
      ctx.globalAlpha = colourAlpha(color);
      const p = sprite ? picture(sprite) : null;
      if (p && p.ready && p.file) {
        const iw = p.img.naturalWidth, ih = p.img.naturalHeight;
        ctx.drawImage(p.img, ox * iw, (1 - oy - sy) * ih, Math.max(1, sx * iw), Math.max(1, sy * ih), -w / 2, -h / 2, w, h);
      } else if (p && p.ready) {
        // The whole picture at the size this part of it shows; texture space starts bottom left,
        // the bitmap's pixels top left.
        const b = bitmap(p, color, w / Math.max(sx, 1e-3), h / Math.max(sy, 1e-3));
        const iw = b.width, ih = b.height;
        const srcW = Math.max(1, sx * iw), srcH = Math.max(1, sy * ih);
        ctx.drawImage(b, ox * iw, (1 - oy - sy) * ih, srcW, srcH, -w / 2, -h / 2, w, h);
      } else if (!p || p.missing) {
        if (!sprite) { ctx.fillStyle = color.slice(0, 7); ctx.fillRect(-w / 2, -h / 2, w, h); } else placeholder(w, h);
      }
      ctx.restore();
    },
    text(cx, cy, w, h, rot, text, size, color, align, alpha, wrapHere = false) {
      ctx.save();
      place(cx, cy, rot);
      ctx.globalAlpha = alpha * colourAlpha(color);
      ctx.fillStyle = color.length === 9 ? color.slice(0, 7) : color;
      ctx.font = `${size}px ${FONT}`;
      ctx.textBaseline = 'middle';
      ctx.textAlign = align === 'left' ? 'left' : align === 'right' ? 'right' : 'center';
      const x = align === 'left' ? -w / 2 : align === 'right' ? w / 2 : 0;
      // The core has broken the text into lines (platform/ui/layout.cpp); a field's own text wraps here.
      const lines = wrapHere ? wrapCached(text, Math.max(w, size), size) : String(text).split('\n');
      const lh = size * 1.25;
      let y = -((lines.length - 1) * lh) / 2;
      for (const l of lines) { ctx.fillText(l, x, y); y += lh; }
      ctx.restore();
    },
    field(cx, cy, w, h, text, isPlaceholder, alpha) {
      ctx.save();
      place(cx, cy, 0);
      ctx.globalAlpha = alpha;
      ctx.fillStyle = '#ffffff';
      ctx.strokeStyle = '#8a7f6a';
      ctx.lineWidth = 3;
      roundRect(-w / 2, -h / 2, w, h, 12);
      ctx.fill();
      ctx.stroke();
      ctx.restore();
      draw.text(cx, cy, w - 24, h, 0, text, Math.min(40, h * 0.5), isPlaceholder ? '#9a9488' : '#222222', 'left', alpha, true);
    },
    slider(cx, cy, w, h, t, alpha) {
      ctx.save();
      place(cx, cy, 0);
      ctx.globalAlpha = alpha;
      const th = Math.max(8, h * 0.25);
      ctx.fillStyle = '#d8d0bd';
      roundRect(-w / 2, -th / 2, w, th, th / 2); ctx.fill();
      ctx.fillStyle = '#4f9a5a';
      roundRect(-w / 2, -th / 2, Math.max(th, w * t), th, th / 2); ctx.fill();
      ctx.beginPath();
      ctx.arc(-w / 2 + w * t, 0, Math.max(th, h * 0.45), 0, Math.PI * 2);
      ctx.fillStyle = '#ffffff'; ctx.fill();
      ctx.strokeStyle = '#4f9a5a'; ctx.lineWidth = 4; ctx.stroke();
      ctx.restore();
    },
    clip(push, cx, cy, w, h) {
      if (push) { ctx.save(); ctx.beginPath(); ctx.rect(cx - w / 2, cy - h / 2, w, h); ctx.clip(); } else ctx.restore();
    },
    end() {
      stale = false;
      if (partial) closePart();
      else if (streamWanted.qr && cameraFailure) drawCameraTrouble(CAMERA_TROUBLE[cameraFailure]);
      partial = false;
      dirtyRects.length = 0;
      // The game is ready for the query interface once its first frame has run.
      if (frames++ === 0) { firstFrameAt = performance.now(); mark('frame'); bootResolve(true); started(); }
    },
  };

  // ------------------------------------------------------------ layout and touches
  let bars = false; // the stage leaves bars of the phone's screen beside it (extendBackground)
  function fit() {
    const frame = document.getElementById('phone');
    const box = frame.parentElement.getBoundingClientRect();
    const availW = deskMode ? Math.min(box.width, window.innerWidth * 0.5) : window.innerWidth;
    // In the desk simulator the phone has a frame around it.
    const availH = deskMode ? window.innerHeight - 24 : window.innerHeight;
    const k = Math.min((deskMode ? availW - 20 : availW) / STAGE_W, availH / STAGE_H);
    const cssW = Math.floor(STAGE_W * k), cssH = Math.floor(STAGE_H * k);
    canvas.style.width = `${cssW}px`;
    canvas.style.height = `${cssH}px`;
    bars = !deskMode && (cssW < window.innerWidth || cssH < window.innerHeight);
    // The canvas has as many pixels as the screen shows (at most three per CSS pixel), so text
    // and pictures are sharp; the drawing itself stays in stage units.
    const dpr = Math.min(3, window.devicePixelRatio || 1);
    const pw = Math.max(1, Math.round(cssW * dpr)), ph = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      scale = pw / STAGE_W;
      stale = true;
    }
  }
  window.addEventListener('resize', fit);

  // A phone held sideways: a prompt to turn it upright (a desk or a computer keeps the stage).
  const turnPrompt = document.getElementById('turn');
  const touchPhone = window.matchMedia('(pointer: coarse)');
  function checkOrientation() {
    turnPrompt.hidden = deskMode || !touchPhone.matches || window.innerWidth <= window.innerHeight;
  }
  window.addEventListener('resize', checkOrientation);
  checkOrientation();

  // On a phone taller than the stage the bars above and below take the colours of the scene's
  // own top and bottom edges, read back a pixel each, a few times a second (never per frame), and
  // only when a frame was drawn since the last look: a still screen reads nothing.
  const phoneWrap = document.getElementById('phone-wrap');
  let edges = '', edgesFrame = 0;
  function extendBackground() {
    if (!bars || document.hidden || !frames || frames === edgesFrame) return;
    edgesFrame = frames;
    // The canvas has the screen's pixels (its pixel ratio): stage rows are read there.
    const k = canvas.height / STAGE_H;
    const px = (y) => { const d = ctx.getImageData(Math.floor(canvas.width / 2), Math.floor(y * k), 1, 1).data; return `rgb(${d[0]},${d[1]},${d[2]})`; };
    const now = `${px(2)}|${px(STAGE_H - 3)}`;
    if (now === edges) return;
    edges = now;
    const [top, bottom] = now.split('|');
    phoneWrap.style.background = `linear-gradient(${top} 0 50%, ${bottom} 50% 100%)`;
  }
  setInterval(extendBackground, 400);

  function toStage(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * (STAGE_W / r.width), (e.clientY - r.top) * (STAGE_H / r.height)];
  }
  function stageToPage(x, y) {
    const r = canvas.getBoundingClientRect();
    return [r.left + x * (r.width / STAGE_W), r.top + y * (r.height / STAGE_H)];
  }
  // The phone's back gesture goes to the game's previous screen, as its own back button does:
  // one history entry of the page's own stands in front, and a step back from it presses the
  // screen's way back (the core picks it) and puts the entry back. Only on the title, where
  // there is nothing to go back to inside the game, does the gesture leave it. The entry is laid
  // with the first tap: a browser may skip, on back, an entry no gesture of the player made.
  const BACK_GUARD = 'zootrail-back';
  let backArmed = false;
  function armBack() {
    if (backArmed || !M) return;
    backArmed = true;
    if (!history.state || history.state[BACK_GUARD] !== true) history.pushState({ [BACK_GUARD]: true }, '');
  }
  window.addEventListener('popstate', (e) => {
    if (!M || (e.state && e.state[BACK_GUARD] === true)) return; // forward again onto the entry
    backArmed = false;
    if (keyboard && keyboard.style.display === 'block') commitKeyboard();
    const went = call('zt_back', 'number', [], []);
    if (!went && query({ op: 'scene' }) === firstScene) { history.back(); return; } // leave from the title
    armBack();
  });
  let pointerId = null;
  canvas.addEventListener('pointerdown', (e) => {
    unlockAudio();
    askSensorPermission();
    armBack();
    if (!M || pointerId !== null) return;
    if (keyboard && keyboard.style.display === 'block') commitKeyboard();
    pointerId = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    const [x, y] = toStage(e);
    const kind = call('zt_pointer', 'number', ['number', 'number', 'number'], [0, x, y]);
    if (kind === 2) openKeyboard();
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId !== pointerId) return;
    const [x, y] = toStage(e);
    call('zt_pointer', 'number', ['number', 'number', 'number'], [1, x, y]);
  });
  const pointerEnd = (e) => {
    if (e.pointerId !== pointerId) return;
    pointerId = null;
    const [x, y] = toStage(e);
    call('zt_pointer', 'number', ['number', 'number', 'number'], [2, x, y]);
  };
  canvas.addEventListener('pointerup', pointerEnd);
  canvas.addEventListener('pointercancel', pointerEnd);

  // The phone's own keyboard (and its Korean input) types into a real input element laid over
  // the field; the text reaches the game when editing ends.
  let editing = null;
  function openKeyboard() {
    const f = query({ op: 'inputField', name: '' });
    if (f.error) return;
    editing = f.path;
    const [x, y] = stageToPage(f.rect[0], f.rect[1]);
    const [x2, y2] = stageToPage(f.rect[0] + f.rect[2], f.rect[1] + f.rect[3]);
    const host = canvas.parentElement.getBoundingClientRect();
    Object.assign(keyboardField().style, {
      display: 'block', left: `${x - host.left}px`, top: `${y - host.top}px`,
      width: `${x2 - x}px`, height: `${y2 - y}px`, fontSize: `${Math.max(14, (y2 - y) * 0.45)}px`,
    });
    keyboard.value = f.text;
    keyboard.maxLength = f.maxLength;
    keyboard.placeholder = f.placeholder;
    keyboard.focus();
  }
  function commitKeyboard() {
    if (!editing) return;
    const path = editing;
    editing = null;
    keyboard.style.display = 'none';
    withTexts([path, keyboard.value], (p, pn, t, tn) => call('zt_input_commit', 'number', ['number', 'number', 'number', 'number'], [p, pn, t, tn]));
  }
  // Some phones raise their keyboard only from a click, not from the touch that began it.
  canvas.addEventListener('click', () => { if (editing && document.activeElement !== keyboard) keyboard.focus(); });
  function keyboardField() {
    if (!keyboard) {
      keyboard = element('input', 'keyboard', { type: 'text', autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'done' });
      keyboard.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && !e.isComposing) { e.preventDefault(); keyboard.blur(); }
      });
      keyboard.addEventListener('blur', commitKeyboard);
    }
    return keyboard;
  }

  // ------------------------------------------------------------ the query interface
  const unwrap = (r) => { if (r && typeof r === 'object' && !Array.isArray(r) && r.error) throw new Error(r.error); return r; };
  const api = {
    ready: new Promise((r) => { bootResolve = r; }), // resolves after the first frame
    desk: deskMode,
    activeScene: () => unwrap(query({ op: 'scene' })),
    checkContentVersion: () => contentVersion.check(),
    load: (name) => unwrap(query({ op: 'load', name })),
    field: (name) => unwrap(query({ op: 'field', name })),
    setField: (name, value) => unwrap(query({ op: 'setField', name, value: String(value) })),
    call: (name, arg) => unwrap(query(arg === undefined ? { op: 'call', name } : { op: 'call', name, arg })),
    // The same call as a delayed call, `seconds` of game time from now.
    later: (name, arg, seconds) => unwrap(query({ op: 'later', name, arg, seconds })),
    shown: (name) => unwrap(query({ op: 'shown', name })),
    setActive: (name, on = true) => unwrap(query({ op: 'setActive', name, value: !!on })),
    text: (name) => unwrap(query({ op: 'text', name })),
    press: (name) => unwrap(query({ op: 'press', name })),
    touch: (name) => unwrap(query({ op: 'touch', name })),
    // Whether a finger coming down now counts (a screen just shown ignores one for a moment).
    touchReady: () => unwrap(query({ op: 'touchReady' })),
    // An object's rectangle in page pixels, for clicking it where a player would.
    rectOf(name) {
      const r = unwrap(query({ op: 'rect', name }));
      const [x, y] = stageToPage(r[0], r[1]);
      const [x2, y2] = stageToPage(r[0] + r[2], r[1] + r[3]);
      return { x, y, width: x2 - x, height: y2 - y };
    },
    journal: (since = 0) => unwrap(query({ op: 'journal', since })),
    prefs: (key) => localStorage.getItem(NS + key),
    devices: () => unwrap(query({ op: 'devices' })),
    scanner: (command) => unwrap(query({ op: 'qr', value: command })),
    targets: () => unwrap(query({ op: 'targets' })),
    // A park map picture's placement by two reference points ({x, y, lat, lon} each), as the
    // guidance's small map uses it: picture pixel (u, v) -> [lat, lon], or back with toPicture.
    mapPoint: (refs, u, v, toPicture = false) => unwrap(query({ op: 'mapPoint', refs, u, v, toPicture })),
    codes: () => unwrap(query({ op: 'codes' })),
    vibrate: () => unwrap(query({ op: 'vibrate' })),
    // The page's power state: the location watch, the sound output, the screen kept awake.
    power: () => ({ watching: geoWatch !== null, audio: audioCtx ? audioCtx.state : 'none', awake: !!wakeLock, wakeWanted }),
    // The camera as the page holds it: open or not, and why not ('refused', 'absent', 'failed').
    camera: () => ({ open: !!stream, trouble: cameraFailure, message: cameraFailure ? CAMERA_TROUBLE[cameraFailure] : '' }),
    // The sound names playing now (music started before the first tap waits for it).
    sounds: () => [...playing.keys()].map((k) => k.split('\u0000')[0]).sort(),
    openUrl: (url) => unwrap(query({ op: 'open', value: url })),
    setPref: (name, type, value) => unwrap(query({ op: 'setPref', name, type, value })),
    pref: (name) => query({ op: 'pref', name }),
    benchFrames: (n) => unwrap(query({ op: 'benchFrames', value: n })),
    scanStats: () => Object.assign({}, scanStats),
    // The content files the page holds or fetches: file -> 'fetching', 'here' or 'failed'.
    contentFiles: () => Object.fromEntries(content.state),
    // The next frame repaints the whole stage (as after a resize).
    redraw: () => { stale = true; },
    timeScale: (v) => unwrap(query({ op: 'timeScale', value: Number(v) })),
    frameStats: () => Object.assign(unwrap(query({ op: 'frameStats' })), { drawn: frames, partial: partialFrames, firstFrameAt }),
    settings: () => Object.assign({}, settings),
    // For the desk simulator: devices driven by hand instead of by the phone.
    inject: {
      // Only numbers are coordinates (null or '' would read as 0); NaN passes, as a device may send it.
      // `time` (ms since 1970) replays a recorded walk at its own pace.
      fix: (lat, lon, acc = 5, time = Date.now()) => {
        if (typeof lat !== 'number' || typeof lon !== 'number') return false;
        if (geoWanted) reportFix(lat, lon, null, acc, time);
        return geoWanted;
      },
      heading: (deg) => { deskHeading = deg; call('zt_heading', null, ['number'], [deg]); },
      accel: (x, y, z) => { deskMotion = true; call('zt_accel', null, ['number', 'number', 'number'], [x, y, z]); },
      reach: (code) => { deskReach = code; updateReach(); },
      scan: (text) => { deliverScan(String(text)); return query({ op: 'devices' }).qr; },
      http: (fn) => { httpOverride = fn; },
      lastDecoded: () => lastDecoded,
    },
  };
  window.zootrail = api;

  // ------------------------------------------------------------ boot
  // The game's language: the page's `lang` follows it (its own notices read it too).
  const language = (lang) => { document.documentElement.lang = lang; };
  const host = { prefs, http, geo, compass, vibrate, qr, ar: (on) => window.ZootrailAr.want(on), open, audio, draw, wake, contentReady, language };
  // The content folder: the scene list, the title scene's file and the data documents (the
  // course) at boot; every other scene's file when the game first wants it (the core waits for
  // it, see contentReady), and those not wanted yet while the phone idles after the start. Each
  // file is fetched once, and the offline cache takes the page's copies (started()).
  // state: file -> 'fetching', 'here' or 'failed'; fetches: file -> its fetch; awaited: files the
  // core waits for; written: files that came before the core
  const content = { files: [], state: new Map(), fetches: new Map(), awaited: new Set(), written: [] };
  // A file's bytes handed to the core, which reads its content folder from them (as UTF-8).
  function putContent(rel, bytes) {
    if (!M) { content.written.push([rel, bytes]); return; }
    const at = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, at);
    try {
      withTexts([rel], (r, rn) => call('zt_content_put', null, ['number', 'number', 'number', 'number'], [r, rn, at, bytes.length]));
    } finally {
      M._free(at);
    }
  }
  function fetchContentFile(rel) {
    const now = content.state.get(rel);
    if (now === 'fetching' || now === 'here') return content.fetches.get(rel);
    content.state.set(rel, 'fetching');
    // Fetched as start.js fetches the boot content (by then it has run: the core booted).
    const p = window.zootrailStart.bytes('content/' + rel).then(
      (bytes) => { putContent(rel, bytes); content.state.set(rel, 'here'); },
      (e) => {
        // The core hears of a failed fetch it waits for (once: its next ask fetches again); one
        // made while the phone idled is forgotten, so the core's first ask fetches it afresh.
        if (content.awaited.has(rel)) content.state.set(rel, 'failed'); else content.state.delete(rel);
        console.error('content: ' + (e && e.message || e));
      });
    content.fetches.set(rel, p);
    return p;
  }
  // The core asks before it builds a scene: true when the file is here, or its fetch failed (the
  // core then reports the fault and a later change asks again); false while it comes.
  function contentReady(rel) {
    const now = content.state.get(rel);
    if (now === 'here' || now === 'failed') {
      content.awaited.delete(rel);
      if (now === 'failed') content.state.delete(rel);
      return true;
    }
    if (!window.zootrailStart.contentPath(rel)) return true;
    content.awaited.add(rel);
    fetchContentFile(rel);
    return false;
  }
  // What start.js began: the compiled core and the boot content (both waited for should that
  // script, loaded asynchronously, not have run yet).
  let startWait = null;
  function startup() {
    if (window.zootrailStart) return window.zootrailStart;
    if (!startWait) {
      const script = document.querySelector('script[src="start.js"]');
      const ran = new Promise((resolve, reject) => {
        if (!script) { reject(new Error('the page has no start.js')); return; }
        script.addEventListener('load', () => (window.zootrailStart ? resolve(window.zootrailStart) : reject(new Error('start.js did not run'))));
        script.addEventListener('error', () => reject(new Error('start.js could not be loaded')));
      });
      startWait = { core: ran.then((s) => s.core), content: ran.then((s) => s.content) };
    }
    return startWait;
  }
  async function fetchBootContent() {
    const { scenes, files } = await startup().content;
    content.files = scenes;
    for (const [rel, bytes] of files) {
      putContent(rel, bytes);
      content.state.set(rel, 'here');
      content.fetches.set(rel, Promise.resolve());
    }
  }
  // After the start, two at a time when the phone has nothing else to do.
  const whenIdle = (fn) => (window.requestIdleCallback ? requestIdleCallback(fn, { timeout: 1500 }) : setTimeout(fn, 200));
  function prefetchContent() {
    const rest = content.files.filter((f) => !content.state.has(f));
    const one = () => new Promise((done) => whenIdle(done)).then(() => {
      const f = rest.shift();
      return f === undefined ? null : fetchContentFile(f).then(one);
    });
    return Promise.all([one(), one()]);
  }

  // From the first paint until the title is drawn, the page shows its progress (index.html).
  const loading = document.getElementById('loading'), loadingBar = document.getElementById('loading-bar');
  let bootSteps = 0;
  const BOOT_STEPS = 4; // settings and the picture list, the content, the core, the first frame
  function bootStep() {
    bootSteps++;
    const pct = Math.round(8 + 92 * Math.min(1, bootSteps / BOOT_STEPS));
    if (loadingBar) loadingBar.style.width = `${pct}%`;
    if (loading) loading.setAttribute('aria-valuenow', String(pct));
  }
  function bootFailed(why) {
    console.error(why);
    if (loading) loading.querySelector('p').textContent = '게임을 시작하지 못했어요. 잠시 뒤에 다시 열어 주세요.';
  }

  async function boot() {
    mark('scripts');
    fit();
    // The core, fetched and compiled as it streams in while the rest arrives (start.js began it).
    const options = { zt: host, locateFile: (p) => p, print: (t) => console.log(t), printErr: (t) => console.error(t) };
    options.instantiateWasm = (imports, receive) => {
      startup().core.then((mod) => WebAssembly.instantiate(mod, imports).then((instance) => receive(instance, mod)))
        .catch((e) => bootFailed('the game core could not be compiled: ' + (e && e.message || e)));
      return {};
    };
    const core = window.createZootrail(options);
    core.then(() => { mark('core'); bootStep(); }, () => {});
    const bootContent = fetchBootContent();
    bootContent.then(() => { mark('content'); bootStep(); }, () => {});
    const [s, r] = await Promise.all([
      fetch('settings.json').then((x) => x.json()).catch(() => ({})),
      fetch('res/index.json').then((x) => x.json()).catch(() => []),
    ]);
    bootStep();
    resources = new Set(r);
    // Addresses given from the site's root ("/probe") are on this server.
    for (const [k, v] of Object.entries(s)) settings[k] = typeof v === 'string' && v.startsWith('/') ? location.origin + v : String(v);
    // The desk simulator is for testers: their status lines and the frame-time overlay show.
    if (deskMode && settings.testers === undefined) settings.testers = '1';
    let module;
    try {
      [module] = await Promise.all([core, bootContent]);
    } catch (e) {
      bootFailed('the game could not be loaded: ' + (e && e.message || e));
      return;
    }
    M = module;
    window.ZootrailAr.attach(call, settings);
    for (const [rel, bytes] of content.written.splice(0)) putContent(rel, bytes);
    for (const [k, v] of Object.entries(settings))
      withTexts([k, v], (kp, kn, vp, vn) => call('zt_set_setting', null, ['number', 'number', 'number', 'number'], [kp, kn, vp, vn]));
    if (navigator.permissions && navigator.permissions.query && !deskMode) {
      navigator.permissions.query({ name: 'geolocation' })
        .then((p) => { if (p.state === 'denied') call('zt_geo_disabled', null, [], []); }).catch(() => {});
    }
    updateReach();
    withTexts([(navigator.languages || [navigator.language || '']).join(',')],
      (at, n) => call('zt_phone_languages', null, ['number', 'number'], [at, n]));
    if (!call('zt_boot', 'number', [], [])) { bootFailed('the game could not start'); return; }
    firstScene = query({ op: 'scene' });
    mark('booted');
    // The title is drawn at once, not at the display's next frame: the browser shows it a frame
    // sooner. The frame loop goes on from there at its own rate.
    call('zt_frame', null, ['number'], [performance.now()]);
    // The operator tools: the desk simulator, the walk recorder (?walk=1).
    for (const [on, src] of [[deskMode, 'course-problems.js'], [deskMode, 'desk.js'], [params.get('walk') === '1', 'walk.js']]) {
      if (!on) continue;
      const d = document.createElement('script');
      d.async = false; // in this order
      d.src = src;
      document.body.appendChild(d);
    }
  }
  // ------------------------------------------------------------ the content's version
  // Staff save a course edit and the site's content/version.json changes (the offline cache
  // fetches content from the network first). A new version is taken only at the title, by
  // starting the page afresh: never in the middle of a stage or a mission, whose scenes and
  // course were read from the version the page began with. Progress is in the preferences and
  // stays.
  const contentVersion = {
    booted: null,
    titleScene: null,
    every: 60000,
    read: () => fetch('content/version.json', { credentials: 'same-origin' })
      .then((r) => (r.ok ? r.json() : null)).then((v) => (v && typeof v.version === 'string' ? v.version : null)).catch(() => null),
    // (Also the tests' way to look now rather than at the next minute.)
    async check() {
      if (!M || !this.booted || document.visibilityState === 'hidden') return;
      let scene;
      try { scene = query({ op: 'scene' }); } catch { return; }
      if (scene !== this.titleScene) return;
      const now = await this.read();
      if (now && now !== this.booted && query({ op: 'scene' }) === this.titleScene) location.reload();
    },
    watch(titleScene) {
      this.titleScene = titleScene;
      this.read().then((v) => { this.booted = v; });
      document.addEventListener('visibilitychange', () => this.check());
      window.addEventListener('online', () => this.check());
      setInterval(() => this.check(), this.every);
    },
  };

  // The title is drawn: the progress goes; the other scene files come while the phone idles, and
  // then the offline cache is filled, after the start, not against it. On a first visit the
  // worker takes from the browser's cache what this page already fetched (the list below), so
  // nothing comes over the network twice.
  function started() {
    bootStep();
    // The title is the scene the game starts with, drawn now.
    // (Not at the desk: its editor saves the content, and a reload would take its work away.)
    if (!deskMode) try { contentVersion.watch(query({ op: 'scene' })); } catch (e) { console.error('content version: ' + e.message); }
    if (loading) loading.classList.add('done');
    const prefetched = prefetchContent();
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const fetched = () => {
      const mine = [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]
        .map((u) => new URL(u, location.href)).filter((u) => u.origin === location.origin).map((u) => u.pathname);
      return new Response(JSON.stringify([...new Set(mine)]), { headers: { 'Content-Type': 'application/json' } });
    };
    prefetched.then(() => (!navigator.serviceWorker.controller && window.caches
      ? caches.open('zootrail-fetched').then((c) => c.put('fetched.json', fetched())).catch(() => {})
      : null))
      .then(() => navigator.serviceWorker.register('sw.js')).catch((e) => console.error('offline cache: ' + e.message))
      .then(() => { workerAsked = true; });
    // The cache is filled all or nothing: one that failed while the network was away is filled
    // again when it returns (the worker's install runs anew), not only at the next visit.
    window.addEventListener('online', () => {
      if (!workerAsked || navigator.serviceWorker.controller) return;
      navigator.serviceWorker.getRegistration()
        .then((r) => (r ? r.update() : navigator.serviceWorker.register('sw.js')))
        .catch((e) => console.error('offline cache: ' + e.message));
    });
  }
  let workerAsked = false;
  boot();
})();
