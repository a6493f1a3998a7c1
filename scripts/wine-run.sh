#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine; CTest uses it as CMAKE_CROSSCOMPILING_EMULATOR.
#
#   wine-run.sh program.exe [args...]
#
# Exit status: the program's exit code as Linux sees it, i.e. modulo 256. A program that
# returns -1 exits 255 here, and one killed by an access violation (0xC0000005) exits 5.
# 2 also means bad usage of this script, or a Wine prefix or screen that could not be set up.
#
# Wine prefix (WINEARCH=win32), created on first use:
#   <build dir>/wineprefix               when the program runs on the caller's $DISPLAY
#   <build dir>/wineprefix-<W>x<H>       when this script provides the screen (see below)
# <build dir> is $QUORVANE_BUILD_DIR, else the nearest directory above the program that holds
# a CMakeCache.txt, else <repo>/build. One wineserver drives one X screen, which is why runs
# on our own screens never share a prefix with runs on the caller's display.
#
# Screen:
#   QUORVANE_SCREEN=WxH[xDEPTH]  a private Xvfb of that size, even if DISPLAY is set, so the
#                                program really sees that screen size;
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

readonly default_screen=1280x1024x24
readonly lock_timeout=300      # seconds to wait for another run's set-up (prefix creation)
readonly xvfb_start_timeout=20 # seconds
readonly wine_fonts_dir=/usr/share/wine/fonts
readonly prefix_setup_version=2 # raise when configure_prefix changes

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script=$script_dir/$(basename "${BASH_SOURCE[0]}")
repo_root=$(dirname "$script_dir")

die() {
    echo "wine-run: $*" >&2
    exit 2
}

# Bookkeeping beside the prefix. fd 9 holds the prefix lock while the prefix, its session or
# its Xvfb are set up or ended; fd 8 holds a shared lock for as long as a run uses them.
# Every child gets both closed ("8>&- 9>&-"), or a long-lived wineserver would keep them.
set_prefix() {
    prefix=$1
    lock_file=$prefix.lock
    users_file=$prefix.users
    xvfb_state=$prefix.xvfb     # "<pid> <display number>" of the prefix's private Xvfb
    anchor_state=$prefix.anchor # pid (and process group) of the cmd.exe holding the session
    log_file=$prefix.log
    setup_marker=$prefix/.quorvane-ready # the version of our settings that the prefix has
    export WINEPREFIX=$prefix
}

# detached_note: what outlives this run (the prefix's Xvfb, the cmd.exe holding its session,
# the watchdog) is started as "$(setsid COMMAND ... & echo $!)": in a session of its own, and
# a child of the command substitution's subshell, which ends at once, rather than of this
# script. CTest's timeout kills the test's whole process tree, and that must not reach them.
# Not a group leader there, setsid execs in place, so $! is the command itself.

lock_prefix() {
    exec 9>>"$lock_file"
    flock -w "$lock_timeout" 9 || die "timed out waiting for $lock_file"
}

unlock_prefix() {
    exec 9>&-
}

command_line_of() {
    tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null
}

xvfb_alive() { # pid display
    local command
    command=$(command_line_of "$1") || return 1
    [[ $command == *Xvfb* && -S /tmp/.X11-unix/X$2 ]]
}

anchor_alive() { # pid
    local command
    command=$(command_line_of "$1") || return 1
    [[ $command == *cmd.exe* ]]
}

read_state() { # file -> its words on stdout, nothing if it is missing
    if [[ -s $1 ]]; then cat "$1"; fi
}

# The last run to leave a prefix ends its session and stops its Xvfb.
leave_prefix() {
    local anchor pid number
    exec 8>&-
    lock_prefix
    if flock -n -x 8 8>>"$users_file"; then
        read -r anchor < <(read_state "$anchor_state") || true
        if [[ -n ${anchor:-} ]] && anchor_alive "$anchor"; then
            kill -- "-$anchor" 2>/dev/null || true
        fi
        rm -f "$anchor_state"
        wineserver -k </dev/null >/dev/null 2>&1 8>&- 9>&- || true
        timeout 20 wineserver -w </dev/null >/dev/null 2>&1 8>&- 9>&- || true
        read -r pid number < <(read_state "$xvfb_state") || true
        if [[ -n ${pid:-} ]] && xvfb_alive "$pid" "${number:-}"; then
            kill "$pid" 2>/dev/null || true
        fi
        rm -f "$xvfb_state"
    fi
    unlock_prefix
}

# Internal: the watchdog, "wine-run.sh --leave-after PID PREFIX".
if [[ ${1:-} == --leave-after && $# == 3 ]]; then
    set_prefix "$3"
    while kill -0 "$2" 2>/dev/null; do sleep 0.5; done
    leave_prefix
    exit 0
fi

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

start_xvfb() {
    local number_file pid number="" tries=0
    number_file=$(mktemp)
    # Detached (see detached_note): the server is shared by every run on the prefix.
    pid=$(setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$number_file" </dev/null >/dev/null 2>>"$log_file" 8>&- 9>&- & echo $!)
    while ((tries++ < xvfb_start_timeout * 10)); do
        number=$(tr -dc '0-9' <"$number_file")
        [[ -n $number ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [[ -z $number ]]; then
        kill "$pid" 2>/dev/null || true
        die "Xvfb did not start (see $log_file)"
    fi
    echo "$pid $number" >"$xvfb_state"
}

# With the prefix lock held: the prefix's Xvfb runs, and DISPLAY names it.
ensure_xvfb() {
    local pid number
    read -r pid number < <(read_state "$xvfb_state") || true
    if [[ -z ${pid:-} ]] || ! xvfb_alive "$pid" "${number:-}"; then
        start_xvfb
        read -r pid number <"$xvfb_state"
    fi
    export DISPLAY=:$number
}

# Runs a Wine tool while setting up: no stdin, output to the log, no lock fds.
setup_step() {
    "$@" </dev/null >>"$log_file" 2>&1 8>&- 9>&- || die "'$*' failed (see $log_file)"
}

# Builds the prefix beside its place and renames it there when done, so that a creation
# killed half-way (by a test timeout, say), whose Wine processes may still be writing, never
# leaves a half-made prefix, nor one that the next creation has to delete under them.
create_prefix() {
    local started=$SECONDS fresh=$prefix.new.$$ debris
    echo "wine-run: creating Wine prefix $prefix (first use)" >&2
    for debris in "$prefix".new.* "$prefix".old.*; do
        if [[ -e $debris ]]; then rm -rf "$debris" 2>/dev/null || true; fi
    done
    # Gecko and Mono are not installed: keep wineboot from offering to download them.
    # Only here; the browser control needs mshtml in normal runs.
    WINEPREFIX=$fresh WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        setup_step setpriv --pdeathsig KILL wineboot --init
    WINEPREFIX=$fresh setup_step wineserver -w
    if [[ -e $prefix ]]; then
        mv "$prefix" "$prefix.old.$$"
        rm -rf "$prefix.old.$$" 2>/dev/null || true
    fi
    mv "$fresh" "$prefix"
    echo "wine-run: created in $((SECONDS - started)) s" >>"$log_file"
}

# Our settings, for a new prefix or one set up by an older version of this script; safe
# while other runs use the prefix.
configure_prefix() {
    local face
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
    # Windows not left to a window manager: Xvfb has none, and Wine would wait 2 s for one
    # each time a shown top-level window is hidden or destroyed. Wine draws their frames.
    setup_step wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    echo "$prefix_setup_version" >"$setup_marker"
}

# Nothing for a prefix still to be created; 1 for one made before settings had versions.
prefix_setup_version_found() {
    [[ -f $prefix/system.reg && -f $setup_marker ]] || return 0
    local version
    read -r version <"$setup_marker" || true
    if [[ $version =~ ^[0-9]+$ ]]; then echo "$version"; else echo 1; fi
}

# With the prefix lock held: the session runs, held open by a cmd.exe that waits on a pipe
# nothing writes to. Its stderr, which Wine's background processes inherit, is the log.
ensure_session() {
    local anchor
    read -r anchor < <(read_state "$anchor_state") || true
    if [[ -n ${anchor:-} ]] && anchor_alive "$anchor"; then return; fi
    # Detached (see detached_note); wine execs into cmd.exe, so the pid is cmd.exe's, and it
    # leads a process group of its own together with the sleep. (Given by path: "wine
    # cmd.exe" would run it as a child of start.exe.)
    anchor=$(setsid bash -c 'exec wine "$WINEPREFIX/drive_c/windows/system32/cmd.exe" < <(exec sleep infinity)' \
        </dev/null >/dev/null 2>>"$log_file" 8>&- 9>&- & echo $!)
    echo "$anchor" >"$anchor_state"
    # Returns once the session has booted and has its desktop.
    setup_step wine cmd.exe /c exit
}

screen=${QUORVANE_SCREEN:-}
private_screen=false
prefix_name=wineprefix
if [[ -n $screen || -z ${DISPLAY:-} ]]; then
    private_screen=true
    screen=${screen:-$default_screen}
    [[ $screen =~ ^([0-9]+)x([0-9]+)(x([0-9]+))?$ ]] ||
        die "QUORVANE_SCREEN must look like 1024x768 or 1024x768x24, not '$screen'"
    depth=${BASH_REMATCH[4]:-24}
    prefix_name=wineprefix-${BASH_REMATCH[1]}x${BASH_REMATCH[2]}
    [[ $depth == 24 ]] || prefix_name+=x$depth
    screen=${BASH_REMATCH[1]}x${BASH_REMATCH[2]}x$depth
fi

build_dir=$(build_dir_of_program)
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd -P)
set_prefix "$build_dir/$prefix_name"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}

lock_prefix
exec 8>>"$users_file"
flock -s 8
watchdog=$(setsid bash "$script" --leave-after $$ "$prefix" </dev/null >/dev/null 2>&1 8>&- 9>&- & echo $!)
trap 'kill "$watchdog" 2>/dev/null || true; leave_prefix' EXIT
if $private_screen; then
    ensure_xvfb
fi
setup_version=$(prefix_setup_version_found)
[[ -n $setup_version ]] || create_prefix
ensure_session
((${setup_version:-0} >= prefix_setup_version)) || configure_prefix
unlock_prefix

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
