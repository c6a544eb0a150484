#!/usr/bin/env python3
"""Writes the station stage scenes, the AR encounter scenes and the O/X quiz scene.

The seven stations' scenes share one layout; this script keeps them alike so that a change of
layout is made once. Run it from anywhere; it rewrites content/scenes/stage_*.json, ar_*.json and
ox_quiz.json and adds missing entries to content/scenes.json. The JSON files are committed.
With --check it writes nothing and exits 1 if a committed file differs from what it would write.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches
sys.path.insert(0, os.path.dirname(__file__))
from scenelib import Outputs, particle  # noqa: E402
from stations import GIRAFFE, OX_QUESTIONS, PROPS, STATIONS  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
MAP = "04.Stage_AR"
OUT = Outputs("content/tools/make_scenes.py")


# ---------------------------------------------------------------- building blocks

def obj(name, pos=None, size=None, comps=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = pos
    if size is not None:
        o["size"] = size
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def text(name, s, pos=(0, 0), size=(640, 80), fs=32, active=True):
    return obj(name, list(pos), list(size), [{"type": "Text", "text": s, "fontSize": fs}], active=active)


def image(name, sprite, pos=(0, 0), size=(720, 1280), active=True, children=None):
    return obj(name, list(pos), list(size), [{"type": "Image", "sprite": sprite}], children, active)


def button(name, label, pos, on_click, size=(220, 90), sprite="BtnImg/Small", active=True, extra=None):
    comps = [{"type": "Image", "sprite": sprite}] + (extra or []) + [{"type": "Button", "onClick": on_click}]
    kids = [text("Label", label, size=size, fs=28)] if label else None
    return obj(name, list(pos), list(size), comps, kids, active)


def click():
    return {"call": "SoundManager.Play", "arg": "Click"}


def say(line, who, seconds=2.5):
    return {"say": line, "who": who, "seconds": seconds}


# The encounter's action buttons: a row above the quiz panel, under the animal.
ACTION_ROW = 150

# The station's board (puzzle, cards, gate, quiz): between the covers above and the dialogue below.
BOARD_POS, BOARD_SIZE = [0, -10], [680, 660]


def say_panel(pos=(0, -470)):
    return obj("Say", list(pos), [680, 240], [
        {"type": "Image", "sprite": "UI/Dialogue"},
        {"type": "Button", "onClick": [{"call": "Flowchart.Continue", "on": "Flowchart"}]}],
        [text("Who", "", (-220, 80), (200, 50), 28), text("Line", "", (0, -10), (640, 160), 30)], active=False)


def flowchart(blocks):
    return obj("Flowchart", comps=[{
        "type": "Flowchart", "sayPanel": "Canvas/Say", "sayText": "Canvas/Say/Line", "sayName": "Canvas/Say/Who",
        "blocks": [{"name": n, "steps": s} for n, s in blocks]}])


def write(file, comment, objects, templates=None):
    scene = {"comment": comment, "objects": objects}
    if templates:
        scene["templates"] = templates
    OUT.put(os.path.join(CONTENT, "scenes", file), json.dumps(scene, ensure_ascii=False, indent=1) + "\n")


# ---------------------------------------------------------------- stage scenes

OPEN_STATIONS = {"PandaStage", "TigerStage", "GorillaStage", "GiraffeStage"}
MUSIC_OPS = {"RabbitStage", "ElephantStage", "AlligatorStage"}
CLEARED_FIELD = {"RabbitStage": "rabbitImage", "AlligatorStage": "rabbitImage", "ElephantStage": "ElephantImage"}


def pieces(st):
    out = []
    for i in range(16):
        col, row = i % 4, i // 4
        out.append(obj(str(i + 1), [-225 + 150 * col, 225 - 150 * row], [140, 140], [
            {"type": "Renderer", "sprite": "Puzzle/%s_%d" % (st["key"], i + 1), "sortingOrder": 16},
            {"type": "Button", "onClick": [{"call": st["stage"] + ".PuzzleEND"}]}]))
    return out


def typed_quiz(st):
    """The elephant asks one typed answer, the tiger a row of two against the quiz timer."""
    if st["key"] == "Elephant":
        checker = {"type": "InputFieldAnserChecker", "_flowchart": "Flowchart", "isMulti": False,
                   "_inputField": "Canvas/Quiz/Answer", "answers": ["코", "trunk"], "isBlock": True,
                   "completeBlock": "Typed Right", "failed": "Canvas/Quiz/Failed", "StageName": "Stage3"}
        return obj("Quiz", [0, 0], [680, 900], [{"type": "Image", "sprite": "UI/Panel"}, checker], [
            text("Question", "코끼리가 물을 빨아올리고 먹이를 집을 때 쓰는 몸의 부분은 무엇일까요?", (0, 300), (640, 160)),
            obj("Answer", [0, 80], [420, 90], [{"type": "InputField", "placeholder": "정답을 입력하세요"}]),
            button("Check", "확인", (0, -80), [{"hide": "Canvas/Quiz/Failed"},
                                               {"call": "InputFieldAnserChecker.AnswerCheck"}]),
            text("Failed", "다시 생각해 보세요!", (0, -220), active=False)], active=False)
    checker = {"type": "InputFieldAnserChecker", "_flowchart": "Flowchart", "isMulti": True,
               "multiInput": ["Canvas/Quiz/Field1", "Canvas/Quiz/Field2"],
               "answerList": [{"multiAnswers": ["고양이", "cat"]}, {"multiAnswers": ["밤", "night"]}],
               "isBlock": True, "completeBlock": "Typed Right", "failed": "Canvas/Quiz/Failed", "StageName": "Stage4"}
    timer = {"type": "Quiz_Timer", "fc": "Flowchart", "SL": "Canvas/Quiz/Timer", "BlockName": "Tiger Hint",
             "Anim": "Canvas/Quiz/Hourglass"}
    return obj("Quiz", [0, 0], [680, 900], [{"type": "Image", "sprite": "UI/Panel"}, checker, timer], [
        text("Question", "호랑이는 ( ① )과 동물이고, 주로 ( ② )에 사냥해요. 빈칸을 채워 보세요.", (0, 320), (640, 160)),
        obj("Field1", [-150, 120], [260, 90], [{"type": "InputField", "placeholder": "①"}]),
        obj("Field2", [150, 120], [260, 90], [{"type": "InputField", "placeholder": "②"}]),
        button("Check", "확인", (0, -40), [{"hide": "Canvas/Quiz/Failed"},
                                           {"call": "InputFieldAnserChecker.MultiAnswerCheck"}]),
        text("Failed", "아직 틀린 칸이 있어요!", (0, -160), active=False),
        obj("Timer", [0, -260], [500, 30], [{"type": "Slider", "value": 1, "interactable": False}]),
        image("Hourglass", "UI/Hourglass", (-290, -260), (50, 50)),
        text("Hint", "힌트: 호랑이는 커다란 고양이예요. 해가 진 뒤에 움직여요.", (0, -360), (640, 80), 26,
             active=False)], active=False)


def stage_scene(st):
    cls, key, ko = st["stage"], st["key"], st["ko"]
    who = ko
    has_open = cls in OPEN_STATIONS
    has_slide = key == "Panda"
    has_quiz = key in ("Elephant", "Tiger")
    ar_scene = "AR_" + key
    after_puzzle = [{"show": "Canvas/Gate"}] if has_open else [{"show": "Canvas/Cards"}]
    stop_music = ({"call": cls + ".StopBgm"} if cls in MUSIC_OPS
                  else {"call": "SoundManager.Stop", "arg": st["music"]})

    stage = {"type": cls, "flowchart": "Flowchart", CLEARED_FIELD.get(cls, "pandaImage"): "Canvas/Cleared",
             "lc": "Canvas/CoverL", "rc": "Canvas/CoverR"}
    if cls == "RabbitStage":
        stage["posList"] = [[-225 + 150 * (i % 4), 225 - 150 * (i // 4), 0] for i in range(16)]
        stage["piceList"] = ["Canvas/Puzzle/Pieces/%d" % (i + 1) for i in range(16)]
    if cls in MUSIC_OPS:
        stage["effect"] = "Canvas/Effect"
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
                                        say("그림 완성! 이번에는 조각을 밀어서 판다 사진을 맞춰 볼까요?", who),
                                        {"hide": "Canvas/Puzzle"}, {"show": "Canvas/SlideInfo"},
                                        {"show": "Stage/SlidingPuzzle"}, {"call": "ST_PuzzleDisplay.JP"}]))
        done = [{"hide": "Stage/SlidingPuzzle"}, {"hide": "Canvas/SlideInfo"}, {"show": "Canvas/Gate"},
                {"show": "Canvas/Game3/Open"}]
        blocks.append(("Clear", [say("밀기 퍼즐 완성! 판다가 아주 좋아해요.", who)] + done))
        blocks.append(("Pass Slide", [say("밀기 퍼즐은 다음에 다시 도전해요.", who)] + done))
        blocks.append(("Bamboo", [say("판다가 대나무를 맛있게 먹어요. 세 가지 놀이를 모두 했어요!", who)]))
    else:
        blocks.append(("Puzzle Clear", [say("그림 완성! %s 친구를 만나러 가 볼까요?" % ko, who),
                                        {"hide": "Canvas/Puzzle"}] + after_puzzle))
    if has_open:
        for name, line, pause in (("Fast", "문이 활짝 열렸어요!", 0.5), ("Half Fast", "문이 덜컹덜컹 열려요.", 1.0),
                                  ("Half Slow", "문이 천천히… 아주 천천히 열려요.", 1.5)):
            # The open button goes while the door opens, so a second press cannot start another opening.
            blocks.append((name, [{"hide": "Canvas/Gate/Open"}, say(line, who, 2), {"wait": pause},
                                  {"hide": "Canvas/Gate"}, {"show": "Canvas/Cards"}]))
    for i, fact in enumerate(st["facts"]):
        blocks.append(("Card %d" % (i + 1), [{"show": "Canvas/Cards/CardView"},
                                             {"text": "Canvas/Cards/CardView/Fact", "value": fact}]))
        blocks.append(("Card %d Back Block" % (i + 1), [{"hide": "Canvas/Cards/CardView"}]))
    if has_quiz:
        blocks.append(("Open Quiz", [{"hide": "Canvas/Cards"}, {"show": "Canvas/Quiz"}] +
                       ([{"call": "Quiz_Timer.Start_Timer"}] if key == "Tiger" else [])))
        blocks.append(("Typed Right", ([{"call": "Quiz_Timer.StopMethod"}] if key == "Tiger" else []) +
                       [say("정답이에요! 이제 %s 직접 만나 봐요." % particle(ko, "을/를"), who), {"hide": "Canvas/Quiz"},
                        {"show": "Canvas/ArWarning"}]))
        if key == "Tiger":
            blocks.append(("Tiger Hint", [{"show": "Canvas/Quiz/Hint"}]))
    blocks.append(("Show Warning", [{"hide": "Canvas/Cards"}, {"show": "Canvas/ArWarning"}]))
    blocks.append(("Run View", [stop_music, {"load": ar_scene}]))
    blocks.append(("AnimalAnswer", [{"hide": "Canvas/ArWarning"}, {"show": "Canvas/AnswerPanel"},
                                    say("AR 화면에서 %s 살펴보고, 맞는 설명을 모두 찾으면 스테이션 클리어예요!" % particle(ko, "을/를"),
                                        who, 3),
                                    stop_music, {"load": ar_scene}]))

    cards = []
    for i in range(4):
        card = button("Card%d" % (i + 1), "카드 %d" % (i + 1), (-240 + 160 * i, 0),
                      [{"call": cls + ".CardClick"}], size=(140, 200), sprite="Card/%s_%d" % (key, i + 1))
        # The label in the strip under the card's picture.
        card["children"][0].update(position=[0, -68], size=[140, 50])
        cards.append(card)
    canvas_children = [
        image("Background", "Stage/%s_Bg" % key),
        text("Heading", "%d번 스테이션 · %s" % (st["num"], ko), (0, 560), (640, 90), 44),
        button("Back", "", (-295, 560), [click(), {"load": MAP}], size=(110, 90), sprite="BtnImg/Back"),
        image("Cleared", "Stage/%s_Clear" % key, (0, 405), (300, 170), active=False),
        image("CoverL", "Stage/CoverLeft", (-180, 405), (180, 170)),
        image("CoverR", "Stage/CoverRight", (180, 405), (180, 170)),
        obj("Puzzle", BOARD_POS, BOARD_SIZE, [{"type": "Image", "sprite": "UI/Panel"}], [
            text("Guide", "그림 조각을 눌러 제자리에 놓아 보세요.", (0, 295), (640, 60), 30),
            obj("Pieces", [0, -25], [620, 620], None, pieces(st))]),
        obj("Cards", BOARD_POS, BOARD_SIZE, [{"type": "Image", "sprite": "UI/Panel"}], [
            text("Guide", "카드를 눌러 %s 이야기를 읽어 보세요." % ko, (0, 295), (640, 60), 30),
            obj("Idle", [0, 140], [680, 240], None, cards),
            obj("Viewing", [0, 0], [680, 400]),
            obj("CardView", [0, -110], [600, 240], [{"type": "Image", "sprite": "UI/CardFront"}], [
                text("Fact", "", (0, 35), (560, 130), 30),
                button("CardBack", "돌아가기", (0, -70), [{"call": cls + ".CardBack"}])], active=False),
            button("Next", "다음", (0, -270), [{"call": cls + ".OnBtnClick"},
                                              {"block": "Open Quiz" if has_quiz else "Show Warning"}])],
            active=False),
        obj("ArWarning", [0, 0], [620, 520], [{"type": "Image", "sprite": "UI/Warning"}], [
            text("Notice", "주변을 잘 살피고, 안전한 곳에서 카메라를 비춰 주세요.", (0, 130), (560, 160), 30),
            button("Run Btn", "AR 보기", (-140, -150), [{"call": cls + ".OnBtnClick"}, {"call": cls + ".ARWaring"}]),
            button("Answer Btn", "문제 보기", (140, -150), [{"call": cls + ".OnBtnClick"},
                                                          {"call": cls + ".ARWaring"}])], active=False),
        obj("AnswerPanel", [0, 0], [620, 400], [{"type": "Image", "sprite": "UI/Panel"}], [
            text("Notice", st["question"], (0, 0), (560, 200), 30)], active=False),
        say_panel(),
    ]
    if cls in MUSIC_OPS:
        canvas_children.insert(3, button("Music", "음악", (295, 560), [{"call": cls + ".PlayBgm"}], size=(110, 90)))
        canvas_children += [image("Effect", "Stage/Sparkle", (0, 405), (300, 170)),
                            image("Treat", "Stage/%s_Treat" % key, (250, 405), (100, 100), active=False)]
    if has_open:
        canvas_children.insert(-1, obj("Gate", BOARD_POS, BOARD_SIZE, [{"type": "Image", "sprite": "Stage/Gate"}], [
            text("Guide", "철문을 열어 %s 만나 볼까요?" % particle(ko, "을/를"), (0, 300), (640, 60), 30),
            obj("Open", [0, 0], [260, 260], [{"type": "Image", "sprite": "BtnImg/Open"},
                                             {"type": "Button", "onClick": [{"call": cls + ".IronOpen"}]}]),
            obj("OpenSnd", comps=[{"type": "AudioSource", "clip": "Sound/IronDoor"}])], active=False))
    if has_quiz:
        canvas_children.insert(-1, typed_quiz(st))
    if has_slide:
        canvas_children.insert(-1, obj("SlideInfo", [0, 480], [680, 200], None, [
            text("Guide", "구멍 옆의 조각을 눌러 밀어 보세요.", (0, 40), (640, 60), 30),
            button("Pass", "건너뛰기", (0, -50), [{"call": "ST_PuzzleDisplay.Pass"}], active=False)], active=False))
        # The roar (first game) and the sliding puzzle (second) open the third game, feeding the
        # panda bamboo: from then on its small button in the heading (its holder is shown again
        # every frame) opens the game's panel, which the player plays or closes. Clearing it shows
        # the reward below the panels from then on, where it covers no control.
        canvas_children.insert(-1, obj("Game3", [275, 560], [150, 90], None, [
            button("Open", "판다 놀이", (0, 0), [click(), {"show": "Canvas/Game3Panel"}], size=(150, 90))],
            active=False))
        canvas_children.insert(-1, image("Reward", "Stage/Panda_Reward", (0, -530), (200, 200), active=False))
        canvas_children.insert(-1, obj("Game3Panel", BOARD_POS, BOARD_SIZE, [{"type": "Image", "sprite": "UI/Panel"}], [
            text("Guide", "판다의 세 번째 놀이가 열렸어요! 대나무를 건네 주세요.", (0, 200), (640, 120), 30),
            button("Feed", "대나무 주기", (0, -100), [{"call": "ClearCheck.Clear_Check"}, click(),
                                                     {"hide": "Canvas/Game3Panel"}, {"block": "Bamboo"}]),
            button("Close", "닫기", (0, -250), [click(), {"hide": "Canvas/Game3Panel"}])], active=False))
        canvas_children.insert(-1, obj("MiniGames", comps=[
            {"type": "GameClearCheck", "Game3": "Canvas/Game3"},
            {"type": "ClearCheck"},
            {"type": "StageController", "stage": ["Canvas/Reward"]}]))

    stage_obj = obj("Stage", comps=[stage])
    templates = None
    if has_slide:
        # The board lies in its own x-z plane; turned a quarter about x it faces the screen, centred
        # on the panel, three 200-pixel tiles a side. Its tiles draw above the panel.
        board = obj("SlidingPuzzle", [360, 600, 0], comps=[
            {"type": "ST_PuzzleDisplay", "PuzzleImage": "Puzzle/PandaPhoto", "Height": 3, "Width": 3,
             "PuzzlePosition": [360, 600, 0], "PuzzleScale": [60, 20, 60], "SeperationBetweenTiles": 0.2,
             "Tile": "Tile", "PuzzleShader": "Unlit/Texture",
             "flowchart": "Flowchart", "nextBlock": "Pass Slide", "passButton": "Canvas/SlideInfo/Pass"},
            {"type": "PuzzleGameManager", "stp": "Stage/SlidingPuzzle", "fc": "Flowchart"}], active=False)
        board["rotation"] = [-90, 0, 0]
        # Under the tiles, above the panel: the board's frame and its dark slots, so the empty
        # slot shows as a hole. In the board's scale (60 pixels a unit) it spans 642 pixels.
        board["children"] = [obj("Board", [0, 0, 0], [10.7, 10.7], comps=[
            {"type": "Renderer", "sprite": "Stage/SlidingBoard", "sortingOrder": 5}])]
        board["children"][0]["scale"] = [1, 3, 1]
        stage_obj["children"] = [board]
        tile = obj("Tile", None, [10, 10], comps=[{"type": "ST_PuzzleTile"}, {"type": "Renderer", "sortingOrder": 10},
                                                  {"type": "Collider3D", "size": [10, 10, 1]}])
        templates = [tile]

    objects = [flowchart(blocks), stage_obj, obj("Canvas", [360, 640], [720, 1280], None, canvas_children)]
    write("stage_%s.json" % key.lower(),
          "Station %d (%s): picture puzzle, cards%s, the AR warning; leads to %s." %
          (st["num"], key, ", the open button" if has_open else "", ar_scene), objects, templates)


# ---------------------------------------------------------------- AR encounters

def ar_scene(st, scene_key, next_back=None):
    """The encounter's scene from its entry of content/encounters.json (`st["encounter"]`): the
    action buttons with the fields they fill, the blocks it runs, the model's animation events
    and poses, where the behaviour sits, the animal's size and the things it eats or makes."""
    cls, ko, key = st["ar"], st["ko"], scene_key
    e = st["encounter"]
    row = [(a["button"], a["label"], a.get("slot")) for a in e["actions"] if "label" in a]
    foods = {a["food"] for a in e["actions"] if "food" in a}
    n = len(st["right"])
    who = ko

    enc = {"type": cls, "anim": key, "flowchart": "Flowchart", "quizUi": "Canvas/QuizUI",
           "clearBtn": "Canvas/ClearPanel", "text1": "Canvas/Found/Text1", "text2": "Canvas/Found/Text2",
           "rabbitBg": "Canvas/RabbitBg", "rabbitOn": "RabbitOn", "effect": "Canvas/Effect"}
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
    if cls == "PandaAR":
        enc["roar"] = "AR/" + key + "/Roar"
    if "tree" in foods:
        enc["tree"] = "Tree"

    model_comps = [{"type": "Renderer", "sprite": "AR/" + key},
                   {"type": "Animator", "events": e["events"], "poses": e["poses"]}]
    model_kids = []
    if cls == "PandaAR":
        model_comps += [{"type": "BearPos", "roar": "AR/" + key + "/Roar", "apple": "Apple"}, {"type": "BearPanda"},
                        {"type": "Roar_AR_Bool"}]
        model_kids.append(obj("Roar", comps=[{"type": "AudioSource", "clip": "Sound/PandaRoar"}]))
    if cls == "TigerAR":
        model_comps += [{"type": "AnimSup", "water": "Water"},
                        {"type": "TigerPos", "roar": "AR/" + key + "/Roar", "roarEffect": "RoarEffect", "meat": "Meat"}]
        model_kids.append(obj("Roar", comps=[{"type": "AudioSource", "clip": "Sound/TigerRoar"}]))
    if cls == "GiraffeAR":
        model_comps.append({"type": "MoosePos", "grass": "Leaves"})
    if cls == "SeagulAR":
        model_comps.append({"type": "RaccoonPos"})
    if e["onModel"]:
        model_comps.insert(2, enc)
    # The AR content, in centimetres around the world origin where the animal stands: x to the
    # right, y up, z towards the player. The platform's AR view anchors it in the camera view.
    # The animal's picture is about a quarter of the screen's height when the view opens.
    height, distance = e["height"], e["distance"]
    model = obj(key, [0, 0, 0], [height, height], comps=model_comps, children=model_kids or None)
    content = [model, obj("RabbitOn", [0, 0, 0], [60, 60], active=False,
                          comps=[{"type": "Renderer", "sprite": "AR/Cleared"}])]
    if not e["onModel"]:
        content.append(obj("ARManager", comps=[enc]))
    # Its props: place and size in hundredths of the animal's height (z in centimetres).
    for prop in PROPS:
        if prop["name"] in e["props"]:
            x, y, z = prop["at"]
            content.append(obj(prop["name"], [x * height / 100, y * height / 100, z], [prop["size"] * height / 100] * 2,
                               active=prop["shown"], comps=[{"type": "Renderer", "sprite": "AR/%s" % prop["name"]}]))
    world = [obj("AR", [0, 0, 0], comps=[{"type": "ARView", "backdrop": "Canvas/RabbitBg",
                                          "notice": "Canvas/CameraNotice", "distance": distance,
                                          # The animal first stands between the heading and
                                          # the action row, clear of the buttons.
                                          "startAt": [0, 200]}], children=content)]

    choices = [("Answer Btn %d" % (i + 1), t) for i, t in enumerate(st["right"])] + \
              [("Wrong Btn", t) for t in st["wrong"]]
    # Right and wrong answers alternate so the right ones are not simply the first buttons.
    order = [0, n, 1, n + 1] + list(range(2, n)) if n >= 2 else list(range(len(choices)))
    quiz_kids = [text("Question", st["question"], (0, 220), (620, 100), 30)]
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
        choice = button(name, label, (0, 0), actions, size=(600, 84))
        if name != "Wrong Btn":
            choice["children"].append(image("Mark", "UI/RightMark", (-265, 0), (48, 48), active=False))
        quiz_kids.append(obj("Choice %d" % (slot + 1), [0, 125 - 86 * slot], [600, 86], None, [choice]))
    wrong = text("Label", "아쉬워요, 틀렸어요! 찾은 정답이 지워졌어요. 처음부터 다시 찾아보세요.", (0, 0), (600, 100), 28)
    wrong["components"][0]["color"] = "#9c2f22"
    quiz_kids.append(obj("Wrong", [0, 220], [640, 110], [{"type": "Image", "sprite": "UI/Notice"}], [wrong],
                         active=False))
    found = [text("Text%d" % (i + 1), st["found"][i], (0, 60 - 50 * i), (620, 50), 28, active=False)
             for i in range(n)]

    # Saved first: leaving during the messages keeps the clear. The quiz gives way before the
    # dialogue, which would otherwise cover its last buttons.
    blocks = [("Right", [{"call": cls + ".Save"}, {"hide": "Canvas/QuizUI"}, say("모두 맞혔어요! %s 박사가 되었네요." % ko, who),
                         say("스테이션 클리어! 지도에서 다음 동물을 만나러 가요.", who)])]
    blocks += [(b["name"], b["steps"]) for b in e["blocks"]]
    blocks.append(("Wrong Answer", [{"show": "Canvas/QuizUI/Wrong"}, {"wait": 2.5}, {"hide": "Canvas/QuizUI/Wrong"}]))
    if e.get("oxQuiz"):
        blocks.append(("OX Quiz", [{"load": "06.OX_Quiz"}]))

    clear_kids = [button("Map Btn", "지도로", (0, 0), [click(), {"load": MAP}])]
    if cls == "SeagulAR":
        clear_kids.append(button("Giraffe Btn", "기린 만나기", (0, -100), [click(), {"load": "AR_Giraffe"}]))
    canvas = [
        # The drawn background, shown only where the camera image cannot be; the heading and the
        # back button stay above it.
        image("RabbitBg", "AR/Background", (0, 0), (720, 1280)),
        text("Heading", "%s 만나 보세요" % particle(ko, "을/를"), (0, 570), (400, 80), 40),
        button("Back", "", (-295, 570), [click(), {"load": next_back or MAP}], size=(110, 90), sprite="BtnImg/Back"),
        image("Effect", "AR/Sparkle", (270, 380), (90, 90)),
        obj("CameraNotice", [0, 310], [660, 100], [{"type": "Image", "sprite": "UI/Notice"}],
            [text("Label", "", (0, 0), (620, 90), 24)], active=False),
        obj("QuizUI", [0, -290], [680, 580], [{"type": "Image", "sprite": "UI/Panel"}], quiz_kids),
        obj("Found", [0, 420], [680, 200], None, found),
        # Above the dialogue panel, so its buttons stay whole while the last line is said.
        obj("ClearPanel", [0, -200], [680, 300], [{"type": "Image", "sprite": "UI/Clear"}], clear_kids, active=False),
    ]
    if not e["sleepPicture"]:
        canvas.append(obj("Actions", [0, ACTION_ROW], [680, 100], None, [
            button(b, label, (-230 + 230 * i, 0), [{"call": cls + ".PlayAnim"}], size=(210, 90))
            for i, (b, label, _) in enumerate(row)]))
    else:
        content = [button(b, label, (-230 + 230 * i, 0), [{"call": cls + ".PlayAnim"}], size=(210, 90))
                   for i, (b, label, _) in enumerate(row)]
        # The action buttons across the screen; below them previous, sleep and next.
        canvas.append(obj("Actions", [0, ACTION_ROW], [680, 100], [{"type": "ScrollView", "content": "Canvas/Actions/Content"}],
                          [obj("Content", [0, 0], [900, 100], None, content)]))
        canvas.append(button("Sleep Btn", "", (0, ACTION_ROW - 100), [{"call": cls + ".PlayAnim"}], size=(100, 90),
                             sprite="BtnImg/%sSleep" % key))
        canvas.append(button("Prev Btn", "◀", (-295, ACTION_ROW - 100), [click()], size=(100, 90)))
        canvas.append(button("Next Btn", "▶", (295, ACTION_ROW - 100), [click()], size=(100, 90)))
    if e.get("oxQuiz"):
        canvas.append(button("OX Btn", "O/X 퀴즈", (270, 570), [{"call": cls + ".OXQuiz"}], size=(170, 90)))
    if e["arWarning"]:
        canvas.append(obj("ARWarning", [0, 0], [620, 480], [{"type": "Image", "sprite": "UI/Warning"}], [
            text("Notice", "AR을 볼 때는 주변의 사람과 물건을 조심하세요.", (0, 80), (560, 160), 30),
            button("Close", "확인", (0, -140), [click(), {"hide": "Canvas/ARWarning"}])]))
    # The encounter's dialogue sits at the top, over the found lines: the quiz and the action
    # buttons below stay whole while the animal speaks.
    canvas.append(say_panel((0, 390)))

    objects = [flowchart(blocks)] + world + [obj("Canvas", [360, 640], [720, 1280], None, canvas)]
    write("ar_%s.json" % key.lower(), "AR encounter with the %s: action buttons, the answer quiz, the save." % key,
          objects)


# ---------------------------------------------------------------- O/X quiz

def ox_scene():
    who = "토끼"
    blocks = [("Begin", [{"call": "RabbitOXQuiz.BGMOn"}, {"hide": "Canvas/Intro"}, {"show": "Canvas/Q1"},
                         {"call": "RabbitOXQuiz.StartQuiz"}])]
    panels = []
    buttons = []
    for q, (question, right, why) in enumerate(OX_QUESTIONS, start=1):
        nxt = ([{"show": "Canvas/Q%d" % (q + 1)}, {"call": "RabbitOXQuiz.StartQuiz"}] if q < 5
               else [{"block": "Quiz End"}])
        # A right answer and the time over each end the question at once: the clock stops and the
        # O and X buttons go while the explanation shows. The right answer also refills the clock
        # at once, so the time over cannot follow on the same frame.
        settle = [{"call": "RabbitOXQuiz.StopTimer"}, {"hide": "Canvas/Q%d/O" % q}, {"hide": "Canvas/Q%d/X" % q}]
        blocks.append(("Q%d Right" % q, settle + [{"call": "RabbitOXQuiz.TimeReturn"}, say("정답이에요! " + why, who),
                                                   {"hide": "Canvas/Q%d" % q}] + nxt))
        blocks.append(("Q%d Wrong" % q, [{"call": "RabbitOXQuiz.Vibrate"}, {"call": "RabbitOXQuiz.BtnOff"},
                                          say("아쉬워요! 다시 생각해 보세요.", who, 1.5)]))
        blocks.append(("Time Over %d" % q, settle + [say("시간이 다 됐어요! 정답은 %s예요. %s" % (right, why), who),
                                                      {"call": "RabbitOXQuiz.TimeReturn"},
                                                      {"hide": "Canvas/Q%d" % q}] + nxt))
        kids = [text("Number", "문제 %d" % q, (0, 200), (300, 60), 36), text("Question", question, (0, 80), (620, 160))]
        for mark, x in (("O", -150), ("X", 150)):
            block = "Q%d Right" % q if mark == right else "Q%d Wrong" % q
            kids.append(button(mark, "", (x, -150), [click(), {"block": block}], size=(200, 200),
                               sprite="BtnImg/" + mark))
            buttons.append("Canvas/Q%d/%s" % (q, mark))
        panels.append(obj("Q%d" % q, [0, -60], [680, 600], [{"type": "Image", "sprite": "UI/Panel"}], kids,
                          active=False))
    blocks.append(("Quiz End", [{"call": "RabbitOXQuiz.OXSave"}, say("O/X 퀴즈 끝! 이제 토끼 박사예요.", who),
                                {"call": "RabbitOXQuiz.RabbitOXClear"}]))
    # The quiz's music is its own: it stops whichever way the quiz is left.
    leave = [{"call": "RabbitOXQuiz.StopTimer"}, {"call": "SoundManager.Stop", "arg": "Title Bgm"}]
    blocks.append(("Back Stage", leave + [{"load": "Stage_Rabbit"}]))
    quiz = {"type": "RabbitOXQuiz", "flowchart": "Flowchart", "timeGauges": ["Canvas/Clock/Ring", "Canvas/Clock/Bar"],
            "btnList": buttons, "quizNum": 0, "StartTIme": 10}
    canvas = [
        text("Heading", "토끼 O/X 퀴즈", (0, 560), (560, 80), 44),
        button("Back", "", (-295, 560), [click()] + leave + [{"load": "AR_Rabbit"}], size=(110, 90),
               sprite="BtnImg/Back"),
        obj("Clock", [0, 400], [600, 120], None, [image("Ring", "UI/ClockRing", (-200, 0), (100, 100)),
                                                   image("Bar", "UI/ClockBar", (60, 0), (400, 30))]),
        obj("Intro", [0, -60], [680, 600], [{"type": "Image", "sprite": "UI/Panel"}], [
            text("Guide", "토끼에 대한 문장을 읽고 맞으면 O, 틀리면 X를 눌러요. 문제마다 10초!", (0, 100), (620, 200)),
            button("Go", "시작", (0, -150), [click(), {"block": "Begin"}])]),
    ] + panels + [say_panel()]
    objects = [flowchart(blocks), obj("Quiz", comps=[quiz]), obj("Canvas", [360, 640], [720, 1280], None, canvas)]
    write("ox_quiz.json", "The rabbit's O/X quiz: five questions of ten seconds each; back to the rabbit's stage.",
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
    head = "".join('  %s: %s,\n' % (json.dumps(k), json.dumps(v, ensure_ascii=False).replace('{"', '{ "').replace('"}', '" }'))
                   for k, v in data.items() if k != "scenes")
    OUT.put(path, '{\n' + head + '  "scenes": [\n' +
            ",\n".join("    " + json.dumps(s, ensure_ascii=False).replace('{"', '{ "').replace('"}', '" }')
                       for s in data["scenes"]) + "\n  ]\n}\n")


def main():
    for st in STATIONS:
        stage_scene(st)
        ar_scene(st, st["key"])
    ar_scene(GIRAFFE, "Giraffe", next_back="AR_Seagull")
    ox_scene()
    scene_list()
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
