# Sourced by the run and test commands: a private X server for Wine.
#
#   start_xvfb SCREEN LOG   starts Xvfb with one screen of SCREEN (WxHxDEPTH) on a free
#                           display, logging to LOG; sets xvfb_pid and exports DISPLAY.
#   stop_xvfb               stops it again (nothing when none was started).

xvfb_pid=""

start_xvfb() {
    local screen=$1 log=$2 number_file number="" tries=0
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$number_file" </dev/null >"$log" 2>&1 &
    xvfb_pid=$!
    while ((tries++ < 200)); do
        number=$(tr -dc '0-9' <"$number_file")
        [[ -n $number ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [[ -z $number ]]; then
        echo "Xvfb did not start (see $log)" >&2
        return 1
    fi
    export DISPLAY=:$number
}

stop_xvfb() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
