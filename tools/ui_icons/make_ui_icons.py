#!/usr/bin/env python3
"""Draws the settings icons (sound, music, haptics, gear, close) as anti-aliased PNGs into
content/Resources/Sprites/UI. Shapes are signed-distance tests, supersampled 4x4."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "common"))
from raster import seg, write_png  # noqa: E402

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Resources", "Sprites", "UI")


def speaker(x, y):
    body = 0.20 <= x <= 0.36 and 0.40 <= y <= 0.60
    cone = 0.36 <= x <= 0.52 and abs(y - 0.5) <= 0.10 + (x - 0.36) * 1.1
    return body or cone


def waves(x, y):
    r = math.hypot(x - 0.50, y - 0.5)
    a = abs(math.atan2(y - 0.5, x - 0.50))
    return x > 0.56 and a < 0.9 and (abs(r - 0.17) < 0.035 or abs(r - 0.29) < 0.035)


def note(x, y):
    head1 = math.hypot((x - 0.34) / 1.25, y - 0.70) < 0.085
    head2 = math.hypot((x - 0.66) / 1.25, y - 0.62) < 0.085
    stem1 = 0.40 <= x <= 0.45 and 0.26 <= y <= 0.70
    stem2 = 0.72 <= x <= 0.77 and 0.18 <= y <= 0.62
    beam = seg(x, y, 0.425, 0.28, 0.745, 0.20) < 0.045
    return head1 or head2 or stem1 or stem2 or beam


def rounded_box(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) <= r


def phone(x, y):
    # A handset outline with a button dot below its screen.
    outer = rounded_box(x, y, 0.37, 0.18, 0.63, 0.82, 0.06)
    screen = rounded_box(x, y, 0.42, 0.24, 0.58, 0.68, 0.02)
    button = math.hypot(x - 0.5, y - 0.75) < 0.03
    return outer and not screen and not button


def zigzag(x, y, x0, dx):
    pts = [(x0, 0.32), (x0 + dx, 0.42), (x0, 0.52), (x0 + dx, 0.62), (x0, 0.72)]
    return any(seg(x, y, *pts[i], *pts[i + 1]) < 0.028 for i in range(len(pts) - 1))


def buzz(x, y):
    # The shaking lines either side of the handset.
    return zigzag(x, y, 0.29, -0.07) or zigzag(x, y, 0.71, 0.07)


def slash(x, y):
    return seg(x, y, 0.18, 0.18, 0.82, 0.82) < 0.05


def gear(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    a = math.atan2(y - 0.5, x - 0.5)
    teeth = 0.30 + 0.08 * (1 if math.cos(8 * a) > 0.2 else 0)
    return 0.12 < r < teeth


def close(x, y):
    return seg(x, y, 0.28, 0.28, 0.72, 0.72) < 0.06 or seg(x, y, 0.28, 0.72, 0.72, 0.28) < 0.06


def dot(x, y):
    return math.hypot(x - 0.5, y - 0.5) < 0.42


def chevron(x, y):
    return seg(x, y, 0.36, 0.2, 0.66, 0.5) < 0.09 or seg(x, y, 0.66, 0.5, 0.36, 0.8) < 0.09


def draw(name, inside, colour=(255, 255, 255)):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    if inside((px + (sx + 0.5) / 4) / SIZE, (py + (sy + 0.5) / 4) / SIZE):
                        hits += 1
            row += [colour[0], colour[1], colour[2], hits * 255 // 16]
        rows.append(row)
    write_png(os.path.join(OUT, name + ".png"), rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    draw("SoundOn", lambda x, y: speaker(x, y) or waves(x, y))
    draw("SoundOff", lambda x, y: (speaker(x, y) and not slash(x, y) and seg(x, y, 0.18, 0.18, 0.82, 0.82) > 0.09) or slash(x, y))
    draw("MusicOn", note)
    draw("MusicOff", lambda x, y: (note(x, y) and seg(x, y, 0.18, 0.18, 0.82, 0.82) > 0.09) or slash(x, y))
    draw("HapticsOn", lambda x, y: phone(x, y) or buzz(x, y))
    draw("HapticsOff", lambda x, y: (phone(x, y) and seg(x, y, 0.18, 0.18, 0.82, 0.82) > 0.09) or slash(x, y))
    draw("Gear", gear)
    draw("Close", close)
    draw("Dot", dot)
    draw("ChevronRight", chevron)
    draw("ChevronLeft", lambda x, y: chevron(1.0 - x, y))
    return 0


if __name__ == "__main__":
    sys.exit(main())
