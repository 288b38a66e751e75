#!/usr/bin/env bash
# Prints the functions under src/ whose cognitive complexity (clang-tidy's
# readability-function-cognitive-complexity) is at or above a threshold, highest first.
# See tools/README.md.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: tools/complexity.sh [--build DIR] [--threshold N] [--jobs N] [PATH...]

Runs clang-tidy's readability-function-cognitive-complexity over the sources under src/ (or only
those under the given PATHs) with the compile commands of a build folder, and prints one row per
function whose score is at or above N (default 25): score, function, file:line.

  --build DIR      a configured and built folder with compile_commands.json
                   (default: build, else build-test)
  --threshold N    the lowest score listed (default 25)
  --jobs N         files analysed at once (default: the number of processors)
EOF
}

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=""
threshold=25
jobs="$(nproc)"
paths=()
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --threshold) threshold="${2:?--threshold needs a number}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "complexity.sh: unknown option $1" >&2; exit 2 ;;
    *) paths+=("$(realpath -m "$1")"); shift ;;
    esac
done
case "$threshold" in ''|*[!0-9]*) echo "complexity.sh: the threshold must be a number" >&2; exit 2 ;; esac
case "$jobs" in ''|*[!0-9]*|0) echo "complexity.sh: --jobs must be a positive number" >&2; exit 2 ;; esac

if ! command -v clang-tidy >/dev/null 2>&1; then
    . "$root/scripts/packages.sh"
    ensure_packages "${ORVANE_COMPLEXITY_PACKAGES[@]}" || exit 2
fi
tidy="$(command -v clang-tidy)"
if [ -z "$build" ]; then
    for candidate in "$root/build" "$root/build-test"; do
        if [ -f "$candidate/compile_commands.json" ]; then
            build="$candidate"
            break
        fi
    done
fi
if [ -z "$build" ] || [ ! -f "$build/compile_commands.json" ]; then
    echo "complexity.sh: no compile_commands.json; configure and build a folder first (see tools/README.md)" >&2
    exit 2
fi
build="$(cd "$build" && pwd)"
[ ${#paths[@]} -gt 0 ] || paths=("$root/src")

# The translation units of src/ that the build compiles (CMake writes one "file" per entry).
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    while IFS= read -r f; do
        for p in "${paths[@]}"; do
            case "$f" in "$p"|"$p"/*) printf '%s\n' "$f"; break ;; esac
        done
    done | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "complexity.sh: no source of $build's compile commands lies under ${paths[*]}" >&2
    exit 2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# clang-tidy reports a function whose score is above its threshold; the table starts at N.
config="{CheckOptions: [{key: readability-function-cognitive-complexity.Threshold, value: $((threshold - 1))},
         {key: readability-function-cognitive-complexity.DescribeBasicIncrements, value: false}]}"
export tidy build config root out
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 bash -c '
    log="$out/$(printf "%s" "$1" | md5sum | cut -c1-16)"
    "$tidy" -p "$build" --quiet --checks="-*,readability-function-cognitive-complexity" \
        --config="$config" --header-filter="^$root/src/" \
        --extra-arg=-Wno-unknown-warning-option "$1" >"$log.out" 2>"$log.err" || true
    # A file clang-tidy cannot compile (a header the build generates is missing, or a construct
    # its clang does not know) may score only in part: say so, with the first error.
    grep -m1 "error: " "$log.out" >"$log.failed" || rm -f "$log.failed"
' _

if compgen -G "$out/*.failed" >/dev/null; then
    echo "complexity.sh: clang-tidy could not compile these files, whose functions may be missing:" >&2
    cat "$out"/*.failed | sed 's/^/  /' >&2
fi

# A function defined in a header is reported by every file that includes it: once is enough.
# clang-tidy names a function without its class; the class comes from the line that defines it.
warning="warning: function '\\(.*\\)' has cognitive complexity of \\([0-9]*\\) (threshold [0-9]*)"
cat "$out"/*.out |
    sed -n "s|^\\(/[^:]*\\):\\([0-9]*\\):[0-9]*: $warning \\[readability-function-cognitive-complexity\\]\$|\\4\\t\\3\\t\\1\\t\\2|p" |
    sort -u | sort -t$'\t' -k1,1nr -k3,3 -k4,4n |
    while IFS=$'\t' read -r score name file line; do
        qualified="$(sed -n "${line}p" "$file" | grep -oE "([A-Za-z_][A-Za-z_0-9]*::)+~?${name}\\b" | head -1 || true)"
        printf '%s\t%s\t%s:%s\n' "$score" "${qualified:-$name}" "${file#"$root"/}" "$line"
    done |
    awk -F'\t' -v n="$threshold" '
        BEGIN { printf "%5s  %-48s  %s\n", "score", "function", "file:line" }
        { printf "%5d  %-48s  %s\n", $1, $2, $3; count++ }
        END { printf "%d functions at or above %d\n", count, n }'
