#!/usr/bin/env bash
# Checks that the build set-up installs everything the configure step used.
#
# Every CMake file that the configure step of the build folder read from
# outside the source and build trees (package configuration files of Qt,
# GoogleTest and Google Benchmark, the find modules of CMake itself), and the
# pkg-config file of every module it looked up through pkg-config, must
# belong to an installed Debian package that scripts/install-deps.sh names, or
# to a package that one of those pulls in as a dependency (Depends and
# Pre-Depends only: the install step runs with --no-install-recommends, so a
# package that is merely recommended is missing on a fresh machine).
# Otherwise the check fails with the package that holds the file, the one to
# add to the install list.
#
# Usage: scripts/check-deps.sh [build folder]   (default: build/ or $KEL_BUILD_DIR)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${KEL_BUILD_DIR:-$here/build}}"
build="$(cd "$build" && pwd)"

# The files the configure step read: Ninja lists them as the inputs of the
# rule that re-runs CMake, the Makefile generator in CMakeFiles/Makefile.cmake.
read_files() {
  if [ -f "$build/build.ninja" ]; then
    awk '/^build build\.ninja:/ { f = 1 } f { print } f && !/\$$/ { exit }' "$build/build.ninja" \
      | tr ' ' '\n' | grep '^/' || true
  elif [ -f "$build/CMakeFiles/Makefile.cmake" ]; then
    sed -n '/^set(CMAKE_MAKEFILE_DEPENDS/,/^  )/p' "$build/CMakeFiles/Makefile.cmake" \
      | sed -n 's/^ *"\(\/[^"]*\)"$/\1/p'
  else
    echo "check-deps: $build is not a configured build folder" >&2
    exit 2
  fi
}

# The pkg-config files of the modules that pkg_check_modules looked up (the
# arguments CMake keeps in its cache, less the keywords and version limits).
pkg_config_files() {
  sed -n 's/^__pkg_config_arguments_[^:]*:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null | tr ';' '\n' \
    | grep -v -e '^REQUIRED$' -e '^QUIET$' -e '^NO_CMAKE_PATH$' -e '^NO_CMAKE_ENVIRONMENT_PATH$' \
              -e '^IMPORTED_TARGET$' -e '^GLOBAL$' -e '^$' \
    | sed 's/[<>=].*//' | sort -u | while read -r module; do
        pkg-config --path "$module" 2>/dev/null || true
      done
}

files="$( { read_files; pkg_config_files; } | grep -v -e "^$here/" -e "^$build/" | sort -u)"
if [ -z "$files" ]; then
  echo "check-deps: no CMake files from outside the source tree found in $build" >&2
  exit 2
fi

packages="$(bash "$here/scripts/install-deps.sh" --list)"
owners="$(printf '%s\n' "$files" | xargs -d '\n' dpkg-query -S 2>/dev/null || true)"
status="$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}|${Pre-Depends}|${Depends}\n')"

FILES="$files" PACKAGES="$packages" OWNERS="$owners" STATUS="$status" python3 -I -S - <<'EOF'
import os, re, sys

def names(field):
    """Package names of a dependency field: alternatives are lists."""
    out = []
    for group in filter(None, (g.strip() for g in field.split(","))):
        alts = []
        for alt in group.split("|"):
            alt = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alt).strip()
            if alt:
                alts.append(alt.split(":")[0])
        out.append(alts)
    return out

installed, provides, depends = set(), {}, {}
for line in os.environ["STATUS"].splitlines():
    st, pkg, prov, pre, dep = line.split("|", 4)
    if not st.startswith("ii"):
        continue
    installed.add(pkg)
    for alts in names(prov):
        for p in alts:
            provides.setdefault(p, set()).add(pkg)
    depends[pkg] = names(pre) + names(dep)

def resolve(name):
    """The installed packages that satisfy a dependency on name."""
    found = {name} if name in installed else set()
    return found | provides.get(name, set())

wanted = os.environ["PACKAGES"].split()
missing_listed = [p for p in wanted if p not in installed]
closure, todo = set(), [p for p in wanted if p in installed]
while todo:
    pkg = todo.pop()
    if pkg in closure:
        continue
    closure.add(pkg)
    for alts in depends.get(pkg, []):
        for alt in alts:
            todo.extend(resolve(alt))

owner_of = {}
for line in os.environ["OWNERS"].splitlines():
    if line.startswith("diversion "):
        continue
    pkgs, _, path = line.partition(": ")
    owner_of.setdefault(path, set()).update(p.strip().split(":")[0] for p in pkgs.split(","))

def owners(path):
    # /lib and /usr/lib are the same folder on a merged-/usr system; dpkg
    # knows a file under the name its package ships it with.
    for p in (path, os.path.realpath(path), re.sub(r"^/usr(?=/)", "", path)):
        if p in owner_of:
            return owner_of[p]
    return set()

unowned, outside = [], {}
for path in os.environ["FILES"].splitlines():
    own = owners(path)
    if not own:
        unowned.append(path)
    elif not own & closure:
        for p in sorted(own):
            outside.setdefault(p, []).append(path)

ok = True
if missing_listed:
    ok = False
    print("check-deps: not installed though scripts/install-deps.sh lists them: " + " ".join(missing_listed))
for pkg, paths in sorted(outside.items()):
    ok = False
    print(f"check-deps: missing package {pkg}: the configure step read {len(paths)} of its files, "
          f"but scripts/install-deps.sh neither lists it nor pulls it in (e.g. {paths[0]})")
for path in unowned:
    ok = False
    print(f"check-deps: the configure step read {path}, which no Debian package installed")
if not ok:
    sys.exit(1)
print(f"check-deps: the {len(os.environ['FILES'].splitlines())} CMake and pkg-config files the configure step read "
      f"come from the install list or its dependencies")
EOF
