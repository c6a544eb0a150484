// The walk recorder (?walk=1, for the park's staff; players never see it): records every
// position the phone reports, with its accuracy, and saves them as a GPX file for
// `./zootrail course-check`. It watches the position itself, apart from the game.
'use strict';
(() => {
  const fixes = [];
  let watch = null;
  const bar = document.createElement('div');
  bar.id = 'walk';
  const el = (tag, text, on) => { const e = document.createElement(tag); e.textContent = text; if (on) e.addEventListener('click', on); return e; };
  const state = el('span', '');
  const start = el('button', '기록 시작', () => {
    if (watch !== null || !navigator.geolocation) return;
    watch = navigator.geolocation.watchPosition((p) => {
      const c = p.coords;
      if (!Number.isFinite(c.latitude) || !Number.isFinite(c.longitude)) return;
      fixes.push({ lat: c.latitude, lon: c.longitude, acc: c.accuracy, t: p.timestamp || Date.now() });
      show();
    }, (e) => { state.textContent = `위치 오류 (${e.code})`; }, { enableHighAccuracy: true, maximumAge: 0, timeout: 20000 });
    show();
  });
  start.id = 'walk-start';
  const stop = el('button', '멈춤', () => { if (watch !== null) navigator.geolocation.clearWatch(watch); watch = null; show(); });
  stop.id = 'walk-stop';
  const save = el('button', 'GPX 저장', () => {
    const pts = fixes.map((f) => `<trkpt lat="${f.lat.toFixed(7)}" lon="${f.lon.toFixed(7)}"><time>${new Date(f.t).toISOString()}</time>`
      + (Number.isFinite(f.acc) ? `<extensions><zt:accuracy>${f.acc.toFixed(1)}</zt:accuracy></extensions>` : '') + '</trkpt>');
    const gpx = ['<?xml version="1.0" encoding="UTF-8"?>',
      '<gpx version="1.1" creator="zootrail walk recorder" xmlns="http://www.topografix.com/GPX/1/1" xmlns:zt="urn:zootrail:walk">',
      '<trk><name>walk</name><trkseg>', ...pts, '</trkseg></trk>', '</gpx>', ''].join('\n');
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([gpx], { type: 'application/gpx+xml' }));
    a.download = `walk-${new Date().toISOString().slice(0, 19).replace(/[:T]/g, '-')}.gpx`;
    document.body.appendChild(a);
    a.click();
    setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  });
  save.id = 'walk-save';
  function show() {
    const last = fixes[fixes.length - 1];
    state.textContent = `걸음 기록 ${watch !== null ? '중' : '멈춤'} · ${fixes.length}개`
      + (last && Number.isFinite(last.acc) ? ` · 정확도 ${Math.round(last.acc)} m` : '');
  }
  bar.append(state, start, stop, save);
  document.body.appendChild(bar);
  document.body.classList.add('walk');
  show();
})();
