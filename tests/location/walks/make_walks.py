#!/usr/bin/env python3
"""Writes the recorded walks the fix filter is tested with (tests/location/walks/*.gpx): a player
walking to a station point in the park and away again, one fix a second, as a phone's receiver
reports them. The noise is what phones show outdoors: a slowly wandering error of a few metres
(multipath drifts), a little jitter on top, a reported accuracy that follows it, and the faults
the guidance must survive: single stray fixes far off, fixes with hundreds of metres of accuracy,
and a stretch where fixes jump a hundred metres back and forth.

    python3 tests/location/walks/make_walks.py   # rewrites the .gpx files (fixed seeds)

Each track point carries the true distance to the station in <extensions><truth>, so a test can
tell a real arrival from a stray one, and the reported accuracy in <extensions><accuracy>."""
import math
import os
import random

TARGET = (35.185076653292164, 129.04419516737698)  # the first station's goal point
HERE = os.path.dirname(os.path.abspath(__file__))
M_LAT = 111_195.0
M_LON = M_LAT * math.cos(math.radians(TARGET[0]))


def to_deg(east, north):
    return TARGET[0] + north / M_LAT, TARGET[1] + east / M_LON


def path(legs):
    """legs: (seconds, east_from, north_from, east_to, north_to); one true position a second."""
    out = []
    for secs, e0, n0, e1, n1 in legs:
        for i in range(secs):
            t = i / secs
            out.append((e0 + (e1 - e0) * t, n0 + (n1 - n0) * t))
    return out


def noisy(true, rng, sigma=4.0, jitter=1.5, faults=()):
    """The receiver: an error that wanders (first-order, about 20 s), jitter, and faults by second."""
    de = dn = 0.0
    a = math.exp(-1 / 20)
    out = []
    for k, (e, n) in enumerate(true):
        de = a * de + math.sqrt(1 - a * a) * rng.gauss(0, sigma)
        dn = a * dn + math.sqrt(1 - a * a) * rng.gauss(0, sigma)
        fe, fn = e + de + rng.gauss(0, jitter), n + dn + rng.gauss(0, jitter)
        acc = max(3.0, math.hypot(de, dn) * 1.5 + rng.uniform(2, 6))
        kind = faults.get(k) if isinstance(faults, dict) else None
        if kind == "stray":         # one fix at the station itself, wherever the player is
            fe, fn, acc = rng.gauss(0, 3), rng.gauss(0, 3), rng.uniform(6, 12)
        elif kind == "coarse":      # a cell-tower fix: far off, and it says so
            fe, fn, acc = rng.gauss(0, 20), rng.gauss(0, 20), rng.uniform(300, 600)
        elif kind == "jump":        # multipath: 100 m off, reported as if it were good
            fe, fn, acc = fe + 100, fn + 20, rng.uniform(8, 15)
        out.append((fe, fn, acc, math.hypot(e, n)))
    return out


def write(name, fixes, note):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="zootrail make_walks.py" xmlns="http://www.topografix.com/GPX/1/1">',
             "  <metadata><desc>%s</desc></metadata>" % note, "  <trk><name>%s</name><trkseg>" % name]
    for k, (e, n, acc, truth) in enumerate(fixes):
        lat, lon = to_deg(e, n)
        lines.append('    <trkpt lat="%.7f" lon="%.7f"><time>2026-05-05T10:%02d:%02dZ</time>'
                     '<extensions><accuracy>%.1f</accuracy><truth>%.1f</truth></extensions></trkpt>'
                     % (lat, lon, k // 60, k % 60, acc, truth))
    lines += ["  </trkseg></trk>", "</gpx>", ""]
    with open(os.path.join(HERE, name + ".gpx"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    rng = random.Random(11)
    # From 150 m south-west to the station, a minute there, then away to the east.
    true = path([(110, -110, -100, 0, 0), (60, 0, 2, 0, 2), (90, 0, 0, 120, 10)])
    faults = {30: "stray", 31: "coarse", 32: "coarse", 55: "stray"}
    faults.update({k: "jump" for k in range(200, 212, 2)})
    write("walk_to_station", noisy(true, rng, faults=faults),
          "Walks 150 m to the station, stays a minute, walks away; strays at 30 s and 55 s, "
          "coarse fixes at 31-32 s, 100 m jumps every other second from 200 s.")
    rng = random.Random(23)
    # Passing the station at 60 m and then lingering near the edge of the 20 m radius (14 m inside).
    true = path([(80, -80, -60, 60, -60), (60, 60, -60, 14, 0), (120, 14, 0, 14, 1), (60, 14, 1, -60, 60)])
    faults = {20: "stray", 40: "coarse", 41: "coarse", 42: "coarse", 100: "stray"}
    faults.update({k: "jump" for k in range(170, 190, 2)})
    write("walk_near_edge", noisy(true, rng, faults=faults),
          "Passes 60 m from the station, then stands 14 m from it (inside the 20 m radius) for two minutes, "
          "then leaves; strays, coarse fixes and 100 m jumps on the way.")


if __name__ == "__main__":
    main()
