#!/usr/bin/env python3
"""Draws the product images: the mark (a white dot and a slanted white bar on
the brand purple), the logo (the mark followed by the name), the app icon and
the 32 x 32 window icon. Shapes are signed-distance fields, so every size is
drawn from the same geometry with smooth edges and no image library.

Writes ui/public/*.png and src/app/window-icon.rgba (raw RGBA, rows from the top).
With --app-icon SIZE FILE it writes only the app icon, SIZE pixels square, to
FILE (the desktop's icon theme wants it at several sizes).
"""

import argparse
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
PURPLE = (0x38, 0x01, 0x5F)
WHITE = (0xFF, 0xFF, 0xFF)

# The mark in unit coordinates (y grows downwards).
DOT_CENTRE, DOT_RADIUS = (0.31, 0.69), 0.10
BAR_FROM, BAR_TO, BAR_HALF_WIDTH = (0.47, 0.77), (0.71, 0.25), 0.085
BADGE_CORNER = 0.22

# Stroke outlines of the name's letters in a box 0.8 wide and 1 high.
LETTERS = {
    "Z": [((0, 0), (0.8, 0)), ((0.8, 0), (0, 1)), ((0, 1), (0.8, 1))],
    "U": [((0, 0), (0, 0.72)), ((0, 0.72), (0.22, 1)), ((0.22, 1), (0.58, 1)),
          ((0.58, 1), (0.8, 0.72)), ((0.8, 0.72), (0.8, 0))],
    "M": [((0, 1), (0, 0)), ((0, 0), (0.4, 0.62)), ((0.4, 0.62), (0.8, 0)), ((0.8, 0), (0.8, 1))],
    "E": [((0, 0), (0, 1)), ((0, 0), (0.72, 0)), ((0, 0.5), (0.6, 0.5)), ((0, 1), (0.72, 1))],
    "L": [((0, 0), (0, 1)), ((0, 1), (0.72, 1))],
    "I": [((0, 0), (0, 1))],
}


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length_squared = dx * dx + dy * dy
    t = 0.0 if length_squared == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length_squared))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def rounded_square_distance(px, py, size, corner):
    half = size / 2
    qx = abs(px - half) - (half - corner)
    qy = abs(py - half) - (half - corner)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - corner


def coverage(distance):
    """Share of a pixel inside a shape whose edge is `distance` pixels away."""
    return max(0.0, min(1.0, 0.5 - distance))


def mark_distance(px, py, size, left=0.0):
    ux, uy = (px - left) / size, py / size
    dot = math.hypot(ux - DOT_CENTRE[0], uy - DOT_CENTRE[1]) - DOT_RADIUS
    bar = segment_distance(ux, uy, BAR_FROM, BAR_TO) - BAR_HALF_WIDTH
    return min(dot, bar) * size


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def draw_mark(size, badge_corner):
    """Rows of RGBA pixels: the badge (rounded or square) with the white mark."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            badge = 1.0 if badge_corner == 0 else coverage(
                rounded_square_distance(px, py, size, badge_corner * size))
            colour = blend(PURPLE, WHITE, coverage(mark_distance(px, py, size)))
            row.append(colour + (round(255 * badge),))
        rows.append(row)
    return rows


def draw_logo(width, height):
    mark = draw_mark(height, BADGE_CORNER)
    letter_height = height * 0.5
    letter_width = letter_height * 0.8
    stroke_half = height * 0.055
    top = (height - letter_height) / 2
    strokes = []
    x = height + height * 0.22
    for letter in "ZUMELI":
        for (ax, ay), (bx, by) in LETTERS[letter]:
            strokes.append(((x + ax * letter_height, top + ay * letter_height),
                            (x + bx * letter_height, top + by * letter_height)))
        x += (letter_width if letter != "I" else 0) + letter_height * 0.34
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if x < height:
                row.append(mark[y][x])
                continue
            px, py = x + 0.5, y + 0.5
            distance = min(segment_distance(px, py, a, b) for a, b in strokes) - stroke_half
            row.append(PURPLE + (round(255 * coverage(distance)),))
        rows.append(row)
    return rows


def png_bytes(rows, with_alpha):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel if with_alpha else pixel[:3])
    colour_type = 6 if with_alpha else 2

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def app_icon(size):
    return png_bytes(draw_mark(size, 0), with_alpha=False)


def write_product_images():
    public = ROOT / "ui" / "public"
    public.mkdir(parents=True, exist_ok=True)
    mark = png_bytes(draw_mark(128, BADGE_CORNER), with_alpha=True)
    logo = png_bytes(draw_logo(567, 128), with_alpha=True)
    (public / "zumeli-mark.png").write_bytes(mark)
    (public / "zumeli-badge-squircle.png").write_bytes(mark)
    (public / "zumeli-logo.png").write_bytes(logo)
    (public / "zumeli-logo-transparent.png").write_bytes(logo)
    (public / "zumeli-app-icon.png").write_bytes(app_icon(1024))
    window_icon = draw_mark(32, 0)
    (ROOT / "src" / "app" / "window-icon.rgba").write_bytes(
        bytes(channel for row in window_icon for pixel in row for channel in pixel))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app-icon", nargs=2, metavar=("SIZE", "FILE"))
    arguments = parser.parse_args()
    if arguments.app_icon is None:
        write_product_images()
        return
    size, file = arguments.app_icon
    pathlib.Path(file).write_bytes(app_icon(int(size)))


if __name__ == "__main__":
    main()
