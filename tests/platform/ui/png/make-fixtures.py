#!/usr/bin/env python3
"""Writes the PNG reader's test pictures: every row filter (None, Sub, Up, Average,
Paeth) in turn, RGBA and RGB, each kind of deflate block (stored, fixed and dynamic
codes) and a stored block after a coded one, from seeded noise. Run it here; the
pictures are kept beside it."""
import random
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def png(name, width, height, channels, level, smooth, strategy=zlib.Z_DEFAULT_STRATEGY, kinds=5,
        value=0):
    rng = random.Random(name)
    rows = []
    for y in range(height):
        row = []
        for _ in range(width * channels):
            value = rng.randint(0, 255) if smooth is None else (value + rng.randint(-2, 2) * smooth) % 256
            row.append(value)
        rows.append(row)
    raw = bytearray()
    previous = [0] * (width * channels)
    for y, row in enumerate(rows):
        kind = y % kinds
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
    if strategy != zlib.Z_DEFAULT_STRATEGY:
        # A flush halfway: an empty stored block between coded ones.
        stream = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
        compressed = stream.compress(bytes(raw[:len(raw) // 2])) + stream.flush(zlib.Z_SYNC_FLUSH)
        compressed += stream.compress(bytes(raw[len(raw) // 2:])) + stream.flush()
    else:
        compressed = zlib.compress(bytes(raw), level)
    # Two IDAT chunks: the stream is the chunks' data joined.
    data += chunk(b"IDAT", compressed[:len(compressed) // 2]) + chunk(b"IDAT", compressed[len(compressed) // 2:])
    data += chunk(b"IEND", b"")
    open(name, "wb").write(data)


png("filters-rgba.png", 37, 20, 4, 9, 4)   # dynamic codes
png("filters-rgb.png", 23, 10, 3, 0, None)   # stored blocks
png("filters-small.png", 6, 5, 4, 9, 0)   # fixed codes
# Three symbols, so codes of one and two bits: the coded block ends with whole bytes read
# ahead of the stored block after it.
png("filters-flush.png", 50, 8, 4, 9, 0, zlib.Z_HUFFMAN_ONLY, 1, 7)
