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
cd "$build"
# CTest counts a skipped test (GTEST_SKIP: one that needs root or a second
# user, say) among the passed ones, and lists it by name with "(Skipped)"
# after its verdict, beside the roles other tests start ("(Disabled)"). When
# some were skipped their number is said, and CTest's verdict said again
# below the list, so that the run still ends with the verdict.
summary="$build/Testing/Temporary/LastTestSummary.log"
mkdir -p "$(dirname "$summary")"
status=0
# The locale goes to the commands alone: this shell read the system's locales
# when it started, before the install step may have made ja_JP.UTF-8, and
# setting LC_ALL in it would only warn that it cannot change to it.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 | tee "$summary" || status=$?
skipped="$(grep -c ' (Skipped)$' "$summary" || true)"
if [ "$skipped" -gt 0 ]; then
  echo
  echo "Counted as passed, though not run: $skipped skipped, named above with (Skipped); why each was skipped is in $build/Testing/Temporary/LastTest.log"
  grep -E '^[0-9]+% tests passed' "$summary" || true
fi
exit "$status"
