#!/usr/bin/env bash
# The test command: the Windows-free code's tests built natively (clang, ASan + UBSan), and
# the Windows program's tests under Wine (on one shared Xvfb, or screens of their own that
# scripts/wine-run.sh gives them). The two presets are built and
# tested side by side; the native one's output is shown once it is done. Both always run;
# the exit status is non-zero if either failed to configure, build or pass, or found no
# tests.
#
#   scripts/test.sh
#
# Configure and build output goes to build/<preset>.log, and is shown when a step fails.
# While the Windows tests are built, their Wine prefixes are made (the prefix fixtures, run
# ahead; the test run proper finds them ready).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly shared_screen=1280x1024x24

bash scripts/install-deps.sh
mkdir -p build

source scripts/xvfb.sh
prefix_pid=""
native_pid=""
cleanup() {
    local pid
    for pid in "$prefix_pid" "$native_pid"; do
        if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    done
    stop_xvfb
}
trap cleanup EXIT

# Configures, builds and tests one preset, and writes "<passed> <failed> <summary line>" to
# build/<preset>.result. $2, if given, runs once the preset is configured, while it builds.
run_preset() {
    local preset=$1 during_build=${2:-} log=build/$1.log result_file=build/$1.result
    local ctest_log line status=0 build_status=0
    echo "=== $preset"
    rm -f "$result_file"
    if ! cmake --preset "$preset" </dev/null >"$log" 2>&1; then
        build_status=1
    else
        if [[ -n $during_build ]]; then "$during_build"; fi
        cmake --build --preset "$preset" </dev/null >>"$log" 2>&1 || build_status=1
    fi
    if ((build_status != 0)); then
        tail -n 60 "$log"
        echo "0 1 configure or build failed (see $log)" >"$result_file"
        return 1
    fi
    ctest_log=$(mktemp)
    ctest --preset "$preset" </dev/null 2>&1 | tee "$ctest_log" || status=$?
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$ctest_log" | tail -n 1 || true)
    rm -f "$ctest_log"
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        local failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        echo "$((total - failed)) $failed $line" >"$result_file"
        ((status == 0 && failed == 0 && total > 0))
    else
        # "No tests were found" among them: every preset has tests.
        echo "0 1 ctest ended without a summary of tests run (exit status $status)" >"$result_file"
        return 1
    fi
}

# The Wine prefixes' fixtures, run ahead in the background while the Windows tests build.
prepare_prefixes() {
    ctest --preset win32 -L wine_prefix </dev/null >build/win32-prefixes.log 2>&1 &
    prefix_pid=$!
}

result=0
native_out=build/native.out
run_preset native >"$native_out" 2>&1 &
native_pid=$!

if start_xvfb "$shared_screen" build/xvfb.log; then
    run_preset win32 prepare_prefixes || result=1
else
    echo "0 1 no X server" >build/win32.result
    result=1
fi
if [[ -n $prefix_pid ]]; then
    wait "$prefix_pid" || true # a failure shows again in the fixtures of the test run
    prefix_pid=""
fi
stop_xvfb

wait "$native_pid" || result=1
native_pid=""
cat "$native_out"

echo "=== summary"
total_passed=0
total_failed=0
for preset in native win32; do
    passed=0
    failed=1
    line="no result"
    if [[ -s build/$preset.result ]]; then read -r passed failed line <"build/$preset.result"; fi
    ((total_passed += passed, total_failed += failed)) || true
    echo "$preset: $line"
done
echo "tests: $total_passed passed, $total_failed failed"
if ((total_failed > 0)); then result=1; fi
exit "$result"
