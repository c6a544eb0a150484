// The walk recorder (?walk=1, for the park's staff; players never see it): records every
// position the phone reports, with its accuracy, and saves them as a GPX file for
// `./zootrail course-check`. It watches the position itself, apart from the game.
// Every fix is stored as it comes (a reload, a crash or a locked phone keeps the walk; a walk
// that was recording goes on recording after a reload), and "표지판에 도착" marks where the
// recorder stands at a sign, which course-check reports beside the nearest course point.
'use strict';
(() => {
  const KEY = 'zootrail-walk'; // apart from the game's own preferences ("zootrail." keys)
  const MAX_FIXES = 20000; // about eleven hours at a fix every 2 s
  const load = () => {
    try {
      const w = JSON.parse(localStorage.getItem(KEY) || 'null');
      if (w && Array.isArray(w.fixes) && Array.isArray(w.marks)) return w;
    } catch { /* a damaged record starts afresh */ }
    return { fixes: [], marks: [], recording: false };
  };
  const walk = load();
  let stored = true;
  const keep = () => {
    try { localStorage.setItem(KEY, JSON.stringify(walk)); stored = true; } catch { stored = false; }
  };
  let watch = null;
  const bar = document.createElement('div');
  bar.id = 'walk';
  const el = (tag, text, on) => { const e = document.createElement(tag); e.textContent = text; if (on) e.addEventListener('click', on); return e; };
  const state = el('span', '');
  function record() {
    if (watch !== null || !navigator.geolocation) return;
    walk.recording = true;
    keep();
    watch = navigator.geolocation.watchPosition((p) => {
      const c = p.coords;
      if (!Number.isFinite(c.latitude) || !Number.isFinite(c.longitude) || walk.fixes.length >= MAX_FIXES) return;
      walk.fixes.push({ lat: c.latitude, lon: c.longitude, acc: c.accuracy, t: p.timestamp || Date.now() });
      keep();
      show();
    }, (e) => { state.textContent = `위치 오류 (${e.code})`; }, { enableHighAccuracy: true, maximumAge: 0, timeout: 20000 });
    show();
  }
  const start = el('button', '기록 시작', record);
  start.id = 'walk-start';
  const stop = el('button', '멈춤', () => {
    if (watch !== null) navigator.geolocation.clearWatch(watch);
    watch = null;
    walk.recording = false;
    keep();
    show();
  });
  stop.id = 'walk-stop';
  // Where the recorder stands now: the last fix, marked with the time it is pressed.
  const sign = el('button', '표지판에 도착', () => {
    const last = walk.fixes[walk.fixes.length - 1];
    if (!last) { state.textContent = '아직 위치가 없습니다: 기록을 시작하고 잠시 기다리세요'; return; }
    walk.marks.push({ lat: last.lat, lon: last.lon, acc: last.acc, t: Date.now(), name: `표지판 ${walk.marks.length + 1}` });
    keep();
    show();
  });
  sign.id = 'walk-sign';
  const save = el('button', 'GPX 저장', () => {
    const x = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;');
    const pts = walk.fixes.map((f) => `<trkpt lat="${f.lat.toFixed(7)}" lon="${f.lon.toFixed(7)}"><time>${new Date(f.t).toISOString()}</time>`
      + (Number.isFinite(f.acc) ? `<extensions><zt:accuracy>${f.acc.toFixed(1)}</zt:accuracy></extensions>` : '') + '</trkpt>');
    const marks = walk.marks.map((m) => `<wpt lat="${m.lat.toFixed(7)}" lon="${m.lon.toFixed(7)}"><time>${new Date(m.t).toISOString()}</time>`
      + `<name>${x(m.name)}</name><type>sign</type></wpt>`);
    const gpx = ['<?xml version="1.0" encoding="UTF-8"?>',
      '<gpx version="1.1" creator="zootrail walk recorder" xmlns="http://www.topografix.com/GPX/1/1" xmlns:zt="urn:zootrail:walk">',
      ...marks, '<trk><name>walk</name><trkseg>', ...pts, '</trkseg></trk>', '</gpx>', ''].join('\n');
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([gpx], { type: 'application/gpx+xml' }));
    a.download = `walk-${new Date().toISOString().slice(0, 19).replace(/[:T]/g, '-')}.gpx`;
    document.body.appendChild(a);
    a.click();
    setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  });
  save.id = 'walk-save';
  // A new walk: the stored one is dropped (saved first, if it is wanted).
  const clear = el('button', '새 기록', () => {
    if (walk.fixes.length && !window.confirm(`기록한 위치 ${walk.fixes.length}개를 지울까요? 먼저 GPX로 저장하세요.`)) return;
    walk.fixes = [];
    walk.marks = [];
    keep();
    show();
  });
  clear.id = 'walk-clear';
  function show() {
    const last = walk.fixes[walk.fixes.length - 1];
    state.textContent = `걸음 기록 ${watch !== null ? '중' : '멈춤'} · ${walk.fixes.length}개`
      + (walk.marks.length ? ` · 표지판 ${walk.marks.length}곳` : '')
      + (last && Number.isFinite(last.acc) ? ` · 정확도 ${Math.round(last.acc)} m` : '')
      + (stored ? '' : ' · 저장 공간이 없어 새로 고치면 잃습니다');
  }
  bar.append(state, start, stop, sign, save, clear);
  document.body.appendChild(bar);
  document.body.classList.add('walk');
  show();
  if (walk.recording) record();
})();
