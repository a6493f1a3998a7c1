#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine; CTest uses it as CMAKE_CROSSCOMPILING_EMULATOR.
#
#   wine-run.sh program.exe [args...]
#
# Exit status: the program's exit code as Linux sees it, i.e. modulo 256. A program that
# returns -1 exits 255 here, and one killed by an access violation (0xC0000005) exits 5.
# 2 is also used for bad usage of this script itself.
#
# Wine prefix (WINEARCH=win32), created on first use and shared by parallel runs:
#   <build dir>/wineprefix           when the program runs on the caller's $DISPLAY
#   <build dir>/wineprefix-<W>x<H>   when this script provides the screen (see below)
# <build dir> is $QUORVANE_BUILD_DIR, else the nearest directory above the program that holds
# a CMakeCache.txt, else <repo>/build. One wineserver drives one X screen, which is why runs
# on our own screens never share a prefix with runs on the caller's display.
#
# Screen:
#   QUORVANE_SCREEN=WxH[xDEPTH]  always runs on a private Xvfb of that size (even if DISPLAY
#                                is set), so the program really sees that screen size;
#   else DISPLAY set             runs on the caller's display;
#   else                         runs on a private Xvfb of 1280x1024x24.
# A private Xvfb belongs to its prefix: parallel runs on the same prefix share it, and the
# last run to leave stops it together with that prefix's wineserver.
#
# WINEDEBUG defaults to -all; set it to see Wine's debug channels.
set -euo pipefail

readonly default_screen=1280x1024x24
readonly lock_timeout=300      # seconds to wait for another run's prefix creation
readonly xvfb_start_timeout=20 # seconds
readonly wine_fonts_dir=/usr/share/wine/fonts

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(dirname "$script_dir")

die() {
    echo "wine-run: $*" >&2
    exit 2
}

(($# >= 1)) || die "usage: wine-run.sh program.exe [args...]"
program=$1
shift

build_dir_of_program() {
    if [[ -n ${QUORVANE_BUILD_DIR:-} ]]; then
        echo "$QUORVANE_BUILD_DIR"
        return
    fi
    if [[ -e $program ]]; then
        local dir
        dir=$(cd "$(dirname "$program")" && pwd -P)
        while [[ $dir != / ]]; do
            if [[ -f $dir/CMakeCache.txt ]]; then
                echo "$dir"
                return
            fi
            dir=$(dirname "$dir")
        done
    fi
    echo "$repo_root/build"
}

screen=${QUORVANE_SCREEN:-}
private_screen=false
prefix_name=wineprefix
if [[ -n $screen || -z ${DISPLAY:-} ]]; then
    private_screen=true
    screen=${screen:-$default_screen}
    [[ $screen =~ ^([0-9]+)x([0-9]+)(x([0-9]+))?$ ]] ||
        die "QUORVANE_SCREEN must look like 1024x768 or 1024x768x24, not '$screen'"
    size="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
    screen="$size"x"${BASH_REMATCH[4]:-24}"
    prefix_name=wineprefix-$size
fi

build_dir=$(build_dir_of_program)
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd -P)
prefix=$build_dir/$prefix_name

export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}

# Bookkeeping files beside the prefix. fd 9 holds the prefix lock (creation, starting and
# stopping its Xvfb); fd 8 holds a shared lock for as long as this run uses the prefix's Xvfb.
# Every child gets both closed ("8>&- 9>&-"), or a long-lived wineserver would keep the locks.
lock_file=$prefix.lock
users_file=$prefix.users
xvfb_state=$prefix.xvfb   # "<pid> <display number>" of the prefix's private Xvfb
log_file=$prefix.log

exec 9>"$lock_file"

lock_prefix() {
    flock -w "$lock_timeout" 9 || die "timed out waiting for $lock_file"
}

unlock_prefix() {
    flock -u 9
}

xvfb_alive() { # pid display
    local command
    command=$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null) || return 1
    [[ $command == *Xvfb* && -S /tmp/.X11-unix/X$2 ]]
}

start_xvfb() {
    local number_file pid number="" waited=0
    number_file=$(mktemp)
    # setsid: the server is shared by every run on this prefix, so a signal aimed at this
    # run's process group must not take it down. Not a group leader here, so setsid execs
    # in place and $! is the server itself.
    setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$number_file" </dev/null >/dev/null 2>>"$log_file" 8>&- 9>&- &
    pid=$!
    while ((waited < xvfb_start_timeout * 10)); do
        number=$(tr -dc '0-9' <"$number_file")
        [[ -n $number ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
        ((waited += 1))
    done
    rm -f "$number_file"
    if [[ -z $number ]]; then
        kill "$pid" 2>/dev/null || true
        die "Xvfb did not start (see $log_file)"
    fi
    echo "$pid $number" >"$xvfb_state"
}

# Called with the prefix lock held: makes sure the prefix's Xvfb runs, exports its DISPLAY.
ensure_xvfb() {
    local pid="" number=""
    if [[ -s $xvfb_state ]]; then
        read -r pid number <"$xvfb_state" || true
    fi
    if [[ -z $pid ]] || ! xvfb_alive "$pid" "$number"; then
        start_xvfb
        read -r pid number <"$xvfb_state"
    fi
    export DISPLAY=:$number
}

# Runs a Wine tool for the prefix set-up: no stdin, output to the log, no lock fds.
setup_step() {
    "$@" </dev/null >>"$log_file" 2>&1 8>&- 9>&- || die "creating $prefix: '$*' failed (see $log_file)"
}

create_prefix() {
    local started=$SECONDS face
    echo "wine-run: creating Wine prefix $prefix (first use)" >&2
    rm -rf "$prefix" # what an interrupted creation left behind
    # Gecko and Mono are not installed: keep wineboot from offering to download them.
    # Only here; the browser control needs mshtml in normal runs.
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" setup_step wineboot --init
    # Debian's Wine never looks in its own font directory, which leaves windows without
    # Tahoma, and caption buttons drawn as "0 1 r" for want of Marlett. A prefix's Fonts
    # directory is always searched, so the fonts go there.
    if [[ -d $wine_fonts_dir ]]; then
        setup_step cp -n "$wine_fonts_dir"/* "$prefix/drive_c/windows/Fonts/"
    fi
    # Let the dialog and caption fonts fall back to a CJK font, so Chinese text renders.
    for face in Tahoma "Tahoma Bold" "MS Shell Dlg" "Microsoft Sans Serif"; do
        setup_step wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f
    done
    setup_step wineserver -w
    echo "created in $((SECONDS - started)) s" >"$prefix/.quorvane-ready"
}

# Called at exit by a run on a private screen: the last one out stops that prefix's Wine
# session and its Xvfb, so nothing is left running once the tests are done.
leave_private_screen() {
    exec 8>&-
    lock_prefix
    if flock -n -x 8 8>>"$users_file"; then
        local pid="" number=""
        WINEDEBUG=-all wineserver -k </dev/null >/dev/null 2>&1 8>&- 9>&- || true
        if [[ -s $xvfb_state ]]; then
            read -r pid number <"$xvfb_state" || true
            if [[ -n $pid ]] && xvfb_alive "$pid" "$number"; then
                kill "$pid" 2>/dev/null || true
            fi
            rm -f "$xvfb_state"
        fi
    fi
    unlock_prefix
}

lock_prefix
if $private_screen; then
    ensure_xvfb
    exec 8>>"$users_file"
    flock -s 8
    trap leave_private_screen EXIT
fi
[[ -f $prefix/.quorvane-ready ]] || create_prefix
unlock_prefix

# The program runs in the background so that a TERM, INT or HUP sent to this script can be
# passed on to it; --pdeathsig also ends it if this script is killed outright (KILL).
child=""
forward() {
    [[ -n $child ]] && kill -s "$1" "$child" 2>/dev/null || true
}
trap 'forward TERM' TERM
trap 'forward INT' INT
trap 'forward HUP' HUP

# A background job would get /dev/null as stdin; hand it ours when there is one.
if { true <&0; } 2>/dev/null; then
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
