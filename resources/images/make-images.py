#!/usr/bin/env python3
"""Draws Brim Tone's own images: block.png, play.png, save.png, trash.png and the application icon brimtone.png,
next to this script.

Pure Python (no imaging library): shapes are polygons, rasterised with 4 x 4 supersampling for smooth edges.
Run it again after changing a design; the output is the same on every machine.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom of (r, g, b, a) tuples, 0-255."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(polygon, x, y):
    """Even-odd test of a point against a closed polygon of (x, y) vertices, y down."""
    result = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def coverage(polygon, px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(polygon, px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def over(dst, color, alpha):
    """Paints color at the given alpha over dst, both as (r, g, b, a) 0-255, not premultiplied."""
    sa = alpha * color[3] / 255
    da = dst[3] / 255
    oa = sa + da * (1 - sa)
    if oa == 0:
        return (0, 0, 0, 0)
    mix = [(color[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)]
    return tuple(round(c) for c in mix) + (round(oa * 255),)


def canvas(width, height, fill=(0, 0, 0, 0)):
    return [[fill] * width for _ in range(height)]


def paint(pixels, polygon, color):
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    for py in range(max(0, int(min(ys))), min(len(pixels), int(max(ys)) + 1)):
        for px in range(max(0, int(min(xs))), min(len(pixels[0]), int(max(xs)) + 1)):
            c = coverage(polygon, px, py)
            if c > 0:
                pixels[py][px] = over(pixels[py][px], color, c)


def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def block():
    """The face of every block: a soft light panel, lit from above, with a faint shine along the top."""
    size = 50
    pixels = canvas(size, size)
    for y in range(size):
        t = y / (size - 1)
        shade = round(252 - 26 * t)
        pixels[y] = [(shade, shade, min(255, shade + 3), 255)] * size
    paint(pixels, rect(0, 1, size, 1), (255, 255, 255, 150))
    paint(pixels, rect(0, size - 2, size, 1), (190, 190, 198, 90))
    return size, size, pixels


def play():
    """A right-pointing triangle, dark slate on transparent."""
    size = 16
    pixels = canvas(size, size)
    paint(pixels, [(4.5, 2.5), (13.5, 8.0), (4.5, 13.5)], (52, 58, 70, 255))
    return size, size, pixels


def save():
    """An arrow down into an open tray: the sound goes into a file."""
    size = 16
    pixels = canvas(size, size)
    ink = (52, 58, 70, 255)
    paint(pixels, rect(6.5, 1.5, 3, 6), ink)
    paint(pixels, [(3.5, 7.0), (12.5, 7.0), (8.0, 11.5)], ink)
    tray = [(1.5, 10.0), (3.5, 10.0), (3.5, 12.5), (12.5, 12.5), (12.5, 10.0), (14.5, 10.0), (14.5, 14.5), (1.5, 14.5)]
    paint(pixels, tray, ink)
    return size, size, pixels


def trash():
    """A bin with a lid and a handle, ribbed, in slate grey: where blocks are thrown away."""
    size = 64
    pixels = canvas(size, size)
    ink = (88, 96, 110, 255)
    light = (150, 158, 172, 255)
    paint(pixels, [(14.0, 19.0), (50.0, 19.0), (46.5, 60.0), (17.5, 60.0)], ink)
    paint(pixels, [(17.0, 22.0), (47.0, 22.0), (44.0, 57.0), (20.0, 57.0)], light)
    for x in (24.0, 31.0, 38.0):
        paint(pixels, [(x, 26.0), (x + 2.5, 26.0), (x + 2.5 - (x - 30.75) * 0.08, 53.0), (x - (x - 30.75) * 0.08, 53.0)], ink)
    paint(pixels, rect(10.0, 11.0, 44.0, 5.0), ink)
    paint(pixels, [(25.0, 11.0), (25.0, 5.0), (39.0, 5.0), (39.0, 11.0), (36.0, 11.0), (36.0, 8.0), (28.0, 8.0), (28.0, 11.0)], ink)
    return size, size, pixels


def rounded_rect(x, y, w, h, r, steps=8):
    """A rectangle with quarter circles of radius r for corners, as a polygon."""
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    points = []
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def sine_stroke(x0, x1, middle, amplitude, width, steps=48):
    """One period of a sine from x0 to x1 as a band `width` thick, measured upright."""
    xs = [x0 + (x1 - x0) * i / steps for i in range(steps + 1)]
    ys = [middle - amplitude * math.sin(2 * math.pi * (x - x0) / (x1 - x0)) for x in xs]
    upper = [(x, y - width / 2) for x, y in zip(xs, ys)]
    lower = [(x, y + width / 2) for x, y in zip(xs, ys)]
    return upper + lower[::-1]


def icon():
    """The application's icon: three coloured blocks rising on a dark tile, one period of a wave above them."""
    size = 128
    pixels = canvas(size, size)
    paint(pixels, rounded_rect(6, 6, 116, 116, 24), (38, 44, 60, 255))
    for x, height, color in ((20, 26, (51, 115, 217)), (50, 42, (38, 166, 77)), (80, 58, (242, 140, 51))):
        paint(pixels, rounded_rect(x, 106 - height, 28, height, 5), color + (255,))
    paint(pixels, sine_stroke(18, 110, 30, 10, 6), (245, 245, 250, 255))
    return size, size, pixels


if __name__ == "__main__":
    for name, draw in (("block", block), ("play", play), ("save", save), ("trash", trash), ("brimtone", icon)):
        width, height, pixels = draw()
        write_png(os.path.join(HERE, name + ".png"), width, height, pixels)
