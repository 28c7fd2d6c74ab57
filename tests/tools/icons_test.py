#!/usr/bin/env python3
"""Checks `thalorin_make_assets --icons` on a render drawn here with known
geometry, in the default view's layout: a backdrop shading linearly down the
rows, a flat floor below row 420 whose edge blends into the backdrop, a noisy
body with four tentacles, a floor-coloured patch inside the body, flat markers
(one touching the body, one apart, and a black ball) and a noisy pebble apart.

    icons_test.py TOOL OUT_DIR

ImageMagick's convert moves the pictures between PNG and raw bytes.
"""
import random
import re
import subprocess
import sys
from pathlib import Path

SIZE = 600
FLOOR_TOP = 420
BACKDROP_TOP = (15, 20, 26)
BACKDROP_BOTTOM = (45, 60, 75)
FLOOR = (54, 33, 14)
BODY = (240, 250, 359, 449)  # x0, y0, x1, y1, inclusive
TENTACLES = [(x, 130, x + 7, 249) for x in (250, 280, 310, 340)]
PATCH = (290, 300, 309, 319)  # floor-coloured, inside the body
GREEN_MARKER = (372, 330, 14, (76, 178, 51))  # x, y, radius, colour: touches the body
CYAN_MARKER = (100, 300, 12, (0, 255, 255))
BALL = (500, 150, 25, (0, 0, 0))
PEBBLE = (480, 330, 8)  # x, y, radius: shaded like the body, but apart from it
ICON_SIZES = [16, 32, 48, 64, 128, 256]
MARGIN = 0.03  # of the icon's side, on each side


def inside(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def scene():
    noise = random.Random(7)
    pixels = bytearray()
    for y in range(SIZE):
        t = y / (SIZE - 1)
        backdrop = tuple(round(a + (b - a) * t) for a, b in zip(BACKDROP_TOP, BACKDROP_BOTTOM))
        for x in range(SIZE):
            colour = FLOOR if y >= FLOOR_TOP else backdrop
            if y == FLOOR_TOP - 1:
                colour = tuple((a + b) // 2 for a, b in zip(FLOOR, backdrop))
            pebble = (x - PEBBLE[0]) ** 2 + (y - PEBBLE[1]) ** 2 <= PEBBLE[2] ** 2
            if inside(BODY, x, y) or any(inside(t, x, y) for t in TENTACLES) or pebble:
                # Shading noise: never one colour over a few pixels.
                colour = tuple(c + noise.randint(-20, 20) for c in (170, 70, 80))
            if inside(PATCH, x, y):
                colour = FLOOR
            for cx, cy, r, disc in (GREEN_MARKER, CYAN_MARKER, BALL):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    colour = disc
            pixels += bytes(colour)
    return pixels


def write_png(path, pixels, size):
    subprocess.run(["convert", "-size", f"{size}x{size}", "-depth", "8", "rgb:-", str(path)],
                   input=bytes(pixels), check=True)


def read_rgba(path):
    info = subprocess.run(["identify", "-format", "%w %h %A", str(path)],
                          capture_output=True, text=True, check=True).stdout.split()
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"],
                         capture_output=True, check=True).stdout
    return int(info[0]), int(info[1]), info[2], raw


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, out = argv[1], Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    render = out / "scene.png"
    write_png(render, scene(), SIZE)
    icons = out / "icons"
    run = subprocess.run([tool, "--icons", str(render), str(icons)], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"FAIL: the tool exited {run.returncode}: {run.stderr}", file=sys.stderr)
        return 1

    # The square around the anemone: the body's and tentacles' box
    # (x 240..359, y 130..449: 320 high) with the margin, 320 / 0.94 = 340.4.
    match = re.search(r"square (\d+)x\d+\+(-?\d+)\+(-?\d+)", run.stdout)
    check(match, f"the tool names no square: {run.stdout}")
    side, left, top = (int(g) for g in match.groups()) if match else (0, 0, 0)
    check(abs(side - 341) <= 1 and abs(left - 129) <= 1 and abs(top - 119) <= 1,
          f"square {side}+{left}+{top}, expected about 341+129+119: the markers, the pebble "
          "or the floor's edge took part in it")

    for n in ICON_SIZES:
        path = icons / f"{n}x{n}" / "apps" / "thalorin.png"
        if not path.is_file():
            check(False, f"{path} is missing")
            continue
        w, h, alpha, _ = read_rgba(path)
        check((w, h, alpha) == (n, n, "True"), f"{path}: {w}x{h}, alpha {alpha}")

    w, _, _, raw = read_rgba(icons / "256x256" / "apps" / "thalorin.png")

    def pixel(x, y):
        i = (y * w + x) * 4
        return tuple(raw[i:i + 4])

    def icon_point(x, y):
        return int((x + 0.5 - left) * 256 / side), int((y + 0.5 - top) * 256 / side)

    for corner in [(0, 0), (255, 0), (0, 255), (255, 255)]:
        check(pixel(*corner)[3] == 0, f"corner {corner} is not transparent: {pixel(*corner)}")
    body = pixel(*icon_point(265, 400))
    check(body[3] == 255 and body[0] > body[1] + 60, f"the body is not opaque red: {body}")
    patch = pixel(*icon_point(300, 310))
    check(patch[3] == 255, f"the floor-coloured patch inside the body is not filled: {patch}")
    tentacle = pixel(*icon_point(313, 190))
    check(tentacle[3] == 255, f"a tentacle is not opaque: {tentacle}")
    between = pixel(*icon_point(270, 190))
    check(between[3] == 0, f"the backdrop between two tentacles is not transparent: {between}")
    # The scene's red is 190 at most, and the icon brings its brightest to white.
    check(body[0] > 190, f"the icon is not brightened: {body}")
    marked = [(x, y) for y in range(256) for x in range(256)
              if pixel(x, y)[3] > 64 and pixel(x, y)[1] > pixel(x, y)[0] + 40]
    check(not marked, f"marker colour left at {marked[:5]}")

    # The tentacles, 8 of the 341 pixels across, cover 0.375 of a pixel of the
    # 16 px icon; they must not fade to a trace there.
    w16, _, _, raw16 = read_rgba(icons / "16x16" / "apps" / "thalorin.png")
    crown_rows = range(int((130 - top) * 16 / side) + 1, int((250 - top) * 16 / side))
    crown = max(raw16[(y * w16 + x) * 4 + 3] for y in crown_rows for x in range(16))
    check(crown >= 160, f"the crown of the 16 px icon is faint: alpha {crown} at most")

    # A picture of something else is refused with a reason.
    noise = random.Random(9)
    write_png(out / "other.png", bytes(noise.randrange(256) for _ in range(64 * 64 * 3)), 64)
    other = subprocess.run([tool, "--icons", str(out / "other.png"), str(out / "other")],
                           capture_output=True, text=True)
    check(other.returncode == 1 and "backdrop" in other.stderr,
          f"a picture of noise: exit {other.returncode}, {other.stderr.strip()}")
    check(not (out / "other").exists(), "icons were written from a picture of noise")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
