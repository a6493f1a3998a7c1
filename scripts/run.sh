#!/usr/bin/env bash
# The run command: builds the program and runs it.
#
#   scripts/run.sh
#
# With a DISPLAY, the program runs there until it is closed. Without one, it runs in a Wine
# virtual desktop (so its window gets Wine's frame and caption bar) on a private 1280x1024
# Xvfb; once its window is up this saves a screenshot to out/screenshot.png, closes the
# window with WM_CLOSE and waits for the program to end. Either way it prints the program's
# exit code; its own exit status is that code modulo 256.
#
# QUORVANE_EXE names another program to run instead of build/win32/viewer/quorvane.exe.
# The program runs in a Wine prefix of its own, build/win32/run/wineprefix, apart from the
# tests' prefixes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD

readonly caption="Quorvane电视直播"
readonly desktop=quorvane
readonly screen_size=1280x1024
readonly window_timeout=30 # seconds for the window to appear, and then for the program to end

bash scripts/install-deps.sh
mkdir -p build
log=build/win32.log
if ! { cmake --preset win32 && cmake --build --preset win32; } </dev/null >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "run: configure or build failed (see $log)" >&2
    exit 1
fi

exe=$(realpath "${QUORVANE_EXE:-build/win32/viewer/quorvane.exe}")
winclose_exe=$repo/build/win32/tools/winclose.exe
export QUORVANE_BUILD_DIR=$repo/build/win32/run
unset QUORVANE_SCREEN
wine_run=$repo/scripts/wine-run.sh

if [[ -n ${DISPLAY:-} ]]; then
    status=0
    "$wine_run" "$exe" || status=$?
    echo "exit code: $status"
    exit "$status"
fi

source scripts/xvfb.sh
desktop_pid=""
finder_pid=""
cleanup() {
    local pid
    for pid in "$finder_pid" "$desktop_pid"; do
        if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    done
    for pid in "$finder_pid" "$desktop_pid"; do
        if [[ -n $pid ]]; then wait "$pid" 2>/dev/null || true; fi
    done
    stop_xvfb
}
trap cleanup EXIT

# winclose [--find | --wait]: the caption comes from the command line, which Wine decodes
# by the locale. Not a function, so that a background one's $! is the process itself.
winclose=(env LC_ALL=C.UTF-8 "$wine_run" "$winclose_exe" --desktop "$desktop" --timeout "$window_timeout")

start_xvfb "${screen_size}x24" build/run-xvfb.log || exit 1
"$wine_run" explorer "/desktop=$desktop,$screen_size" "Z:${exe//\//\\}" &
desktop_pid=$!

# Wait for the window, unless the program (and so its desktop) ends first.
"${winclose[@]}" --find "$caption" >/dev/null &
finder_pid=$!
window_up=false
while :; do
    if ! kill -0 "$finder_pid" 2>/dev/null; then
        wait "$finder_pid" && window_up=true
        finder_pid=""
        break
    fi
    if ! kill -0 "$desktop_pid" 2>/dev/null; then
        break
    fi
    sleep 0.2
done

mkdir -p out
screenshot=$repo/out/screenshot.png
if $window_up; then
    sleep 2
fi
import -window root "$screenshot"
echo "screenshot: $screenshot"

code=""
if $window_up; then
    closed=$("${winclose[@]}" --wait "$caption" | tr -d '\r') || true
    if [[ $closed =~ process\ exit\ code:\ (-?[0-9]+) ]]; then
        code=${BASH_REMATCH[1]}
    fi
else
    echo "run: the window \"$caption\" did not appear" >&2
fi

# The virtual desktop closes by itself once the program's windows are gone.
for ((tries = 0; tries < window_timeout * 5; tries++)); do
    kill -0 "$desktop_pid" 2>/dev/null || break
    sleep 0.2
done
kill "$desktop_pid" 2>/dev/null || true
wait "$desktop_pid" 2>/dev/null || true
desktop_pid=""

if [[ -z $code ]]; then
    echo "exit code: unknown"
    exit 1
fi
echo "exit code: $code"
exit $((code & 255))
