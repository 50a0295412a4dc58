#!/usr/bin/env bash
# Saves a picture of every window, page and dialog built so far into
# build/gallery/ (one PNG per view): installs what is missing, builds the
# gallery program (tools/gallery/, not part of the program) and runs it under
# a virtual X display. Look at the pictures before closing an issue that
# changes a window: Japanese text renders, nothing is cut off or overlaps.
# Arguments go to the gallery program (--only <regex>, --list).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KEL_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  bash "$here/scripts/build.sh"
fi
cmake --build "$build" -j "$(nproc)" --target gallery
out="$build/gallery"
mkdir -p "$out"
# A whole run replaces the pictures of the last one; a run of some views
# (--only) keeps the others.
if [ $# -eq 0 ]; then rm -f "$out"/*.png; fi
# The locale goes to the commands alone: this shell read the system's locales
# when it started, before the install step may have made ja_JP.UTF-8, and
# setting LC_ALL in it would only warn that it cannot change to it.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1920x1200x24" "$build/tools/gallery" --out "$out" "$@"
