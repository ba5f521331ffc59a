# The README as the packages ship it: the source tree's, whose links lead to files that
# only the source tree holds (the screenshots, docs/, bench/, platform/). Each link keeps
# its text, each picture goes, and a line at the top says where the rest is.
# Usage: cmake -DSOURCE=README.md -DTARGET=shipped/README.md [-DMANUALS_INSTALLED=ON]
#          -P ShippedReadme.cmake (MANUALS_INSTALLED: the package installs the man pages)
file(READ "${SOURCE}" text)
# Pictures: a line of their own each.
string(REGEX REPLACE "!\\[[^]\n]*\\]\\([^)\n]*\\)\n" "" text "${text}")
# Links to files of the source tree: their text.
string(REGEX REPLACE "\\[([^]\n]*)\\]\\(([^):\n]*)\\)" "\\1" text "${text}")
string(FIND "${text}" "\n" first_line_end)
string(SUBSTRING "${text}" 0 ${first_line_end} title)
math(EXPR rest_start "${first_line_end} + 1")
string(SUBSTRING "${text}" ${rest_start} -1 rest)
if(MANUALS_INSTALLED)
  set(manuals "The manual pages are\ninstalled: `man morva-finder`, `man morva-find`, `man morva-sim`.\n")
else()
  set(manuals "The manual pages are\nin the source tree's docs/man.\n")
endif()
file(WRITE "${TARGET}"
  "${title}\n\n"
  "This README comes from the morva-finder source tree; the files it names under docs/,\n"
  "bench/ and platform/ are there, not in this package. ${manuals}"
  "${rest}")
