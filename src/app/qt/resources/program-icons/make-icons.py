#!/usr/bin/env python3
"""Writes the program's own icon set into this folder: "0.ico" is the program's icon (the windows'
icon, and the icon a new palette button starts with), the others are offered for palette buttons.
Each file holds its icon at 16, 32 and 48 pixels, drawn here from simple shapes with 4 x 4
supersampling. Run it from anywhere:

    python3 src/app/qt/resources/program-icons/make-icons.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 32, 48)
SAMPLES = 4

INK = (40, 40, 48)
PAPER = (255, 255, 255)
EDGE = (90, 90, 110)
BLUE = (40, 90, 190)
GOLD = (235, 180, 30)
GREEN = (40, 150, 70)
RED = (200, 45, 45)
PURPLE = (130, 60, 170)
TEAL = (20, 140, 150)


# Shapes are tests on the unit square (0..1 in both directions, y downwards).
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def stroke(points, width):
    """A polyline of the given width."""
    def inside(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2:
                return True
        return False
    return inside


def page(colour=PAPER):
    body = polygon([(0.16, 0.04), (0.64, 0.04), (0.86, 0.26), (0.86, 0.96), (0.16, 0.96)])
    inner = polygon([(0.22, 0.09), (0.61, 0.09), (0.80, 0.28), (0.80, 0.91), (0.22, 0.91)])
    fold = polygon([(0.62, 0.06), (0.84, 0.28), (0.62, 0.28)])
    return [(body, EDGE), (inner, colour), (fold, EDGE)]


def chevrons(colour, width=0.10, top=0.34, bottom=0.78):
    mid = (top + bottom) / 2
    return [
        (stroke([(0.44, top), (0.28, mid), (0.44, bottom)], width), colour),
        (stroke([(0.58, top), (0.74, mid), (0.58, bottom)], width), colour),
    ]


def star(colour):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = 0.46 if i % 2 == 0 else 0.19
        points.append((0.5 + r * math.cos(angle), 0.53 + r * math.sin(angle)))
    return [(polygon(points), colour)]


ICONS = [
    page() + chevrons(BLUE),                                               # 0 the program
    chevrons(BLUE, 0.14, 0.18, 0.82),                                      # 1 a tag
    star(GOLD),                                                            # 2 a star
    [(circle(0.5, 0.5, 0.44), INK), (circle(0.5, 0.5, 0.38), GREEN)],      # 3 a ball
    [(rect(0.08, 0.08, 0.92, 0.92), INK), (rect(0.14, 0.14, 0.86, 0.86), RED)],  # 4 a block
    [(polygon([(0.5, 0.04), (0.96, 0.5), (0.5, 0.96), (0.04, 0.5)]), PURPLE)],   # 5 a diamond
    [(polygon([(0.06, 0.36), (0.56, 0.36), (0.56, 0.12), (0.96, 0.5), (0.56, 0.88), (0.56, 0.64),
               (0.06, 0.64)]), TEAL)],                                     # 6 an arrow
    page(),                                                                # 7 a page
]


def render(shapes, size):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            totals = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for shape, c in shapes:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        totals[0] += colour[0]
                        totals[1] += colour[1]
                        totals[2] += colour[2]
                        totals[3] += 1
            covered = totals[3]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(totals[0] / covered), round(totals[1] / covered), round(totals[2] / covered),
                            round(255 * covered / (SAMPLES * SAMPLES))))
        rows.append(row)
    return rows


def ico_entry(rows):
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return bytes(header + pixels + mask)


def ico(images):
    entries = [ico_entry(rows) for rows in images]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for rows, data in zip(images, entries):
        size = len(rows)
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in entries:
        out += data
    return bytes(out)


def main():
    for number, shapes in enumerate(ICONS):
        with open(os.path.join(HERE, '%d.ico' % number), 'wb') as f:
            f.write(ico([render(shapes, size) for size in SIZES]))


if __name__ == '__main__':
    main()
