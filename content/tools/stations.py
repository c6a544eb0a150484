"""The animals the stage and AR scenes are made from: each is its entry in content/encounters.json,
which the game reads as well (its name, music, station part with the card facts, and its AR
encounter): `st["encounter"]` here is the whole entry, `st["station"]` its station part, with the
quiz's keys ("question", "right", "wrong", "found") also on the animal's own dict."""
import json
import os

ENCOUNTERS_FILE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "encounters.json"))

with open(ENCOUNTERS_FILE, encoding="utf-8") as _f:
    ENCOUNTER_DATA = json.load(_f)
# Encounter class -> its entry; the things the animals eat or make, by name.
ENCOUNTERS = {e["class"]: e for e in ENCOUNTER_DATA["encounters"]}
PROPS = ENCOUNTER_DATA["props"]


def _animal(e):
    """An entry as the scripts use it: key (scene names, pictures), ko (its Korean name), ar (its
    encounter class), music, the station's part ("station") and the quiz's keys."""
    st = dict(key=e["animal"], ko=e["name"], ar=e["class"], music=e["music"], encounter=e)
    if "station" in e:
        s = e["station"]
        st.update(num=s["number"], stage=s["class"], facts=s["facts"], station=s)
    st.update(e["quiz"])
    return st


# The seven stations, in course order; the animal met after one of them (the giraffe, after the
# seagull: its encounter is offered on the seagull's clear panel).
STATIONS = sorted((_animal(e) for e in ENCOUNTER_DATA["encounters"] if "station" in e), key=lambda s: s["num"])
GIRAFFE = next(dict(_animal(e), after=e["after"]) for e in ENCOUNTER_DATA["encounters"] if "after" in e)

# The rabbit's O/X quiz: (question, the right answer "O" or "X", why)
OX_QUESTIONS = [
    ("토끼의 앞니는 평생 계속 자란다.", "O", "그래서 토끼는 딱딱한 풀을 갉아 이를 닳게 해요."),
    ("토끼는 당근만 먹어도 건강하게 지낼 수 있다.", "X", "토끼의 주식은 건초예요. 당근은 가끔 먹는 간식이에요."),
    ("토끼는 긴 귀로 몸의 열을 내보낸다.", "O", "귀의 많은 혈관이 열을 식혀 줘요."),
    ("토끼는 땀을 많이 흘려서 더위를 식힌다.", "X", "토끼는 땀을 거의 흘리지 않아 더위에 약해요."),
    ("토끼는 뒷다리가 앞다리보다 길고 튼튼하다.", "O", "튼튼한 뒷다리로 멀리 뛰어요."),
]
