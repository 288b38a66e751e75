# Shared by run.sh and test.sh: installs the Debian packages that are missing, and only those.
# Usage: ensure_packages PACKAGE...
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Cannot install packages without root. Run: apt-get install -y ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# xdg-utils: opening a file with its desktop application goes through xdg-open at run time, and the
# desktop's default applications (the web browser of the page preview) are asked of xdg-mime;
# without it there is no launcher and nothing opens. libglib2.0-dev: GIO gives the applications for
# a file type (Open With) and launches them; CMake finds it through pkgconf. desktop-file-utils: after
# the file associations are written, update-desktop-database tells the desktop which types the
# program opens (GIO and the file managers read that cache).
ORVANE_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libjpeg-dev libgl-dev fonts-dejavu-core fonts-liberation2
    xdg-utils libglib2.0-dev pkgconf desktop-file-utils)
# Only ./test.sh needs these: GoogleTest and gmock for the tests, Google Benchmark for bench/, PCRE2 for
# the regular-expression differential test, file for xdg-open's type lookup in the test that runs it,
# QScintilla for the peer benchmark (bench/PeerBench.cpp). ./run.sh builds without the tests
# (ORVANE_BUILD_TESTS=OFF).
ORVANE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libpcre2-dev file libqscintilla2-qt6-dev)
# Only tools/complexity.sh needs this: clang-tidy's cognitive-complexity check.
ORVANE_COMPLEXITY_PACKAGES=(clang-tidy)
