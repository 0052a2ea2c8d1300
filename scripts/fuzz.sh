#!/usr/bin/env bash
# Builds every fuzz target (fuzz/NAMEFuzz.cpp) with clang, libFuzzer, ASan and UBSan in
# build/fuzz and runs them side by side, each on its corpus (fuzz/corpus/NAME/). Fails when any
# target crashes; the input that did it is left in build/fuzz/artifacts/NAME/.
#
#   scripts/fuzz.sh                 a short run of each (the test command's)
#   scripts/fuzz.sh 3600            an hour each
#   scripts/fuzz.sh 600 LevelRun    ten minutes of one target
#
# Seconds per target, when not given: LEAP_FUZZ_SECONDS, else 60 with a core per target and less
# with fewer cores (at least 20), so a small machine finishes in a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
if [[ $# -ge 2 ]]; then
    targets=("${@:2}")
else
    for f in fuzz/*Fuzz.cpp; do
        name=$(basename "$f" .cpp)
        targets+=("${name%Fuzz}")
    done
fi
cores=$(nproc)
count=${#targets[@]}
seconds=${1:-${LEAP_FUZZ_SECONDS:-}}
if [[ -z "$seconds" ]]; then
    seconds=$((60 * cores / count))
    ((seconds > 60)) && seconds=60
    ((seconds < 20)) && seconds=20
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLEAP_FUZZ=ON -DLEAP_TESTS=OFF -DLEAP_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy

# New inputs go to a scratch folder; the corpus in the repository only changes by hand.
run_one() {
    local name=$1 seconds=$2
    local work=build/fuzz/work/$name artifacts=build/fuzz/artifacts/$name
    mkdir -p "$work" "$artifacts" fuzz/corpus/"$name"
    if build/fuzz/"${name}Fuzz" -max_total_time="$seconds" -max_len=32768 -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" fuzz/corpus/"$name" \
        >build/fuzz/"$name".log 2>&1; then
        echo "fuzz $name: ok, $(grep -o 'stat::number_of_executed_units: [0-9]*' build/fuzz/"$name".log |
            grep -o '[0-9]*$') inputs in ${seconds} s"
    else
        echo "fuzz $name: FAILED (log build/fuzz/$name.log, input in $artifacts/)"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' build/fuzz/"$name".log | head -5 || true
        return 1
    fi
}
export -f run_one

echo "fuzzing ${targets[*]} for ${seconds} s each, ${cores} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"
