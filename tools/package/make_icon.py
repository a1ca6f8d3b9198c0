#!/usr/bin/env python3
"""Draws the desktop icon (a rope swinging from a hook, a figure on its end, two followers)
as an anti-aliased 256x256 PNG into packaging/linux/ropeswarm.png. Supersampled 4x4."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "common"))
from raster import seg, write_png  # noqa: E402

SIZE = 256
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "linux", "ropeswarm.png")


def rounded_square(x, y):
    r = 0.18
    qx, qy = max(abs(x - 0.5) - (0.46 - r), 0.0), max(abs(y - 0.5) - (0.46 - r), 0.0)
    return math.hypot(qx, qy) <= r


def figure(x, y, cx, cy, s):
    head = math.hypot(x - cx, y - (cy - 0.09 * s)) < 0.045 * s
    body = seg(x, y, cx, cy - 0.04 * s, cx, cy + 0.07 * s) < 0.03 * s
    legs = min(seg(x, y, cx, cy + 0.07 * s, cx - 0.05 * s, cy + 0.15 * s),
               seg(x, y, cx, cy + 0.07 * s, cx + 0.05 * s, cy + 0.15 * s)) < 0.025 * s
    return head or body or legs


def colour(x, y):
    """Back-to-front: returns (r, g, b, a) of the topmost shape at (x, y)."""
    if not rounded_square(x, y):
        return (0, 0, 0, 0)
    sky = (int(40 + 60 * y), int(120 + 70 * y), 230, 255)
    c = sky
    if y > 0.82:
        c = (70, 170, 90, 255)
    if seg(x, y, 0.70, 0.14, 0.44, 0.50) < 0.012:
        c = (250, 240, 210, 255)
    if math.hypot(x - 0.70, y - 0.14) < 0.03:
        c = (255, 200, 60, 255)
    if figure(x, y, 0.42, 0.58, 1.0):
        c = (255, 120, 40, 255)
    for fx in (0.22, 0.30):
        if figure(x, y, fx, 0.72, 0.8):
            c = (255, 170, 90, 255)
    return c


def main():
    n = 4
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            acc = [0, 0, 0, 0]
            for sj in range(n):
                for si in range(n):
                    r, g, b, a = colour((i + (si + 0.5) / n) / SIZE, (j + (sj + 0.5) / n) / SIZE)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3]
            row += [acc[0] // a, acc[1] // a, acc[2] // a, a // (n * n)] if a else [0, 0, 0, 0]
        rows.append(row)
    write_png(OUT, rows)


if __name__ == "__main__":
    main()
