# shellcheck shell=bash
# Sourced by wine-run.sh: a prefix's private Xvfb and its Wine session, shared by the runs on
# the prefix; the last run to leave ends both.

# With the prefix lock held: the prefix's Xvfb runs, and DISPLAY names it.
ensure_xvfb() {
    local pid number
    read -r pid number < <(read_state "$xvfb_state") || true
    if [[ -z ${pid:-} ]] || ! xvfb_alive "$pid" "${number:-}"; then
        start_xvfb --detached "$screen" "$log_file" || die "no screen for $prefix"
        pid=$xvfb_pid
        number=$xvfb_display
        echo "$pid $number" >"$xvfb_state"
    fi
    export DISPLAY=:$number
}

# Runs a Wine tool while setting up: no stdin, output to the log, no lock fds.
setup_step() {
    "$@" </dev/null >>"$log_file" 2>&1 8>&- 9>&- || die "'$*' failed (see $log_file)"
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
