#!/usr/bin/env bash
# Runs every shipped solution and every fixture level and script headless with two builds of
# the game and compares their traces (with the placed objects) and logs byte for byte.
#
#   scripts/trace-compare.sh REFERENCE_BINARY [BINARY]   (BINARY defaults to build/dev/leapling)
#
# Exit 0 when every run gives the same trace and log with both, 1 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 REFERENCE_BINARY [BINARY]" >&2
    exit 2
fi
ref=$1
new=${2:-build/dev/leapling}
if [[ ! -x "$new" ]]; then
    echo "$new: not an executable" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fixtures=tests/fixtures
runs=()
for solution in tests/solutions/*.txt; do
    n=$(basename "$solution" .txt)
    runs+=("--scene $n --input $solution")
done
for level in "$fixtures"/*.json "$fixtures"/*/*.json; do
    script=${level%.json}.txt
    if [[ -f "$script" ]]; then
        runs+=("--level-file $level --input $script")
    else
        runs+=("--level-file $level --frames 600")
    fi
done
# Scripts that play a scene or a level of another name.
runs+=("--level-file $fixtures/short_time.json --input $fixtures/pause_and_time_out.txt")
runs+=("--frames 400 --level-file $fixtures/tiny.json --input $fixtures/pause_resume_same_frame.txt")
runs+=("--frames 800 --input $fixtures/menu_round_trip.txt")
runs+=("--frames 600 --input $fixtures/menu_keys_only.txt")
runs+=("--scene 1 --input $fixtures/level1_hurried.txt")
# Level 1 widened ten times by repeating its columns, as the level-scale benchmark plays it.
python3 - "$work/wide.json" <<'PY'
import json, sys
level = json.load(open("assets/levels/1.json"))
level["tiles"] = [row * 10 for row in level["tiles"]]
json.dump(level, open(sys.argv[1], "w"))
PY
runs+=("--frames 1300 --level-file $work/wide.json --input tests/solutions/1.txt")

# One run with both builds; its line (and a diff when they differ) goes to $work/N.result.
compare_one() {
    local i=$1 args=$2 side bin data part same lines
    for side in ref new; do
        bin=$ref
        [[ $side == new ]] && bin=$new
        data="$work/$i-$side-data"
        mkdir -p "$data"
        # shellcheck disable=SC2086
        "$bin" --headless --data-dir "$data" --seed 7 $args --trace "$work/$i-$side.trace" \
            --trace-objects >"$work/$i-$side.out" 2>"$work/$i-$side.err"
        echo $? >"$work/$i-$side.status"
    done
    same=1
    [[ -s "$work/$i-new.trace" ]] || same=0
    for part in trace out err status; do
        cmp -s "$work/$i-ref.$part" "$work/$i-new.$part" || same=0
    done
    lines=$(wc -l <"$work/$i-new.trace" 2>/dev/null || echo 0)
    if [[ $same == 1 ]]; then
        echo "same      ($lines lines) $args" >"$work/$i.result"
    else
        {
            echo "DIFFERENT ($lines lines) $args"
            diff <(head -c 100000 "$work/$i-ref.trace") <(head -c 100000 "$work/$i-new.trace") | head -n 6
        } >"$work/$i.result"
    fi
    # A long level's trace with its objects runs to tens of MB: keep no more than the runs in flight.
    rm -rf "$work/$i-ref"* "$work/$i-new"*
}

# The runs are independent: as many at once as there are cores (TRACE_COMPARE_JOBS sets it),
# reported in their order.
parallel=${TRACE_COMPARE_JOBS:-$(nproc)}
i=0
for args in "${runs[@]}"; do
    i=$((i + 1))
    compare_one "$i" "$args" &
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n; done
done
wait
failed=0
for n in $(seq "$i"); do
    cat "$work/$n.result" 2>/dev/null || echo "DIFFERENT (no result) run $n"
    grep -q '^same' "$work/$n.result" 2>/dev/null || failed=1
done
exit $failed
