#!/usr/bin/env python3
"""Stores the large images of an icon file as PNG, as Windows reads them from Vista on:
each image of 64 pixels and more is replaced by the PNG of its size (icon-N.png beside
the icon); the small ones stay bitmaps, which every part of Windows draws.
Usage: png-icon.py ICON.ico"""
import os
import struct
import sys

path = sys.argv[1]
folder = os.path.dirname(os.path.abspath(path))
data = open(path, "rb").read()
count = struct.unpack("<HHH", data[:6])[2]
entries = []
for i in range(count):
    width, height, colours, reserved, planes, bits, size, offset = struct.unpack(
        "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
    pixels = width or 256
    image = data[offset:offset + size]
    if pixels >= 64:
        image = open(os.path.join(folder, "icon-%d.png" % pixels), "rb").read()
    entries.append((width, height, colours, reserved, planes, bits, image))
out = bytearray(struct.pack("<HHH", 0, 1, count))
offset = 6 + 16 * count
for width, height, colours, reserved, planes, bits, image in entries:
    out += struct.pack("<BBBBHHII", width, height, colours, reserved, planes, bits, len(image),
                       offset)
    offset += len(image)
for entry in entries:
    out += entry[6]
open(path, "wb").write(out)
