// The desk simulator (?desk=1): plays the park from a desk. A map of the park drawn from the
// content's coordinates, where a click or a drag places the player; a walk to the current
// target at walking pace with GPS noise; GPX replay; a heading dial; shake and accelerometer;
// every QR payload; reachability and release-flag switches; a time scale.
'use strict';
(() => {
  const Z = window.zootrail;
  const panel = document.getElementById('desk');
  document.body.classList.add('desk');
  panel.hidden = false;
  window.dispatchEvent(new Event('resize'));

  const el = (tag, props = {}, ...kids) => {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(props)) {
      if (k === 'on') for (const [ev, fn] of Object.entries(v)) e.addEventListener(ev, fn);
      else if (k === 'text') e.textContent = v;
      else e.setAttribute(k, v);
    }
    kids.forEach((c) => e.appendChild(c));
    return e;
  };
  const section = (title) => { panel.appendChild(el('h2', { text: title })); const r = el('div', { class: 'row' }); panel.appendChild(r); return r; };

  // ------------------------------------------------------------ state
  const WALK_MS = 1.4;      // metres per second
  const NOISE_M = 3;        // GPS scatter, one standard deviation
  let player = null;        // {lat, lon}
  let timeScale = 1;
  let walking = null, replaying = null;
  let park = { points: [] };
  const R = 6371008.8;
  const metres = (a, b) => {
    const p1 = a.lat * Math.PI / 180, p2 = b.lat * Math.PI / 180, dp = p2 - p1, dl = (b.lon - a.lon) * Math.PI / 180;
    const h = Math.sin(dp / 2) ** 2 + Math.cos(p1) * Math.cos(p2) * Math.sin(dl / 2) ** 2;
    return 2 * R * Math.asin(Math.sqrt(h));
  };
  const gauss = () => Math.sqrt(-2 * Math.log(1 - Math.random())) * Math.cos(2 * Math.PI * Math.random());
  function place(lat, lon, noisy = false) {
    player = { lat, lon };
    let rl = lat, ro = lon;
    if (noisy) {
      rl += (gauss() * NOISE_M) / 111320;
      ro += (gauss() * NOISE_M) / (111320 * Math.cos(lat * Math.PI / 180));
    }
    Z.inject.fix(rl, ro, noisy ? NOISE_M : 1);
    drawMap();
  }
  // Keep reporting the position, as a receiver does, so a watch started later gets a fix.
  setInterval(() => { if (player) Z.inject.fix(player.lat, player.lon, walking ? NOISE_M : 1); }, 1000);

  // ------------------------------------------------------------ the map
  const map = el('canvas', { class: 'map', width: '520', height: '520' });
  const mctx = map.getContext('2d');
  panel.appendChild(el('h2', { text: '공원 지도 (클릭·드래그: 플레이어 위치)' }));
  panel.appendChild(map);
  let view = null; // {minLat, maxLat, minLon, maxLon}
  function allPoints() {
    let live = [];
    try { live = Z.targets().map((t) => ({ label: `${t.class} (현재 목표)`, lat: t.lat, lon: t.lon, live: true })); } catch { /* not started */ }
    return [...park.points, ...live];
  }
  function fitView() {
    const pts = allPoints();
    if (player) pts.push(player);
    let c = park.centre || [35.187, 129.042];
    if (!pts.length) pts.push({ lat: c[0] - 0.003, lon: c[1] - 0.003 }, { lat: c[0] + 0.003, lon: c[1] + 0.003 });
    let minLat = Math.min(...pts.map((p) => p.lat)), maxLat = Math.max(...pts.map((p) => p.lat));
    let minLon = Math.min(...pts.map((p) => p.lon)), maxLon = Math.max(...pts.map((p) => p.lon));
    const pad = Math.max(maxLat - minLat, maxLon - minLon, 0.001) * 0.12;
    const span = Math.max(maxLat - minLat, (maxLon - minLon) * Math.cos(minLat * Math.PI / 180)) / 2 + pad;
    const cLat = (minLat + maxLat) / 2, cLon = (minLon + maxLon) / 2, k = Math.cos(cLat * Math.PI / 180);
    view = { minLat: cLat - span, maxLat: cLat + span, minLon: cLon - span / k, maxLon: cLon + span / k };
  }
  const toXY = (p) => [(p.lon - view.minLon) / (view.maxLon - view.minLon) * map.width, (view.maxLat - p.lat) / (view.maxLat - view.minLat) * map.height];
  const fromXY = (x, y) => ({ lat: view.maxLat - (y / map.height) * (view.maxLat - view.minLat), lon: view.minLon + (x / map.width) * (view.maxLon - view.minLon) });
  function drawMap() {
    if (!view) fitView();
    mctx.fillStyle = '#cfe3c1';
    mctx.fillRect(0, 0, map.width, map.height);
    mctx.strokeStyle = 'rgba(80,110,70,.25)';
    mctx.lineWidth = 1;
    for (let i = 1; i < 10; ++i) {
      mctx.beginPath(); mctx.moveTo((i * map.width) / 10, 0); mctx.lineTo((i * map.width) / 10, map.height); mctx.stroke();
      mctx.beginPath(); mctx.moveTo(0, (i * map.height) / 10); mctx.lineTo(map.width, (i * map.height) / 10); mctx.stroke();
    }
    mctx.font = '11px sans-serif';
    for (const p of allPoints()) {
      const [x, y] = toXY(p);
      mctx.fillStyle = p.live ? '#c9544d' : '#3f7fbf';
      mctx.beginPath(); mctx.arc(x, y, p.live ? 7 : 4, 0, Math.PI * 2); mctx.fill();
      if (p.live || allPoints().length < 40) { mctx.fillStyle = '#223'; mctx.fillText(p.label, x + 6, y - 6); }
    }
    if (player) {
      const [x, y] = toXY(player);
      mctx.fillStyle = '#e08a3c'; mctx.strokeStyle = '#fff'; mctx.lineWidth = 3;
      mctx.beginPath(); mctx.arc(x, y, 9, 0, Math.PI * 2); mctx.fill(); mctx.stroke();
    }
    // A 50 m scale bar.
    const a = fromXY(20, map.height - 20), b = { lat: a.lat, lon: a.lon + 50 / (111320 * Math.cos(a.lat * Math.PI / 180)) };
    const [bx] = toXY(b);
    mctx.strokeStyle = '#223'; mctx.lineWidth = 3;
    mctx.beginPath(); mctx.moveTo(20, map.height - 20); mctx.lineTo(bx, map.height - 20); mctx.stroke();
    mctx.fillStyle = '#223'; mctx.fillText('50 m', 20, map.height - 26);
  }
  let dragging = false;
  const mapPoint = (e) => { const r = map.getBoundingClientRect(); return fromXY((e.clientX - r.left) * (map.width / r.width), (e.clientY - r.top) * (map.height / r.height)); };
  map.addEventListener('pointerdown', (e) => { dragging = true; map.setPointerCapture(e.pointerId); stopMoving(); const p = mapPoint(e); place(p.lat, p.lon); });
  map.addEventListener('pointermove', (e) => { if (dragging) { const p = mapPoint(e); place(p.lat, p.lon); } });
  map.addEventListener('pointerup', () => { dragging = false; });

  // ------------------------------------------------------------ walking and GPX replay
  function stopMoving() {
    if (walking) clearTimeout(walking);
    if (replaying) clearTimeout(replaying);
    walking = replaying = null;
  }
  // The point the game guides to now; with none, the one picked in the list.
  function currentTarget() {
    const t = allPoints().filter((p) => p.live);
    if (t.length) return t[0];
    const i = Number(pick.value);
    return i >= 0 && park.points[i] ? park.points[i] : null;
  }
  function walk() {
    stopMoving();
    const step = () => {
      const t = currentTarget();
      if (!t || !player) { walking = null; status(); return; }
      const d = metres(player, t);
      const stride = WALK_MS; // one second of walking per report
      if (d <= stride) { place(t.lat, t.lon, true); walking = null; status(); return; }
      const f = stride / d;
      place(player.lat + (t.lat - player.lat) * f, player.lon + (t.lon - player.lon) * f, true);
      walking = setTimeout(step, 1000 / timeScale);
    };
    if (!player) { const c = park.centre || [35.187, 129.042]; place(c[0], c[1]); }
    walking = setTimeout(step, 0);
  }
  function replay(text) {
    stopMoving();
    const doc = new DOMParser().parseFromString(text, 'application/xml');
    const pts = [...doc.getElementsByTagName('trkpt'), ...doc.getElementsByTagName('wpt')].map((n) => ({
      lat: Number(n.getAttribute('lat')), lon: Number(n.getAttribute('lon')),
      t: Date.parse((n.getElementsByTagName('time')[0] || {}).textContent || ''),
    })).filter((p) => Number.isFinite(p.lat) && Number.isFinite(p.lon));
    let i = 0;
    const next = () => {
      if (i >= pts.length) { replaying = null; status(); return; }
      const p = pts[i++];
      place(p.lat, p.lon);
      const gap = i < pts.length && Number.isFinite(p.t) && Number.isFinite(pts[i].t) ? Math.max(0, pts[i].t - p.t) : 1000;
      replaying = setTimeout(next, Math.min(gap, 60000) / timeScale);
    };
    view = null;
    if (pts.length) next();
  }
  const moves = section('이동');
  moves.appendChild(el('button', { id: 'desk-walk', text: '현재 목표까지 걷기', on: { click: walk } }));
  moves.appendChild(el('button', { text: '멈추기', on: { click: stopMoving } }));
  const pick = el('select', { id: 'desk-target' });
  moves.appendChild(el('label', { text: '게임 목표가 없을 때: ' }, pick));
  function fillPick() {
    pick.replaceChildren(el('option', { value: '-1', text: '(선택)' }));
    park.points.forEach((p, i) => pick.appendChild(el('option', { value: String(i), text: p.label })));
  }
  const gpx = el('input', { type: 'file', accept: '.gpx,application/gpx+xml', id: 'desk-gpx' });
  gpx.addEventListener('change', () => { const f = gpx.files[0]; if (f) f.text().then(replay); });
  moves.appendChild(el('label', { text: 'GPX 재생 ' }, gpx));

  // ------------------------------------------------------------ heading, shake, accelerometer
  const sensors = section('나침반 · 가속도');
  const dial = el('canvas', { width: '120', height: '120', id: 'desk-dial' });
  dial.style.cursor = 'pointer';
  const dctx = dial.getContext('2d');
  let heading = 0;
  function drawDial() {
    dctx.clearRect(0, 0, 120, 120);
    dctx.fillStyle = '#fff'; dctx.strokeStyle = '#8a7f6a'; dctx.lineWidth = 3;
    dctx.beginPath(); dctx.arc(60, 60, 54, 0, Math.PI * 2); dctx.fill(); dctx.stroke();
    dctx.fillStyle = '#223'; dctx.font = 'bold 12px sans-serif'; dctx.textAlign = 'center';
    dctx.fillText('N', 60, 18); dctx.fillText('S', 60, 112); dctx.fillText('E', 110, 64); dctx.fillText('W', 10, 64);
    const a = (heading * Math.PI) / 180;
    dctx.strokeStyle = '#c9544d'; dctx.lineWidth = 5;
    dctx.beginPath(); dctx.moveTo(60, 60); dctx.lineTo(60 + 40 * Math.sin(a), 60 - 40 * Math.cos(a)); dctx.stroke();
    dctx.fillText(`${Math.round(heading)}°`, 60, 80);
  }
  const setHeading = (e) => {
    const r = dial.getBoundingClientRect();
    const x = e.clientX - r.left - r.width / 2, y = e.clientY - r.top - r.height / 2;
    heading = ((Math.atan2(x, -y) * 180) / Math.PI + 360) % 360;
    Z.inject.heading(heading);
    drawDial();
  };
  let turning = false;
  dial.addEventListener('pointerdown', (e) => { turning = true; dial.setPointerCapture(e.pointerId); setHeading(e); });
  dial.addEventListener('pointermove', (e) => { if (turning) setHeading(e); });
  dial.addEventListener('pointerup', () => { turning = false; });
  sensors.appendChild(dial);
  let tilt = 0;
  const slider = el('input', { type: 'range', min: '-2', max: '2', step: '0.05', value: '0', id: 'desk-accel' });
  slider.addEventListener('input', () => { tilt = Number(slider.value); Z.inject.accel(tilt, 0, -1); status(); });
  sensors.appendChild(el('label', { text: '가속도 x (g) ' }, slider));
  sensors.appendChild(el('button', {
    id: 'desk-shake', text: '흔들기',
    on: {
      click: () => {
        let n = 0;
        const t = setInterval(() => {
          const s = n % 2 ? -2.5 : 2.5;
          Z.inject.accel(s, s * 0.6, -1 + s * 0.3);
          if (++n >= 12) { clearInterval(t); Z.inject.accel(tilt, 0, -1); }
        }, 50);
      },
    },
  }));

  // ------------------------------------------------------------ QR payloads (the game's own list)
  const qrRow = section('QR 코드 (스캐너가 켜져 있을 때 전달)');
  let codes = [];
  try { codes = Z.codes().map((c) => c.payload); } catch { /* the core is not up */ }
  for (const p of codes) qrRow.appendChild(el('button', { 'data-payload': p, text: p, on: { click: () => { Z.inject.scan(p); status(); } } }));

  // ------------------------------------------------------------ network, release flag, time
  const net = section('네트워크 · 출시 플래그 · 시간');
  let reach = 2;
  const settings = Z.settings();
  const reachBtns = [['LAN', 2], ['통신사', 1], ['없음', 0]].map(([label, code]) => el('button', {
    text: label, 'data-reach': String(code), on: { click: () => { reach = code; Z.inject.reach(code); toggles(); } },
  }));
  reachBtns.forEach((b) => net.appendChild(b));
  // The release switch shows the game's own radius (the server's reply set it) and flips it.
  const RELEASED = 1e17;
  const gameRadius = () => { try { return Number(Z.field('LoadManager.myDis')); } catch { return NaN; } };
  const releaseBtn = el('button', {
    id: 'desk-release', on: {
      click: () => {
        const r = gameRadius();
        if (!Number.isFinite(r)) return;
        try { Z.setField('LoadManager.myDis', r > RELEASED ? 20 : 1e18); } catch { /* no play state yet */ }
        toggles();
      },
    },
  });
  net.appendChild(releaseBtn);
  function toggles() {
    reachBtns.forEach((b) => b.classList.toggle('on', Number(b.dataset.reach) === reach));
    const r = gameRadius();
    releaseBtn.textContent = !Number.isFinite(r) ? '출시 플래그: (게임 시작 전)'
      : r > RELEASED ? '출시 플래그: 켜짐 (반경 없음)' : r > 0 ? `출시 플래그: 꺼짐 (${Math.round(r)} m)` : '출시 플래그: 응답 대기 중';
    releaseBtn.classList.toggle('on', r > RELEASED);
  }
  // The release flag goes to the server (./zootrail serve answers "1;" unless told otherwise);
  // while the network is "none" every request fails, as on a phone without a connection.
  Z.inject.http(() => (reach === 0 ? { error: true, body: 'offline (desk)' } : null));
  const scale = el('select', { id: 'desk-timescale' });
  for (const v of [0.5, 1, 2, 5, 10]) { const o = el('option', { value: String(v), text: `×${v}` }); if (v === 1) o.selected = true; scale.appendChild(o); }
  scale.addEventListener('change', () => { timeScale = Number(scale.value); Z.timeScale(timeScale); });
  net.appendChild(el('label', { text: '시간 배율 ' }, scale));
  toggles();

  // ------------------------------------------------------------ status
  const out = el('div', { class: 'status', id: 'desk-status' });
  panel.appendChild(el('h2', { text: '상태' }));
  panel.appendChild(out);
  function status() {
    let d;
    try { d = Z.devices(); } catch { return; }
    const t = currentTarget();
    const lines = [
      `장면: ${Z.activeScene()}`,
      `위치 서비스: ${['꺼짐', '시작 중', '작동', '실패'][d.gps]}${d.gpsEnabled ? '' : ' (허용 안 됨)'}`,
      player ? `플레이어: ${player.lat.toFixed(6)}, ${player.lon.toFixed(6)}` : '플레이어: (지도를 클릭하세요)',
      t && player ? `현재 목표까지: ${metres(player, t).toFixed(1)} m` : '현재 목표: 없음',
      `방위: ${d.heading.toFixed(0)}°  가속도: ${d.accel.map((v) => v.toFixed(2)).join(', ')}`,
      `스캐너: ${d.qr.running ? (d.qr.paused ? '일시정지' : '작동') : '꺼짐'}${d.qr.last ? ` · 마지막: ${d.qr.last}` : ''}`,
    ];
    out.textContent = lines.join('\n');
  }
  setInterval(() => { status(); toggles(); if (!dragging) view = null; drawMap(); }, 500);

  // Every point of the course the game reads (content/course.json): station, list and index,
  // mission number.
  function coursePoints(c) {
    const pts = [];
    for (const s of c.stations || []) {
      (s.lists || []).forEach((l, li) => (l.points || []).forEach((p, pi) => pts.push({
        label: `${s.station}번 ${s.animal || ''} · 코스 ${(l.courses || []).join('·')} · ${pi + 1}`.replace('  ', ' '),
        lat: p[0], lon: p[1], station: s.station, list: li, index: pi,
      })));
    }
    for (const m of c.missions || []) pts.push({ label: `미션 ${m.mission}`, lat: m.lat, lon: m.lon, mission: m.mission });
    return pts;
  }
  // The park file (centre, other points of the scenes), then the course.
  Promise.all([
    fetch('park.json').then((r) => r.json()).catch(() => ({})),
    fetch('content/course.json').then((r) => r.json()).catch(() => ({})),
  ]).then(([p, c]) => {
    park = p;
    park.points = [...coursePoints(c), ...(park.points || [])];
    fillPick(); view = null; drawMap();
  });
  drawDial();
  status();
})();
