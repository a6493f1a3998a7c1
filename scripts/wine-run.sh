#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine; CTest uses it as CMAKE_CROSSCOMPILING_EMULATOR.
#
#   wine-run.sh program.exe [args...]
#   wine-run.sh --prepare       makes and sets up the prefix that a run with this environment
#                               would use, and ends; the tests' prefix fixtures run this.
#
# Exit status: the program's exit code as Linux sees it, i.e. modulo 256. A program that
# returns -1 exits 255 here, and one killed by an access violation (0xC0000005) exits 5.
# 2 also means bad usage of this script, or a Wine prefix or screen that could not be set up.
#
# Wine prefix (WINEARCH=win32), made by --prepare, or on first use by a run that finds none:
#   <build dir>/wineprefix               when the program runs on the caller's $DISPLAY
#   <build dir>/wineprefix-<W>x<H>       when this script provides the screen (see below)
#   <build dir>/wineprefix-<W>x<H>-<TAG>  the same, with QUORVANE_PREFIX_TAG=<TAG>: a prefix,
#                                        and so a screen, apart from the other runs' of that size
# <build dir> is $QUORVANE_BUILD_DIR, else the nearest directory above the program that holds
# a CMakeCache.txt, else <repo>/build. One wineserver drives one X screen, which is why runs
# on our own screens never share a prefix with runs on the caller's display.
#
# Screen:
#   QUORVANE_SCREEN=WxH[xDEPTH]  a private Xvfb of that size, even if DISPLAY is set, so the
#                                program really sees that screen size;
#   else QUORVANE_PREFIX_TAG set a private Xvfb of 1280x1024x24;
#   else DISPLAY set             the caller's display;
#   else                         a private Xvfb of 1280x1024x24.
#
# Runs on one prefix share one Wine session: its first run starts it and the last one to
# leave ends it (wineserver -k, which also ends whatever else still runs in that prefix),
# together with the prefix's private Xvfb. The session is held open by a detached cmd.exe so
# that Wine's own background processes (services, explorer, wineserver) never inherit a
# program's stderr: under CTest that would hold the test's output pipe, and with it the
# test, open until the whole session ends. If this script is killed outright (CTest's
# timeout sends KILL to the test's process group), the program gets KILL too and a watchdog
# in a session of its own does the leaving.
#
# WINEDEBUG defaults to -all; set it to see Wine's debug channels.
set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script=$script_dir/$(basename "${BASH_SOURCE[0]}")
repo_root=$(dirname "$script_dir")
source "$script_dir/xvfb.sh"
source "$script_dir/wine/prefix.sh"
source "$script_dir/wine/session.sh"
source "$script_dir/wine/setup.sh"

# Internal: the watchdog, "wine-run.sh --leave-after PID PREFIX".
if [[ ${1:-} == --leave-after && $# == 3 ]]; then
    set_prefix "$3"
    while kill -0 "$2" 2>/dev/null; do sleep 0.5; done
    leave_prefix
    exit 0
fi

prepare_only=false
program=""
if [[ ${1:-} == --prepare && $# == 1 ]]; then
    prepare_only=true
else
    (($# >= 1)) || die "usage: wine-run.sh program.exe [args...] | wine-run.sh --prepare"
    program=$1
    shift
fi

choose_screen
build_dir=$(build_dir_of_program "$program")
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd -P)
set_prefix "$build_dir/$prefix_name"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}

lock_prefix
if $prepare_only && prefix_ready; then
    unlock_prefix
    exit 0
fi
join_prefix
watchdog=$(setsid bash "$script" --leave-after $$ "$prefix" </dev/null >/dev/null 2>&1 8>&- 9>&- & echo $!)
trap 'kill "$watchdog" 2>/dev/null || true; leave_prefix' EXIT
ensure_prefix
unlock_prefix
if $prepare_only; then exit 0; fi

# The program runs in the background so that a TERM, INT or HUP sent to this script can be
# passed on to it; --pdeathsig ends it if this script is killed outright.
child=""
forward() {
    if [[ -n $child ]]; then kill -s "$1" "$child" 2>/dev/null || true; fi
}
trap 'forward TERM' TERM
trap 'forward INT' INT
trap 'forward HUP' HUP

# A background job would get /dev/null as stdin; hand it ours when there is one.
if [[ -e /proc/$$/fd/0 ]]; then
    exec 7<&0
else
    exec 7</dev/null
fi
setpriv --pdeathsig KILL wine "$program" "$@" <&7 7<&- 8>&- 9>&- &
child=$!
exec 7<&-

status=0
while :; do
    wait "$child" && status=0 || status=$?
    kill -0 "$child" 2>/dev/null || break
done
exit "$status"
