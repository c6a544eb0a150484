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
  const ctx = canvas.getContext('2d');
  const keyboard = document.getElementById('keyboard');
  const video = document.getElementById('camera');
  let M = null;              // the compiled core, once created
  let settings = {};
  let resources = new Set(); // pictures and sounds the site carries (res/index.json)

  const call = (name, ret, types, args) => M.ccall(name, ret, types, args);
  const query = (q) => {
    if (!M) return { error: 'the game has not started' };
    return JSON.parse(call('zt_hook', 'string', ['string'], [JSON.stringify(q)]));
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
    call('zt_http_done', null, ['number', 'number', 'number', 'string'], [id, status, error ? 1 : 0, body]);
  }
  async function http(id, post, url) {
    if (httpOverride) {
      const r = httpOverride(post, url);
      if (r) { setTimeout(() => finishHttp(id, r.status || 0, !!r.error, r.body || ''), 30); return; }
    }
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
  function geo(on) {
    geoWanted = on;
    if (deskMode) return; // the desk simulator places the player
    if (on && geoWatch === null) {
      if (!navigator.geolocation) { call('zt_geo_disabled', null, [], []); return; }
      geoWatch = navigator.geolocation.watchPosition(
        (p) => reportFix(p.coords.latitude, p.coords.longitude, p.coords.altitude, p.coords.accuracy, p.timestamp),
        (e) => call('zt_geo_error', null, ['number'], [e.code]),
        { enableHighAccuracy: true, maximumAge: 0, timeout: 20000 });
    } else if (!on && geoWatch !== null) {
      navigator.geolocation.clearWatch(geoWatch);
      geoWatch = null;
    }
  }
  function reportFix(lat, lon, alt, acc, ts) {
    // The core ignores fixes that are not finite or off the globe; NaN crosses as NaN.
    call('zt_geo_fix', null, ['number', 'number', 'number', 'number', 'number'],
      [Number(lat), Number(lon), alt == null ? NaN : Number(alt), acc == null ? NaN : Number(acc), Number(ts) / 1000]);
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
    if (heading !== null) call('zt_heading', null, ['number'], [heading]);
  }
  function compass(on) { compassOn = on; }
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
      buffers.set(clip, resources.has(clip + '.wav') && audioCtx
        ? fetch('res/' + clip + '.wav').then((r) => r.arrayBuffer()).then((b) => audioCtx.decodeAudioData(b)).catch(() => null)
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
  let stream = null, streamWanted = { qr: false, ar: false }, scanPaused = false, scanTimer = null;
  let decoder = null, decoding = false, lastDecoded = '';
  const grab = document.createElement('canvas');
  let opening = false, cameraRefused = false;
  async function cameraOn() {
    // One request at a time; a refused camera is not asked for again on every frame.
    if (stream || opening || cameraRefused || !navigator.mediaDevices) return;
    opening = true;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: { ideal: 'environment' } }, audio: false });
      if (!streamWanted.qr && !streamWanted.ar) { cameraOff(); return; }
      video.srcObject = stream;
      await video.play().catch(() => {});
    } catch (e) {
      console.error('camera: ' + e.message);
      cameraRefused = e && e.name === 'NotAllowedError';
      stream = null;
    } finally {
      opening = false;
    }
  }
  function cameraOff() {
    if (stream) stream.getTracks().forEach((t) => t.stop());
    stream = null;
    video.srcObject = null;
  }
  function cameraWanted() {
    if (streamWanted.qr || streamWanted.ar) cameraOn(); else cameraOff();
  }
  // The decoder (zxing-wasm, served from this site) is loaded only when the scanner first opens.
  function loadDecoder() {
    if (decoder) return decoder;
    decoder = new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = 'vendor/zxing-reader.js';
      s.onload = () => {
        window.ZXingWASM.prepareZXingModule({
          overrides: { locateFile: (path, prefix) => (path.endsWith('.wasm') ? new URL('vendor/' + path, location.href).href : prefix + path) },
          fireImmediately: true,
        });
        resolve(window.ZXingWASM);
      };
      s.onerror = () => reject(new Error('the QR decoder could not be loaded'));
      document.head.appendChild(s);
    });
    return decoder;
  }
  async function scanOnce() {
    if (!streamWanted.qr || scanPaused || decoding || !stream || video.readyState < 2) return;
    decoding = true;
    try {
      const z = await loadDecoder();
      const k = Math.min(1, 800 / Math.max(video.videoWidth, video.videoHeight));
      grab.width = Math.round(video.videoWidth * k);
      grab.height = Math.round(video.videoHeight * k);
      const g = grab.getContext('2d', { willReadFrequently: true });
      g.drawImage(video, 0, 0, grab.width, grab.height);
      const results = await z.readBarcodes(g.getImageData(0, 0, grab.width, grab.height),
        { formats: ['QRCode'], maxNumberOfSymbols: 1, tryHarder: true });
      const hit = results.find((r) => r.isValid && r.text);
      // The scanned text goes to the game as plain data; it is never shown as markup or followed.
      if (hit && streamWanted.qr && !scanPaused) deliverScan(hit.text);
    } catch (e) {
      console.error('scanner: ' + e.message);
    } finally {
      decoding = false;
    }
  }
  function deliverScan(text) {
    lastDecoded = text;
    call('zt_qr_decoded', null, ['string'], [text]);
  }
  function qr(cmd) {
    if (cmd === 1) {
      streamWanted.qr = true; scanPaused = false; cameraRefused = false; cameraWanted(); loadDecoder().catch((e) => console.error(e.message));
      if (!scanTimer) scanTimer = setInterval(scanOnce, 150);
    } else if (cmd === 0) {
      streamWanted.qr = false; cameraWanted();
      clearInterval(scanTimer); scanTimer = null;
    } else if (cmd === 2) {
      scanPaused = false;
    } else if (cmd === 3) {
      scanPaused = true;
    }
  }

  // ------------------------------------------------------------ drawing
  const pictures = new Map();
  function picture(path) {
    let p = pictures.get(path);
    if (!p) {
      p = { img: null, ready: false, missing: !resources.has(path + '.svg') };
      if (!p.missing) {
        p.img = new Image();
        p.img.onload = () => { p.ready = true; };
        p.img.onerror = () => { p.missing = true; };
        p.img.src = 'res/' + path + '.svg';
      }
      pictures.set(path, p);
    }
    return p;
  }
  // A picture multiplied by a colour (white leaves it as drawn), made once per pair.
  const tints = new Map();
  function tinted(path, p, color) {
    const rgb = (color || '').slice(0, 7).toLowerCase();
    if (!/^#[0-9a-f]{6}$/.test(rgb) || rgb === '#ffffff') return p.img;
    const key = path + rgb;
    let c = tints.get(key);
    if (!c) {
      c = document.createElement('canvas');
      c.width = p.img.naturalWidth || 256;
      c.height = p.img.naturalHeight || 256;
      const g = c.getContext('2d');
      g.drawImage(p.img, 0, 0, c.width, c.height);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = rgb;
      g.fillRect(0, 0, c.width, c.height);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(p.img, 0, 0, c.width, c.height);
      tints.set(key, c);
    }
    return c;
  }
  function colourAlpha(c) {
    const m = /^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})$/.exec(c || '');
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
  function drawCamera() {
    if (!stream || video.readyState < 2) { ctx.fillStyle = '#1d2b22'; ctx.fillRect(0, 0, STAGE_W, STAGE_H); return; }
    const vw = video.videoWidth, vh = video.videoHeight;
    const k = Math.max(STAGE_W / vw, STAGE_H / vh); // cover the stage, centred
    ctx.drawImage(video, (STAGE_W - vw * k) / 2, (STAGE_H - vh * k) / 2, vw * k, vh * k);
  }
  function wrap(text, width) {
    const lines = [];
    for (const para of text.split('\n')) {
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
  const FONT = '"NanumGothic", "Nanum Gothic", "Apple SD Gothic Neo", "Noto Sans KR", "Malgun Gothic", sans-serif';
  let frames = 0, firstFrameAt = 0, bootResolve;
  const draw = {
    begin(behind) {
      streamWanted.ar = behind === 1;
      if ((behind !== 0) !== !!stream && !opening) cameraWanted();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      if (behind) drawCamera();
      else { ctx.fillStyle = '#f4efe3'; ctx.fillRect(0, 0, STAGE_W, STAGE_H); }
    },
    image(cx, cy, w, h, rot, sprite, color, fill, alpha) {
      if (w <= 0 || h <= 0 || fill <= 0) return;
      ctx.save();
      place(cx, cy, rot);
      ctx.globalAlpha = alpha * colourAlpha(color);
      if (fill < 1) { ctx.beginPath(); ctx.rect(-w / 2, h / 2 - h * fill, w, h * fill); ctx.clip(); }
      if (!sprite) {
        ctx.fillStyle = color.length === 9 ? color.slice(0, 7) : color;
        ctx.fillRect(-w / 2, -h / 2, w, h);
      } else {
        const p = picture(sprite);
        if (p.ready) ctx.drawImage(tinted(sprite, p, color), -w / 2, -h / 2, w, h);
        else if (p.missing) placeholder(w, h);
      }
      ctx.restore();
    },
    slice(cx, cy, w, h, rot, sprite, color, ox, oy, sx, sy) {
      if (w <= 0 || h <= 0) return;
      ctx.save();
      place(cx, cy, rot);
      ctx.globalAlpha = colourAlpha(color);
      const p = sprite ? picture(sprite) : null;
      if (p && p.ready) {
        const iw = p.img.naturalWidth || 512, ih = p.img.naturalHeight || 512;
        // Texture space starts bottom left; the picture's pixels start top left.
        const srcW = Math.max(1, sx * iw), srcH = Math.max(1, sy * ih);
        ctx.drawImage(tinted(sprite, p, color), ox * iw, (1 - oy - sy) * ih, srcW, srcH, -w / 2, -h / 2, w, h);
      } else if (!p || p.missing) {
        if (!sprite) { ctx.fillStyle = color.slice(0, 7); ctx.fillRect(-w / 2, -h / 2, w, h); } else placeholder(w, h);
      }
      ctx.restore();
    },
    text(cx, cy, w, h, rot, text, size, color, align, alpha) {
      ctx.save();
      place(cx, cy, rot);
      ctx.globalAlpha = alpha * colourAlpha(color);
      ctx.fillStyle = color.length === 9 ? color.slice(0, 7) : color;
      ctx.font = `${size}px ${FONT}`;
      ctx.textBaseline = 'middle';
      ctx.textAlign = align === 'left' ? 'left' : align === 'right' ? 'right' : 'center';
      const x = align === 'left' ? -w / 2 : align === 'right' ? w / 2 : 0;
      // A text without a rectangle of its own runs on one line; one with a rectangle wraps in it.
      const lines = w > 0 ? wrap(text, Math.max(w, size)) : String(text).split('\n');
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
      draw.text(cx, cy, w - 24, h, 0, text, Math.min(40, h * 0.5), isPlaceholder ? '#9a9488' : '#222222', 'left', alpha);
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
      // The game is ready for the query interface once its first frame has run.
      if (frames++ === 0) { firstFrameAt = performance.now(); bootResolve(true); }
    },
  };

  // ------------------------------------------------------------ layout and touches
  function fit() {
    const frame = document.getElementById('phone');
    const box = frame.parentElement.getBoundingClientRect();
    const availW = deskMode ? Math.min(box.width, window.innerWidth * 0.5) : window.innerWidth;
    // In the desk simulator the phone has a frame around it.
    const availH = deskMode ? window.innerHeight - 24 : window.innerHeight;
    const k = Math.min((deskMode ? availW - 20 : availW) / STAGE_W, availH / STAGE_H);
    canvas.style.width = `${Math.floor(STAGE_W * k)}px`;
    canvas.style.height = `${Math.floor(STAGE_H * k)}px`;
  }
  window.addEventListener('resize', fit);

  function toStage(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * (STAGE_W / r.width), (e.clientY - r.top) * (STAGE_H / r.height)];
  }
  function stageToPage(x, y) {
    const r = canvas.getBoundingClientRect();
    return [r.left + x * (r.width / STAGE_W), r.top + y * (r.height / STAGE_H)];
  }
  let pointerId = null;
  canvas.addEventListener('pointerdown', (e) => {
    unlockAudio();
    askSensorPermission();
    if (!M || pointerId !== null) return;
    if (keyboard.style.display === 'block') commitKeyboard();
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
    Object.assign(keyboard.style, {
      display: 'block', left: `${x - host.left}px`, top: `${y - host.top}px`,
      width: `${x2 - x}px`, height: `${y2 - y}px`, fontSize: `${Math.max(14, (y2 - y) * 0.45)}px`,
    });
    keyboard.value = f.text;
    keyboard.placeholder = f.placeholder;
    keyboard.focus();
  }
  function commitKeyboard() {
    if (!editing) return;
    const path = editing;
    editing = null;
    keyboard.style.display = 'none';
    call('zt_input_commit', 'number', ['string', 'string'], [path, keyboard.value]);
  }
  // Some phones raise their keyboard only from a click, not from the touch that began it.
  canvas.addEventListener('click', () => { if (editing && document.activeElement !== keyboard) keyboard.focus(); });
  keyboard.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.isComposing) { e.preventDefault(); keyboard.blur(); }
  });
  keyboard.addEventListener('blur', commitKeyboard);

  // ------------------------------------------------------------ the query interface
  const unwrap = (r) => { if (r && typeof r === 'object' && !Array.isArray(r) && r.error) throw new Error(r.error); return r; };
  const api = {
    ready: new Promise((r) => { bootResolve = r; }), // resolves after the first frame
    desk: deskMode,
    activeScene: () => unwrap(query({ op: 'scene' })),
    load: (name) => unwrap(query({ op: 'load', name })),
    field: (name) => unwrap(query({ op: 'field', name })),
    setField: (name, value) => unwrap(query({ op: 'setField', name, value: String(value) })),
    call: (name, arg) => unwrap(query(arg === undefined ? { op: 'call', name } : { op: 'call', name, arg })),
    shown: (name) => unwrap(query({ op: 'shown', name })),
    text: (name) => unwrap(query({ op: 'text', name })),
    press: (name) => unwrap(query({ op: 'press', name })),
    touch: (name) => unwrap(query({ op: 'touch', name })),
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
    codes: () => unwrap(query({ op: 'codes' })),
    vibrate: () => unwrap(query({ op: 'vibrate' })),
    // The sound names playing now (music started before the first tap waits for it).
    sounds: () => [...playing.keys()].map((k) => k.split('\u0000')[0]).sort(),
    openUrl: (url) => unwrap(query({ op: 'open', value: url })),
    setPref: (name, type, value) => unwrap(query({ op: 'setPref', name, type, value })),
    pref: (name) => query({ op: 'pref', name }),
    benchFrames: (n) => unwrap(query({ op: 'benchFrames', value: n })),
    timeScale: (v) => unwrap(query({ op: 'timeScale', value: Number(v) })),
    frameStats: () => Object.assign(unwrap(query({ op: 'frameStats' })), { drawn: frames, firstFrameAt }),
    settings: () => Object.assign({}, settings),
    // For the desk simulator: devices driven by hand instead of by the phone.
    inject: {
      fix: (lat, lon, acc = 5) => { if (geoWanted) reportFix(lat, lon, null, acc, Date.now()); return geoWanted; },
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
  const host = { prefs, http, geo, compass, vibrate, qr, open, audio, draw };
  // The scene list and every scene file and data document it names, as the core's content folder.
  async function fetchContent() {
    const text = (r) => { if (!r.ok) throw new Error(`${r.url}: ${r.status}`); return r.text(); };
    const list = await fetch('content/scenes.json').then(text);
    const files = [['scenes.json', list]];
    const parsed = JSON.parse(list);
    const names = [...parsed.scenes.map((s) => s.file), ...Object.values(parsed.data || {})]
      .filter((f) => typeof f === 'string' && !f.split('/').includes('..'));
    const scenes = await Promise.all(names.map((f) => fetch('content/' + f).then(text)));
    names.forEach((f, i) => files.push([f, scenes[i]]));
    return files;
  }

  async function boot() {
    fit();
    const [s, r] = await Promise.all([
      fetch('settings.json').then((x) => x.json()).catch(() => ({})),
      fetch('res/index.json').then((x) => x.json()).catch(() => []),
    ]);
    resources = new Set(r);
    // Addresses given from the site's root ("/probe") are on this server.
    for (const [k, v] of Object.entries(s)) settings[k] = typeof v === 'string' && v.startsWith('/') ? location.origin + v : String(v);
    const [module, files] = await Promise.all([
      window.createZootrail({ zt: host, locateFile: (p) => p, print: (t) => console.log(t), printErr: (t) => console.error(t) }),
      fetchContent(),
    ]);
    M = module;
    for (const [rel, text] of files) {
      const file = '/content/' + rel;
      M.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      M.FS.writeFile(file, text);
    }
    for (const [k, v] of Object.entries(settings)) call('zt_set_setting', null, ['string', 'string'], [k, v]);
    if (navigator.permissions && navigator.permissions.query && !deskMode) {
      navigator.permissions.query({ name: 'geolocation' })
        .then((p) => { if (p.state === 'denied') call('zt_geo_disabled', null, [], []); }).catch(() => {});
    }
    updateReach();
    if (!call('zt_boot', 'number', [], [])) { console.error('the game could not start'); return; }
    // The operator tools: the desk simulator, the walk recorder (?walk=1).
    for (const [on, src] of [[deskMode, 'desk.js'], [params.get('walk') === '1', 'walk.js']]) {
      if (!on) continue;
      const d = document.createElement('script');
      d.src = src;
      document.body.appendChild(d);
    }
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.error('offline cache: ' + e.message));
  boot();
})();
