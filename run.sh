#!/usr/bin/env bash
# Installs what is missing, builds the optimised program in build/ and starts it with the given files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# File arguments are made absolute before anything changes the current folder.
args=()
for a in "$@"; do
    if [ -e "$a" ] && [ "${a#/}" = "$a" ]; then args+=("$PWD/$a"); else args+=("$a"); fi
done
. "$here/scripts/packages.sh"
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}"
# The program and its tools need no test package: the tests are built by ./test.sh.
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Orvane needs a graphical display, and none is available (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    exit 1
fi
exec "$here/build/orvane" "${args[@]}"
