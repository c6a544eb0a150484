#!/usr/bin/env python3
"""Writes scenarios/station_<animal>.scenario: each station's stage scene and AR encounter played
from the stage scene to the saved clear key and back on the stage map. The stations differ only
in their mini-games, so the walk is assembled here from the same station data as the scenes.
With --check it writes nothing and exits 1 if a committed scenario differs from what it would write."""
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches
sys.path.insert(0, os.path.dirname(__file__))
from scenelib import ROOT, Outputs  # noqa: E402
from stations import GIRAFFE, STATIONS  # noqa: E402

OUT = Outputs("content/tools/make_station_scenarios.py")


def q(s):
    return '"%s"' % s if " " in s else s


def quiz(st, lines):
    """Finds every right answer after one wrong press, as a player who guesses would."""
    n = len(st["right"])
    slots = [0, n, 1, n + 1] + list(range(2, n))
    names = ["Answer Btn %d" % (i + 1) for i in range(n)] + ["Wrong Btn"] * len(st["wrong"])
    at = {names[idx] + ("#%d" % slot if names[idx] == "Wrong Btn" else ""): "Canvas/QuizUI/Choice %d/%s" %
          (slot + 1, names[idx]) for slot, idx in enumerate(slots)}
    first_wrong = next(v for k, v in at.items() if k.startswith("Wrong Btn"))
    lines += ["tap " + q(at["Answer Btn 1"]), "expect shown Canvas/Found/Text1",
              "tap " + q(first_wrong), "expect vibrated 1", "expect hidden Canvas/Found/Text1"]
    for i in reversed(range(n)):
        lines.append("tap " + q(at["Answer Btn %d" % (i + 1)]))
    lines.append("expect ran Right")


def encounter(st, key, lines):
    lines += ["expect scene AR_" + key, "frames 1"]
    if st["encounter"]["arWarning"]:
        lines += ["expect shown Canvas/ARWarning", "tap Canvas/ARWarning/Close", "expect hidden Canvas/ARWarning"]
    lines += ["expect shown Canvas/QuizUI", "expect hidden Canvas/ClearPanel"]
    quiz(st, lines)
    clear_key = st["encounter"]["clearKey"]
    lines += ["# Saved as soon as the quiz is solved, before the messages.", 'expect pref %s True' % q(clear_key),
              "wait 6", "expect hidden Canvas/QuizUI", "expect shown Canvas/ClearPanel",
              "expect shown RabbitOn", "expect hidden Canvas/Effect"]


def station(st):
    key, ko = st["key"], st["ko"]
    lines = ["# Station %d (%s): the stage scene and the AR encounter, played until the clear key is saved." %
             (st["num"], key), "seed 3", "prefs clear", "start Stage_" + key, "frames 1",
             "expect sound " + q(st["music"]), "expect hidden Canvas/Cleared", "expect shown Canvas/CoverL"]
    lines.append("# The picture puzzle: each piece starts turned away from upright; three taps bring any piece")
    lines.append("# upright (a placed piece stays), so sixteen pieces are placed.")
    lines += ["tap Canvas/Puzzle/Pieces/%d" % i for i in range(1, 17) for _ in range(3)]
    lines += ["frames 1", 'expect ran "Puzzle Clear"', "wait 3"]
    if st["station"]["extraGame"] == "slidingPuzzle":
        lines += ["# The sliding puzzle, passed once its pass button shows (solving it has its own walk).",
                  "expect shown Stage/SlidingPuzzle", "expect hidden Canvas/SlideInfo/Pass", "wait 10",
                  "expect shown Canvas/SlideInfo/Pass", "tap Canvas/SlideInfo/Pass", 'expect ran "Pass Slide"',
                  "expect pref Panda_Game2 missing", "wait 3"]
    if st["station"]["gate"]:
        lines += ["# The open button: one of three opening blocks, then the cards.", "expect shown Canvas/Gate",
                  "tap Canvas/Gate/Open", "expect sound OpenSnd", "wait 5"]
    lines += ["# Each card shows its own title, fact and picture."]
    lines += ["expect shown Canvas/Cards"]
    for i in (1, 4):
        lines += ["tap Canvas/Cards/Idle/Card%d" % i, 'expect ran "Card %d"' % i,
                  "expect text Canvas/Cards/CardView/Title " + q(st["station"]["cards"][i - 1]["title"]),
                  "expect text Canvas/Cards/CardView/Fact " + q(st["facts"][i - 1]),
                  "expect shown Canvas/Cards/CardView/Picture%d" % i,
                  "expect hidden Canvas/Cards/CardView/Picture%d" % (5 - i),
                  "tap Canvas/Cards/CardView/CardBack", 'expect ran "Card %d Back Block"' % i,
                  "expect hidden Canvas/Cards/CardView"]
    lines += ["tap Canvas/Cards/Next"]
    if key == "Elephant":
        lines += ["# One typed answer; the typed text is lower-cased.", "expect shown Canvas/Quiz",
                  "type Canvas/Quiz/Answer 발", "tap Canvas/Quiz/Check", "expect shown Canvas/Quiz/Failed",
                  "type Canvas/Quiz/Answer TRUNK", "tap Canvas/Quiz/Check", 'expect ran "Typed Right"',
                  "expect pref 코Stage3 True", "wait 3"]
    if key == "Tiger":
        lines += ["# Two typed answers against the quiz timer.", "expect shown Canvas/Quiz",
                  "type Canvas/Quiz/Field1 고양이", "tap Canvas/Quiz/Check", "expect shown Canvas/Quiz/Failed",
                  "type Canvas/Quiz/Field2 Night", "tap Canvas/Quiz/Check", 'expect ran "Typed Right"',
                  "expect pref 고양이Stage4 True", "expect pref 밤Stage4 True", "wait 3"]
    lines += ["expect shown Canvas/ArWarning", 'tap "Canvas/ArWarning/Run Btn"', 'expect ran "Run View"']
    encounter(st, key, lines)
    if key == "Seagull":
        lines += ["# The giraffe is met after the seagull; its key is its own.", 'tap "Canvas/ClearPanel/Giraffe Btn"']
        encounter(GIRAFFE, "Giraffe", lines)
    lines += ['tap "Canvas/ClearPanel/Map Btn"', "expect scene 04.Stage_AR"]
    OUT.put(os.path.join(ROOT, "scenarios", "station_%s.scenario" % key.lower()), "\n".join(lines) + "\n")


if __name__ == "__main__":
    for s in STATIONS:
        station(s)
    sys.exit(OUT.finish())
