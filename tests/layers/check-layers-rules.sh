#!/usr/bin/env bash
# The layer check refuses each kind of include it stands for, shown on small
# source trees: a clean tree passes; the core including a window, platform/
# including the data layer above it, and a window including the main window
# itself each fail with the offending file and line named.
# Usage: check-layers-rules.sh <scripts/check-layers.sh>
set -uo pipefail
check="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

# tree <name> <file>=<include> ...: a tree with one clean file per layer plus
# the given files, each holding one include line.
tree() {
  local dir="$tmp/$1"
  shift
  mkdir -p "$dir"/{platform/widgets,data,model,calc,ui,pages,output,app}
  printf '#include "platform/Cp932Codec.h"\n' >"$dir/data/A.cpp"
  printf '#include "data/modUtilityMath.h"\n#include "calc/B.h"\n' >"$dir/model/A.cpp"
  printf '#include "app/IMainWindow.h"\n' >"$dir/output/A.h"
  printf '#include "app/frmMain.h"\n' >"$dir/app/modMain.cpp"
  printf '#include "platform/Cp932Codec.h"\n' >"$dir/platform/widgets/A.cpp"
  for entry in "$@"; do
    printf '#include "%s"\n' "${entry#*=}" >"$dir/${entry%%=*}"
  done
  echo "$dir"
}

# expect <status> <text expected in the output or ""> <tree>
expect() {
  local want="$1" text="$2" dir="$3" out status
  out="$(bash "$check" "$dir" 2>&1)"
  status=$?
  if [ "$status" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAILED: $(basename "$dir"): status $status (want $want), output:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

expect 0 "" "$(tree clean)"
expect 1 'calc/A.cpp:1: #include "pages/rooms/frm.h"' "$(tree core-includes-page calc/A.cpp=pages/rooms/frm.h)"
expect 1 'platform/B.cpp:1: #include "data/modUtilityMath.h"' \
  "$(tree platform-includes-data platform/B.cpp=data/modUtilityMath.h)"
expect 1 'platform/widgets/B.cpp:1: #include "data/modUtilityString.h"' \
  "$(tree widgets-include-data platform/widgets/B.cpp=data/modUtilityString.h)"
expect 1 'platform/C.h:1: #include "calc/clsHeatCalcFunctions.h"' \
  "$(tree platform-includes-calc platform/C.h=calc/clsHeatCalcFunctions.h)"
expect 1 'output/modOutputServices.h:1: #include "app/frmMain.h"' \
  "$(tree output-includes-main-window output/modOutputServices.h=app/frmMain.h)"
expect 1 'pages/P.cpp:1: #include "app/frmMain.h"' "$(tree page-includes-main-window pages/P.cpp=app/frmMain.h)"

[ "$failures" -eq 0 ] && echo "check-layers refuses every kind of include it stands for"
exit $((failures > 0))
