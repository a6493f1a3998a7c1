#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root, or through sudo -n).
# Does nothing, quickly and without touching apt, when everything is already there.
#
# Recommended packages are left out on purpose: Wine's would add X libraries (XRender and
# others) that change how text is drawn, and the tests are measured against Wine as these
# packages alone make it.
set -euo pipefail

packages=(
    wine wine32:i386 fonts-wine fonts-wqy-microhei # Wine, with fonts for Chinese text
    g++-mingw-w64-i686                             # i686-w64-mingw32-g++-posix
    cmake ninja-build googletest
    clang libclang-rt-14-dev                       # native build: ASan, UBSan, libFuzzer runtimes
    xvfb xauth x11-utils imagemagick               # a screen, xwininfo, screenshots
    python3
)

has_i386() {
    grep -qx i386 < <(dpkg --print-foreign-architectures)
}

is_installed() {
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done
if ((${#missing[@]} == 0)) && has_i386; then
    exit 0
fi

as_root=()
if ((EUID != 0)); then
    command -v sudo >/dev/null || {
        echo "install-deps: run as root to install: ${missing[*]}" >&2
        exit 1
    }
    as_root=(sudo -n)
fi

log=$(mktemp -t install-deps.XXXXXX.log)
echo "install-deps: installing ${missing[*]:-(i386 architecture)}"
run() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$@" </dev/null >>"$log" 2>&1 || {
        echo "install-deps: '$*' failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    }
}
has_i386 || run dpkg --add-architecture i386
run apt-get update -q
if ((${#missing[@]} > 0)); then
    run apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi
for package in "${missing[@]}"; do
    is_installed "$package" || {
        echo "install-deps: $package is still not installed (see $log)" >&2
        exit 1
    }
done
rm -f "$log"
echo "install-deps: done"
