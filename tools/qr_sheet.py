#!/usr/bin/env python3
"""The QR sheet: every code the game reads, print-ready, to hang in the park.

    qr_sheet.py --codes CODES.json --course content/course.json --out DIR

CODES.json is the game's own list (`zootrail-headless codes`); the course gives each station's
animal and each mission's spot. Writes DIR/svg/PAYLOAD.svg (one card per code), DIR/page-N.svg
(four cards on an A4 page) and DIR/zootrail-qr.pdf (the pages). Each symbol is 64 mm wide with a
quiet zone of four modules, at error-correction level H (about 30 % of the symbol may be worn or
dirty), encoded by Debian's qrencode; the PDF is made by rsvg-convert.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

SYMBOL_MM = 64          # the code itself, without its quiet zone
QUIET_MODULES = 4
CARD_W, CARD_H = 95, 135
PAGE_W, PAGE_H = 210, 297
COLS, ROWS = 2, 2
LEVEL = "H"
FONT = "NanumGothic, 'Nanum Gothic', sans-serif"


def object_particle(n):
    """을 or 를 after a number read in Korean (일, 이, 삼, ...): 를 after a final vowel."""
    return "를" if n % 10 in (2, 4, 5, 9) and n % 100 != 0 else "을"


def labels(code, course):
    """(title, where it hangs, what it does) for one code, in Korean."""
    use, n, payload = code["use"], code["number"], code["payload"]
    if use == "station":
        animal = next((s.get("animal", "") for s in course.get("stations", []) if s.get("station") == n), "")
        return (f"{n}번 역 {animal} · {payload}",
                f"걸 곳: {n}번 역({animal}) 안내판",
                f"하는 일: 이 역의 웹 양식을 엽니다 (주소 설정 {code['setting']})")
    if use == "mission":
        spots = course.get("missions", [])
        spot = spots[n - 1] if 0 < n <= len(spots) else {}
        where = f"걸 곳: 미션 {n} 장소 (위도 {spot.get('lat', 0):.6f}, 경도 {spot.get('lon', 0):.6f})"
        does = f"하는 일: 미션 {n}{object_particle(n)} 시작합니다" + (" (미션 5의 첫 번째 코드)" if n == 5 else "")
        return (f"미션 {n} · {payload}", where, does)
    if use == "step":
        if n == 2:
            return (f"미션 5 출발선 · {payload}", "걸 곳: 미션 5 장소 근처, 멈춤 놀이의 출발선",
                    "하는 일: 멈춤 놀이를 시작합니다 (미션 5의 두 번째 코드)")
        return (f"미션 5 결승선 · {payload}", "걸 곳: 출발선에서 걸어갈 만큼 떨어진 결승선",
                f"하는 일: 미션 5{object_particle(5)} 마칩니다 (미션 5의 세 번째 코드)")
    if use == "recovery":
        return (f"부활 · {payload}", "걸 곳: 안내소 (직원이 갖고 있다가 보여 줍니다)",
                "하는 일: 하트를 모두 잃은 플레이어를 되살립니다")
    raise SystemExit(f"qr-sheet: code '{payload}': unknown use '{use}'")


def symbol(payload):
    """The code as qrencode draws it: (modules with quiet zone, inner SVG)."""
    svg = subprocess.run(["qrencode", "-t", "SVG", "--svg-path", "-l", LEVEL, "-m", str(QUIET_MODULES), "-o", "-", payload],
                         check=True, capture_output=True, text=True).stdout
    size = re.search(r'viewBox="0 0 (\d+) (\d+)"', svg)
    body = re.search(r"(<g id=\"QRcode\">.*</g>)", svg, re.S)
    if not size or not body:
        raise SystemExit(f"qr-sheet: qrencode gave no symbol for '{payload}'")
    return int(size.group(1)), body.group(1)


def card(code, course, x=0, y=0, standalone=True):
    modules, body = symbol(code["payload"])
    inner = modules - 2 * QUIET_MODULES
    total = SYMBOL_MM * modules / inner          # the symbol and its quiet zone, in mm
    # The smallest symbol (21 modules) has the widest quiet zone: every card keeps room for it,
    # so titles line up whatever the symbol's version.
    room = SYMBOL_MM * (21 + 2 * QUIET_MODULES) / 21
    sx, sy = (CARD_W - total) / 2, 3 + (room - total) / 2
    title, where, does = labels(code, course)
    lines = [f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" fill="#fff" stroke="#999" '
             f'stroke-width="0.3" stroke-dasharray="2 2"/>',
             f'<svg x="{sx:.3f}" y="{sy:.3f}" width="{total:.3f}" height="{total:.3f}" viewBox="0 0 {modules} {modules}" '
             f'shape-rendering="crispEdges">{body}</svg>']
    ty = 3 + room + 6
    lines.append(f'<text x="{CARD_W / 2}" y="{ty:.1f}" text-anchor="middle" font-family="{FONT}" font-size="7" '
                 f'font-weight="bold">{escape(title)}</text>')
    for i, t in enumerate((wrap(where, CARD_W - 10) + wrap(does, CARD_W - 10))[:4]):
        lines.append(f'<text x="5" y="{ty + 7.5 + i * 5.4:.1f}" font-family="{FONT}" font-size="4">{escape(t)}</text>')
    lines.append(f'<text x="{CARD_W - 4}" y="{CARD_H - 3}" text-anchor="end" font-family="{FONT}" font-size="3" '
                 f'fill="#666">QR {LEVEL} · {SYMBOL_MM} mm · {escape(code["payload"])}</text>')
    inside = "\n  ".join(lines)
    if standalone:
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CARD_W}mm" height="{CARD_H}mm" '
                f'viewBox="0 0 {CARD_W} {CARD_H}">\n  {inside}\n</svg>\n')
    return f'<svg x="{x}" y="{y}" width="{CARD_W}" height="{CARD_H}" viewBox="0 0 {CARD_W} {CARD_H}">\n  {inside}\n</svg>'


def text_mm(text, size):
    """About how wide `text` prints at font size `size` (mm): Hangul a full em, the rest less."""
    return sum(size * (0.9 if "\uac00" <= ch <= "\ud7a3" else 0.28 if ch == " " else 0.55) for ch in text)


def wrap(text, width_mm, size=4.0):
    """Lines that fit `width_mm` at font size `size`, broken at spaces."""
    out, line = [], ""
    for word in text.split(" "):
        if line and text_mm(f"{line} {word}", size) > width_mm:
            out.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return out + ([line] if line else [])


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--codes", required=True)
    a.add_argument("--course", required=True)
    a.add_argument("--out", required=True)
    args = a.parse_args()
    with open(args.codes, encoding="utf-8") as f:
        codes = json.load(f)
    with open(args.course, encoding="utf-8") as f:
        course = json.load(f)
    if not codes:
        raise SystemExit("qr-sheet: the game lists no codes")
    os.makedirs(os.path.join(args.out, "svg"), exist_ok=True)
    for old in os.listdir(args.out):
        if re.fullmatch(r"page-\d+\.svg", old):
            os.remove(os.path.join(args.out, old))
    for code in codes:
        if not re.fullmatch(r"[A-Za-z0-9]+", code["payload"]):
            raise SystemExit(f"qr-sheet: payload '{code['payload']}' is no plain name")
        with open(os.path.join(args.out, "svg", code["payload"] + ".svg"), "w", encoding="utf-8") as f:
            f.write(card(code, course))
    per_page = COLS * ROWS
    pages = []
    mx, my = (PAGE_W - COLS * CARD_W) / 2, (PAGE_H - ROWS * CARD_H) / 2
    for p in range(0, len(codes), per_page):
        cards = [card(c, course, mx + (i % COLS) * CARD_W, my + (i // COLS) * CARD_H, standalone=False)
                 for i, c in enumerate(codes[p:p + per_page])]
        name = os.path.join(args.out, f"page-{len(pages) + 1}.svg")
        with open(name, "w", encoding="utf-8") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{PAGE_W}mm" height="{PAGE_H}mm" '
                    f'viewBox="0 0 {PAGE_W} {PAGE_H}">\n<rect width="{PAGE_W}" height="{PAGE_H}" fill="#fff"/>\n'
                    + "\n".join(cards) + "\n</svg>\n")
        pages.append(name)
    pdf = os.path.join(args.out, "zootrail-qr.pdf")
    subprocess.run(["rsvg-convert", "-f", "pdf", "-o", pdf, *pages], check=True)
    print(f"qr-sheet: {len(codes)} codes on {len(pages)} A4 pages: {pdf} (one SVG per code in {os.path.join(args.out, 'svg')})")


if __name__ == "__main__":
    sys.exit(main())
