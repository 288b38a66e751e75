#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (see fuzz/CMakeLists.txt).
# With --run SECONDS, then runs each target that long, one after the other, on its corpus
# (build-fuzz/corpus/LANG, seeded from fuzz/corpus/LANG).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here/fuzz" -B "$out" -G Ninja >/dev/null
ninja -C "$out" -j"${FUZZ_JOBS:-3}"
if [ "${1:-}" = "--run" ]; then
    seconds="${2:?--run needs a number of seconds}"
    for lang in html js css vbs perl php regex page pretty unindent loadpass tagscan gif jpeg; do
        mkdir -p "$out/corpus/$lang"
        "$out/fuzz_$lang" -max_total_time="$seconds" -print_final_stats=1 "$out/corpus/$lang" "$here/fuzz/corpus/$lang"
    done
fi
