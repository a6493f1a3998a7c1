#!/usr/bin/env bash
# The benchmarks: the program against a bare Win32 host that does the same by hand
# (bench/bare_host.cpp), measured in pairs in one run, on a private Xvfb, in a Wine
# prefix of their own (build/win32/bench-run). Prints a table; not part of the tests.
#
#   scripts/bench.sh
#
# Both programs show their home page from a local HTTP server on 127.0.0.1 (the
# program is built for it as bench/quorvane_bench.exe; the same code as quorvane.exe
# with another address). Figures:
#   start       from launching the Wine process on the Linux side to its window being
#               mapped on the X screen (bench/window_watch.py, on X events), median of
#               BENCH_PAIRS pairs, the order within a pair alternating; the Wine session
#               is kept up in between, so its own start-up is not counted; and, from one
#               run of each, the part from the program's entry point to its window shown
#               (QueryPerformanceCounter, in process);
#   idle CPU    both running side by side for BENCH_IDLE_SECONDS after a settling time,
#               utime + stime of each one's Wine process (/proc/PID/stat, 10 ms steps),
#               and on-CPU time of its threads (/proc/PID/task/*/schedstat, ns);
#   memory      VmRSS of each Wine process at the end of that time;
#   tick        one 500 ms timer tick in process (bench/tick_timing.h), BENCH_TICKS ticks:
#               the program's through its runtime (bench/tick_bench.exe), the bare
#               host's through its own window procedure; the timer message and the
#               repaints it causes, apart, and the operator new calls of a tick; in
#               BENCH_TICK_ROUNDS rounds of each, in alternating order, the median of
#               the rounds' figures (the in-process part of the start comes from them too);
#   file size   of build/win32/viewer/quorvane.exe and of the bare host.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD

readonly caption="Quorvane电视直播"
readonly screen_size=1280x1024
readonly pairs=${BENCH_PAIRS:-45}
readonly idle_seconds=${BENCH_IDLE_SECONDS:-120}
readonly settle_seconds=5
readonly ticks=${BENCH_TICKS:-2000}
readonly tick_rounds=${BENCH_TICK_ROUNDS:-5}
readonly window_timeout=30 # seconds

bash scripts/install-deps.sh
mkdir -p build
log=build/bench.log
if ! { cmake --preset win32 && cmake --build --preset win32 --target quorvane bench_programs; } \
    </dev/null >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "bench: configure or build failed (see $log)" >&2
    exit 1
fi

build=$repo/build/win32
program=$build/viewer/quorvane.exe
bench_program=$build/bench/quorvane_bench.exe
bare=$build/bench/bare_host.exe
tick_bench=$build/bench/tick_bench.exe
port=$(sed -n 's/^BENCH_PORT:[A-Z]*=//p' "$build/CMakeCache.txt")
url=http://127.0.0.1:$port/
work=$build/bench-run
mkdir -p "$work"
export QUORVANE_BUILD_DIR=$work
unset QUORVANE_SCREEN

source scripts/xvfb.sh
server_pid=""
holder_pid=""
launched=()
cleanup() {
    local pid
    for pid in "${launched[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${launched[@]}"; do wait "$pid" 2>/dev/null || true; done
    # The holder's cmd.exe ends at the end of its input; the session goes with it.
    exec 5>&- 2>/dev/null || true
    if [[ -n $holder_pid ]]; then wait "$holder_pid" 2>/dev/null || true; fi
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    stop_xvfb
}
trap cleanup EXIT

# ---- the page server, the screen and a Wine session kept up throughout ----

mkdir -p "$work/site"
echo '<html><head><title>bench</title></head><body>bench</body></html>' >"$work/site/index.html"
python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >"$work/http.log" 2>&1 &
server_pid=$!
for ((tries = 0; tries < 50; tries++)); do
    if python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; then break; fi
    sleep 0.1
done

start_xvfb "${screen_size}x24" "$work/xvfb.log" || exit 1

# Creates and sets up the prefix on first use.
scripts/wine-run.sh cmd.exe /c exit </dev/null >/dev/null
rm -f "$work/holder.fifo"
mkfifo "$work/holder.fifo"
scripts/wine-run.sh cmd.exe <"$work/holder.fifo" >/dev/null 2>&1 &
holder_pid=$!
exec 5>"$work/holder.fifo"
# Every process of the session carries the prefix in its environment.
prefix=""
for ((tries = 0; tries < 100; tries++)); do
    for child in $(pgrep -P "$holder_pid" 2>/dev/null || true); do
        prefix=$(tr '\0' '\n' <"/proc/$child/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p' || true)
        [[ -n $prefix ]] && break 2
    done
    sleep 0.1
done
[[ -n $prefix && -d $prefix ]] || {
    echo "bench: found no Wine prefix" >&2
    exit 1
}
sleep 1

# The program's Wine process; its pid is the program's own (wine execs its loader).
launch() {
    WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all setsid wine "$@" </dev/null >/dev/null 2>>"$work/wine.log" &
    launched+=($!)
}

# Prints the X id of the mapped window with our caption (none: returns 1).
viewable_window() {
    local id
    for id in $(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F "\"$caption\"" | awk '{print $1}'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

stop() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for i in "${!launched[@]}"; do
        [[ ${launched[$i]} == "$pid" ]] && unset 'launched[i]'
    done
    # Wait for its window to go before the next run.
    for ((i = 0; i < 100; i++)); do viewable_window >/dev/null || break; sleep 0.05; done
}

# Milliseconds from launch to the program's window mapped, as window_watch.py sees it.
time_start() {
    local started mapped="" pid
    coproc watch { exec python3 bench/window_watch.py "$(basename "$1")" "$window_timeout"; }
    read -r _ <&"${watch[0]}" # listening
    started=${EPOCHREALTIME/./}
    launch "$@"
    pid=${launched[-1]}
    read -r mapped <&"${watch[0]}" || true
    wait "$watch_PID" 2>/dev/null || true
    stop "$pid"
    if [[ ! $mapped =~ ^[0-9]+$ ]]; then
        echo "bench: no window from $1" >&2
        return 1
    fi
    echo $(((mapped / 1000 - started) / 1000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# ---- start ----

echo "bench: start, $pairs pairs" >&2
time_start "$bench_program" >/dev/null # warms the file cache and the session
time_start "$bare" "$url" >/dev/null
program_starts=()
bare_starts=()
for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
        program_starts+=("$(time_start "$bench_program")")
        bare_starts+=("$(time_start "$bare" "$url")")
    else
        bare_starts+=("$(time_start "$bare" "$url")")
        program_starts+=("$(time_start "$bench_program")")
    fi
done
program_start=$(printf '%s\n' "${program_starts[@]}" | median)
bare_start=$(printf '%s\n' "${bare_starts[@]}" | median)
# The fastest run is the one least held up by whatever else the machine does.
program_fastest=$(printf '%s\n' "${program_starts[@]}" | sort -n | head -n 1)
bare_fastest=$(printf '%s\n' "${bare_starts[@]}" | sort -n | head -n 1)
# The ratio within each pair, whose two runs are close in time, is steadier than the
# ratio of the medians when the machine is busy with other work.
pair_ratio=$(for ((i = 0; i < pairs; i++)); do
    awk -v a="${program_starts[i]}" -v b="${bare_starts[i]}" 'BEGIN {printf "%.4f\n", a / b}'
done | median)

# ---- idle CPU and memory, side by side ----

echo "bench: idle CPU and memory, ${idle_seconds} s" >&2
launch "$bench_program"
program_pid=${launched[-1]}
launch "$bare" "$url"
bare_pid=${launched[-1]}
sleep "$settle_seconds"

stat_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sched_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

program_ticks0=$(stat_ticks "$program_pid")
bare_ticks0=$(stat_ticks "$bare_pid")
program_ns0=$(sched_ns "$program_pid")
bare_ns0=$(sched_ns "$bare_pid")
sleep "$idle_seconds"
program_ticks1=$(stat_ticks "$program_pid")
bare_ticks1=$(stat_ticks "$bare_pid")
program_ns1=$(sched_ns "$program_pid")
bare_ns1=$(sched_ns "$bare_pid")
program_rss=$(rss_kb "$program_pid")
bare_rss=$(rss_kb "$bare_pid")
stop "$program_pid"
stop "$bare_pid"

clock_ticks=$(getconf CLK_TCK)
# Milliseconds of CPU per minute.
per_minute_stat() { awk -v d="$1" -v hz="$clock_ticks" -v s="$idle_seconds" 'BEGIN {printf "%.0f", d * 1000 / hz * 60 / s}'; }
per_minute_ns() { awk -v d="$1" -v s="$idle_seconds" 'BEGIN {printf "%.1f", d / 1e6 * 60 / s}'; }
program_cpu=$(per_minute_stat $((program_ticks1 - program_ticks0)))
bare_cpu=$(per_minute_stat $((bare_ticks1 - bare_ticks0)))
program_cpu_ns=$(per_minute_ns $((program_ns1 - program_ns0)))
bare_cpu_ns=$(per_minute_ns $((bare_ns1 - bare_ns0)))

# ---- one tick, in process ----

echo "bench: $ticks ticks in process, $tick_rounds rounds of each" >&2
winpath() { echo "Z:${1//\//\\}"; }
rm -f "$work"/tick-program.*.txt "$work"/tick-bare.*.txt
run_ticks_program() {
    launch "$tick_bench" "$ticks" "$(winpath "$work/tick-program.$1.txt")"
    wait "${launched[-1]}" || echo "bench: tick_bench ended with status $?" >&2
    unset 'launched[-1]'
}
run_ticks_bare() {
    launch "$bare" "$url" --ticks "$ticks" "$(winpath "$work/tick-bare.$1.txt")"
    wait "${launched[-1]}" || echo "bench: bare_host --ticks ended with status $?" >&2
    unset 'launched[-1]'
}
# Rounds in alternating order, so that neither program always runs first after the
# idle phase's programs have gone; each figure is the median of the rounds' figures.
for ((round = 0; round < tick_rounds; round++)); do
    if ((round % 2 == 0)); then
        run_ticks_program "$round"
        run_ticks_bare "$round"
    else
        run_ticks_bare "$round"
        run_ticks_program "$round"
    fi
done
figure() {
    local file
    for file in "$1".*.txt; do sed -n "s/^$2 //p" "$file" 2>/dev/null; done | median
}

# ---- the table ----

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}'; }
ms() { awk -v us="$1" 'BEGIN {if (us != "") printf "%.1f", us / 1000}'; }
kb() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
program_size=$(kb "$program")
bare_size=$(kb "$bare")
tp=$work/tick-program
tb=$work/tick-bare

echo
echo "Benchmarks, $(date -u +%Y-%m-%d), build type $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"), screen $screen_size"
echo
echo "| figure | quorvane | bare host | program / bare | target |"
echo "|---|---|---|---|---|"
echo "| start to first shown window, median of $pairs pairs (ms) | $program_start | $bare_start | $(ratio "$program_start" "$bare_start") | <= 1.05x |"
echo "| start, median of the $pairs ratios within a pair | | | $(awk -v r="$pair_ratio" 'BEGIN {printf "%.2fx", r}') | <= 1.05x |"
echo "| start, fastest of $pairs (ms) | $program_fastest | $bare_fastest | $(ratio "$program_fastest" "$bare_fastest") | |"
echo "| of the start: entry point to window shown, in process (ms) | $(ms "$(figure "$tp" start_us)") | $(ms "$(figure "$tb" start_us)") | $(ratio "$(figure "$tp" start_us)" "$(figure "$tb" start_us)") | |"
echo "| idle CPU per minute, /proc/PID/stat utime+stime (ms) | $program_cpu | $bare_cpu | $(ratio "$program_cpu" "$bare_cpu") | <= 1.1x |"
echo "| idle CPU per minute, threads' schedstat (ms) | $program_cpu_ns | $bare_cpu_ns | $(ratio "$program_cpu_ns" "$bare_cpu_ns") | <= 1.1x |"
echo "| working set, VmRSS (KB) | $program_rss | $bare_rss | $(printf "%+d" $((program_rss - bare_rss))) KB | <= +1024 KB |"
echo "| file size (KB) | $program_size | $bare_size | | <= 256 KB |"
echo "| one 500 ms tick in process, median (µs) | $(figure "$tp" tick_median_us) | $(figure "$tb" tick_median_us) | $(ratio "$(figure "$tp" tick_median_us)" "$(figure "$tb" tick_median_us)") | |"
echo "| one tick, 99th percentile (µs) | $(figure "$tp" tick_p99_us) | $(figure "$tb" tick_p99_us) | $(ratio "$(figure "$tp" tick_p99_us)" "$(figure "$tb" tick_p99_us)") | |"
echo "| of a tick: timer message, median (µs) | $(figure "$tp" dispatch_median_us) | $(figure "$tb" dispatch_median_us) | | |"
echo "| of a tick: its repaints, median (µs) | $(figure "$tp" paint_median_us) | $(figure "$tb" paint_median_us) | | |"
echo "| of a tick: paint messages / operator new calls | $(figure "$tp" paints_per_tick) / $(figure "$tp" allocations_median) | $(figure "$tb" paints_per_tick) / $(figure "$tb" allocations_median) | | |"
echo
echo "Starts (ms), program: ${program_starts[*]}; bare host: ${bare_starts[*]}. Ticks timed: $(figure "$tp" ticks) and $(figure "$tb" ticks) in each of $tick_rounds rounds."
