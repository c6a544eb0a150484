#!/usr/bin/env python3
"""Korean particles after names: the shared helper's forms, and every text of the content checked
for a particle after an animal's or the guide's name (run by the tests: ctest -R content_tools)."""
import glob
import json
import os
import sys
import unittest

sys.dont_write_bytecode = True  # keep the content folder free of caches
sys.path.insert(0, os.path.dirname(__file__))
from scenelib import CONTENT, particle, particle_faults  # noqa: E402
from stations import GIRAFFE, STATIONS  # noqa: E402

NAMES = [s["ko"] for s in STATIONS] + [GIRAFFE["ko"], "부비"]


def texts(value, path=""):
    """(where, text) of every string in a scene file, where naming the object it belongs to."""
    if isinstance(value, str):
        yield path, value
    elif isinstance(value, list):
        for v in value:
            yield from texts(v, path)
    elif isinstance(value, dict):
        here = path + "/" + value["name"] if isinstance(value.get("name"), str) else path
        for k, v in value.items():
            yield from texts(v, here)


class ParticleForms(unittest.TestCase):
    def test_the_form_follows_the_last_sound(self):
        cases = [("기린", "을/를", "기린을"), ("토끼", "을/를", "토끼를"), ("악어", "이/가", "악어가"),
                 ("판다", "은/는", "판다는"), ("호랑이", "와/과", "호랑이와"), ("코끼리", "와/과", "코끼리와"),
                 ("돌단풍", "와/과", "돌단풍과"), ("돌단풍", "은/는", "돌단풍은"), ("곰", "이/가", "곰이"),
                 ("기린", "(으)로", "기린으로"), ("토끼", "(으)로", "토끼로"), ("물", "(으)로", "물로"),
                 ("미션 3", "을/를", "미션 3을"), ("미션 2", "을/를", "미션 2를"), ("미션 7", "(으)로", "미션 7로")]
        for word, which, want in cases:
            with self.subTest(word=word, which=which):
                self.assertEqual(particle(word, which), want)

    def test_a_word_without_a_hangul_or_digit_ending_is_refused_by_name(self):
        with self.assertRaisesRegex(ValueError, "'QR'"):
            particle("QR", "을/를")

    def test_faults_are_found_where_a_name_takes_the_wrong_form(self):
        self.assertEqual(particle_faults("기린를 만나 보세요", ["기린"]), ["기린를 (want 기린을)"])
        self.assertEqual(particle_faults("판다은 곰과, 기린가 키다리!", ["판다", "기린"]),
                         ["판다은 (want 판다는)", "기린가 (want 기린이)"])
        # A name inside a longer word, or followed by more of a word, is not a name with a particle.
        self.assertEqual(particle_faults("토끼의 이야기, 판다곰, 기린이에요", ["토끼", "판다", "기린"]), [])


class ContentParticles(unittest.TestCase):
    def test_every_text_of_the_content_takes_the_right_particle_after_a_name(self):
        faults = []
        for path in sorted(glob.glob(os.path.join(CONTENT, "scenes", "*.json"))):
            with open(path, encoding="utf-8") as f:
                scene = json.load(f)
            for where, text in texts(scene):
                faults += ["%s: %s: %s" % (os.path.basename(path), where, f) for f in particle_faults(text, NAMES)]
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
