#!/usr/bin/env bash
# The whole test set-up on a fresh Debian machine: installs what is missing,
# builds, checks that the install list covers what the configure step used
# and that the core includes nothing of the GUI, and runs every test with CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build="${KEL_BUILD_DIR:-$here/build}"
bash "$here/scripts/check-deps.sh" "$build"
bash "$here/scripts/check-layers.sh" "$here"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
