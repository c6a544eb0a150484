#!/usr/bin/env python3
"""Writes the station stage scenes, the AR encounter scenes and the O/X quiz scene.

The seven stations' scenes share one layout; this script keeps them alike so that a change of
layout is made once. Run it from anywhere; it rewrites content/scenes/stage_*.json, ar_*.json and
ox_quiz.json, the stage classes' table stages/station_members.inc (rebuild the game after it changes)
and adds missing entries to content/scenes.json. The JSON files are committed.
With --check it writes nothing and exits 1 if a committed file differs from what it would write.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches
sys.path.insert(0, os.path.dirname(__file__))
from scenelib import (ROOT, Outputs, block, button, canvas, click, flowchart, image, label_button, obj,  # noqa: E402
                      particle, say, text, write_scene)
from stations import GIRAFFE, OX_QUESTIONS, PROPS, STATIONS  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
MAP = "04.Stage_AR"
OUT = Outputs("content/tools/make_scenes.py")


# ---------------------------------------------------------------- building blocks













# The scenes' buttons: the label centred on the button in the font size 28; most have the small picture.
BUTTON = dict(font=28, label_box=True)
SMALL = "BtnImg/Small"

# The encounter's action buttons: a row on the ground line under the animal (its centre, stage
# pixels from the top); under it the quiz, or the clear panel (centre, height).
ACTION_ROW = 892
BOTTOM_CENTRE, BOTTOM_HIGH = 1110, 332

# The station's board (puzzle, cards, gate, quiz): between the covers above and the dialogue below.
BOARD_POS, BOARD_SIZE = [0, -10], [680, 660]


def say_panel(pos=(0, -470)):
    return obj("Say", image("UI/Dialogue"), button({"call": "Flowchart.Continue", "on": "Flowchart"}),
               position=list(pos), size=[680, 240],
               children=[obj("Who", text("", 28), position=[-220, 80], size=[200, 50]),
                         obj("Line", text("", 30), position=[0, -10], size=[640, 160])], active=False)


def say_flowchart(blocks):
    """The scene's flowchart from (name, steps) pairs, saying its lines into the panel say_panel makes."""
    return flowchart(*[block(name, *steps) for name, steps in blocks], panel="Canvas/Say", who="Who")


def write(file, comment, objects, templates=None):
    scene = {"comment": comment, "objects": objects}
    if templates:
        scene["templates"] = templates
    write_scene(OUT, os.path.join("scenes", file), scene, indent=1)


# ---------------------------------------------------------------- stage scenes

def pieces(st):
    out = []
    for i in range(16):
        col, row = i % 4, i // 4
        out.append(obj(str(i + 1),
                       {"type": "Renderer", "sprite": "Puzzle/%s_%d" % (st["key"], i + 1), "sortingOrder": 16},
                       button({"call": "PicturePuzzle.Turn"}),
                       position=[-210 + 140 * col, 210 - 140 * row], size=[132, 132]))
    return out


def typed_quiz(st):
    """The elephant asks one typed answer, the tiger a row of two against the quiz timer."""
    if st["key"] == "Elephant":  # the quiz texts are this script's: one station asks each
        checker = {"type": "InputFieldAnserChecker", "_flowchart": "Flowchart", "isMulti": False,
                   "_inputField": "Canvas/Quiz/Answer", "answers": ["코", "trunk"], "isBlock": True,
                   "completeBlock": "Typed Right", "failed": "Canvas/Quiz/Failed", "StageName": "Stage3"}
        return obj("Quiz", image("UI/Panel"), checker, position=[0, 0], size=[680, 900], children=[
            obj("Question", text("코끼리가 물을 빨아올리고 먹이를 집을 때 쓰는 몸의 부분은 무엇일까요?"), position=[0, 300], size=[580, 160]),
            obj("Answer", {"type": "InputField", "placeholder": "정답을 입력하세요"}, position=[0, 80], size=[420, 90]),
            label_button("Check", "확인", SMALL,
                         [{"hide": "Canvas/Quiz/Failed"}, {"call": "InputFieldAnserChecker.AnswerCheck"}], (0, -80),
                         size=(220, 90), **BUTTON),
            obj("Failed", text("다시 생각해 보세요!"), position=[0, -220], size=[580, 80], active=False)], active=False)
    checker = {"type": "InputFieldAnserChecker", "_flowchart": "Flowchart", "isMulti": True,
               "multiInput": ["Canvas/Quiz/Field1", "Canvas/Quiz/Field2"],
               "answerList": [{"multiAnswers": ["고양이", "cat"]}, {"multiAnswers": ["밤", "night"]}],
               "isBlock": True, "completeBlock": "Typed Right", "failed": "Canvas/Quiz/Failed", "StageName": "Stage4"}
    timer = {"type": "Quiz_Timer", "fc": "Flowchart", "SL": "Canvas/Quiz/Timer", "BlockName": "Tiger Hint",
             "Anim": "Canvas/Quiz/Hourglass"}
    return obj("Quiz", image("UI/Panel"), checker, timer, position=[0, 0], size=[680, 900], children=[
        obj("Question", text("호랑이는 ( ① )과 동물이고, 주로 ( ② )에 사냥해요. 빈칸을 채워 보세요."), position=[0, 320], size=[580, 160]),
        obj("Field1", {"type": "InputField", "placeholder": "①"}, position=[-150, 120], size=[260, 90]),
        obj("Field2", {"type": "InputField", "placeholder": "②"}, position=[150, 120], size=[260, 90]),
        label_button("Check", "확인", SMALL,
                     [{"hide": "Canvas/Quiz/Failed"}, {"call": "InputFieldAnserChecker.MultiAnswerCheck"}], (0, -40),
                     size=(220, 90), **BUTTON),
        obj("Failed", text("아직 틀린 칸이 있어요!"), position=[0, -160], size=[580, 80], active=False),
        obj("Timer", {"type": "Slider", "value": 1, "interactable": False}, position=[30, -260], size=[460, 30]),
        obj("Hourglass", image("UI/Hourglass"), position=[-255, -260], size=[50, 50]),
        obj("Hint", text("힌트: 호랑이는 커다란 고양이예요. 해가 진 뒤에 움직여요.", 26), position=[0, -350], size=[580, 80],
            active=False)], active=False)


def stage_scene(st):
    """The stage scene from the animal's station part (`st["station"]`): the gate, the music button,
    the treat, the puzzle's piece lists, the extra game and the card facts."""
    cls, key, ko, shape = st["stage"], st["key"], st["ko"], st["station"]
    who = ko
    has_open = shape["gate"]
    has_slide = shape["extraGame"] == "slidingPuzzle"
    has_quiz = shape["extraGame"] == "typedQuiz"
    ar_scene = "AR_" + key
    after_puzzle = [{"show": "Canvas/Gate"}] if has_open else [{"show": "Canvas/Cards"}]
    stop_music = ({"call": cls + ".StopBgm"} if shape["musicButton"]
                  else {"call": "SoundManager.Stop", "arg": st["music"]})

    stage = {"type": cls, "flowchart": "Flowchart", shape["clearedPicture"]: "Canvas/Cleared",
             "lc": "Canvas/CoverL", "rc": "Canvas/CoverR"}
    if shape["pieceLists"]:
        stage["posList"] = [[-210 + 140 * (i % 4), 210 - 140 * (i // 4), 0] for i in range(16)]
        stage["piceList"] = ["Canvas/Puzzle/Pieces/%d" % (i + 1) for i in range(16)]
    if shape["treat"]:
        stage["effect"] = "Canvas/CoverL/Effect"
        stage["carrot"] = "Canvas/Treat"
    if has_open:
        stage["openBtn"] = "Canvas/Gate/Open"
        stage["openSnd"] = "Canvas/Gate/OpenSnd"
    stage.update({"idleParent": "Canvas/Cards/Idle", "clickParent": "Canvas/Cards/Viewing",
                  "card1Go": "Canvas/Cards/Idle/Card1", "card2Go": "Canvas/Cards/Idle/Card2",
                  "card3Go": "Canvas/Cards/Idle/Card3", "card4Go": "Canvas/Cards/Idle/Card4",
                  "runArWaring": "Canvas/ArWarning", "answerArWaring": "Canvas/AnswerPanel"})

    blocks = []
    if has_slide:
        # The sliding board draws above the canvas, so the third game waits until it is done.
        blocks.append(("Puzzle Clear", [{"hide": "Canvas/Game3/Open"}, {"hide": "Canvas/Game3Panel"},
                                        say("그림 완성! 이번에는 조각을 밀어서 판다 사진을 맞춰 볼까요?", who, 2.5),
                                        {"hide": "Canvas/Puzzle"}, {"show": "Canvas/SlideInfo"},
                                        {"show": "Stage/SlidingPuzzle"}, {"call": "ST_PuzzleDisplay.JP"}]))
        done = [{"hide": "Stage/SlidingPuzzle"}, {"hide": "Canvas/SlideInfo"}, {"show": "Canvas/Gate"},
                {"show": "Canvas/Game3/Open"}]
        blocks.append(("Clear", [say("밀기 퍼즐 완성! 판다가 아주 좋아해요.", who, 2.5)] + done))
        blocks.append(("Pass Slide", [say("밀기 퍼즐은 다음에 다시 도전해요.", who, 2.5)] + done))
        blocks.append(("Bamboo", [say("판다가 대나무를 맛있게 먹어요. 세 가지 놀이를 모두 했어요!", who, 2.5)]))
    else:
        blocks.append(("Puzzle Clear", [say("그림 완성! %s 친구를 만나러 가 볼까요?" % ko, who, 2.5),
                                        {"hide": "Canvas/Puzzle"}] + after_puzzle))
    if has_open:
        for name, line, pause in (("Fast", "문이 활짝 열렸어요!", 0.5), ("Half Fast", "문이 덜컹덜컹 열려요.", 1.0),
                                  ("Half Slow", "문이 천천히… 아주 천천히 열려요.", 1.5)):
            # The open button goes while the door opens, so a second press cannot start another opening.
            blocks.append((name, [{"hide": "Canvas/Gate/Open"}, say(line, who, 2), {"wait": pause},
                                  {"hide": "Canvas/Gate"}, {"show": "Canvas/Cards"}]))
    cards_of = shape["cards"]
    view = "Canvas/Cards/CardView"
    for i, fact in enumerate(st["facts"]):
        # The card's own picture, title and fact; the way on waits under the view until it closes.
        blocks.append(("Card %d" % (i + 1), [{"hide": "Canvas/Cards/Next"}] +
                       [{"hide" if j != i else "show": "%s/Picture%d" % (view, j + 1)} for j in range(4)] +
                       [{"text": view + "/Title", "value": cards_of[i]["title"]},
                        {"text": view + "/Fact", "value": fact}, {"show": view}]))
        blocks.append(("Card %d Back Block" % (i + 1), [{"hide": view}, {"show": "Canvas/Cards/Next"}]))
    if has_quiz:
        blocks.append(("Open Quiz", [{"hide": "Canvas/Cards"}, {"show": "Canvas/Quiz"}] +
                       ([{"call": "Quiz_Timer.Start_Timer"}] if key == "Tiger" else [])))
        blocks.append(("Typed Right", ([{"call": "Quiz_Timer.StopMethod"}] if key == "Tiger" else []) +
                       [say("정답이에요! 이제 %s 직접 만나 봐요." % particle(ko, "을/를"), who, 2.5), {"hide": "Canvas/Quiz"},
                        {"show": "Canvas/ArWarning"}]))
        if key == "Tiger":
            blocks.append(("Tiger Hint", [{"show": "Canvas/Quiz/Hint"}]))
    blocks.append(("Show Warning", [{"hide": "Canvas/Cards"}, {"show": "Canvas/ArWarning"}]))
    blocks.append(("Run View", [stop_music, {"load": ar_scene}]))
    blocks.append(("AnimalAnswer", [{"hide": "Canvas/ArWarning"}, {"show": "Canvas/AnswerPanel"},
                                    say("AR 화면에서 %s 살펴보고, 맞는 설명을 모두 찾으면 스테이션 클리어예요!" % particle(ko, "을/를"), who, 3),
                                    stop_music, {"load": ar_scene}]))

    def card_picture(i):
        return "Card/%s_%d_%s" % (key, i + 1, shape["cards"][i]["picture"])

    cards = []
    for i in range(4):
        card = label_button("Card%d" % (i + 1), shape["cards"][i]["title"], card_picture(i),
                            [{"call": cls + ".CardClick"}], (-240 + 160 * i, 0), size=(140, 200), **BUTTON)
        # The label in the strip under the card's picture.
        card["children"][0].update(position=[0, -68], size=[140, 50])
        cards.append(card)
    canvas_children = [
        obj("Background", image("Stage/%s_Bg" % key), position=[0, 0], size=[720, 1280]),
        obj("Heading", text("%d번 스테이션 · %s" % (st["num"], ko), 38), position=[0, 560], size=[400, 90]),
        label_button("Back", "지도", "BtnImg/Back", [click(), {"load": MAP}], (-280, 560), size=(140, 90), **BUTTON),
        obj("CoverL", image("Stage/CoverLeft"), position=[-180, 405], size=[180, 170]),
        obj("CoverR", image("Stage/CoverRight"), position=[180, 405], size=[180, 170]),
        # Shown once the station is cleared, when the covers go (the stage behaviour does both).
        obj("Cleared", image("Stage/%s_Clear" % key), position=[0, 405], size=[300, 170], active=False),
        obj("Puzzle", image("UI/Panel"), position=BOARD_POS, size=BOARD_SIZE, children=[
            obj("Guide", text("조각을 눌러 돌려서 그림을 맞춰 보세요.", 30), position=[0, 272], size=[580, 50]),
            # Each piece starts turned away from upright; a tap turns it a quarter (stages/picture_puzzle.h).
            obj("Pieces", {"type": "PicturePuzzle", "stage": "Stage",
                           "pieces": ["Canvas/Puzzle/Pieces/%d" % (i + 1) for i in range(16)]},
                position=[0, -38], size=[560, 560], children=pieces(st))]),
        obj("Cards", image("UI/Panel"), position=BOARD_POS, size=BOARD_SIZE, children=[
            obj("Guide", text("카드를 눌러 %s 이야기를 읽어 보세요." % ko, 30), position=[0, 295], size=[640, 60]),
            obj("Idle", position=[0, 140], size=[680, 240], children=cards),
            obj("Viewing", position=[0, 0], size=[680, 400]),
            # Between the row of cards and the way on, over neither.
            obj("CardView", image("UI/CardFront"), position=[0, -100], size=[640, 270], children=[
                *[obj("Picture%d" % (i + 1), image(card_picture(i)), position=[-220, 0], size=[160, 230],
                      active=False) for i in range(4)],
                obj("Title", text("", 34), position=[80, 86], size=[420, 50]),
                obj("Fact", text("", 26), position=[80, 12], size=[420, 96]),
                label_button("CardBack", "돌아가기", SMALL, [{"call": cls + ".CardBack"}], (80, -76),
                             size=(200, 82), **BUTTON)], active=False),
            label_button("Next", "다음", SMALL,
                         [{"call": cls + ".OnBtnClick"}, {"block": "Open Quiz" if has_quiz else "Show Warning"}],
                         (0, -285), size=(220, 84), **BUTTON)], active=False),
        obj("ArWarning", image("UI/Warning"), position=[0, 0], size=[620, 520], children=[
            obj("Notice", text("주변을 잘 살피고, 안전한 곳에서 카메라를 비춰 주세요.", 30), position=[0, 130], size=[560, 160]),
            label_button("Run Btn", "AR 보기", SMALL, [{"call": cls + ".OnBtnClick"}, {"call": cls + ".ARWaring"}],
                         (-140, -150), size=(220, 90), **BUTTON),
            label_button("Answer Btn", "문제 보기", SMALL, [{"call": cls + ".OnBtnClick"}, {"call": cls + ".ARWaring"}],
                         (140, -150), size=(220, 90), **BUTTON)], active=False),
        obj("AnswerPanel", image("UI/Panel"), position=[0, 0], size=[620, 400], children=[
            obj("Notice", text(st["question"], 30), position=[0, 0], size=[560, 200])], active=False),
        say_panel(),
    ]
    if shape["musicButton"]:
        canvas_children.insert(3, label_button("Music", "음악", SMALL, [{"call": cls + ".PlayBgm"}], (295, 560),
                                               size=(110, 90), **BUTTON))
    if shape["treat"]:
        # The sparkle decorates the covers and goes with them when the station is cleared,
        # rather than staying on the animal's face.
        cover = next(c for c in canvas_children if c["name"] == "CoverL")
        cover["children"] = [obj("Effect", image("Stage/Sparkle"), position=[180, 0], size=[300, 170])]
        canvas_children += [obj("Treat", image("Stage/%s_Treat" % key), position=[250, 405], size=[100, 100],
                                active=False)]
    def under_say(o):
        """Adds a panel drawn under the dialogue: the lines said over it stay on top."""
        canvas_children.insert(next(i for i, c in enumerate(canvas_children) if c["name"] == "Say"), o)

    if has_open:
        under_say(obj("Gate", image("Stage/Gate"), position=BOARD_POS, size=BOARD_SIZE, children=[
            obj("Guide", text("철문을 열어 %s 만나 볼까요?" % particle(ko, "을/를"), 30), position=[0, 300], size=[640, 60]),
            obj("Open", image("BtnImg/Open"), button({"call": cls + ".IronOpen"}), position=[0, 0], size=[260, 260]),
            obj("OpenSnd", {"type": "AudioSource", "clip": "Sound/IronDoor"})], active=False))
    if has_quiz:
        under_say(typed_quiz(st))
    if has_slide:
        under_say(obj("SlideInfo", position=[0, 480], size=[680, 200], children=[
            obj("Guide", text("구멍 옆의 조각을 눌러 밀어 보세요.", 26), position=[0, 40], size=[410, 60]),
            label_button("Pass", "건너뛰기", SMALL, [{"call": "ST_PuzzleDisplay.Pass"}], (0, -50),
                         size=(220, 90), active=False, **BUTTON)], active=False))
        # The roar (first game) and the sliding puzzle (second) open the third game, feeding the
        # panda bamboo: from then on its small button in the heading (its holder is shown again
        # every frame) opens the game's panel, which the player plays or closes. Clearing it shows
        # the reward below the panels from then on, where it covers no control.
        under_say(obj("Game3", position=[275, 560], size=[150, 90], children=[
            label_button("Open", "판다 놀이", SMALL, [click(), {"show": "Canvas/Game3Panel"}], (0, 0),
                         size=(150, 90), **BUTTON)], active=False))
        under_say(obj("Reward", image("Stage/Panda_Reward"), position=[0, -530], size=[200, 200],
                                       active=False))
        under_say(obj("Game3Panel", image("UI/Panel"), position=BOARD_POS, size=BOARD_SIZE, children=[
            obj("Guide", text("판다의 세 번째 놀이가 열렸어요! 대나무를 건네 주세요.", 30), position=[0, 200], size=[640, 120]),
            label_button("Feed", "대나무 주기", SMALL, [{"call": "ClearCheck.Clear_Check"}, click(),
                                                     {"hide": "Canvas/Game3Panel"}, {"block": "Bamboo"}],
                         (0, -100), size=(220, 90), **BUTTON),
            label_button("Close", "닫기", SMALL, [click(), {"hide": "Canvas/Game3Panel"}], (0, -250),
                         size=(220, 90), **BUTTON)], active=False))
        under_say(obj("MiniGames", {"type": "GameClearCheck", "Game3": "Canvas/Game3"},
                                       {"type": "ClearCheck"}, {"type": "StageController", "stage": ["Canvas/Reward"]}))

    stage_obj = obj("Stage", stage)
    templates = None
    if has_slide:
        # The board lies in its own x-z plane; turned a quarter about x it faces the screen, centred
        # on the panel, three 200-pixel tiles a side. Its tiles draw above the panel.
        board = obj("SlidingPuzzle",
                    {"type": "ST_PuzzleDisplay", "PuzzleImage": "Puzzle/PandaPhoto", "Height": 3, "Width": 3,
                     "PuzzlePosition": [360, 600, 0], "PuzzleScale": [60, 20, 60], "SeperationBetweenTiles": 0.2,
                     "Tile": "Tile", "PuzzleShader": "Unlit/Texture",
                     "flowchart": "Flowchart", "nextBlock": "Pass Slide", "passButton": "Canvas/SlideInfo/Pass"},
                    {"type": "PuzzleGameManager", "stp": "Stage/SlidingPuzzle", "fc": "Flowchart"},
                    position=[360, 600, 0], active=False)
        board["rotation"] = [-90, 0, 0]
        # Under the tiles, above the panel: the board's frame and its dark slots, so the empty
        # slot shows as a hole. In the board's scale (60 pixels a unit) it spans 642 pixels.
        board["children"] = [obj("Board", {"type": "Renderer", "sprite": "Stage/SlidingBoard", "sortingOrder": 5},
                                 position=[0, 0, 0], size=[10.7, 10.7])]
        board["children"][0]["scale"] = [1, 3, 1]
        stage_obj["children"] = [board]
        tile = obj("Tile", {"type": "ST_PuzzleTile"}, {"type": "Renderer", "sortingOrder": 10},
                   {"type": "Collider3D", "size": [10, 10, 1]}, size=[10, 10])
        templates = [tile]

    objects = [say_flowchart(blocks), stage_obj, canvas(*canvas_children)]
    write("stage_%s.json" % key.lower(),
          "Station %d (%s): picture puzzle, cards%s, the AR warning; leads to %s." %
          (st["num"], key, ", the open button" if has_open else "", ar_scene), objects, templates)


# ---------------------------------------------------------------- AR encounters

def what_next(key):
    """The encounter's last line: where the visitor goes from here. The seagull's station also
    offers the giraffe, who lives nearby; the giraffe is no station, so its ending names the next
    one on the map."""
    if key == GIRAFFE["key"]:
        after = next(s for s in STATIONS if s["key"] == GIRAFFE["after"])
        nxt = next((s for s in STATIONS if s["num"] == after["num"] + 1), None)
        if nxt:
            return "%s까지 만났어요! 이제 지도에서 %d번 스테이션의 %s 만나러 가요." % (
                GIRAFFE["ko"], nxt["num"], particle(nxt["ko"], "을/를"))
        return "%s까지 만났어요! 지도로 돌아가요." % GIRAFFE["ko"]
    if key == GIRAFFE["after"]:
        return "스테이션 클리어! 근처에 사는 %s 만나 보거나, 지도에서 다음 동물을 만나러 가요." % (GIRAFFE["ko"] + "도")
    return "스테이션 클리어! 지도에서 다음 동물을 만나러 가요."


RIGS_FILE = os.path.join(CONTENT, "rigs.json")
with open(RIGS_FILE, encoding="utf-8") as _f:
    RIGS = {r["name"]: r for r in json.load(_f)["rigs"]}
# Where the animal's feet first stand (stage pixels from the top) and the most of the stage it
# may fill there: it stands as if a few metres away, whole between the texts above and the row of
# buttons below.
FEET, MOST_HIGH, MOST_WIDE = 840, 380, 560
FOCAL = 640 / 0.57735  # stage pixels per unit of tangent: the AR view's 60-degree height


def ar_distance(width, height):
    """Metres away the animal stands so that it fills at most MOST_HIGH x MOST_WIDE pixels."""
    return round(FOCAL * max(height / MOST_HIGH, width / MOST_WIDE) / 100, 2)


def rig_of(key):
    """The animal's drawn figure from content/rigs.json in the scene's terms: the Rig part (its
    parts, clips and plays in centimetres, y up), the part objects, the figure's size at rest and
    its sockets."""
    r = RIGS[key]
    u = r["unit"]
    cm = lambda x, y: [round(x * u, 2), round(-y * u, 2)]
    parts, objs = [], []
    left = right = top = 0
    for p in r["parts"]:
        x, y, w, h = p["box"]
        part = {"name": p["name"]}
        if "parent" in p:
            part["parent"] = p["parent"]
        part.update(pivot=cm(*p["pivot"]), centre=cm(x + w / 2, y + h / 2), size=[round(w * u, 2), round(h * u, 2)])
        if p.get("shown") is False:
            part["shown"] = False
        parts.append(part)
        objs.append(obj(p["name"], {"type": "Renderer", "sprite": "Rig/%s/%s" % (key, p["name"])},
                        position=part["centre"] + [0], size=part["size"], active=False if p.get("shown") is False else None))
        if p.get("shown") is not False and p["name"] != "Shadow":
            left, right, top = min(left, x), max(right, x + w), min(top, y)
    scale = {"x": u, "y": -u}
    clips = [{"name": c["name"], "seconds": c["seconds"], **({"loopFrom": c["loopFrom"]} if "loopFrom" in c else {}),
              "tracks": [dict(t, keys=[[k[0], round(k[1] * scale.get(t["channel"], 1), 3)] for k in t["keys"]])
                         for t in c["tracks"]]} for c in r["clips"]]
    e = next(s["encounter"] for s in STATIONS + [GIRAFFE] if s["key"] == key)
    rig = {"type": "Rig", "parts": parts, "clips": clips, "plays": e["poses"], "idle": r["idle"], "head": r["head"]}
    sockets = {k: cm(*v) for k, v in r["sockets"].items()}
    return {"rig": rig, "parts": objs, "size": [round(2 * max(-left, right) * u, 2), round(-top * u, 2)],
            "sockets": sockets}

def ar_scene(st, scene_key, next_back=None):
    """The encounter's scene from its entry of content/encounters.json (`st["encounter"]`): the
    action buttons with the fields they fill, the blocks it runs, the model's animation events,
    poses and parts, where the behaviour sits, the animal's size and the things it eats or makes."""
    cls, ko, key = st["ar"], st["ko"], scene_key
    e = st["encounter"]
    row = [(a["button"], a["label"], a.get("slot")) for a in e["actions"] if "label" in a]
    foods = {a["food"] for a in e["actions"] if "food" in a}
    n = len(st["right"])
    who = ko

    enc = {"type": cls, "anim": key, "flowchart": "Flowchart", "quizUi": "Canvas/QuizUI",
           "clearBtn": "Canvas/ClearPanel", "text1": "Canvas/Found/Text1", "text2": "Canvas/Found/Text2",
           "rabbitBg": "Canvas/Found", "rabbitOn": "RabbitOn", "effect": "Canvas/Effect"}
    if n == 3:
        enc["text3"] = "Canvas/Found/Text3"
    if e["arWarning"]:
        enc["arWaring"] = "Canvas/ARWarning"
    if e["sleepPicture"]:
        enc["scroll"] = "Canvas/Actions"
        enc["sleepBtnImg"] = "Canvas/Sleep Btn"
        enc["pBtn"] = "Canvas/Prev Btn"
        enc["nBtn"] = "Canvas/Next Btn"
        for b, _, field in row:
            if field:
                enc[field] = "Canvas/Actions/Content/" + b
        if e.get("flies"):
            enc["flyBtnImg"] = "Canvas/Actions/Content/Fly Btn"
    if "carrot" in foods:
        enc["carrot"] = "Carrot"
    if "meat" in foods:
        enc["meat"] = "Meat"
    if e["hold"] == "tiger":
        enc["tiger"] = key
    if e["model"].get("wiresRoar"):
        enc["roar"] = "AR/" + key + "/Roar"
    if "tree" in foods:
        enc["tree"] = "Tree"

    fig = rig_of(key)
    model_comps = [{"type": "Animator", "events": e["events"]}, fig["rig"]] + e["model"]["parts"]
    model_kids = list(fig["parts"])
    if "roar" in e["model"]:
        model_kids.append(obj("Roar", {"type": "AudioSource", "clip": e["model"]["roar"]}))
    if e["onModel"]:
        model_comps.insert(2, enc)
    # The AR content, in centimetres around the world origin where the animal stands: x to the
    # right, y up, z towards the player. The platform's AR view anchors it in the camera view.
    width, height = fig["size"]
    model = obj(key, *model_comps, position=[0, 0, 0], size=[width, height], children=model_kids)
    content = [model,
               obj("RabbitOn", {"type": "Renderer", "sprite": "AR/Cleared"}, position=[0, 0, 0], size=[60, 60],
                   active=False)]
    if not e["onModel"]:
        content.append(obj("ARManager", enc))
    # Its props stand where the figure's sockets are (at its mouth, its paws), centred there;
    # sized in hundredths of the animal's height, z in centimetres.
    for prop in PROPS:
        if prop["name"] in e["props"]:
            if prop["socket"] not in fig["sockets"]:
                raise SystemExit("rigs.json: rig '%s' has no socket '%s' for the prop '%s'" % (key, prop["socket"], prop["name"]))
            x, y = fig["sockets"][prop["socket"]]
            size = round(prop["size"] * height / 100, 2)
            content.append(obj(prop["name"], {"type": "Renderer", "sprite": "AR/%s" % prop["name"]},
                               position=[x, round(max(0, y - size / 2), 2), prop["z"]],
                               size=[size, size], active=None if prop["shown"] else False))
    world = [obj("AR", {"type": "ARView", "backdrop": "Canvas/Backdrop", "notice": "Canvas/CameraNotice",
                        "distance": ar_distance(width, height),
                        # The animal's feet first stand low in the view, on the ground above the
                        # action row; its head clear of the texts at the top.
                        "startAt": [0, 640 - FEET]}, position=[0, 0, 0], children=content)]

    choices = [("Answer Btn %d" % (i + 1), t) for i, t in enumerate(st["right"])] + \
              [("Wrong Btn", t) for t in st["wrong"]]
    # Right and wrong answers alternate so the right ones are not simply the first buttons.
    order = [0, n, 1, n + 1] + list(range(2, n)) if n >= 2 else list(range(len(choices)))
    # The quiz below the animal and its buttons: the question, then the answers two a row.
    quiz_kids = [obj("Question", text(st["question"], 24), position=[0, 130], size=[660, 56])]
    # A found answer is marked on its button; a wrong one takes every mark away (the answers are
    # lost) and says so on the screen, since not every phone vibrates.
    marks = {}
    for slot, idx in enumerate(order):
        if choices[idx][0] != "Wrong Btn":
            marks[choices[idx][0]] = "Canvas/QuizUI/Choice %d/%s/Mark" % (slot + 1, choices[idx][0])
    for slot, idx in enumerate(order):
        name, label = choices[idx]
        if name == "Wrong Btn":
            actions = [{"call": cls + ".AnswerBtn"}] + [{"hide": m} for m in marks.values()] + \
                      [{"block": "Wrong Answer"}]
        else:
            actions = [{"call": cls + ".AnswerBtn"}, {"show": marks[name]}]
        choice = label_button(name, label, SMALL, actions, (0, 0), size=(330, 84), **dict(BUTTON, font=22))
        # The label clear of the mark at its left.
        choice["children"][0].update(position=[14, 0], size=[270, 84])
        if name != "Wrong Btn":
            choice["children"].append(obj("Mark", image("UI/RightMark"), position=[-138, 0], size=[40, 40],
                                          active=False))
        alone = slot == len(order) - 1 and slot % 2 == 0
        x = 0 if alone else (-170 if slot % 2 == 0 else 170)
        # Two rows spread over the panel, three close together.
        top, step = (62, 86) if len(order) > 4 else (40, 110)
        quiz_kids.append(obj("Choice %d" % (slot + 1), position=[x, top - step * (slot // 2)], size=[330, 86],
                             children=[choice]))
    # The banner's warning sign at its left, the words beside it.
    wrong = obj("Label", text("아쉬워요, 틀렸어요! 찾은 정답이 지워졌어요. 처음부터 다시 찾아보세요.", 22),
                position=[36, 0], size=[580, 70])
    wrong["components"][0]["color"] = "#9c2f22"
    quiz_kids.append(obj("Wrong", image("UI/Notice"), position=[0, 130], size=[680, 80],
                         children=[wrong], active=False))
    found = [obj("Text%d" % (i + 1), text(st["found"][i], 28), position=[0, 60 - 50 * i], size=[620, 50],
                 active=False) for i in range(n)]

    # Saved first: leaving during the messages keeps the clear. The quiz gives way before the
    # dialogue, which would otherwise cover its last buttons.
    blocks = [("Right", [{"call": cls + ".Save"}, {"hide": "Canvas/QuizUI"},
                         say("모두 맞혔어요! %s 박사가 되었네요." % ko, who, 2.5),
                         say(what_next(key), who, 2.5)])]
    blocks += [(b["name"], b["steps"]) for b in e["blocks"]]
    blocks.append(("Wrong Answer", [{"show": "Canvas/QuizUI/Wrong"}, {"wait": 2.5}, {"hide": "Canvas/QuizUI/Wrong"}]))
    if e.get("oxQuiz"):
        blocks.append(("OX Quiz", [{"load": "06.OX_Quiz"}]))

    clear_kids = [label_button("Map Btn", "지도로", SMALL, [click(), {"load": MAP}], (0, -10), size=(220, 90),
                               **BUTTON)]
    if key == GIRAFFE["after"]:
        clear_kids.append(label_button("Giraffe Btn", "%s 만나기" % GIRAFFE["ko"], SMALL,
                                       [click(), {"load": "AR_" + GIRAFFE["key"]}],
                                       (0, -110), size=(220, 90), **BUTTON))
    # The screen around the animal: texts along the top, the animal standing in the middle with
    # its head clear of them, its buttons on the ground line under it, the quiz at the bottom.
    bottom = [0, 640 - BOTTOM_CENTRE]
    screen = [
        # The drawn park, shown only where the camera image cannot be; the heading and the back
        # button stay above it.
        obj("Backdrop", image("AR/Background"), position=[0, 0], size=[720, 1280]),
        obj("Heading", text("%s 만나 보세요" % particle(ko, "을/를"), 40), position=[0, 570], size=[400, 80]),
        label_button("Back", "뒤로", "BtnImg/Back", [click(), {"load": next_back or MAP}], (-272, 570), size=(150, 90),
                     **BUTTON),
        obj("Effect", image("AR/Sparkle"), position=[270, 380], size=[90, 90]),
        obj("CameraNotice", image("UI/Notice"), position=[0, 300], size=[680, 130],
            children=[obj("Label", text("", 23), position=[38, 0], size=[560, 110])], active=False),
        obj("QuizUI", image("UI/Panel"), position=bottom, size=[700, BOTTOM_HIGH], children=quiz_kids),
        obj("Found", position=[0, 420], size=[680, 200], children=found),
        # Where the quiz was, above the dialogue panel, so its buttons stay whole while the last
        # line is said.
        obj("ClearPanel", image("UI/Clear"), position=bottom, size=[700, BOTTOM_HIGH], children=clear_kids,
            active=False),
    ]
    row_y = 640 - ACTION_ROW
    if not e["sleepPicture"]:
        screen.append(obj("Actions", position=[0, row_y], size=[680, 84], children=[
            label_button(b, label, SMALL, [{"call": cls + ".PlayAnim"}], (-230 + 230 * i, 0), size=(210, 84),
                         **BUTTON)
            for i, (b, label, _) in enumerate(row)]))
    else:
        # One row on the ground line: ◀, the animal's actions, sleep, ▶. ◀ and ▶ turn the animal
        # to face that way, a step along.
        turn = lambda way: [click(), {"call": "Rig.Face" + way, "on": "AR/" + key}]
        content = [label_button(b, label, SMALL, [{"call": cls + ".PlayAnim"}],
                                (100 * (2 * i - len(row) + 1), 0), size=(192, 84), **BUTTON)
                   for i, (b, label, _) in enumerate(row)]
        screen.append(obj("Actions", {"type": "ScrollView", "content": "Canvas/Actions/Content"},
                          position=[-58, row_y], size=[400, 84],
                          children=[obj("Content", position=[0, 0], size=[400, 84], children=content)]))
        screen.append(label_button("Sleep Btn", "", e["sleepPicture"], [{"call": cls + ".PlayAnim"}],
                                   (200, row_y), size=(100, 84), **BUTTON))
        screen.append(label_button("Prev Btn", "◀", SMALL, turn("Left"), (-308, row_y), size=(84, 84), **BUTTON))
        screen.append(label_button("Next Btn", "▶", SMALL, turn("Right"), (300, row_y), size=(84, 84), **BUTTON))
    if e.get("oxQuiz"):
        screen.append(label_button("OX Btn", "O/X 퀴즈", SMALL, [{"call": cls + ".OXQuiz"}], (270, 570),
                                   size=(170, 90), **BUTTON))
    if e["arWarning"]:
        # Over the buttons and the quiz, not over the animal: the visitor sees what to watch for.
        screen.append(obj("ARWarning", image("UI/Warning"), position=[0, 640 - 1063], size=[700, 426], children=[
            obj("Notice", text("AR을 볼 때는 주변의 사람과 물건을 조심하세요.", 30), position=[0, 70], size=[600, 120]),
            label_button("Close", "확인", SMALL, [click(), {"hide": "Canvas/ARWarning"}], (0, -110),
                         size=(220, 90), **BUTTON)]))
    # The encounter's dialogue sits at the top, over the found lines: the quiz and the action
    # buttons below stay whole while the animal speaks.
    screen.append(say_panel((0, 390)))

    objects = [say_flowchart(blocks)] + world + [canvas(*screen)]
    write("ar_%s.json" % key.lower(), "AR encounter with the %s: action buttons, the answer quiz, the save." % key,
          objects)


# ---------------------------------------------------------------- O/X quiz

def ox_scene():
    """Five questions against the clock. A question ends by its right answer or its time over; its
    explanation then stays until the visitor taps on, so an idle visitor loses nothing. A wrong
    answer is said on the question's own panel, so a time over right after it is never cut."""
    blocks = [("Begin", [{"call": "RabbitOXQuiz.BGMOn"}, {"hide": "Canvas/Intro"}, {"show": "Canvas/Q1"},
                         {"call": "RabbitOXQuiz.StartQuiz"}])]
    panels = []
    buttons = []
    for q, (question, right, why) in enumerate(OX_QUESTIONS, start=1):
        at = "Canvas/Q%d" % q
        # The next question comes when the visitor asks for it; its buttons are unlocked, whatever
        # a wrong answer locked before.
        nxt = ([{"hide": at}, {"show": "Canvas/Q%d" % (q + 1)}, {"call": "RabbitOXQuiz.BtnOn"},
                {"call": "RabbitOXQuiz.StartQuiz"}] if q < 5 else [{"hide": at}, {"block": "Quiz End"}])
        # A right answer and the time over each end the question at once: the clock stops and is
        # refilled (so the time over cannot follow, nor repeat), the O and X buttons and the wrong
        # line go, and the explanation shows with the way on.
        def settle(line, q=q, at=at):
            return [{"call": "RabbitOXQuiz.StopTimer"}, {"call": "RabbitOXQuiz.TimeReturn"},
                    {"hide": at + "/O"}, {"hide": at + "/X"}, {"hide": at + "/Wrong"},
                    {"text": at + "/Explain/Line", "value": line}, {"show": at + "/Explain"}]
        blocks.append(("Q%d Right" % q, settle("정답이에요! " + why)))
        blocks.append(("Q%d Wrong" % q, [{"call": "RabbitOXQuiz.Vibrate"}, {"call": "RabbitOXQuiz.BtnOff"},
                                          {"show": at + "/Wrong"}, {"wait": 1.5}, {"hide": at + "/Wrong"}]))
        blocks.append(("Time Over %d" % q, settle("시간이 다 됐어요! 정답은 %s예요. %s" % (right, why))))
        blocks.append(("Q%d Next" % q, nxt))
        wrong = text("아쉬워요! 다시 생각해 보세요.", 30, color="#9c2f22")
        kids = [obj("Number", text("문제 %d" % q, 36), position=[0, 270], size=[300, 60]),
                obj("Question", text(question), position=[0, 150], size=[600, 160]),
                obj("Wrong", wrong, position=[0, 25], size=[600, 60], active=False)]
        for mark, x in (("O", -150), ("X", 150)):
            chosen = "Q%d Right" % q if mark == right else "Q%d Wrong" % q
            kids.append(label_button(mark, "", "BtnImg/" + mark, [click(), {"block": chosen}], (x, -150),
                                     size=(200, 200), **BUTTON))
            buttons.append("%s/%s" % (at, mark))
        kids.append(obj("Explain", position=[0, -170], size=[640, 320], children=[
            obj("Line", text("", 30), position=[0, 60], size=[600, 180]),
            label_button("Next", "다음 문제" if q < 5 else "결과 보기", SMALL, [click(), {"block": "Q%d Next" % q}],
                         (0, -100), size=(240, 90), **BUTTON)], active=False))
        panels.append(obj("Q%d" % q, image("UI/Panel"), position=[0, -60], size=[680, 720],
                          children=kids, active=False))
    blocks.append(("Quiz End", [{"call": "RabbitOXQuiz.OXSave"}, {"show": "Canvas/End"}]))
    # The quiz's music is its own: it stops whichever way the quiz is left.
    leave = [{"call": "RabbitOXQuiz.StopTimer"}, {"call": "SoundManager.Stop", "arg": "Title Bgm"}]
    blocks.append(("Back Stage", leave + [{"load": "Stage_Rabbit"}]))
    quiz = {"type": "RabbitOXQuiz", "flowchart": "Flowchart", "timeGauges": ["Canvas/Clock/Bar"],
            "btnList": buttons, "quizNum": 0, "StartTIme": 10}
    bar = image("UI/ClockBar")
    bar["fillHorizontal"] = True
    screen = [
        obj("Heading", text("토끼 O/X 퀴즈", 44), position=[0, 560], size=[440, 80]),
        label_button("Back", "토끼", "BtnImg/Back", [click()] + leave + [{"load": "AR_Rabbit"}], (-280, 560),
                     size=(140, 90), **BUTTON),
        # The clock's icon stays whole; its bar shortens as the time goes.
        obj("Clock", position=[0, 400], size=[600, 120],
            children=[obj("Ring", image("UI/ClockRing"), position=[-240, 0], size=[100, 100]),
                      obj("Bar", bar, position=[40, 0], size=[420, 30])]),
        obj("Intro", image("UI/Panel"), position=[0, -60], size=[680, 720], children=[
            obj("Guide", text("토끼에 대한 문장을 읽고 맞으면 O, 틀리면 X를 눌러요. 문제마다 10초!"), position=[0, 100],
                size=[580, 200]),
            label_button("Go", "시작", SMALL, [click(), {"block": "Begin"}], (0, -150), size=(220, 90),
                         **BUTTON)]),
    ] + panels + [
        obj("End", image("UI/Panel"), position=[0, -60], size=[680, 720], children=[
            obj("Title", text("O/X 퀴즈 끝!", 40), position=[0, 220], size=[580, 70]),
            obj("Line", text("이제 토끼 박사예요! 지도에서 다음 동물을 만나러 가요.", 30), position=[0, 70],
                size=[580, 140]),
            label_button("Map", "지도로", SMALL, [click()] + leave + [{"load": MAP}], (0, -110), size=(240, 90),
                         **BUTTON),
            label_button("Stage", "토끼 스테이션", SMALL, [click(), {"call": "RabbitOXQuiz.RabbitOXClear"}],
                         (0, -230), size=(240, 90), **BUTTON)], active=False),
        say_panel()]
    objects = [say_flowchart(blocks), obj("Quiz", quiz), canvas(*screen)]
    write("ox_quiz.json", "The rabbit's O/X quiz: five questions of ten seconds each; then the map or the rabbit's stage.",
          objects)


def scene_list():
    path = os.path.join(CONTENT, "scenes.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    have = {s["name"] for s in data["scenes"]}
    wanted = [("Stage_" + s["key"], "scenes/stage_%s.json" % s["key"].lower()) for s in STATIONS]
    wanted += [("AR_" + s["key"], "scenes/ar_%s.json" % s["key"].lower()) for s in STATIONS]
    wanted += [("AR_Giraffe", "scenes/ar_giraffe.json"), ("06.OX_Quiz", "scenes/ox_quiz.json")]
    for name, file in wanted:
        if name not in have:
            data["scenes"].append({"name": name, "file": file})
    # The list's other entries (the data documents, such as the course) are kept as they stand.
    head = "".join('  %s: %s,\n' % (json.dumps(k),
                                    json.dumps(v, ensure_ascii=False).replace('{"', '{ "').replace('"}', '" }'))
                   for k, v in data.items() if k != "scenes")
    OUT.put(path, '{\n' + head + '  "scenes": [\n' +
            ",\n".join("    " + json.dumps(s, ensure_ascii=False).replace('{"', '{ "').replace('"}', '" }')
                       for s in data["scenes"]) + "\n  ]\n}\n")


def stage_members():
    """The stage classes' tables are the game's from its build on: each station's class and the
    parts its scene wires, as the C++ stage family declares them (stages/station_stage.h)."""
    lines = ["// Written by content/tools/make_scenes.py from the \"station\" parts of content/encounters.json",
             "// (run it after a change there): each station's stage class and the parts its scene wires, in",
             "// course order: ZT_STATION(class, cleared picture field, gate, music button, treat, piece lists)."]
    for st in STATIONS:
        s = st["station"]
        lines.append("ZT_STATION(%s, %s, %s)" % (s["class"], json.dumps(s["clearedPicture"]), ", ".join(
            "true" if s[f] else "false" for f in ("gate", "musicButton", "treat", "pieceLists"))))
    OUT.put(os.path.join(ROOT, "stages", "station_members.inc"), "\n".join(lines) + "\n")


def main():
    stage_members()
    for st in STATIONS:
        stage_scene(st)
        ar_scene(st, st["key"])
    ar_scene(GIRAFFE, "Giraffe", next_back="AR_" + GIRAFFE["after"])
    ox_scene()
    scene_list()
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
