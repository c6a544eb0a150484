#!/usr/bin/env python3
"""Writes tools/sample-walk.gpx: a plausible recorded walk of course 1 and the Mission Mode spots.

A visitor walks at 1.3 m/s from the gate through every point of course 1's lists, station by
station, then to the eight mission spots, pausing 10 s at each; the phone reports a fix every
2 s. The reported position wanders as a receiver's does (an error that drifts: each axis an AR(1)
process, 3.5 m standard deviation, correlation 0.8 from fix to fix) and each fix carries an
accuracy of 3 to 8 m. Two faults a check must find are walked in on purpose:
  - mission 2's spot is passed 60 m to the north (never reached);
  - around station 6, course 1, point 3 the trees spoil the sky (within 25 m of it the error is
    14 m and the accuracy 25 to 35 m), so it is reached only by fixes worse than the radius.
Seeded, so the file is the same every time: python3 tools/make_sample_walk.py
"""
import json
import math
import os
import random
from datetime import datetime, timedelta, timezone

HERE = os.path.dirname(os.path.abspath(__file__))
COURSE = os.path.join(HERE, "..", "content", "course.json")
OUT = os.path.join(HERE, "sample-walk.gpx")
SPEED = 1.3          # m/s
STEP = 2.0           # s between fixes
PAUSE = 10.0         # s at each point
SIGMA, RHO = 3.5, 0.8
SKIPPED_MISSION = 2  # passed at a distance
SKIP_OFFSET_M = 60
SHADED = (6, 3)      # station, point of course 1: poor sky around it
SHADE_RADIUS_M, SHADE_SIGMA = 25, 14
GATE = (35.18370, 129.04660)
START = datetime(2026, 5, 2, 1, 0, 0, tzinfo=timezone.utc)  # 10:00 in Korea

M_PER_DEG_LAT = 111320.0


def offset(p, east_m, north_m):
    return (p[0] + north_m / M_PER_DEG_LAT, p[1] + east_m / (M_PER_DEG_LAT * math.cos(math.radians(p[0]))))


def metres(a, b):
    dn = (b[0] - a[0]) * M_PER_DEG_LAT
    de = (b[1] - a[1]) * M_PER_DEG_LAT * math.cos(math.radians(a[0]))
    return math.hypot(dn, de)


def main():
    with open(COURSE, encoding="utf-8") as f:
        course = json.load(f)
    stops, shaded = [], None
    for s in course["stations"]:
        pts = next(l for l in s["lists"] if 1 in l["courses"])["points"]
        for i, p in enumerate(pts, 1):
            p = tuple(p)
            if (s["station"], i) == SHADED:
                shaded = p
            stops.append(p)
    for m in course["missions"]:
        p = (m["lat"], m["lon"])
        stops.append(offset(p, 0, SKIP_OFFSET_M) if m["mission"] == SKIPPED_MISSION else p)

    rng = random.Random(20260502)
    # The true path, one position per fix.
    path, here = [], GATE
    for target in stops:
        d = metres(here, target)
        n = max(1, int(d / (SPEED * STEP)))
        for k in range(1, n + 1):
            f = k / n
            path.append((here[0] + (target[0] - here[0]) * f, here[1] + (target[1] - here[1]) * f))
        path += [target] * int(PAUSE / STEP)
        here = target

    e = n = 0.0
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="zootrail make_sample_walk.py" xmlns="http://www.topografix.com/GPX/1/1"'
             ' xmlns:zt="urn:zootrail:walk">',
             '<trk><name>course 1 and the mission spots</name><trkseg>']
    for i, p in enumerate(path):
        bad = shaded is not None and metres(p, shaded) < SHADE_RADIUS_M
        sigma = SHADE_SIGMA if bad else SIGMA
        e = RHO * e + rng.gauss(0, sigma * math.sqrt(1 - RHO * RHO))
        n = RHO * n + rng.gauss(0, sigma * math.sqrt(1 - RHO * RHO))
        lat, lon = offset(p, e, n)
        acc = rng.uniform(25, 35) if bad else rng.uniform(3, 8)
        t = (START + timedelta(seconds=i * STEP)).strftime("%Y-%m-%dT%H:%M:%SZ")
        lines.append(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}"><time>{t}</time>'
                     f'<extensions><zt:accuracy>{acc:.1f}</zt:accuracy></extensions></trkpt>')
    lines += ["</trkseg></trk>", "</gpx>"]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{os.path.relpath(OUT)}: {len(path)} fixes over {len(path) * STEP / 60:.0f} min")


if __name__ == "__main__":
    main()
