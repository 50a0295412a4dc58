#!/usr/bin/env bash
# Installs the Debian packages that Kelvane needs to build, test and run, and
# makes sure the Japanese and German UTF-8 locales exist. Installs only what
# is missing.
# With --list it prints the package names, one a line, and changes nothing
# (scripts/check-deps.sh checks the build against this list).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  qt6-translations-l10n # Qt's own Japanese texts of the standard dialogs and buttons
  libsqlite3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev zlib1g-dev
  libqpdf-dev # joins the parts of a book's PDF
  locales fonts-noto-cjk
  xvfb xauth poppler-utils
  libsm-dev libice-dev # a scripted session manager meets the program in the logout tests
  libxcb1-dev # the start hears the window manager's close under a word; the tests of a window's close and of a message box's place play the window manager on an X display
  python3
)
# Only for redrawing the site map of the design-conditions page
# (tools/map/gen_japan_map.py; the map itself is in the repository):
# KEL_MAP_TOOLS=1 adds GMT and the GSHHG coastlines.
if [ "${KEL_MAP_TOOLS:-0}" = 1 ]; then
  packages+=(gmt gmt-gshhg-low)
fi

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ja_JP.UTF-8 is the program's own locale; de_DE.UTF-8, whose decimal point
# is a comma, lets the tests check that numbers are read the same whatever
# LC_NUMERIC says.
for loc in ja_JP de_DE; do
  if ! locale -a 2>/dev/null | grep -qiE "^${loc}\.utf-?8$"; then
    echo "Generating the ${loc}.UTF-8 locale"
    if [ -f /etc/locale.gen ]; then
      $SUDO sed -i -E "s/^#\s*(${loc}\.UTF-8 UTF-8)/\1/" /etc/locale.gen
      grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
      $SUDO locale-gen >/dev/null
    else
      $SUDO localedef -i "${loc}" -f UTF-8 "${loc}.UTF-8"
    fi
  fi
done
