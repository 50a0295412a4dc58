#!/usr/bin/env bash
# Installs what is missing, builds and starts Kelvane from the program folder
# (build/bin/, where the program and its data files land).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${KEL_BUILD_DIR:-$here/build}"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
exec "$build/bin/Kel" "$@"
