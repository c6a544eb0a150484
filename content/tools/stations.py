"""The station data the stage and AR scenes are made from: names and facts. Each station's AR
encounter (its quiz texts too) is its entry in content/encounters.json, which the game reads as
well: `st["encounter"]` here, with the quiz's keys ("question", "right", "wrong", "found") also on
the station's own dict."""
import json
import os

ENCOUNTERS_FILE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "encounters.json"))

# key, station number, Korean name, stage class, encounter class, AR scene animal, music
STATIONS = [
    dict(key="Rabbit", num=1, ko="토끼", stage="RabbitStage", ar="RabbitAR", music="Rabbit",
         facts=["토끼는 긴 귀로 몸의 열을 내보내 체온을 조절해요.",
                "토끼의 앞니는 평생 계속 자라서 딱딱한 풀을 갉아 닳게 해요.",
                "토끼는 눈이 얼굴 옆에 있어 뒤쪽까지 거의 다 볼 수 있어요.",
                "토끼는 기분이 좋으면 공중으로 깡충 뛰며 몸을 비틀어요."]),
    dict(key="Panda", num=2, ko="판다", stage="PandaStage", ar="PandaAR", music="Panda",
         facts=["판다는 하루에 12시간 넘게 대나무를 먹어요.",
                "판다의 앞발에는 대나무를 쥐는 여섯 번째 손가락 같은 뼈가 있어요.",
                "갓 태어난 판다는 100그램 정도로 아주 작아요.",
                "판다는 곰과 동물이에요."]),
    dict(key="Elephant", num=3, ko="코끼리", stage="ElephantStage", ar="ElephantAR", music="Elephant",
         facts=["코끼리의 코에는 뼈가 없고 근육이 수만 개 있어요.",
                "코끼리는 큰 귀를 펄럭여 몸을 식혀요.",
                "코끼리는 발바닥으로 멀리서 오는 땅의 울림을 느껴요.",
                "코끼리 무리는 가장 나이 많은 암컷이 이끌어요."]),
    dict(key="Tiger", num=4, ko="호랑이", stage="TigerStage", ar="TigerAR", music="Tiger",
         facts=["호랑이의 줄무늬는 사람의 지문처럼 모두 달라요.",
                "호랑이는 고양이과 동물 가운데 가장 커요.",
                "호랑이는 물을 좋아하고 헤엄을 잘 쳐요.",
                "호랑이는 무리를 짓지 않고 주로 혼자 살아요."]),
    dict(key="Gorilla", num=5, ko="고릴라", stage="GorillaStage", ar="GorillaAR", music="Gorila",
         facts=["고릴라는 영장류 가운데 몸집이 가장 커요.",
                "무리의 우두머리 수컷은 등이 은빛이라 '실버백'이라고 불러요.",
                "고릴라는 잎, 줄기, 열매를 먹는 초식 동물이에요.",
                "고릴라는 가슴을 두드려 자기가 여기 있다고 알려요."]),
    dict(key="Seagull", num=6, ko="갈매기", stage="GiraffeStage", ar="SeagulAR", music="Giraffe",
         facts=["갈매기는 눈 위의 샘으로 바닷물의 소금을 몸 밖으로 내보내요.",
                "갈매기는 무리 지어 살며 큰 소리로 서로 불러요.",
                "기린은 키가 5미터가 넘는, 세상에서 가장 키 큰 동물이에요.",
                "기린은 50센티미터나 되는 혀로 높은 나뭇잎을 감아 먹어요."]),
    dict(key="Alligator", num=7, ko="악어", stage="AlligatorStage", ar="AlligatorAR", music="Aligator",
         facts=["악어는 공룡 시대부터 살아온 파충류예요.",
                "악어는 눈과 콧구멍만 물 위로 내놓고 숨어 있어요.",
                "악어의 이빨은 빠져도 다시 새로 나요.",
                "악어는 알을 낳고, 알의 온도에 따라 새끼의 성별이 정해져요."]),
]

# Met after the seagull: its encounter is offered on the seagull's clear panel.
GIRAFFE = dict(key="Giraffe", ko="기린", ar="GiraffeAR", music="Giraffe", after="Seagull")

with open(ENCOUNTERS_FILE, encoding="utf-8") as _f:
    ENCOUNTER_DATA = json.load(_f)
# Encounter class -> its entry; the things the animals eat or make, by name.
ENCOUNTERS = {e["class"]: e for e in ENCOUNTER_DATA["encounters"]}
PROPS = ENCOUNTER_DATA["props"]
for _st in STATIONS + [GIRAFFE]:
    _st["encounter"] = ENCOUNTERS[_st["ar"]]
    _st.update(_st["encounter"]["quiz"])

# The rabbit's O/X quiz: (question, the right answer "O" or "X", why)
OX_QUESTIONS = [
    ("토끼의 앞니는 평생 계속 자란다.", "O", "그래서 토끼는 딱딱한 풀을 갉아 이를 닳게 해요."),
    ("토끼는 당근만 먹어도 건강하게 지낼 수 있다.", "X", "토끼의 주식은 건초예요. 당근은 가끔 먹는 간식이에요."),
    ("토끼는 긴 귀로 몸의 열을 내보낸다.", "O", "귀의 많은 혈관이 열을 식혀 줘요."),
    ("토끼는 땀을 많이 흘려서 더위를 식힌다.", "X", "토끼는 땀을 거의 흘리지 않아 더위에 약해요."),
    ("토끼는 뒷다리가 앞다리보다 길고 튼튼하다.", "O", "튼튼한 뒷다리로 멀리 뛰어요."),
]
