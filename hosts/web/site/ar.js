//# allFunctionsCalledOnLoad
// (That first line: the whole file is compiled as it arrives; see hosts/web/compile_hint.js.)
// The AR view's side of the page: the rear camera image behind an AR view, and the phone's
// orientation, which anchors the AR content to the world. The core asks for the camera while an
// AR view is shown (zt_js_ar) and hears back how that went (zt_ar_feed: 1 opening, 2 live,
// 3 refused, 4 absent) and every orientation reading (zt_orientation).
'use strict';
window.ZootrailAr = (() => {
  let call = null;                  // the core's entry points, once it runs
  let stream = null, wanted = false, opening = false;
  let refused = false, absent = false; // asked once: the browser would only answer the same again
  const video = document.createElement('video');
  video.playsInline = true;
  video.muted = true;
  video.setAttribute('playsinline', '');

  function report(code) { if (call) call('zt_ar_feed', null, ['number'], [code]); }

  async function open() {
    if (stream || opening) return;
    if (refused) { report(3); return; }
    if (absent || !navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { absent = true; report(4); return; }
    opening = true;
    report(1);
    try {
      const s = await navigator.mediaDevices.getUserMedia({ video: { facingMode: { ideal: 'environment' } }, audio: false });
      if (!wanted) { s.getTracks().forEach((t) => t.stop()); return; }
      stream = s;
      video.srcObject = s;
      await video.play().catch(() => {});
      report(2);
    } catch (e) {
      console.warn('AR camera: ' + (e && e.name) + ' ' + (e && e.message));
      refused = !!e && (e.name === 'NotAllowedError' || e.name === 'SecurityError');
      absent = !refused;
      report(refused ? 3 : 4);
    } finally {
      opening = false;
    }
  }
  function close() {
    if (stream) stream.getTracks().forEach((t) => t.stop());
    stream = null;
    video.srcObject = null;
  }

  // A hidden page (screen off, another app in front) holds no camera; shown again, it takes the
  // camera up again if the AR view still wants it.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) { if (!xr.session) close(); } else if (wanted && !stream) open();
  });

  // deviceorientation (not the absolute one): the anchor needs a steady frame, not north. A
  // reading before the core runs is kept for it: the browser may not repeat it.
  let angles = null;
  function sendAngles() { if (call && angles) call('zt_orientation', null, ['number', 'number', 'number'], angles); }
  window.addEventListener('deviceorientation', (e) => {
    if (e.alpha == null || e.beta == null || e.gamma == null) return;
    angles = [e.alpha, e.beta, e.gamma];
    sendAngles();
  });

  // ---------------------------------------------------------------- immersive AR (off with the setting ar.immersive = 0)
  // Where the browser offers immersive AR with a surface hit test, a button puts the content on
  // the ground: the session finds a point on the floor in front of the player, and each of its
  // frames tells the core where the camera is relative to that point (zt_ar_pose). The page
  // stays on top (DOM overlay), drawn transparent where the camera shows. Ending the session (or
  // a browser without it) leaves the orientation-anchored view.
  const xr = { enabled: false, checked: false, supported: false, session: null, button: null, lastPageFrame: 0 };
  const PAGE_FRAME_STALE_MS = 200;
  // While a session runs: whether the page's own animation frames still come (a browser may
  // pause them meanwhile; the session's frames then drive the game). Watched only then, since it
  // wakes the page at the display's rate.
  function pageFrames(t) { xr.lastPageFrame = t; if (xr.session) requestAnimationFrame(pageFrames); }

  function xrButton() {
    if (xr.button) return xr.button;
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = '바닥에 세우기';
    Object.assign(b.style, { position: 'absolute', left: '50%', bottom: '0.6%', transform: 'translateX(-50%)',
      zIndex: '5', padding: '6px 16px', fontSize: '15px', borderRadius: '18px', border: '0',
      background: '#3f7f4a', color: '#fff', display: 'none' });
    b.addEventListener('click', () => { startXr().catch((e) => { console.warn('immersive AR: ' + e.message); endXr(); xr.supported = false; showXrButton(); }); });
    document.getElementById('phone').appendChild(b);
    xr.button = b;
    return b;
  }
  function showXrButton() { if (xr.enabled) xrButton().style.display = wanted && xr.supported && !xr.session ? 'block' : 'none'; }
  async function checkXr() {
    if (!xr.enabled || xr.checked) return;
    xr.checked = true;
    try { xr.supported = !!navigator.xr && await navigator.xr.isSessionSupported('immersive-ar'); } catch (e) { xr.supported = false; }
    showXrButton();
  }
  // Page, layout and stage see-through while the session's camera image is behind them.
  const SEE_THROUGH = ['html', 'body', '#layout', '#phone-wrap', '#phone'];
  function seeThrough(on) {
    for (const sel of SEE_THROUGH) {
      const el = document.querySelector(sel);
      if (!el) continue;
      if (on) { el.dataset.background = el.style.background; el.style.background = 'transparent'; }
      else el.style.background = el.dataset.background || '';
    }
  }
  async function startXr() {
    close(); // the session uses the camera itself
    const root = document.getElementById('phone');
    const session = await navigator.xr.requestSession('immersive-ar',
      { requiredFeatures: ['hit-test', 'dom-overlay'], domOverlay: { root } });
    xr.session = session;
    xr.lastPageFrame = performance.now();
    requestAnimationFrame(pageFrames);
    showXrButton();
    const gl = document.createElement('canvas').getContext('webgl', { xrCompatible: true, alpha: true });
    await session.updateRenderState({ baseLayer: new XRWebGLLayer(session, gl) });
    const ref = await session.requestReferenceSpace('local');
    const viewer = await session.requestReferenceSpace('viewer');
    const hits = await session.requestHitTestSource({ space: viewer });
    let ground = null;
    seeThrough(true);
    report(2);
    session.addEventListener('end', () => { hits.cancel(); endXr(); });
    const frame = (t, f) => {
      if (xr.session !== session) return;
      session.requestAnimationFrame(frame);
      const layer = session.renderState.baseLayer;
      gl.bindFramebuffer(gl.FRAMEBUFFER, layer.framebuffer);
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      const pose = f.getViewerPose(ref);
      if (pose && !ground) {
        const found = f.getHitTestResults(hits);
        if (found.length) {
          const p = found[0].getPose(ref).transform.position, v = pose.transform.position;
          ground = { x: p.x, y: p.y, z: p.z, yaw: Math.atan2(v.x - p.x, v.z - p.z) };
        }
      }
      if (pose && ground) sendPose(pose.views[0], ground);
      if (call && t - xr.lastPageFrame > PAGE_FRAME_STALE_MS) call('zt_frame', null, ['number'], [t]);
    };
    session.requestAnimationFrame(frame);
  }
  // The camera in the ground frame (origin the hit point, z towards where the player stood), and
  // its projection in stage pixels through where the stage sits in the viewport.
  function sendPose(view, g) {
    const s = Math.sin(-g.yaw / 2), c = Math.cos(-g.yaw / 2); // the inverse of the ground's turn about y
    const rot = (q, v) => { // v rotated by the unit quaternion q = [x, y, z, w]
      const [x, y, z, w] = q, [a, b, d] = v;
      const ix = w * a + y * d - z * b, iy = w * b + z * a - x * d, iz = w * d + x * b - y * a, iw = -x * a - y * b - z * d;
      return [ix * w + iw * -x + iy * -z - iz * -y, iy * w + iw * -y + iz * -x - ix * -z, iz * w + iw * -z + ix * -y - iy * -x];
    };
    const qi = [0, s, 0, c];
    const p = view.transform.position, o = view.transform.orientation;
    const pos = rot(qi, [p.x - g.x, p.y - g.y, p.z - g.z]);
    const q = [ // qi * o
      qi[3] * o.x + qi[0] * o.w + qi[1] * o.z - qi[2] * o.y,
      qi[3] * o.y - qi[0] * o.z + qi[1] * o.w + qi[2] * o.x,
      qi[3] * o.z + qi[0] * o.y - qi[1] * o.x + qi[2] * o.w,
      qi[3] * o.w - qi[0] * o.x - qi[1] * o.y - qi[2] * o.z];
    const m = view.projectionMatrix, W = window.innerWidth, H = window.innerHeight;
    const r = document.getElementById('stage').getBoundingClientRect(), k = 720 / r.width;
    const fx = m[0] * W * k / 2, fy = m[5] * H * k / 2;
    const cx = ((1 - m[8]) * W / 2 - r.left) * k, cy = ((1 + m[9]) * H / 2 - r.top) * k;
    call('zt_ar_pose', null, Array(11).fill('number'), [...pos, ...q, fx, fy, cx, cy]);
  }
  function endXr() {
    const was = xr.session;
    xr.session = null;
    seeThrough(false);
    if (call) call('zt_ar_pose', null, Array(11).fill('number'), Array(11).fill(NaN));
    if (was) was.end().catch(() => {});
    if (wanted) open(); else report(0);
    showXrButton();
  }

  return {
    attach(coreCall, settings = {}) {
      call = coreCall;
      xr.enabled = settings['ar.immersive'] !== '0';
      sendAngles();
    },
    want(on) {
      wanted = on;
      if (on) { if (!xr.session && !document.hidden) open(); checkXr(); } else { if (xr.session) endXr(); close(); }
      showXrButton();
    },
    // Whether a camera picture is playing behind the stage (it changes every frame).
    live() { return !!stream && video.readyState >= 2 && !!video.videoWidth; },
    // Where the camera image shows: the stage left clear over the video element, which the page
    // lays under the canvas (cropped to cover it around its centre), so the browser shows its
    // frames without the page repainting the stage for each; a dark fill until it plays. In an
    // immersive session the browser draws the camera, and the stage lets it through too.
    drawCamera(ctx, w, h) {
      if (xr.session || this.live()) { ctx.clearRect(0, 0, w, h); return; }
      ctx.fillStyle = '#1d2b22';
      ctx.fillRect(0, 0, w, h);
    },
    // Whether the video element is what shows through the clear stage (not in an immersive session).
    showsVideo() { return !xr.session && this.live(); },
    state: () => ({ wanted, live: !!stream, refused, absent, angles }),
    video, // for the browser tests: the picture behind the stage
  };
})();
