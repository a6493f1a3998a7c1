# shellcheck shell=bash
# Sourced by wine-run.sh: which Wine prefix a run uses, and the locks and state beside it.

readonly default_screen=1280x1024x24
readonly lock_timeout=300 # seconds to wait for another run's set-up (prefix creation)

die() {
    echo "wine-run: $*" >&2
    exit 2
}

# detached_note: what outlives this run (the prefix's Xvfb, the cmd.exe holding its session,
# the watchdog) is started as "$(setsid COMMAND ... & echo $!)": in a session of its own, and
# a child of the command substitution's subshell, which ends at once, rather than of this
# script. CTest's timeout kills the test's whole process tree, and that must not reach them.
# Not a group leader there, setsid execs in place, so $! is the command itself.

# The screen and prefix name a run gets from QUORVANE_SCREEN, QUORVANE_PREFIX_TAG and
# DISPLAY: sets screen (WxHxDEPTH, empty for the caller's display), private_screen and
# prefix_name.
choose_screen() {
    local tag=${QUORVANE_PREFIX_TAG:-}
    screen=${QUORVANE_SCREEN:-}
    private_screen=false
    prefix_name=wineprefix
    [[ $tag =~ ^[a-z0-9_]*$ ]] || die "QUORVANE_PREFIX_TAG must be letters a-z, digits or _, not '$tag'"
    if [[ -n $screen || -n $tag || -z ${DISPLAY:-} ]]; then
        private_screen=true
        screen=${screen:-$default_screen}
        [[ $screen =~ ^([0-9]+)x([0-9]+)(x([0-9]+))?$ ]] ||
            die "QUORVANE_SCREEN must look like 1024x768 or 1024x768x24, not '$screen'"
        local depth=${BASH_REMATCH[4]:-24}
        prefix_name=wineprefix-${BASH_REMATCH[1]}x${BASH_REMATCH[2]}
        [[ $depth == 24 ]] || prefix_name+=x$depth
        screen=${BASH_REMATCH[1]}x${BASH_REMATCH[2]}x$depth
        [[ -z $tag ]] || prefix_name+=-$tag
    fi
}

# $QUORVANE_BUILD_DIR, else the nearest directory above the program (if any) that holds a
# CMakeCache.txt, else <repo>/build.
build_dir_of_program() { # [program]
    if [[ -n ${QUORVANE_BUILD_DIR:-} ]]; then
        echo "$QUORVANE_BUILD_DIR"
        return
    fi
    if [[ -n ${1:-} && -e $1 ]]; then
        local dir
        dir=$(cd "$(dirname "$1")" && pwd -P)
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

lock_prefix() {
    exec 9>>"$lock_file"
    flock -w "$lock_timeout" 9 || die "timed out waiting for $lock_file"
}

unlock_prefix() {
    exec 9>&-
}

# From here on until leave_prefix, the run is one of the prefix's users.
join_prefix() {
    exec 8>>"$users_file"
    flock -s 8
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
