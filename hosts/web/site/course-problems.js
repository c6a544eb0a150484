// The course editor's refusals as staff read them: of the content check's lines, only the
// course's own ("course.json: OBJECT: field 'FIELD': what"), one a problem, said in Korean with
// the English line beside it, and each tied to the point on the map it is about. The other lines
// (the scenes', the classes no scene uses) are not about the edit and are left out.
'use strict';
(() => {
  // The particle after a word: the first of the pair after a final consonant ("판다는", "토끼와",
  // "코끼리가"; "호랑이은" is never written). Digits read as Korean numbers do.
  function josa(word, withFinal, without) {
    const last = String(word).trim().slice(-1);
    const code = last.charCodeAt(0) - 0xac00;
    const final = code >= 0 && code < 11172 ? code % 28 !== 0 : /[013678]$/.test(last);
    return word + (final ? withFinal : without);
  }
  // "station 2 (PandaGps) lists[0].points[1]" and "mission 4" as staff call them.
  let stationNames = [];
  const named = (text) => String(text)
    .replace(/station (\d+) \(\w+\)(?: lists\[(\d+)\]\.points\[(\d+)\])?/g, (_, n, l, i) => {
      const s = stationNames[Number(n) - 1] || {};
      const base = `${n}번 ${s.animal || ''}`.trim();
      if (l === undefined) return base;
      const courses = ((s.lists || [])[Number(l)] || {}).courses || [];
      return `${base} ${courses.join('·')}코스 ${Number(i) + 1}번 점`;
    })
    .replace(/mission (\d+)/g, '미션 $1');
  // What the check says, as a Korean sentence (the English stays beside it for the rest).
  const SAYINGS = [
    [/is outside the park's boundary \((\d+) m beyond it\)/, (m) => `공원 경계 밖에 있습니다 (경계에서 ${m[1]} m)`],
    [/is at \(0, 0\)/, () => '위치가 (0, 0)입니다: 실제 위치로 옮기세요'],
    [/latitude (\S+) is off the globe/, (m) => `위도 ${m[1]}: 지구에 없는 값입니다 (-90 ... 90)`],
    [/longitude (\S+) is off the globe/, (m) => `경도 ${m[1]}: 지구에 없는 값입니다 (-180 ... 180)`],
    [/is (\d+) m from (\S+); a station's points lie within (\d+) m/, (m) => `같은 역의 ${m[2]}에서 ${m[1]} m 떨어져 있습니다 (한 역의 점은 ${m[3]} m 안에 있어야 합니다)`],
    [/is on the same (point|spot) as (.+) \((\d+) m apart/, (m) => `${josa(named(m[2]), '과', '와')} 같은 곳입니다 (${m[3]} m 떨어짐)`],
    [/"(.+)" is the animal of (.+) too/, (m) => `"${m[1]}"${josa(m[1], '은', '는').slice(m[1].length)} ${named(m[2])}의 동물 이름과 같습니다: 역마다 자기 동물이 있어야 합니다`],
    [/must outline the park/, () => '공원 경계가 없습니다: "공원 경계 그리기"로 모서리를 세 개 이상 찍으세요'],
    [/is no field of the course/, () => '코스에 없는 항목입니다 (오타인가요?)'],
    [/no list serves course (\d)/, (m) => `${m[1]}코스에 쓰이는 목록이 없습니다`],
    [/must be a number|must be a finite number/, () => '숫자여야 합니다'],
    [/cannot be read/, () => '파일을 읽을 수 없습니다'],
  ];
  const STATION = /^station (\d+)/, MISSION = /^mission (\d+)$/, POINT = /^lists\[(\d+)\]\.points\[(\d+)\]/;

  // Where a problem is: its point on the map ({station, list, index} or {mission}) and a name.
  function place(object, field, course) {
    let m = object.match(STATION);
    if (m) {
      const station = Number(m[1]);
      const s = ((course && course.stations) || []).find((q) => q.station === station) || {};
      const p = field.match(POINT);
      if (!p) return { name: `${station}번 ${s.animal || ''}`.trim(), point: null };
      const list = Number(p[1]), index = Number(p[2]), l = (s.lists || [])[list] || {};
      return { name: `${station}번 ${s.animal || ''} ${(l.courses || []).join('·')}코스 ${index + 1}번 점`.replace('  ', ' '),
        point: { station, list, index } };
    }
    m = object.match(MISSION);
    if (m) return { name: `미션 ${m[1]} 장소`, point: { mission: Number(m[1]) } };
    if (object === 'map') return { name: '공원 지도 그림', point: null };
    return { name: '코스', point: null };
  }

  // The problems in the check's output `text` that are about the course file.
  function of(text, course, file = 'course.json') {
    stationNames = (course && course.stations) || [];
    const out = [];
    for (const line of String(text).split('\n')) {
      if (!line.startsWith(file + ': ')) continue;
      const m = line.slice(file.length + 2).match(/^(.*?): field '([^']*)': (.*)$/);
      if (!m) { out.push({ korean: line, english: line, point: null }); continue; }
      const [, object, field, what] = m;
      const where = place(object, field, course);
      const say = SAYINGS.find(([re]) => re.test(what));
      out.push({ korean: `${where.name}: ${say ? say[1](what.match(say[0])) : what}`, english: line, point: where.point });
    }
    return out;
  }

  // A picture's name as the course keeps it (letters, digits, _ . -), whatever the file was called.
  function pictureName(name, type) {
    const ext = /jpe?g$/i.test(type || '') || /\.jpe?g$/i.test(name) ? '.jpg' : '.png';
    const base = String(name).replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_-]+/g, '-').replace(/^[-_]+|-+$/g, '').slice(0, 60);
    return (base || 'park-map') + ext;
  }

  globalThis.ZootrailCourseProblems = { of, pictureName };
})();
