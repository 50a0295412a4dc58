#!/usr/bin/env bash
# Installs what is missing, builds and starts Kelvane from the program folder
# (build/bin/, where the program and its data files land).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${KEL_BUILD_DIR:-$here/build}"
# The locale goes to the commands alone: this shell read the system's locales
# when it started, before the install step may have made ja_JP.UTF-8, and
# setting LC_ALL in it would only warn that it cannot change to it.
exec env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$build/bin/Kel" "$@"
