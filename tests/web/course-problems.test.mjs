// The course editor's refusals: of the content check's output only the course's own lines, each
// in Korean with the English line, tied to its point; a picture's name the course can keep.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const sandbox = {};
sandbox.globalThis = sandbox;
vm.runInNewContext(fs.readFileSync(path.join(root, 'hosts/web/site/course-problems.js'), 'utf8'), sandbox);
const { of, pictureName } = sandbox.ZootrailCourseProblems;
const course = JSON.parse(fs.readFileSync(path.join(root, 'content/course.json'), 'utf8'));

test('only the course\'s problems, one each, in Korean, pointing at their point', () => {
  const output = [
    "scenes/title.json: object 'Canvas/Start': field 'components[0].type': unknown component type 'Buton'",
    "course.json: mission 3: field 'lat': is outside the park's boundary (45900 m beyond it)",
    "course.json: station 4 (TigerGps): field 'lists[0].points[2]': is at (0, 0), a point no park has: set where it truly is",
    "course.json: station 6 (GiraffeGps): field 'animal': \"판다\" is the animal of station 2 (PandaGps) too: each station's sign names its own",
    "course.json: course: field 'boundry': is no field of the course (docs/course.schema.json lists them)",
    'class LoadManager is used by no scene',
    'class Title is used by no scene',
    "course.json: station 3 (ElephantGps): field 'lists[1].points[0]': is on the same point as station 2 (PandaGps) lists[0].points[1] (0 m apart; minPointGapMetres 2 m)",
    '31 scenes checked, 7 problem(s)',
  ].join('\n');
  const got = JSON.parse(JSON.stringify(of(output, course).map((p) => ({ korean: p.korean, point: p.point }))));
  assert.deepEqual(got, [
    { korean: '미션 3 장소: 공원 경계 밖에 있습니다 (경계에서 45900 m)', point: { mission: 3 } },
    { korean: '4번 호랑이 1코스 3번 점: 위치가 (0, 0)입니다: 실제 위치로 옮기세요', point: { station: 4, list: 0, index: 2 } },
    { korean: '6번 갈매기: "판다"는 2번 판다의 동물 이름과 같습니다: 역마다 자기 동물이 있어야 합니다', point: null },
    { korean: '코스: 코스에 없는 항목입니다 (오타인가요?)', point: null },
    { korean: '3번 코끼리 2코스 1번 점: 2번 판다 1코스 2번 점과 같은 곳입니다 (0 m 떨어짐)', point: { station: 3, list: 1, index: 0 } },
  ]);
  assert.equal(of(output, course)[0].english, "course.json: mission 3: field 'lat': is outside the park's boundary (45900 m beyond it)");
});

test('a picture keeps a name the course takes', () => {
  assert.equal(pictureName('park map (2026).PNG', 'image/png'), 'park-map-2026.png');
  assert.equal(pictureName('공원 지도.jpeg', 'image/jpeg'), 'park-map.jpg');
  assert.equal(pictureName('../../etc/passwd', ''), 'park-map.png');
});
