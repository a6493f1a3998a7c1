#!/usr/bin/env bash
# The test command: the Windows-free code's tests built natively (clang, ASan + UBSan), then
# the Windows program's tests under Wine, on one shared Xvfb. Both always run; the exit
# status is non-zero if either failed to configure, build or pass.
#
#   scripts/test.sh
#
# Configure and build output goes to build/<preset>.log, and is shown when a step fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly screen=1280x1024x24

bash scripts/install-deps.sh
mkdir -p build

source scripts/xvfb.sh
trap stop_xvfb EXIT

declare -A summary
total_passed=0
total_failed=0

# Configures, builds and tests one preset; records a line for the closing summary.
run_preset() {
    local preset=$1 log=build/$1.log ctest_log line passed failed status=0
    echo "=== $preset"
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } </dev/null >"$log" 2>&1; then
        tail -n 60 "$log"
        summary[$preset]="configure or build failed (see $log)"
        ((total_failed += 1))
        return 1
    fi
    ctest_log=$(mktemp)
    ctest --preset "$preset" </dev/null 2>&1 | tee "$ctest_log" || status=$?
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$ctest_log" | tail -n 1 || true)
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=${BASH_REMATCH[1]}
        passed=$((BASH_REMATCH[2] - failed))
        ((total_passed += passed, total_failed += failed)) || true
        summary[$preset]=$line
    elif ((status == 0)) && grep -q '^No tests were found' "$ctest_log"; then
        failed=0
        summary[$preset]="no tests found"
    else
        summary[$preset]="ctest ended without a summary (exit status $status)"
        ((total_failed += 1))
    fi
    rm -f "$ctest_log"
    ((status == 0 && ${failed:-1} == 0))
}

result=0
run_preset native || result=1
if start_xvfb "$screen" build/xvfb.log; then
    run_preset win32 || result=1
else
    summary[win32]="no X server"
    ((total_failed += 1))
    result=1
fi
stop_xvfb

echo "=== summary"
for preset in native win32; do
    echo "$preset: ${summary[$preset]}"
done
echo "tests: $total_passed passed, $total_failed failed"
exit "$result"
