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

  // deviceorientation (not the absolute one): the anchor needs a steady frame, not north. A
  // reading before the core runs is kept for it: the browser may not repeat it.
  let angles = null;
  function sendAngles() { if (call && angles) call('zt_orientation', null, ['number', 'number', 'number'], angles); }
  window.addEventListener('deviceorientation', (e) => {
    if (e.alpha == null || e.beta == null || e.gamma == null) return;
    angles = [e.alpha, e.beta, e.gamma];
    sendAngles();
  });

  return {
    attach(coreCall) { call = coreCall; sendAngles(); },
    want(on) {
      wanted = on;
      if (on) open(); else close();
    },
    // The camera image covering the stage around its centre; a dark fill until it plays.
    drawCamera(ctx, w, h) {
      if (!stream || video.readyState < 2 || !video.videoWidth) { ctx.fillStyle = '#1d2b22'; ctx.fillRect(0, 0, w, h); return; }
      const vw = video.videoWidth, vh = video.videoHeight;
      const k = Math.max(w / vw, h / vh);
      ctx.drawImage(video, (w - vw * k) / 2, (h - vh * k) / 2, vw * k, vh * k);
    },
    state: () => ({ wanted, live: !!stream, refused, absent, angles }),
    video, // for the browser tests: the picture behind the stage
  };
})();
