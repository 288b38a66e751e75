#!/usr/bin/env python3
"""Writes the icon fixtures of the icon source, palette and icon picker tests into this folder.

Every file is built here byte by byte: icon files with 32-bit bitmaps and their AND masks, a PNG
picture, and files that hold no icon. Run it from anywhere:

    python3 tests/data/icons/make-icons.py
"""
import importlib.util
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The icon files are written by the same routine that writes the program's own icons (read without
# leaving a byte-code cache in the source tree).
sys.dont_write_bytecode = True
_spec = importlib.util.spec_from_file_location(
    'program_icons', os.path.join(HERE, '..', '..', '..', 'src', 'app', 'qt', 'resources', 'program-icons', 'make-icons.py'))
_program_icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_program_icons)
ico = _program_icons.ico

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
