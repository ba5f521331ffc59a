#!/usr/bin/env bash
# Renders the vector sources into the PNG images that the program carries inside itself.
# Needs rsvg-convert (Debian: librsvg2-bin), the DejaVu fonts (fonts-dejavu-core),
# zopflipng (zopfli), ImageMagick (imagemagick) and python3.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 400 -h 100 logo-en.svg -o logo-en.png
rsvg-convert -w 400 -h 95 logo-de.svg -o logo-de.png
# Twice the resolution, for screens at 150 % and more.
rsvg-convert -w 800 -h 200 logo-en.svg -o logo-en-2x.png
rsvg-convert -w 800 -h 190 logo-de.svg -o logo-de-2x.png
for size in 256 192 128 96 72 64 48 32 24 16; do
  rsvg-convert -w "$size" -h "$size" icon.svg -o "icon-$size.png"
done
# Compressed again, without changing a pixel: about a third smaller, in both programs.
for image in logo-*.png icon-*.png; do
  zopflipng -y --iterations=30 "$image" "$image" >/dev/null
done
# The Windows icon group with its ten sizes (ImageMagick), the large ones stored as PNG.
# The Windows program carries the logo's PNGs as they are.
convert icon-256.png icon-192.png icon-128.png icon-96.png icon-72.png icon-64.png \
  icon-48.png icon-32.png icon-24.png icon-16.png icon.ico
python3 png-icon.py icon.ico
# The installer's and uninstaller's icon: the sizes Microsoft's guidelines name for a
# program's icon (16, 32, 48 and 256, which Windows scales for the sizes between) and 24,
# all of them PNG, which every part of Windows draws from Vista on. The installer stores
# its icon uncompressed.
cp icon.ico installer.ico
python3 png-icon.py installer.ico 16 256,48,32,24,16
