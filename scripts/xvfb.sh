# shellcheck shell=bash
# Sourced: a private X server for Wine, for the run and test commands and for wine-run.sh.
#
#   start_xvfb [--detached] SCREEN LOG
#       starts Xvfb with one screen of SCREEN (WxHxDEPTH) on a free display, logging to LOG;
#       sets xvfb_pid and xvfb_display (the display number) and exports DISPLAY.
#       --detached: the server outlives the caller (see detached_note in scripts/wine/prefix.sh),
#       appends to LOG, and is stopped by whoever ends it (not by stop_xvfb); used for the
#       Xvfb that wine-run.sh shares among every run on one Wine prefix.
#   stop_xvfb
#       stops the server that start_xvfb started without --detached (nothing when none was).
#
# Every child gets fds 8 and 9 closed: wine-run.sh holds its prefix locks on them, and a
# long-lived server must not keep them.

xvfb_pid=""
xvfb_display=""
xvfb_attached_pid=""
xvfb_start_tries=200 # of 0.1 s each

start_xvfb() {
    local detached=false number_file number="" tries=0
    if [[ $1 == --detached ]]; then
        detached=true
        shift
    fi
    number_file=$(mktemp)
    if $detached; then
        # Not a group leader in the command substitution's subshell, setsid execs in place,
        # so $! is the server itself.
        xvfb_pid=$(setsid Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset \
            3>"$number_file" </dev/null >/dev/null 2>>"$2" 8>&- 9>&- & echo $!)
    else
        Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset \
            3>"$number_file" </dev/null >"$2" 2>&1 8>&- 9>&- &
        xvfb_pid=$!
        xvfb_attached_pid=$xvfb_pid
    fi
    while ((tries++ < xvfb_start_tries)); do
        number=$(tr -dc '0-9' <"$number_file")
        [[ -n $number ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [[ -z $number ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        echo "Xvfb did not start (see $2)" >&2
        return 1
    fi
    xvfb_display=$number
    export DISPLAY=:$number
}

stop_xvfb() {
    if [[ -n $xvfb_attached_pid ]]; then
        kill "$xvfb_attached_pid" 2>/dev/null || true
        wait "$xvfb_attached_pid" 2>/dev/null || true
        xvfb_attached_pid=""
    fi
}
