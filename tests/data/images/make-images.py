#!/usr/bin/env python3
"""Writes the picture fixtures of the image size probe and GIF reader tests into this folder.

Every file is built here byte by byte: a GIF writer with its own LZW encoder, a baseline JPEG
writer for flat 8 x 8 blocks, and a small bitmap. Run it from anywhere; it prints, for each GIF
image, the FNV-1a hash of the pixels it encoded, which the tests pin.

    python3 tests/data/images/make-images.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h ^= b
        h = (h * 0x01000193) & 0xFFFFFFFF
    return h


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def write(self, code, width):
        self.acc |= code << self.bits
        self.bits += width
        while self.bits >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.bits -= 8

    def finish(self):
        if self.bits:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def lzw_encode(pixels, min_code_size, clear_first=True, defer_clear=False, end_code=True):
    """GIF LZW. defer_clear: once the table is full, go on with 12-bit codes and no new entries
    instead of sending a clear code."""
    clear = 1 << min_code_size
    eoi = clear + 1
    w = BitWriter()

    def reset():
        return {bytes([i]): i for i in range(clear)}, eoi + 1, min_code_size + 1

    table, next_code, width = reset()
    if clear_first:
        w.write(clear, width)
    prefix = b""
    for p in pixels:
        s = prefix + bytes([p])
        if s in table:
            prefix = s
            continue
        w.write(table[prefix], width)
        if next_code < 4096:
            table[s] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        elif not defer_clear:
            w.write(clear, width)
            table, next_code, width = reset()
        prefix = bytes([p])
    if prefix:
        w.write(table[prefix], width)
    if end_code:
        w.write(eoi, width)
    return w.finish()


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def color_table(count):
    out = bytearray()
    for i in range(count):
        out += bytes([(i * 37) & 0xFF, (i * 91) & 0xFF, (i * 151) & 0xFF])
    return bytes(out)


def bits_for(count):
    return count.bit_length() - 1


def header(version=b"GIF89a", width=0, height=0, global_colors=0, background=0):
    flags = 0
    if global_colors:
        flags = 0x80 | (bits_for(global_colors) - 1) | ((bits_for(global_colors) - 1) << 4)
    out = version + struct.pack("<HHBBB", width, height, flags, background, 0)
    if global_colors:
        out += color_table(global_colors)
    return out


def graphic_control(delay=10, transparent=0):
    return b"\x21\xF9\x04\x05" + struct.pack("<H", delay) + bytes([transparent]) + b"\x00"


def comment(text):
    return b"\x21\xFE" + sub_blocks(text)


def application(ident, auth, data):
    return b"\x21\xFF\x0B" + ident + auth + sub_blocks(data)


def plain_text(text):
    return b"\x21\x01\x0C" + struct.pack("<HHHHBBBB", 0, 0, 40, 16, 8, 16, 1, 0) + sub_blocks(text)


def interlace_order(height):
    rows = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        rows += list(range(start, height, step))
    return rows


def image(left, top, width, height, pixels, min_code_size=None, local_colors=0, interlaced=False,
          data=None, **lzw):
    """pixels: the rows top to bottom, flattened; written in interlaced order when asked."""
    flags = 0
    if local_colors:
        flags |= 0x80 | (bits_for(local_colors) - 1)
    if interlaced:
        flags |= 0x40
    out = b"\x2C" + struct.pack("<HHHHB", left, top, width, height, flags)
    if local_colors:
        out += color_table(local_colors)
    if data is None:
        stored = pixels
        if interlaced:
            stored = []
            for r in interlace_order(height):
                stored += pixels[r * width:(r + 1) * width]
        data = lzw_encode(stored, min_code_size, **lzw)
    out += bytes([min_code_size]) + sub_blocks(data)
    return out


TRAILER = b"\x3B"
hashes = []


def pattern(width, height, colors, f):
    return [f(x, y) % colors for y in range(height) for x in range(width)]


def note(name, width, height, pixels):
    hashes.append("%s %dx%d %08x" % (name, width, height, fnv1a(bytes(pixels))))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def gifs():
    # A GIF89a with a graphic control extension, a comment and one image smaller than the logical
    # screen, with a local colour table smaller than the global one.
    px = pattern(10, 4, 4, lambda x, y: x + y)
    note("screen100x50", 10, 4, px)
    write("screen100x50.gif", header(b"GIF89a", 100, 50, 16) + graphic_control() + comment(b"made for the tests")
          + image(5, 5, 10, 4, px, 2, local_colors=4) + TRAILER)

    # Interlaced images: each row holds its own row number, so the rows show where they landed.
    for rows in (10, 3, 1):
        px = pattern(4, rows, 16, lambda x, y: y)
        note("interlaced%d" % rows, 4, rows, px)
        write("interlaced%d.gif" % rows, header(b"GIF89a", 4, rows, 16) + image(0, 0, 4, rows, px, 4, interlaced=True)
              + TRAILER)

    # Three images: an application extension first, a plain-text and a graphic control extension
    # before the second image (with a local 8-colour table), a 256-colour local table on the third,
    # and a comment after the last image.
    p1 = pattern(20, 20, 2, lambda x, y: (x // 3 + y // 2))
    p2 = pattern(5, 6, 8, lambda x, y: x * y + 1)
    p3 = pattern(16, 16, 256, lambda x, y: x * 16 + y)
    for name, w, h, p in (("several#1", 20, 20, p1), ("several#2", 5, 6, p2), ("several#3", 16, 16, p3)):
        note(name, w, h, p)
    several = (header(b"GIF89a", 20, 20, 2) + application(b"NETSCAPE", b"2.0", b"\x01\x00\x00")
               + image(0, 0, 20, 20, p1, 2)
               + plain_text(b"hello") + graphic_control(20, 1)
               + image(2, 3, 5, 6, p2, 3, local_colors=8)
               + image(4, 4, 16, 16, p3, 8, local_colors=256)
               + comment(b"the end") + TRAILER)
    write("several.gif", several)
    # Cut short inside the second image's data.
    write("truncated.gif", several[:several.index(b"hello") + 60])

    # Colour tables of 32, 64 and 128 entries.
    for colors in (32, 64, 128):
        px = pattern(8, 8, colors, lambda x, y: x * 8 + y)
        note("colors%d" % colors, 8, 8, px)
        write("colors%d.gif" % colors, header(b"GIF89a", 8, 8, colors) + image(0, 0, 8, 8, px, bits_for(colors))
              + TRAILER)

    # An 87a file with its version in upper case, and one of an unknown version.
    px = pattern(3, 2, 2, lambda x, y: x)
    note("upper87A", 3, 2, px)
    write("upper87A.gif", header(b"GIF87A", 3, 2, 2) + image(0, 0, 3, 2, px, 2) + TRAILER)
    write("badversion.gif", header(b"GIF90a", 3, 2, 2) + image(0, 0, 3, 2, px, 2) + TRAILER)

    # An extension label the format does not have.
    write("badextension.gif", header(b"GIF89a", 3, 2, 2) + b"\x21\x42\x00" + image(0, 0, 3, 2, px, 2) + TRAILER)

    # A byte where a block should begin.
    write("stray.gif", header(b"GIF89a", 3, 2, 2) + image(0, 0, 3, 2, px, 2) + b"\x00" + TRAILER)

    # LZW minimum code sizes outside 2..9.
    write("codesize1.gif", header(b"GIF89a", 3, 2, 2) + image(0, 0, 3, 2, px, 1, data=b"\x00") + TRAILER)
    write("codesize10.gif", header(b"GIF89a", 3, 2, 2) + image(0, 0, 3, 2, px, 10, data=b"\x00") + TRAILER)

    # A code above the next free one: clear (4), 0, then 7 where 6 is the next free code.
    w = BitWriter()
    for code in (4, 0, 7, 5):
        w.write(code, 3)
    write("badcode.gif", header(b"GIF89a", 3, 2, 2) + image(0, 0, 3, 2, px, 2, data=w.finish()) + TRAILER)

    # Pixel data for three rows of an image two rows high.
    px3 = pattern(4, 3, 4, lambda x, y: x + y)
    write("toomany.gif", header(b"GIF89a", 4, 2, 4) + image(0, 0, 4, 2, px3, 2) + TRAILER)

    # Fewer rows than the image declares: the rest stay 0.
    px2 = pattern(4, 2, 4, lambda x, y: x + y + 1)
    note("partial", 4, 5, px2 + [0] * 12)
    write("partial.gif", header(b"GIF89a", 4, 5, 4) + image(0, 0, 4, 5, px2, 2) + TRAILER)

    # Random pixels with a deferred clear code: the table fills and stays full for the rest.
    rnd = random.Random(18)
    px = [rnd.randrange(256) for _ in range(96 * 96)]
    note("deferredclear", 96, 96, px)
    write("deferredclear.gif", header(b"GIF89a", 96, 96, 256) + image(0, 0, 96, 96, px, 8, defer_clear=True)
          + TRAILER)
    # The same with clear codes whenever the table fills, as most encoders write it.
    note("clearcodes", 96, 96, px)
    write("clearcodes.gif", header(b"GIF89a", 96, 96, 256) + image(0, 0, 96, 96, px, 8) + TRAILER)

    # Data that does not begin with a clear code.
    px = pattern(6, 3, 4, lambda x, y: x // 2 + y)
    note("noclear", 6, 3, px)
    write("noclear.gif", header(b"GIF89a", 6, 3, 4) + image(0, 0, 6, 3, px, 2, clear_first=False) + TRAILER)

    # A run of one colour: every code after the first few is the one the decoder has not yet made.
    px = [1] * 300
    note("run", 30, 10, px)
    write("run.gif", header(b"GIF89a", 30, 10, 2) + image(0, 0, 30, 10, px, 2) + TRAILER)

    # An empty frame (clear code, end code) beside a real one.
    px = pattern(2, 2, 2, lambda x, y: x ^ y)
    note("emptyframe#2", 2, 2, px)
    write("emptyframe.gif", header(b"GIF89a", 2, 2, 2) + image(0, 0, 0, 0, [], 2) + image(0, 0, 2, 2, px, 2)
          + TRAILER)

    # An image that declares 65535 x 65535 pixels.
    write("huge.gif", header(b"GIF89a", 65535, 65535, 2) + image(0, 0, 65535, 65535, [0, 1], 2) + TRAILER)
    # One of exactly 2^28 pixels whose data fills a single row: it is read.
    write("largeempty.gif", header(b"GIF89a", 16384, 16384, 2) + image(0, 0, 16384, 16384, [1] * 16384, 2)
          + TRAILER)


# ---- JPEG -----------------------------------------------------------------------------------

# The usual luminance DC table: categories 0 to 11.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))


def huffman_codes(bits, values):
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            k += 1
            code += 1
        code <<= 1
    return codes


class JpegBits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.bits += 1
            if self.bits == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.bits = 0

    def finish(self):
        if self.bits:
            self.write((1 << (8 - self.bits)) - 1, 8 - self.bits)
        return bytes(self.out)


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg(width, height, components, level):
    """A baseline JPEG of flat 8 x 8 blocks: level(component, block x, block y) is each block's
    sample value, so only DC coefficients are coded (every AC part is an end-of-block code)."""
    out = b"\xFF\xD8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xFE, b"made for the tests")
    out += segment(0xDB, b"\x00" + bytes([1] * 64))
    sof = struct.pack(">BHHB", 8, height, width, components)
    for c in range(components):
        sof += bytes([c + 1, 0x11, 0])
    out += segment(0xC0, sof)
    out += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_VALUES))
    # The AC table has one code, end of block.
    out += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = bytes([components])
    for c in range(components):
        sos += bytes([c + 1, 0x00])
    sos += b"\x00\x3F\x00"
    out += segment(0xDA, sos)
    dc = huffman_codes(DC_BITS, DC_VALUES)
    bits = JpegBits()
    previous = [0] * components
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            for c in range(components):
                value = 8 * (level(c, bx, by) - 128)
                diff = value - previous[c]
                previous[c] = value
                category = abs(diff).bit_length()
                code, length = dc[category]
                bits.write(code, length)
                if category:
                    bits.write(diff if diff > 0 else diff + (1 << category) - 1, category)
                bits.write(0, 1)  # end of block
    out += bits.finish() + b"\xFF\xD9"
    return out


def bitmap(width, height):
    row = (width * 3 + 3) & ~3
    pixels = b"".join(bytes([x * 40 & 0xFF, y * 60 & 0xFF, 200]) for y in range(height) for x in range(width))
    data = bytearray()
    for y in range(height):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        data += line + b"\x00" * (row - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + bytes(data)


def jpegs():
    photo = jpeg(100, 50, 3, lambda c, x, y: (x * 20 + y * 30 + c * 70) % 256)
    write("photo.jpg", photo)
    # The same bytes under other names.
    write("photo.gif", photo)
    write("photo", photo)
    write("gray.JPEG", jpeg(33, 17, 1, lambda c, x, y: 40 + 50 * x + 20 * y))
    # Not a JPEG at all, and a JPEG that ends inside its frame header.
    write("bad.jpg", b"this is not a picture\r\n")
    write("cut.jpg", photo[:photo.index(b"\xFF\xC0") + 6])
    write("picture.bmp", bitmap(3, 2))


if __name__ == "__main__":
    gifs()
    jpegs()
    for line in hashes:
        print(line)
