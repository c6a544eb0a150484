#!/usr/bin/env python3
"""The include layers hold: the engine layer knows no game or host, the location guidance sits
below the app shell and the stages, and no game code knows a host. Each breach is printed with
its file and line; the exit status is 1 when there is one."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ["shell", "location", "stages", "missions", "puzzle"]
# folder -> the folders its headers and sources must not include
FORBIDDEN = {
    "platform": GAME + ["hosts"],
    "location": ["shell", "stages", "missions", "puzzle", "hosts"],
    "shell": ["hosts"],
    "stages": ["hosts"],
    "missions": ["hosts"],
    "puzzle": ["hosts"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def breaches():
    for folder, banned in FORBIDDEN.items():
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".inc"):
                continue
            for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and m.group(1) in banned:
                    yield f"{path.relative_to(ROOT)}:{n}: {folder}/ must not include {m.group(1)}/: {line.strip()}"


def main():
    found = list(breaches())
    for b in found:
        print(b)
    print(f"include layers: {len(found)} breach(es)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
