#!/usr/bin/env bash
# Checks the layers of the source tree:
# - the core (platform/ without its widgets/ folder, data/, model/, calc/)
#   uses QtCore, QtGui images and SQLite only. It includes nothing from ui/,
#   pages/, app/, output/, updatecheck/ or platform/widgets/, and no header of
#   Qt's widget modules (QtWidgets, QtCharts, QtPrintSupport, QtSvgWidgets,
#   QtOpenGLWidgets);
# - platform/ (its widgets/ folder too) is the lowest layer: it includes
#   nothing from data/, model/ or calc/;
# - the windows (ui/, pages/, output/) reach the main window through
#   app/IMainWindow.h only: none includes app/frmMain.h.
# Every offending include is listed with its file and line; the exit status
# is 1 when there is one.
#
# Usage: scripts/check-layers.sh [source folder]   (default: this checkout)
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$src"

core=(platform data model calc)
gui_folders='ui|pages|app|output|updatecheck|platform/widgets'
widget_modules=(QtWidgets QtCharts QtPrintSupport QtSvgWidgets QtOpenGLWidgets)

# The class headers of the widget modules (<QWidget>, <QChartView>, ...), read
# from the installed Qt so that a new class is covered without a list here.
qt_headers="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)"
[ -d "$qt_headers" ] || qt_headers=/usr/include/x86_64-linux-gnu/qt6
widget_headers=""
for m in "${widget_modules[@]}"; do
  if [ -d "$qt_headers/$m" ]; then
    widget_headers+="$(cd "$qt_headers/$m" && ls | grep -v '\.h$' || true)"$'\n'
  fi
done
modules_re="$(IFS='|'; echo "${widget_modules[*]}")"

files="$(find "${core[@]}" -path platform/widgets -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)"

# shellcheck disable=SC2086
bad="$(printf '%s' "$widget_headers" | awk -v gui="^($gui_folders)/" -v mods="^($modules_re)(/|\$)" '
  NR == FNR { if ($0 != "") widget[$0] = 1; next }
  /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    t = $0
    sub(/^[^<"]*[<"]/, "", t)
    sub(/[>"].*$/, "", t)
    if (t ~ gui || t ~ mods || (index(t, "/") == 0 && (t in widget)))
      print FILENAME ":" FNR ": " $0
  }' - $files)"

# Includes of the files of the given folders whose target matches the pattern.
includes_matching() {
  local pattern="$1"
  shift
  local list
  list="$(find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null | sort)"
  [ -n "$list" ] || return 0
  # shellcheck disable=SC2086
  awk -v pat="$pattern" '
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
      t = $0
      sub(/^[^<"]*[<"]/, "", t)
      sub(/[>"].*$/, "", t)
      if (t ~ pat)
        print FILENAME ":" FNR ": " $0
    }' $list
}

windows=()
for d in ui pages output; do
  [ -d "$d" ] && windows+=("$d")
done
bad_platform="$(includes_matching '^(data|model|calc)/' platform)"
bad_windows=""
[ ${#windows[@]} -eq 0 ] || bad_windows="$(includes_matching '^app/frmMain\.h$' "${windows[@]}")"

status=0
if [ -n "$bad" ]; then
  echo "check-layers: the core (platform/, data/, model/, calc/) must not include GUI code or widget headers:" >&2
  echo "$bad" >&2
  status=1
fi
if [ -n "$bad_platform" ]; then
  echo "check-layers: platform/ must not include data/, model/ or calc/:" >&2
  echo "$bad_platform" >&2
  status=1
fi
if [ -n "$bad_windows" ]; then
  echo "check-layers: ui/, pages/ and output/ reach the main window through app/IMainWindow.h, never app/frmMain.h:" >&2
  echo "$bad_windows" >&2
  status=1
fi
[ "$status" -eq 0 ] || exit 1
echo "check-layers: the core includes nothing of the GUI, platform/ nothing above it, the windows not the main window ($(wc -l <<<"$files") core files)"
