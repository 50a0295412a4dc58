#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitize (or $KEL_SANITIZE_BUILD_DIR) and runs every test there: a
# finding of either sanitizer ends its test program and fails its test. A
# full second build, so it is not part of scripts/test.sh; run it before
# closing work that changes object lifetimes, teardown or parsing.
# Arguments go to CTest (for example -R Rooms to run some tests only).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KEL_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
jobs="${KEL_JOBS:-$(nproc)}"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$build"
# The locale goes to the commands alone: this shell read the system's locales
# when it started, before the install step may have made ja_JP.UTF-8, and
# setting LC_ALL in it would only warn that it cannot change to it.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure -j "$jobs" --timeout 1800 "$@"
