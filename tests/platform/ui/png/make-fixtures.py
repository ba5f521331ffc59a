#!/usr/bin/env python3
"""Writes the PNG reader's test pictures: every row filter (None, Sub, Up, Average,
Paeth) in turn, RGBA and RGB, and each kind of deflate block (stored, fixed and dynamic
codes), from seeded noise. Run it here; the pictures are kept beside it."""
import random
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def png(name, width, height, channels, level, smooth):
    rng = random.Random(name)
    rows = []
    value = 0
    for _ in range(height):
        row = []
        for _ in range(width * channels):
            value = (value + rng.randint(-2, 2) * smooth) % 256 if smooth is not None else rng.randint(0, 255)
            row.append(value)
        rows.append(row)
    raw = bytearray()
    previous = [0] * (width * channels)
    for y, row in enumerate(rows):
        kind = y % 5
        raw.append(kind)
        for i, x in enumerate(row):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            predicted = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            raw.append((x - predicted) % 256)
        previous = row
    colour = 6 if channels == 4 else 2
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
    data += chunk(b"tEXt", b"Comment\0filters " + name.encode())
    compressed = zlib.compress(bytes(raw), level)
    # Two IDAT chunks: the stream is the chunks' data joined.
    data += chunk(b"IDAT", compressed[:len(compressed) // 2]) + chunk(b"IDAT", compressed[len(compressed) // 2:])
    data += chunk(b"IEND", b"")
    open(name, "wb").write(data)


png("filters-rgba.png", 37, 20, 4, 9, 4)   # dynamic codes
png("filters-rgb.png", 23, 10, 3, 0, None)   # stored blocks
png("filters-small.png", 6, 5, 4, 9, 0)   # fixed codes
