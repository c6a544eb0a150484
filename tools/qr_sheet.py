#!/usr/bin/env python3
"""The QR sheet: every code the game reads, print-ready, to hang in the park.

    qr_sheet.py --codes CODES.json --course content/course.json --out DIR
                [--site https://YOUR-SITE/] [--pictures DIR]

CODES.json is the game's own list (`zootrail-headless codes`); the course gives each station's
animal and each mission's spot. Writes:
  - DIR/svg/PAYLOAD.svg, one visitor card per code (what to do, the animal's picture, the code),
    DIR/page-N.svg (four cards on an A4 page) and DIR/zootrail-qr.pdf (the pages);
  - DIR/zootrail-placement.pdf: the installer's sheet, where each card hangs and what it does;
  - DIR/zootrail-poster.pdf: the entrance poster, the game's address as a code and an invitation.
With --site, each card's code is the game's address with the code in it (SITE?code=PAYLOAD), so a
phone's own camera opens the game; the game's scanner reads that address and the bare code alike.
Without it the cards carry the bare codes and no poster is made. --pictures names a folder of
the game's animal drawings (ANIMAL.svg; made by hosts/web/tools/pictures.mjs).
Each symbol is 64 mm wide with a quiet zone of four modules, at error-correction level H (about
30 % of the symbol may be worn or dirty), encoded by Debian's qrencode; the PDFs are made by
rsvg-convert.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import urllib.parse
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


def visitor_line(code):
    """What the visitor does with a card, in a line or two."""
    use = code["use"]
    if use == "station":
        return "게임의 QR 스캔으로 찍어 주세요. 휴대폰 카메라로 찍으면 게임이 열려요."
    if use == "recovery":
        return "하트를 모두 잃었나요? 게임의 QR 스캔으로 찍으면 다시 살아나요."
    return "미션 모드에서 게임의 QR 스캔으로 찍어 주세요."


def visitor_title(code, course):
    use, n = code["use"], code["number"]
    if use == "station":
        animal = next((s.get("animal", "") for s in course.get("stations", []) if s.get("station") == n), "")
        return f"{n}번 역 · {animal}"
    if use == "mission":
        return f"미션 {n}"
    if use == "step":
        return "미션 5 · 출발" if n == 2 else "미션 5 · 도착"
    return "다시 살아나기"


def animal_of(code):
    """The animal a station code belongs to ("rabbit1" -> "rabbit"), or None."""
    return re.match(r"[a-z]+", code["payload"]).group(0) if code["use"] == "station" else None


def encoded(code, site):
    """What the card's symbol holds: the game's address with the code, or the bare code."""
    if not site:
        return code["payload"]
    return site + "?" + urllib.parse.urlencode({"code": code["payload"]})


def picture(pictures, animal, x, y, size):
    """The animal's drawing placed at (x, y), `size` mm square; nothing without one."""
    if not pictures or not animal:
        return ""
    f = os.path.join(pictures, animal + ".svg")
    if not os.path.exists(f):
        return ""
    with open(f, encoding="utf-8") as h:
        inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", h.read().strip())
    return (f'<svg x="{x:.3f}" y="{y:.3f}" width="{size}" height="{size}" viewBox="0 0 512 512">{inner}</svg>')


def card(code, course, x=0, y=0, standalone=True, site=None, pictures=None):
    """The visitor side: what the card is, the animal, the code, a line of what to do."""
    modules, body = symbol(encoded(code, site))
    inner = modules - 2 * QUIET_MODULES
    total = SYMBOL_MM * modules / inner          # the symbol and its quiet zone, in mm
    pic = 26
    sx, sy = (CARD_W - total) / 2, 12 + pic + (CARD_H - 12 - pic - 18 - total) / 2
    lines = [f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" fill="#fff" stroke="#999" '
             f'stroke-width="0.3" stroke-dasharray="2 2"/>',
             f'<text x="{CARD_W / 2}" y="10" text-anchor="middle" font-family="{FONT}" font-size="7" '
             f'font-weight="bold">{escape(visitor_title(code, course))}</text>',
             picture(pictures, animal_of(code), (CARD_W - pic) / 2, 12, pic),
             f'<svg x="{sx:.3f}" y="{sy:.3f}" width="{total:.3f}" height="{total:.3f}" viewBox="0 0 {modules} {modules}" '
             f'shape-rendering="crispEdges">{body}</svg>']
    for i, t in enumerate(wrap(visitor_line(code), CARD_W - 10, 4.2)[:2]):
        lines.append(f'<text x="{CARD_W / 2}" y="{CARD_H - 13 + i * 5.4:.1f}" text-anchor="middle" font-family="{FONT}" '
                     f'font-size="4.2">{escape(t)}</text>')
    lines.append(f'<text x="{CARD_W - 4}" y="{CARD_H - 3}" text-anchor="end" font-family="{FONT}" font-size="2.6" '
                 f'fill="#888">{escape(code["payload"])}</text>')
    inside = "\n  ".join(l for l in lines if l)
    if standalone:
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CARD_W}mm" height="{CARD_H}mm" '
                f'viewBox="0 0 {CARD_W} {CARD_H}">\n  {inside}\n</svg>\n')
    return f'<svg x="{x}" y="{y}" width="{CARD_W}" height="{CARD_H}" viewBox="0 0 {CARD_W} {CARD_H}">\n  {inside}\n</svg>'


def placement_pages(codes, course):
    """The installer's sheet: one row per card, where it hangs and what it does (A4 pages)."""
    rows_per_page, top, row_h = 12, 30, 21
    pages = []
    for p in range(0, len(codes), rows_per_page):
        out = [f'<rect width="{PAGE_W}" height="{PAGE_H}" fill="#fff"/>',
               f'<text x="15" y="18" font-family="{FONT}" font-size="7" font-weight="bold">QR 카드 설치 안내 '
               f'({p // rows_per_page + 1}/{(len(codes) + rows_per_page - 1) // rows_per_page})</text>']
        for i, code in enumerate(codes[p:p + rows_per_page]):
            title, where, does = labels(code, course)
            y = top + i * row_h
            out.append(f'<line x1="15" y1="{y - 5}" x2="{PAGE_W - 15}" y2="{y - 5}" stroke="#bbb" stroke-width="0.3"/>')
            out.append(f'<text x="15" y="{y}" font-family="{FONT}" font-size="4.6" font-weight="bold">'
                       f'□ {escape(title)}</text>')
            for k, t in enumerate((wrap(where, PAGE_W - 40, 3.8) + wrap(does, PAGE_W - 40, 3.8))[:3]):
                out.append(f'<text x="22" y="{y + 5.2 + k * 4.6:.1f}" font-family="{FONT}" font-size="3.8">{escape(t)}</text>')
        out.append(f'<text x="15" y="{PAGE_H - 12}" font-family="{FONT}" font-size="3.4" fill="#555">'
                   f'{escape("가슴 높이(1.0–1.5 m)에, 비를 피해, 카드의 흰 테두리를 가리지 말고 겁니다. 건 뒤 휴대폰으로 하나씩 찍어 확인하세요.")}</text>')
        pages.append(page_svg(out))
    return pages


def poster(site):
    """The entrance poster: the game's name, a one-line invitation, the address as a code."""
    modules, body = symbol(site)
    size = 120
    x, y = (PAGE_W - size) / 2, 92
    out = [f'<rect width="{PAGE_W}" height="{PAGE_H}" fill="#fff"/>',
           f'<text x="{PAGE_W / 2}" y="52" text-anchor="middle" font-family="{FONT}" font-size="20" font-weight="bold">동물원 탐험대</text>',
           f'<text x="{PAGE_W / 2}" y="74" text-anchor="middle" font-family="{FONT}" font-size="8">'
           f'{escape("휴대폰 카메라로 찍고 일곱 동물을 찾아 떠나요!")}</text>',
           f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="0 0 {modules} {modules}" shape-rendering="crispEdges">{body}</svg>',
           f'<text x="{PAGE_W / 2}" y="{y + size + 14}" text-anchor="middle" font-family="{FONT}" font-size="6">{escape(site)}</text>',
           f'<text x="{PAGE_W / 2}" y="{y + size + 26}" text-anchor="middle" font-family="{FONT}" font-size="4.5" fill="#555">'
           f'{escape("위치 정보와 카메라를 허락해 주세요. 한 번 열면 인터넷이 약한 곳에서도 놀 수 있어요.")}</text>']
    return page_svg(out)


def page_svg(parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{PAGE_W}mm" height="{PAGE_H}mm" '
            f'viewBox="0 0 {PAGE_W} {PAGE_H}">\n' + "\n".join(parts) + "\n</svg>\n")


def pdf(svgs, out, name):
    """The pages as one PDF (rsvg-convert), from SVG files written beside it."""
    files = []
    for i, text in enumerate(svgs, 1):
        f = os.path.join(out, f"{name}-{i}.svg")
        with open(f, "w", encoding="utf-8") as h:
            h.write(text)
        files.append(f)
    target = os.path.join(out, f"zootrail-{name}.pdf")
    subprocess.run(["rsvg-convert", "-f", "pdf", "-o", target, *files], check=True)
    return target


def site_address(text):
    """The game's address as the cards carry it: https (or http for a local test), ending in /."""
    u = urllib.parse.urlparse(text)
    if u.scheme not in ("https", "http") or not u.netloc or u.query or u.fragment:
        raise SystemExit(f"qr-sheet: --site {text}: give the game's address, e.g. https://park.example.kr/")
    return text if text.endswith("/") else text + "/"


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
    a.add_argument("--site", help="the game's address (https://...): the cards' codes open it")
    a.add_argument("--pictures", help="a folder of the animals' drawings, ANIMAL.svg")
    args = a.parse_args()
    with open(args.codes, encoding="utf-8") as f:
        codes = json.load(f)
    with open(args.course, encoding="utf-8") as f:
        course = json.load(f)
    if not codes:
        raise SystemExit("qr-sheet: the game lists no codes")
    site = site_address(args.site) if args.site else None
    os.makedirs(os.path.join(args.out, "svg"), exist_ok=True)
    for old in os.listdir(args.out):
        if re.fullmatch(r"(page|placement|poster)-\d+\.svg", old):
            os.remove(os.path.join(args.out, old))
    for i, code in enumerate(codes, 1):
        if not re.fullmatch(r"[A-Za-z0-9]+", code["payload"]):
            raise SystemExit(f"qr-sheet: payload '{code['payload']}' is no plain name")
        print(f"qr-sheet: card {i}/{len(codes)}: {code['payload']}", file=sys.stderr, flush=True)
        with open(os.path.join(args.out, "svg", code["payload"] + ".svg"), "w", encoding="utf-8") as f:
            f.write(card(code, course, site=site, pictures=args.pictures))
    per_page = COLS * ROWS
    pages = []
    mx, my = (PAGE_W - COLS * CARD_W) / 2, (PAGE_H - ROWS * CARD_H) / 2
    for p in range(0, len(codes), per_page):
        print(f"qr-sheet: page {len(pages) + 1}/{(len(codes) + per_page - 1) // per_page}", file=sys.stderr, flush=True)
        cards = [card(c, course, mx + (i % COLS) * CARD_W, my + (i // COLS) * CARD_H, standalone=False,
                      site=site, pictures=args.pictures)
                 for i, c in enumerate(codes[p:p + per_page])]
        name = os.path.join(args.out, f"page-{len(pages) + 1}.svg")
        with open(name, "w", encoding="utf-8") as f:
            f.write(page_svg([f'<rect width="{PAGE_W}" height="{PAGE_H}" fill="#fff"/>', *cards]))
        pages.append(name)
    print("qr-sheet: the PDFs", file=sys.stderr, flush=True)
    sheet = os.path.join(args.out, "zootrail-qr.pdf")
    subprocess.run(["rsvg-convert", "-f", "pdf", "-o", sheet, *pages], check=True)
    placement = pdf(placement_pages(codes, course), args.out, "placement")
    made = [sheet, placement]
    if site:
        made.append(pdf([poster(site)], args.out, "poster"))
    else:
        print("qr-sheet: no --site: the cards carry the bare codes (a phone's own camera shows a word) and no "
              "entrance poster is made; give --site https://YOUR-SITE/ for the visitors' signs", file=sys.stderr)
    print(f"qr-sheet: {len(codes)} codes on {len(pages)} A4 pages: {', '.join(made)} "
          f"(one SVG per code in {os.path.join(args.out, 'svg')})")


if __name__ == "__main__":
    sys.exit(main())
