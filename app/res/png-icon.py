#!/usr/bin/env python3
"""Stores the large images of an icon file as PNG, as Windows reads them from Vista on:
each image of SMALLEST pixels and more (64 unless given) is replaced by the PNG of its
size (icon-N.png beside the icon); the smaller ones stay bitmaps, which every part of
Windows draws. With SIZES (256,48,...), only the images of those sizes are kept.
Usage: png-icon.py ICON.ico [SMALLEST [SIZES]]"""
import os
import struct
import sys

path = sys.argv[1]
smallest = int(sys.argv[2]) if len(sys.argv) > 2 else 64
kept = [int(size) for size in sys.argv[3].split(",")] if len(sys.argv) > 3 else None
folder = os.path.dirname(os.path.abspath(path))
data = open(path, "rb").read()
count = struct.unpack("<HHH", data[:6])[2]
entries = []
for i in range(count):
    width, height, colours, reserved, planes, bits, size, offset = struct.unpack(
        "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
    pixels = width or 256
    if kept is not None and pixels not in kept:
        continue
    image = data[offset:offset + size]
    if pixels >= smallest:
        image = open(os.path.join(folder, "icon-%d.png" % pixels), "rb").read()
    entries.append((width, height, colours, reserved, planes, bits, image))
out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
offset = 6 + 16 * len(entries)
for width, height, colours, reserved, planes, bits, image in entries:
    out += struct.pack("<BBBBHHII", width, height, colours, reserved, planes, bits, len(image),
                       offset)
    offset += len(image)
for entry in entries:
    out += entry[6]
open(path, "wb").write(out)
