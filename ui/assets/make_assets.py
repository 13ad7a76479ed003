#!/usr/bin/env python3
"""Draws the window's icon and logo: a kestrel hovering over a question mark.

Run from anywhere; it rewrites the committed files beside itself:

  kestrelon.ico   16 x 16, 24 bits per pixel, with a 256-entry colour table and an
                  AND mask (1,918 bytes), the window's icon
  logo.bmp        106 x 93, 24 bits per pixel, uncompressed (29,814 bytes)
  kestrelon.png   128 x 128 RGBA, the icon of the desktop entry

The build only embeds the results; this script is for whoever redraws them, and needs
nothing but Python 3's standard library. With --installer FOLDER it writes instead the
Windows installer wizard's two pictures into FOLDER, which the build makes this way:

  installer-header.bmp    150 x 57, the band at the top of the inner pages
  installer-welcome.bmp   164 x 314, the left of the welcome and finish pages
 Shapes are filled with 4 x 4 supersampling
in a 100 x 100 design space scaled to each image.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SKY_TOP = (198, 226, 247)
SKY_BOTTOM = (244, 249, 253)
GRASS = (120, 170, 90)
NAVY = (0, 0, 128)
RUFOUS = (196, 102, 44)
RUFOUS_DARK = (140, 66, 28)
WING_TIP = (52, 40, 36)
GREY_HEAD = (128, 136, 150)
CREAM = (246, 228, 196)
TAIL_BAND = (30, 26, 26)
BEAK = (244, 196, 60)
BADGE = (250, 238, 200)
BADGE_RIM = (0, 0, 128)


# --- shapes: each returns a function (x, y) -> bool in design units -------------

def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def ring_arc(cx, cy, outer, inner, start, end):
    """The part of a ring between two angles, degrees counter-clockwise from east
    with y pointing down the image (so 90 is up)."""
    def inside(x, y):
        dx, dy = x - cx, cy - y
        r = math.hypot(dx, dy)
        if not inner <= r <= outer:
            return False
        a = math.degrees(math.atan2(dy, dx)) % 360
        lo, hi = start % 360, end % 360
        return lo <= a <= hi if lo <= hi else a >= lo or a <= hi
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def moved(shape, dx, dy, scale=1.0, ox=50.0, oy=50.0):
    """shape scaled about (ox, oy), then moved by (dx, dy)."""
    return lambda x, y: shape(ox + (x - dx - ox) / scale, oy + (y - dy - oy) / scale)


# --- the kestrel, hovering, seen from below and in front -------------------------

def kestrel():
    """(colour, shape) layers, back to front, in a 100 x 100 box."""
    def mirrored(points):
        return [(100 - x, y) for x, y in points]

    wing = [(47, 41), (38, 33), (27, 28), (15, 28), (4, 32), (13, 35), (22, 40), (33, 46), (44, 51)]
    tip = [(15, 28), (4, 32), (13, 35), (19, 34), (21, 29)]
    bars = [(27, 28), (22, 40), (24.5, 41.2), (29.5, 28.9)]
    tail = polygon([(46.5, 54), (53.5, 54), (60, 75), (40, 75)])
    tail_end = ellipse(50, 75, 10, 3)
    band = polygon([(40.6, 70), (59.4, 70), (59.9, 73), (40.1, 73)])
    body = ellipse(50, 46, 6.5, 11)
    chest = ellipse(50, 48, 3.8, 7.5)
    head = ellipse(50, 33.5, 4.8, 4.6)
    beak = polygon([(49, 36.2), (51, 36.2), (50, 38.6)])
    streak_l = polygon([(47.2, 33), (48.4, 33), (48, 37.5), (47, 37)])
    streak_r = polygon([(52.8, 33), (51.6, 33), (52, 37.5), (53, 37)])
    return [
        (RUFOUS, tail), (RUFOUS, tail_end), (TAIL_BAND, band),
        (RUFOUS, polygon(wing)), (RUFOUS, polygon(mirrored(wing))),
        (RUFOUS_DARK, polygon(bars)), (RUFOUS_DARK, polygon(mirrored(bars))),
        (WING_TIP, polygon(tip)), (WING_TIP, polygon(mirrored(tip))),
        (RUFOUS_DARK, body), (CREAM, chest),
        (GREY_HEAD, head), (TAIL_BAND, streak_l), (TAIL_BAND, streak_r), (BEAK, beak),
    ]


def question_mark():
    hook = ring_arc(50, 22, 16, 9, -60, 200)
    stem = polygon([(53.3, 30), (58.8, 33.5), (54, 42), (54, 52), (46, 52), (46, 40)])
    dot = ellipse(50, 62, 5, 5)
    return union(hook, stem, dot)


# --- rendering ----------------------------------------------------------------------

def render(width, height, background, layers, samples=4):
    """RGB rows, top to bottom. background(x, y) gives the colour under the layers;
    layers are (colour, shape) in design units (100 across the longer side)."""
    unit = 100.0 / max(width, height)
    pad_x = (100.0 - width * unit) / 2
    pad_y = (100.0 - height * unit) / 2
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            total = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = pad_x + (px + (sx + 0.5) / samples) * unit
                    y = pad_y + (py + (sy + 0.5) / samples) * unit
                    colour = background(x, y)
                    for layer_colour, shape in layers:
                        if shape(x, y):
                            colour = layer_colour
                    for i in range(3):
                        total[i] += colour[i]
            row.append(tuple(round(t / samples ** 2) for t in total))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky(x, y):
    if y > 80 + 2.5 * math.sin(x / 9):
        return GRASS
    return mix(SKY_TOP, SKY_BOTTOM, min(max(y / 80, 0.0), 1.0))


def logo_layers():
    bird = [(c, moved(s, 0, -21, 0.9)) for c, s in kestrel()]
    mark = question_mark()
    below = moved(mark, 0, 27, 0.45, 50, 50)
    return [(NAVY, below)] + bird


def icon_layers(scale):
    badge = ellipse(50, 50, 49, 49)
    rim = union(badge)
    inner = ellipse(50, 50, 43, 43)
    bird = [(c, moved(s, 0, 0, scale)) for c, s in kestrel()]
    return [(BADGE_RIM, rim), (BADGE, inner)] + bird


# --- file formats -----------------------------------------------------------------

def bgr_rows_bottom_up(rows):
    """24-bit DIB pixel data: rows bottom-up, BGR, each padded to 4 bytes."""
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(-len(line) % 4)
        data += line
    return bytes(data)


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    pixels = bgr_rows_bottom_up(rows)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def write_ico(path, rows, transparent):
    """One 24-bit image with the 256-entry colour table that classic icon editors
    write even at this depth, and an AND mask (1 = transparent)."""
    height, width = len(rows), len(rows[0])
    pixels = bgr_rows_bottom_up(rows)
    palette = b''.join(bytes((i, i, i, 0)) for i in range(256))
    mask = bytearray()
    for y in reversed(range(height)):
        bits = 0
        for x in range(width):
            bits = bits << 1 | (1 if transparent[y][x] else 0)
        line = bits.to_bytes((width + 7) // 8, 'big')
        mask += line + bytes(-len(line) % 4)
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 24, 0,
                       len(pixels) + len(mask), 0, 0, 256, 0)
    image = info + palette + pixels + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack(
        '<BBBBHHII', width, height, 0, 0, 1, 24, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + image)


def write_png(path, rows, alpha):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(rows[y][x]) + bytes((alpha[y][x],))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def coverage(width, height, shape, samples=4):
    """Share of each pixel inside shape, 0 to 255."""
    unit = 100.0 / max(width, height)
    out = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = sum(shape((px + (sx + 0.5) / samples) * unit, (py + (sy + 0.5) / samples) * unit)
                       for sy in range(samples) for sx in range(samples))
            row.append(round(255 * hits / samples ** 2))
        out.append(row)
    return out


def render_placed(width, height, background, layers, left, top, size, samples=3):
    """RGB rows, top to bottom, of a picture whose background(u, v) is given across
    it (0 to 1 each way), with the design square (100 units) drawn at pixels left,
    top, size across."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            total = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    fx = px + (sx + 0.5) / samples
                    fy = py + (sy + 0.5) / samples
                    colour = background(fx / width, fy / height)
                    x = (fx - left) * 100.0 / size
                    y = (fy - top) * 100.0 / size
                    if 0 <= x <= 100 and 0 <= y <= 100:
                        for layer_colour, shape in layers:
                            if shape(x, y):
                                colour = layer_colour
                    for i in range(3):
                        total[i] += colour[i]
            row.append(tuple(round(t / samples ** 2) for t in total))
        rows.append(row)
    return rows


def installer_pictures(folder):
    """The wizard's pictures: the logo's kestrel and question mark over its sky and
    grass, tall for the welcome page and in a white band's corner for the header."""
    def tall_sky(u, v):
        if v > 0.86 + 0.012 * math.sin(u * 11):
            return GRASS
        return mix(SKY_TOP, SKY_BOTTOM, min(v / 0.86, 1.0))

    write_bmp(os.path.join(folder, 'installer-welcome.bmp'),
              render_placed(164, 314, tall_sky, logo_layers(), 7, 70, 150))

    def band(u, v):
        return mix((255, 255, 255), SKY_TOP, min(max((u - 0.35) / 0.65, 0.0), 1.0))

    write_bmp(os.path.join(folder, 'installer-header.bmp'),
              render_placed(150, 57, band, logo_layers(), 95, 1, 55))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--installer':
        installer_pictures(sys.argv[2])
        return
    write_bmp(os.path.join(HERE, 'logo.bmp'), render(106, 93, sky, logo_layers()))

    badge = ellipse(50, 50, 49, 49)
    clear = lambda x, y: (255, 255, 255)
    small = render(16, 16, clear, icon_layers(1.25))
    small_alpha = coverage(16, 16, badge)
    write_ico(os.path.join(HERE, 'kestrelon.ico'), small,
              [[a < 128 for a in row] for row in small_alpha])

    big = render(128, 128, clear, icon_layers(1.12), samples=3)
    write_png(os.path.join(HERE, 'kestrelon.png'), big, coverage(128, 128, badge, samples=3))


if __name__ == '__main__':
    main()
