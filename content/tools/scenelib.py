"""Helpers for the scene generators: building blocks of scene objects, a JSON writer that keeps
short lists and objects on one line, so generated scenes read like the hand-written ones, the
writing (or, with --check, the comparing) of generated files, and Korean particles after names."""
import json
import os
import sys

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ROOT = os.path.dirname(CONTENT)
WIDTH = 110

# ---------------------------------------------------------------- Korean particles

# Particles whose form follows the last sound of the word before them: (after a vowel, after a
# final consonant). "(으)로" takes "로" after a vowel and after a final ㄹ.
PARTICLES = {"을/를": ("를", "을"), "이/가": ("가", "이"), "은/는": ("는", "은"), "와/과": ("와", "과"),
             "(으)로": ("로", "으로")}
# Digits as they are read (일, 이, 삼, ...): whether the reading ends in a final consonant, and
# whether that consonant is ㄹ.
_DIGIT_FINAL = {"0": (True, False), "1": (True, True), "2": (False, False), "3": (True, False),
                "4": (False, False), "5": (False, False), "6": (True, False), "7": (True, True),
                "8": (True, True), "9": (False, False)}


def final_consonant(word):
    """(has a final consonant, that consonant is ㄹ) of the word's last syllable as it is read."""
    last = word.rstrip()[-1:] if word.strip() else ""
    if "가" <= last <= "힣":
        jong = (ord(last) - 0xAC00) % 28
        return jong != 0, jong == 8
    if last in _DIGIT_FINAL:
        return _DIGIT_FINAL[last]
    raise ValueError("no Korean particle can follow %r: it does not end in a Hangul syllable or a digit" % word)


def particle(word, which):
    """The word followed by the particle `which` ("을/를", "이/가", "은/는", "와/과" or "(으)로")
    in the form its last sound asks for: particle("기린", "을/를") == "기린을"."""
    after_vowel, after_consonant = PARTICLES[which]
    final, is_rieul = final_consonant(word)
    if which == "(으)로" and is_rieul:
        return word + after_vowel
    return word + (after_consonant if final else after_vowel)


def particle_faults(text, names):
    """Each place in `text` where one of `names` is followed by a particle of the wrong form, as
    "name+particle (want name+right)"; a particle counts when a space, a mark or the end follows."""
    faults = []
    forms = sorted({f for pair in PARTICLES.values() for f in pair}, key=len, reverse=True)
    for name in names:
        start = text.find(name)
        while start >= 0:
            rest = text[start + len(name):]
            for form in forms:
                tail = rest[len(form):len(form) + 1]
                if rest.startswith(form) and (not tail or not ("가" <= tail <= "힣")):
                    which = next(w for w, pair in PARTICLES.items() if form in pair)
                    want = particle(name, which)
                    if name + form != want:
                        faults.append("%s%s (want %s)" % (name, form, want))
                    break
            start = text.find(name, start + 1)
    return faults


# ---------------------------------------------------------------- writing or checking


class Outputs:
    """The files a generator makes. Run without arguments it writes them; with --check it writes
    nothing and reports each committed file that differs from what it would write."""

    def __init__(self, tool, argv=None):
        self.tool = tool
        self.check = "--check" in (sys.argv[1:] if argv is None else argv)
        self.stale = []

    def put(self, path, text):
        rel = os.path.relpath(path, ROOT)
        if self.check:
            have = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if have != text:
                self.stale.append(rel)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def finish(self):
        if self.stale:
            print("out of date (run %s): %s" % (self.tool, ", ".join(self.stale)))
            return 1
        return 0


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


def write_scene(out, relpath, scene, indent=None):
    """Writes the scene in the short-lines layout, or with `indent` as a plain indented dump."""
    text = dumps(scene) if indent is None else json.dumps(scene, ensure_ascii=False, indent=indent)
    out.put(os.path.join(CONTENT, relpath), text + "\n")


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


def label_button(name, label, sprite, actions, position, size=(240, 90), active=None, font=32, extra=(),
                 label_box=False):
    """A picture button with its label; `extra` parts go between the picture and the button.
    With `label_box` the label is centred in a rectangle of the button's size, and an empty
    label is left out."""
    if label_box:
        kids = [obj("Label", text(label, font), position=[0, 0], size=list(size))] if label else None
    else:
        kids = [obj("Label", text(label, font))]
    return obj(name, image(sprite), *extra, button(*actions), active=active, position=list(position),
               size=list(size), children=kids)


def canvas(*children):
    return obj("Canvas", position=[360, 640], size=[720, 1280], children=list(children))


def dialogue_panel():
    """The panel the scene's flowchart writes its lines into; a tap ends the line."""
    return obj("Dialogue", image("UI/SpeechBubble"), button({"call": "Flowchart.Continue", "on": "Flowchart"}),
               active=False, position=[0, -440], size=[680, 300],
               children=[obj("Name", text("", 30), position=[-220, 100], size=[200, 50]),
                         obj("Line", text("", 34), position=[0, -10], size=[620, 180])])


def flowchart(*blocks, panel="Canvas/Dialogue", line="Line", who="Name"):
    """The scene's flowchart, saying its lines into `panel` (its texts `line` and `who`)."""
    return obj("Flowchart", {"type": "Flowchart", "sayPanel": panel, "sayText": panel + "/" + line,
                             "sayName": panel + "/" + who, "blocks": list(blocks)})


def block(name, *steps):
    return {"name": name, "steps": list(steps)}


def say(line, who="부비", seconds=3):
    return {"say": line, "who": who, "seconds": seconds}
