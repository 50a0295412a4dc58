#!/usr/bin/env bash
# Checks that the workbook file of the calculation-sheet book prints in
# LibreOffice as the program prints the book: one sheet of paper per page.
# Writes the fixture building's whole book (tools/fixturebook.cpp) as
# workbook file and PDF, converts the workbook to PDF with LibreOffice
# headless and compares the two page counts; exits 1 when they differ.
# Needs LibreOffice Calc (Debian: libreoffice-calc-nogui), the Liberation
# fonts (fonts-liberation2: LibreOffice measures the workbook's column widths
# with its default font, Arial, and a wider stand-in splits every sheet) and
# pdfinfo (poppler-utils). Not part of the tests: LibreOffice is no dependency of
# the program. Options: --keep keeps the files written (their folder is
# printed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KEL_BUILD_DIR:-$here/build}"
keep=0
if [ "${1:-}" = "--keep" ]; then keep=1; fi

if ! command -v soffice >/dev/null; then
  echo "LibreOffice (soffice) is not installed: apt-get install libreoffice-calc-nogui" >&2
  exit 2
fi
if ! fc-match Arial 2>/dev/null | grep -q "Liberation Sans"; then
  echo "Arial's metric twin Liberation Sans is not installed: apt-get install fonts-liberation2" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  LANG=ja_JP.UTF-8 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 3 --target fixturebook >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/kel-lo-pages-XXXXXX")"
if [ "$keep" = 1 ]; then
  echo "files in $work"
else
  trap 'rm -rf "$work"' EXIT
fi

LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen \
  "$build/tools/fixturebook" "$work/book.xlsx" "$work/book.pdf" >"$work/sheets.txt"
# A profile of its own, so that a LibreOffice the user has open is neither
# used nor disturbed.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
  --outdir "$work/libreoffice" "$work/book.xlsx" >/dev/null 2>&1

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
ours="$(pages "$work/book.pdf")"
theirs="$(pages "$work/libreoffice/book.pdf")"
echo "the program's PDF: $ours pages; LibreOffice's print of the workbook: $theirs pages"
if [ "$ours" != "$theirs" ]; then
  echo "pages per sheet of the book:" >&2
  cat "$work/sheets.txt" >&2
  exit 1
fi
