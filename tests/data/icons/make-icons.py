#!/usr/bin/env python3
"""Writes the icon fixtures of the icon source, palette and icon picker tests into this folder.

Every file is built here byte by byte: icon files with 32-bit bitmaps and their AND masks, a PNG
picture, and files that hold no icon. Run it from anywhere:

    python3 tests/data/icons/make-icons.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = (0, 0, 0, 0)
RED = (255, 0, 0, 255)
GREEN = (0, 160, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 255, 0, 255)


def solid(size, colour):
    return [[colour] * size for _ in range(size)]


def framed(size, border, inner):
    """A square of colour inner with a transparent frame border pixels wide."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = border <= x < size - border and border <= y < size - border
            row.append(inner if inside else CLEAR)
        rows.append(row)
    return rows


def ico_entry(rows):
    """One image of an icon file: a BITMAPINFOHEADER, BGRA rows bottom-up, the AND mask."""
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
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


def png(rows):
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw))) + chunk(b'IEND', b''))


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def main():
    # Three sizes: the 32 x 32 one (blue, in a transparent frame) is the large icon.
    write('sizes.ico', ico([solid(16, RED), solid(48, GREEN), framed(32, 4, BLUE)]))
    # Only a small size: it is scaled up to the large icon's.
    write('small.ico', ico([framed(16, 2, GREEN)]))
    # An opaque icon whose top-right pixel is white: white is what its mask takes away.
    square = solid(32, WHITE)
    for y in range(8, 24):
        for x in range(8, 24):
            square[y][x] = RED
    write('opaque.ico', ico([square]))
    # A picture twice as wide as it is high, yellow.
    write('wide.png', png([[YELLOW] * 8 for _ in range(4)]))
    # Files that hold no icon: text named as an icon, an empty file, a program of another system.
    write('not-an-icon.ico', b'This is a text file, not an icon.\r\n')
    write('empty.ico', b'')
    write('program.exe', b'MZ' + bytes(62) + b'PE\0\0' + bytes(64))


if __name__ == '__main__':
    main()
