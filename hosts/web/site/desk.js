// The desk simulator (?desk=1): plays the park from a desk. A map of the park drawn from the
// course the game reads, where a click or a drag places the player, and where the course editor
// moves, adds and removes points and exports the course file (an optional park map picture
// underneath, placed by two reference points, kept in the course as "map"); a walk to the current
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

  // ------------------------------------------------------------ the map and the course editor
  // The course the game reads (content/course.json), edited here; the park file's other points.
  let course = { stations: [], missions: [] };
  let extras = [];
  let edited = false;
  // Undo: the course as it was before each change (a drag is one change).
  const undoStack = [];
  const UNDO_LIMIT = 100;
  function remember() {
    undoStack.push(JSON.stringify(course));
    if (undoStack.length > UNDO_LIMIT) undoStack.shift();
  }
  // The park's boundary being drawn: its corners so far, or null.
  let outlining = null;
  const STATION_COLOURS = ['#d1495b', '#edae49', '#00798c', '#6a4c93', '#30638e', '#8a5a44', '#3f8f4a'];
  const MISSION_COLOUR = '#222';
  // Every point of the course: station, list and index, or mission number; `ref` reaches the
  // coordinates in `course` so a move edits the course itself.
  function coursePoints(c) {
    const pts = [];
    for (const s of c.stations || []) {
      (s.lists || []).forEach((l, li) => (l.points || []).forEach((p, pi) => pts.push({
        label: `${s.station}번 ${s.animal || ''} · 코스 ${(l.courses || []).join('·')} · ${pi + 1}`.replace('  ', ' '),
        short: `${s.station}.${(l.courses || []).join('')}.${pi + 1}`,
        lat: p[0], lon: p[1], station: s.station, list: li, index: pi, colour: STATION_COLOURS[(s.station - 1) % 7],
        set: (lat, lon) => { p[0] = lat; p[1] = lon; },
      })));
    }
    for (const m of c.missions || []) {
      pts.push({ label: `미션 ${m.mission}`, short: `M${m.mission}`, lat: m.lat, lon: m.lon, mission: m.mission, colour: MISSION_COLOUR,
        set: (lat, lon) => { m.lat = lat; m.lon = lon; } });
    }
    return pts;
  }
  const parkPoints = () => [...coursePoints(course), ...extras];

  const map = el('canvas', { class: 'map', width: '520', height: '520' });
  const mctx = map.getContext('2d');
  panel.appendChild(el('h2', { text: '공원 지도 (클릭·드래그: 플레이어 위치 · 휠: 확대)' }));
  panel.appendChild(map);
  const legend = el('div', { class: 'row legend', id: 'desk-legend' });
  panel.appendChild(legend);
  let view = null; // {minLat, maxLat, minLon, maxLon}
  let zoom = null; // a view the operator zoomed to, kept until reset
  let focus = 0;   // 0: every station; n: station n drawn on top, the others dimmed
  function allPoints() {
    let live = [];
    try { live = Z.targets().map((t) => ({ label: `${t.class} (현재 목표)`, lat: t.lat, lon: t.lon, live: true })); } catch { /* not started */ }
    return [...parkPoints(), ...live];
  }
  function fitView() {
    if (zoom) { view = zoom; return; }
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

  // The park map picture, placed by two reference points: picture pixel (x, y) <-> (lat, lon),
  // by the game's own placement (Z.mapPoint), the one the guidance's small map draws with.
  let picture = null; // {img, name, refs: [{x, y, lat, lon}, {x, y, lat, lon}]}
  function pictureToGlobe(x, y) {
    if (!picture || !picture.img.complete || picture.refs.length < 2) return null;
    try { return Z.mapPoint(picture.refs, x, y); } catch { return null; }
  }
  function globeToPicture(lat, lon) {
    try { return Z.mapPoint(picture.refs, lat, lon, true); } catch { return null; }
  }
  function drawPicture() {
    // Picture pixel -> map canvas, through (lat, lon): the placement is a similarity, so three
    // points give the whole of it.
    const g = [pictureToGlobe(0, 0), pictureToGlobe(1, 0), pictureToGlobe(0, 1)];
    if (g.some((p) => !p)) return;
    const [o, ex, ey] = g.map(([lat, lon]) => toXY({ lat, lon }));
    mctx.save();
    mctx.globalAlpha = 0.8;
    mctx.setTransform(ex[0] - o[0], ex[1] - o[1], ey[0] - o[0], ey[1] - o[1], o[0], o[1]);
    mctx.drawImage(picture.img, 0, 0);
    mctx.restore();
  }

  let selected = null; // {station, list, index} or {mission}
  const same = (p, s) => s && (s.mission ? p.mission === s.mission : p.station === s.station && p.list === s.list && p.index === s.index);
  function drawMap() {
    if (!view) fitView();
    mctx.fillStyle = '#cfe3c1';
    mctx.fillRect(0, 0, map.width, map.height);
    drawPicture();
    mctx.strokeStyle = 'rgba(80,110,70,.25)';
    mctx.lineWidth = 1;
    for (let i = 1; i < 10; ++i) {
      mctx.beginPath(); mctx.moveTo((i * map.width) / 10, 0); mctx.lineTo((i * map.width) / 10, map.height); mctx.stroke();
      mctx.beginPath(); mctx.moveTo(0, (i * map.height) / 10); mctx.lineTo(map.width, (i * map.height) / 10); mctx.stroke();
    }
    mctx.font = '10px sans-serif';
    // The park's boundary (or the one being drawn), dashed.
    const ring = outlining || course.boundary;
    if (Array.isArray(ring) && ring.length) {
      mctx.save();
      mctx.strokeStyle = outlining ? '#c9544d' : '#5a6b3a';
      mctx.lineWidth = 2;
      mctx.setLineDash([6, 4]);
      mctx.beginPath();
      ring.forEach((p, i) => { const [x, y] = toXY({ lat: p[0], lon: p[1] }); if (i) mctx.lineTo(x, y); else mctx.moveTo(x, y); });
      if (!outlining) mctx.closePath();
      mctx.stroke();
      mctx.restore();
    }
    // Each station's lists as lines in its colour, then the points, labelled station.course.index.
    const pts = allPoints();
    const dim = (p) => focus && p.station !== focus && !p.live;
    for (const s of course.stations || []) {
      for (const l of s.lists || []) {
        mctx.strokeStyle = STATION_COLOURS[(s.station - 1) % 7];
        mctx.globalAlpha = focus && s.station !== focus ? 0.15 : 0.5;
        mctx.beginPath();
        (l.points || []).forEach((p, i) => { const [x, y] = toXY({ lat: p[0], lon: p[1] }); if (i) mctx.lineTo(x, y); else mctx.moveTo(x, y); });
        mctx.stroke();
      }
    }
    mctx.globalAlpha = 1;
    const ordered = [...pts.filter(dim), ...pts.filter((p) => !dim(p))];
    for (const p of ordered) {
      const [x, y] = toXY(p);
      mctx.globalAlpha = dim(p) ? 0.25 : 1;
      mctx.fillStyle = p.live ? '#c9544d' : p.colour || '#3f7fbf';
      mctx.beginPath();
      if (p.mission) mctx.rect(x - 5, y - 5, 10, 10); else mctx.arc(x, y, p.live ? 7 : 4, 0, Math.PI * 2);
      mctx.fill();
      if (same(p, selected)) { mctx.strokeStyle = '#000'; mctx.lineWidth = 2; mctx.beginPath(); mctx.arc(x, y, 8, 0, Math.PI * 2); mctx.stroke(); }
      if (!dim(p)) { mctx.fillStyle = '#223'; mctx.fillText(p.live ? p.label : p.short || p.label, x + 6, y - 5); }
    }
    mctx.globalAlpha = 1;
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
  function fillLegend() {
    legend.replaceChildren(el('button', { text: '전체', 'data-focus': '0', on: { click: () => { focus = 0; zoom = null; view = null; drawMap(); } } }),
      ...(course.stations || []).map((s) => {
        const b = el('button', { text: `${s.station} ${s.animal || ''}`, 'data-focus': String(s.station), on: { click: () => { focus = s.station; drawMap(); } } });
        b.style.borderColor = STATION_COLOURS[(s.station - 1) % 7];
        b.style.borderWidth = '3px';
        return b;
      }),
      el('span', { text: '■ 미션   라벨: 역.코스.번호' }));
  }

  // Pointer: places the player; in edit mode picks and drags course points (with Shift the
  // whole station moves).
  let dragging = false, grabbed = null, last = null;
  const mapXY = (e) => { const r = map.getBoundingClientRect(); return [(e.clientX - r.left) * (map.width / r.width), (e.clientY - r.top) * (map.height / r.height)]; };
  const mapPoint = (e) => fromXY(...mapXY(e));
  function pointAt(x, y) {
    let best = null, bd = 9;
    for (const p of coursePoints(course)) {
      if (focus && p.station !== focus) continue;
      const [px, py] = toXY(p);
      const d = Math.hypot(px - x, py - y);
      if (d < bd) { bd = d; best = p; }
    }
    return best;
  }
  let refPending = null; // picture placement: the picture pixel picked, waiting for its map point
  map.addEventListener('pointerdown', (e) => {
    map.setPointerCapture(e.pointerId);
    const [x, y] = mapXY(e);
    if (placing) { placeRef(x, y); return; }
    if (outlining) { const m = fromXY(x, y); outlining.push([+m.lat.toFixed(7), +m.lon.toFixed(7)]); showEdit(); drawMap(); return; }
    if (editing) {
      const p = pointAt(x, y);
      selected = p ? (p.mission ? { mission: p.mission } : { station: p.station, list: p.list, index: p.index }) : null;
      grabbed = p ? { whole: e.shiftKey && !p.mission, station: p.station, point: p } : null;
      if (grabbed) remember();
      last = mapPoint(e);
      zoom = view;
      showEdit();
      drawMap();
      return;
    }
    dragging = true; stopMoving(); const p = mapPoint(e); place(p.lat, p.lon);
  });
  map.addEventListener('pointermove', (e) => {
    if (grabbed) {
      const p = mapPoint(e), dLat = p.lat - last.lat, dLon = p.lon - last.lon;
      last = p;
      const moving = grabbed.whole ? coursePoints(course).filter((q) => q.station === grabbed.station) : [coursePoints(course).find((q) => same(q, selected))];
      for (const q of moving) if (q) q.set(q.lat + dLat, q.lon + dLon);
      edited = true;
      showEdit();
      drawMap();
      return;
    }
    if (dragging) { const p = mapPoint(e); place(p.lat, p.lon); }
  });
  map.addEventListener('pointerup', () => { dragging = false; if (grabbed && edited) fillPick(); grabbed = null; });
  map.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (!view) fitView();
    const [x, y] = mapXY(e), c = fromXY(x, y), f = e.deltaY > 0 ? 1.25 : 0.8;
    zoom = { minLat: c.lat - (c.lat - view.minLat) * f, maxLat: c.lat + (view.maxLat - c.lat) * f,
      minLon: c.lon - (c.lon - view.minLon) * f, maxLon: c.lon + (view.maxLon - c.lon) * f };
    view = zoom;
    drawMap();
  }, { passive: false });

  // Where a course point (by its map label, "1.3.2", "M4") is drawn, in page pixels (tests).
  Z.desk = {
    pointOnPage: (short) => {
      const p = coursePoints(course).find((q) => q.short === short);
      if (!p) return null;
      if (!view) fitView();
      const [x, y] = toXY(p), r = map.getBoundingClientRect();
      return { x: r.left + (x * r.width) / map.width, y: r.top + (y * r.height) / map.height };
    },
  };

  // ------------------------------------------------------------ course editor
  const ed = section('코스 편집');
  let editing = false, placing = false;
  const editBtn = el('button', { id: 'desk-edit', text: '편집', on: { click: () => { editing = !editing; editBtn.classList.toggle('on', editing); showEdit(); } } });
  const info = el('span', { id: 'desk-edit-info' });
  const addBtn = el('button', { id: 'desk-add', text: '점 추가', on: { click: () => {
    const s = selected && !selected.mission ? (course.stations || []).find((q) => q.station === selected.station) : null;
    if (!s) return;
    remember();
    const l = s.lists[selected.list], p = l.points[selected.index];
    // A new candidate 8 m east of the selected one; drag it where it belongs.
    l.points.splice(selected.index + 1, 0, [p[0], p[1] + 8 / (111320 * Math.cos(p[0] * Math.PI / 180))]);
    selected = { ...selected, index: selected.index + 1 };
    changed();
  } } });
  const removeBtn = el('button', { id: 'desk-remove', text: '점 삭제', on: { click: () => {
    const s = selected && !selected.mission ? (course.stations || []).find((q) => q.station === selected.station) : null;
    if (!s) return;
    const l = s.lists[selected.list];
    if (l.points.length <= 1) { info.textContent = '목록의 마지막 점은 지울 수 없습니다'; return; }
    remember();
    l.points.splice(selected.index, 1);
    selected = null;
    changed();
  } } });
  // The export is checked as a save is (with ./zootrail serve --edit, by the content check);
  // without the check the file goes out with a word to run ./zootrail check on it.
  const exportBtn = el('button', { id: 'desk-export', text: 'course.json 내보내기', on: { click: async () => {
    const text = courseText();
    if (canCheck) {
      info.textContent = '검사 중…';
      const r = await checked('edit/check/course.json', text);
      if (!r.ok) return refused(r.text);
      shownProblems([]);
    }
    const a = el('a', { href: URL.createObjectURL(new Blob([text], { type: 'application/json' })), download: 'course.json' });
    document.body.appendChild(a); a.click(); setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    info.textContent = canCheck ? '검사를 통과한 course.json을 내보냈습니다' : 'course.json을 내보냈습니다: content/에 넣고 ./zootrail check로 검사하세요';
  } } });
  const saveBtn = el('button', { id: 'desk-save', text: 'content/에 저장', on: { click: saveToContent } });
  saveBtn.hidden = true;
  const undoBtn = el('button', { id: 'desk-undo', text: '되돌리기', on: { click: undo } });
  const outlineBtn = el('button', { id: 'desk-outline', text: '공원 경계 그리기', on: { click: () => {
    if (!outlining) { outlining = []; outlineBtn.textContent = '경계 마침'; showEdit(); drawMap(); return; }
    if (outlining.length >= 3) { remember(); course.boundary = outlining; edited = true; }
    outlining = null;
    outlineBtn.textContent = '공원 경계 그리기';
    showEdit();
    drawMap();
  } } });
  // The problems of a refused save or export, one a line, each pointing at its point.
  const problemList = el('ul', { id: 'desk-problems', class: 'problems' });
  ed.append(editBtn, addBtn, removeBtn, undoBtn, outlineBtn, exportBtn, saveBtn, info, problemList);
  function undo() {
    if (!undoStack.length) { info.textContent = '되돌릴 것이 없습니다'; return; }
    course = JSON.parse(undoStack.pop());
    selected = null;
    edited = true;
    showEdit(); fillPick(); drawMap();
  }
  document.addEventListener('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z' && !/INPUT|TEXTAREA/.test(document.activeElement && document.activeElement.tagName)) {
      e.preventDefault();
      undo();
    }
  });
  // The course file as the content keeps it: one station per block, one point per line.
  // JSON on one line as the file writes it by hand: a space after each comma and colon.
  function compact(v) {
    if (Array.isArray(v)) return `[${v.map(compact).join(', ')}]`;
    if (v && typeof v === 'object') return `{ ${Object.entries(v).map(([k, x]) => `${JSON.stringify(k)}: ${compact(x)}`).join(', ')} }`;
    return JSON.stringify(v);
  }
  function courseText() {
    const c = course, out = ['{'];
    for (const [k, v] of Object.entries(c)) if (k !== 'stations' && k !== 'missions') out.push(`  ${JSON.stringify(k)}: ${compact(v)},`);
    out.push('  "stations": [');
    out.push((c.stations || []).map((s) => {
      const head = Object.entries(s).filter(([k]) => k !== 'lists').map(([k, v]) => `${JSON.stringify(k)}: ${compact(v)}`).join(', ');
      const lists = (s.lists || []).map((l) => `        { "courses": ${compact(l.courses)}, "points": [\n${
        l.points.map((p) => `          ${compact(p)}`).join(',\n')}\n        ] }`).join(',\n');
      return `    { ${head}, "lists": [\n${lists}\n      ] }`;
    }).join(',\n'));
    out.push('  ],');
    out.push('  "missions": [');
    out.push((c.missions || []).map((m) => `    { "mission": ${m.mission}, "lat": ${m.lat}, "lon": ${m.lon} }`).join(',\n'));
    out.push('  ]', '}');
    return out.join('\n') + '\n';
  }
  function showEdit() {
    const p = selected && coursePoints(course).find((q) => same(q, selected));
    addBtn.disabled = removeBtn.disabled = !p || !!p.mission;
    undoBtn.disabled = !undoStack.length;
    if (outlining) { info.textContent = `공원 경계: 모서리를 차례로 누르세요 (${outlining.length}개, 세 개 이상이면 "경계 마침")`; return; }
    info.textContent = !editing ? '' : p ? `${p.label}: ${p.lat.toFixed(6)}, ${p.lon.toFixed(6)}${edited ? ' · 바뀜' : ''}`
      : `점을 눌러 고르고 끌어 옮기세요 (Shift: 역 전체)${edited ? ' · 바뀜' : ''}`;
  }
  function changed() { edited = true; showEdit(); fillPick(); drawMap(); }
  // With ./zootrail serve --edit the server writes the course into content/ once the content
  // check passes.
  let canCheck = false;
  fetch('edit/status').then((r) => (r.ok ? r.json() : null)).then((s) => { if (s && s.edit) saveBtn.hidden = false, canCheck = true; }).catch(() => {});
  const checked = (url, body, type = 'application/json') => fetch(url, { method: 'POST', headers: { 'Content-Type': type }, body })
    .then((r) => r.text().then((text) => ({ ok: r.ok, status: r.status, text })))
    .catch((e) => ({ ok: false, status: 0, text: e.message }));
  async function saveToContent() {
    info.textContent = '검사 중…';
    // The park map picture first: the course's check looks at it in the content folder.
    if (picture && picture.file && course.map && course.map.picture === picture.name && !picture.saved) {
      const r = await checked(`edit/content/${picture.name}`, picture.file, picture.file.type || 'application/octet-stream');
      if (!r.ok) { shownProblems([]); info.textContent = `그림을 저장하지 않았습니다: ${r.text}`; return; }
      picture.saved = true;
    }
    const r = await checked('edit/content/course.json', courseText());
    if (!r.ok) return refused(r.text);
    shownProblems([]);
    edited = false;
    info.textContent = '저장했습니다: content/course.json. 휴대폰은 처음 화면에서 새 코스를 받습니다 (진행 중인 역이나 미션은 그대로)';
  }
  function refused(text) {
    const problems = window.ZootrailCourseProblems.of(text, course);
    shownProblems(problems);
    info.textContent = problems.length ? `저장하지 않았습니다: 코스에 문제가 ${problems.length}개 있습니다` : `저장하지 않았습니다: ${text.trim().split('\n')[0]}`;
  }
  function shownProblems(problems) {
    problemList.replaceChildren(...problems.map((q) => {
      const li = el('li', {}, el('span', { text: q.korean }), el('small', { text: q.english }));
      if (q.point) {
        li.classList.add('points');
        li.addEventListener('click', () => {
          selected = q.point.mission ? { mission: q.point.mission } : { station: q.point.station, list: q.point.list, index: q.point.index };
          focus = q.point.station || 0;
          showEdit(); drawMap();
        });
      }
      return li;
    }));
  }

  // ------------------------------------------------------------ park map picture
  const pic = section('공원 지도 그림 (선택)');
  const picFile = el('input', { type: 'file', accept: 'image/*', id: 'desk-picture' });
  const placeBtn = el('button', { id: 'desk-place', text: '기준점 두 개 맞추기', on: { click: () => { if (picture) { placing = true; picture.placed = []; refPending = null; picInfo.textContent = '1: 그림에서 알아볼 곳을 누르세요'; } } } });
  const picInfo = el('span', { id: 'desk-picture-info' });
  pic.append(el('label', { text: '그림 ' }, picFile), placeBtn, picInfo);
  picFile.addEventListener('change', () => {
    const f = picFile.files[0];
    if (!f) return;
    const img = new Image();
    img.onload = () => {
      // At first the picture covers the current view; then two reference points place it.
      if (!view) fitView();
      picture = { img, file: f, name: window.ZootrailCourseProblems.pictureName(f.name, f.type), refs: [{ x: 0, y: 0, lat: view.maxLat, lon: view.minLon }, { x: img.width, y: 0, lat: view.maxLat, lon: view.maxLon }] };
      zoom = view;
      picInfo.textContent = `${f.name}: 기준점 두 개로 맞추세요`;
      drawMap();
    };
    img.src = URL.createObjectURL(f);
  });
  // A reference point: first the spot on the picture as drawn now, then where it truly is.
  function placeRef(x, y) {
    if (!refPending) {
      const m = fromXY(x, y), p = pictureToGlobe(0, 0) && globeToPicture(m.lat, m.lon);
      if (!p) return;
      refPending = { x: p[0], y: p[1] };
      picInfo.textContent = `${(picture.placed || []).length + 1}: 이제 그곳의 실제 위치를 지도에서 누르세요`;
      return;
    }
    const m = fromXY(x, y);
    picture.placed = [...(picture.placed || []), { ...refPending, lat: m.lat, lon: m.lon }];
    refPending = null;
    if (picture.placed.length === 2) {
      remember();
      picture.refs = picture.placed;
      picture.placed = [];
      placing = false;
      // The course keeps the picture and its placement; the export writes them ("map").
      course.map = { picture: picture.name, size: [picture.img.naturalWidth, picture.img.naturalHeight],
        refs: picture.refs.map((r) => ({ x: Math.round(r.x), y: Math.round(r.y), lat: +r.lat.toFixed(7), lon: +r.lon.toFixed(7) })) };
      edited = true;
      picInfo.textContent = canCheck ? `${picture.name}: 맞췄습니다. "content/에 저장"이 그림과 코스를 함께 저장합니다`
        : `${picture.name}: 맞췄습니다. 그림 파일을 content/${picture.name}(으)로 넣고 course.json을 내보내세요 ("map": ${JSON.stringify(course.map)})`;
    } else picInfo.textContent = '2: 그림에서 알아볼 다른 곳을 누르세요';
    drawMap();
  }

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
    const i = Number(pick.value), pts = parkPoints();
    return i >= 0 && pts[i] ? pts[i] : null;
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
    const keep = pick.value;
    parkPoints().forEach((p, i) => pick.appendChild(el('option', { value: String(i), text: p.label })));
    pick.value = keep || '-1';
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
  const net = section('네트워크 · 도착 반경 · 시간');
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
    // Said as the radius the game plays with, not as the flag's raw state (whose "off" was the
    // real game and read backwards).
    releaseBtn.textContent = !Number.isFinite(r) ? '도착 반경: (게임 시작 전)'
      : r > RELEASED ? '도착 반경: 없음 (데모: 걷지 않아도 도착)' : r > 0 ? `도착 반경: ${Math.round(r)} m (관람객이 하는 대로)` : '도착 반경: 서버 응답 대기 중';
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
  setInterval(() => { status(); toggles(); if (!dragging && !grabbed) view = null; drawMap(); }, 500);

  // The park file (centre, other points of the scenes, an optional map picture), then the course.
  Promise.all([
    fetch('park.json').then((r) => r.json()).catch(() => ({})),
    fetch('content/course.json').then((r) => r.json()).catch(() => ({})),
  ]).then(([p, c]) => {
    park = p;
    extras = park.points || [];
    course = c;
    // The course's park map picture (the one the guidance's small map shows), from the content.
    const m = course.map;
    if (m && typeof m.picture === 'string' && Array.isArray(m.refs) && m.refs.length === 2) {
      const img = new Image();
      img.onload = () => drawMap();
      img.onerror = () => { picInfo.textContent = `content/${m.picture}: 그림을 불러오지 못했습니다`; };
      img.src = 'content/' + m.picture;
      picture = { img, name: m.picture, refs: m.refs };
    }
    fillLegend(); fillPick(); view = null; drawMap();
  });
  drawDial();
  status();
})();
