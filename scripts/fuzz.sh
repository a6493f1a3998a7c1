#!/usr/bin/env bash
# Longer fuzz runs than the test command's: builds the native preset (clang,
# ASan + UBSan, libFuzzer) and runs every fuzz target for SECONDS each
# (default 600), one after the other, then prints each target's figures:
# inputs run, coverage (cov: edges, ft: features), corpus size, faults.
#
#   scripts/fuzz.sh [SECONDS]
#
# Each target keeps its corpus in build/native/fuzz/<target>/corpus; a fault's
# input is written to build/native/fuzz/<target>/ and named in the figures.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly seconds=${1:-600}
readonly targets=(reader_fuzz)
readonly tests_dir=build/native/tests/native

cmake --preset native >/dev/null
cmake --build --preset native --target "${targets[@]}" >/dev/null

status=0
for target in "${targets[@]}"; do
    work=build/native/fuzz/$target
    mkdir -p "$work/corpus"
    log=$work/run.log
    echo "=== $target: $seconds s"
    set +e
    "$tests_dir/$target" -max_total_time="$seconds" -rss_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/corpus" "$tests_dir/fuzz_seeds" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
    faults=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' \
        -o -maxdepth 1 -name 'oom-*' | wc -l)
    echo "$target: ${runs:-?} inputs run in $seconds s, cov ${cov:-?}, ft ${ft:-?}, corpus ${corpus:-?}, faults $faults (exit $rc)"
    if [[ $rc -ne 0 || $faults -ne 0 ]]; then
        status=1
        tail -n 40 "$log"
        find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' \
            -o -maxdepth 1 -name 'oom-*'
    fi
done
exit $status
