"""Helpers for the scene generators: building blocks of scene objects and a JSON writer that keeps
short lists and objects on one line, so generated scenes read like the hand-written ones."""
import json
import os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
WIDTH = 110


def dumps(value, indent=0):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2)
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_scene(relpath, scene):
    path = os.path.join(CONTENT, relpath)
    text = dumps(scene) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def obj(name, *components, children=None, active=None, position=None, size=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if size is not None:
        o["size"] = size
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def text(value, size=32, **extra):
    return {"type": "Text", "text": value, "fontSize": size, **extra}


def image(sprite, **extra):
    return {"type": "Image", "sprite": sprite, **extra}


def button(*actions):
    return {"type": "Button", "onClick": list(actions)}


def click():
    return {"call": "SoundManager.Play", "arg": "Click"}


def label_button(name, label, sprite, actions, position, size=(240, 90), active=None, font=32):
    return obj(name, image(sprite), button(*actions), active=active, position=list(position), size=list(size),
               children=[obj("Label", text(label, font))])


def canvas(*children):
    return obj("Canvas", position=[360, 640], size=[720, 1280], children=list(children))


def dialogue_panel():
    """The panel the scene's flowchart writes its lines into; a tap ends the line."""
    return obj("Dialogue", image("UI/SpeechBubble"), button({"call": "Flowchart.Continue", "on": "Flowchart"}),
               active=False, position=[0, -440], size=[680, 300],
               children=[obj("Name", text("", 30), position=[-220, 100], size=[200, 50]),
                         obj("Line", text("", 34), position=[0, -10], size=[620, 180])])


def flowchart(*blocks):
    return obj("Flowchart", {"type": "Flowchart", "sayPanel": "Canvas/Dialogue", "sayText": "Canvas/Dialogue/Line",
                             "sayName": "Canvas/Dialogue/Name", "blocks": list(blocks)})


def block(name, *steps):
    return {"name": name, "steps": list(steps)}


def say(line, who="부비", seconds=3):
    return {"say": line, "who": who, "seconds": seconds}
