#!/usr/bin/env bash
# The web build's size and speed against its goals:
#   (a) bytes a first visit downloads, each file of build/web gzipped at -9 as a server would
#       send it (goal under 6 MB);
#   (b) page load to the splash's first drawn frame in headless chromium, first visits
#       (goal under 2 s);
#   (c) headless cost per frame of the module under Node against the native build, replaying
#       level 1's solution; a one-frame run's time (start-up) is taken off (goal within 2x);
#   (d) audio buffer underruns in headless chromium over level 24 (music, a 74 s run of its
#       solution), the sound started by a touch (goal none).
#
#   bench/web-bench.sh [NATIVE_BINARY] [RUNS]    (default build/rel/leapling, else build/dev/leapling; 5 runs)
#
# A Release desktop build: cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel
#
# Builds the web build first (scripts/web.sh --build-only). Uses chromium and puppeteer-core
# from the npm cache that scripts/web-test.sh fills.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/default-binary.sh
source bench/default-binary.sh
native=${1:-$(default_leapling)}
runs=${2:-5}
[[ -x $native ]] || { echo "$native: not an executable (build the desktop game first)" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS takes a positive number" >&2; exit 2; }
modules=${LEAPLING_WEB_CACHE:-$HOME/.cache/leapling-web}/npm/node_modules
[[ -d $modules/puppeteer-core ]] || { echo "no puppeteer-core in $modules (run scripts/web-test.sh once)" >&2; exit 2; }

if ! scripts/web.sh --build-only >build/web-bench-build.log 2>&1; then
    cat build/web-bench-build.log >&2
    exit 1
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== (a) first visit download, gzip -9 per file"
total_raw=0
total_gz=0
while IFS= read -r -d '' f; do
    raw=$(stat -c %s "$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    total_raw=$((total_raw + raw))
    total_gz=$((total_gz + gz))
    printf '  %-28s %10d -> %10d\n' "${f#build/web/}" "$raw" "$gz"
done < <(find build/web -type f -print0 | sort -z)
printf '  %-28s %10d -> %10d bytes (%.2f MB)\n' total "$total_raw" "$total_gz" "$(echo "$total_gz / 1000000" | bc -l)"

echo "== (b) page load to first drawn frame, $runs first visits"
read -r port server < <(scripts/web-serve.sh build/web /dev/null)
trap 'kill "$server" 2>/dev/null || true' EXIT
first=$(NODE_PATH="$modules" node bench/first-frame.js "http://127.0.0.1:$port/" "$runs")
echo "  runs (ms): $(echo $first)"
first_ms=$(echo "$first" | median)

echo "== (d) audio underruns over level 24 with music in chromium"
read -r seconds underruns < <(NODE_PATH="$modules" node bench/underruns.js "http://127.0.0.1:$port/" 24 tests/solutions/24.txt)

# A run is short next to the noise of starting a process: (c) takes three times the runs.
cost_runs=$((runs * 3))
echo "== (c) headless cost per frame, level 1 with its solution, $cost_runs runs each"
data=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$data"' EXIT
# Seconds for one run; a one-frame run gives the start-up cost to take off.
run_time() {
    local start end
    rm -rf "$data/d"
    start=$(date +%s%N)
    "$@" --headless --scene 1 --data-dir "$data/d" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "($end - $start) / 1000000000" | bc -l
}
frames=$("$native" --headless --scene 1 --input tests/solutions/1.txt --data-dir "$data/f" 2>/dev/null |
    sed -n 's/.*"summary":true.*"frames":\([0-9]*\).*/\1/p')
[[ -n $frames ]] || { echo "no summary from $native" >&2; exit 1; }
native_full=() native_start=() web_full=() web_start=()
for _ in $(seq "$cost_runs"); do  # interleaved, so both see the same machine
    native_full+=("$(run_time "$native" --input tests/solutions/1.txt)")
    web_full+=("$(run_time node build/web-headless/leapling.js --input tests/solutions/1.txt)")
    native_start+=("$(run_time "$native" --frames 1)")
    web_start+=("$(run_time node build/web-headless/leapling.js --frames 1)")
done
nf=$(printf '%s\n' "${native_full[@]}" | median)
ns=$(printf '%s\n' "${native_start[@]}" | median)
wf=$(printf '%s\n' "${web_full[@]}" | median)
ws=$(printf '%s\n' "${web_start[@]}" | median)
per_frame() { echo "($1 - $2) * 1000000 / ($frames - 1)" | bc -l; }
n_us=$(per_frame "$nf" "$ns")
w_us=$(per_frame "$wf" "$ws")
if [[ $(echo "$n_us <= 0 || $w_us <= 0" | bc -l) == 1 ]]; then
    echo "the runs were too noisy to see the cost of a frame past start-up (a busy machine?): try more RUNS" >&2
    exit 1
fi

echo
echo "measure                               figure        goal"
printf '%-36s  %-12s  %s\n' "first visit download (gzip -9)" "$(printf '%.2f MB' "$(echo "$total_gz / 1000000" | bc -l)")" "< 6 MB"
printf '%-36s  %-12s  %s\n' "load to first drawn frame (median)" "$(printf '%.0f ms' "$first_ms")" "< 2000 ms"
printf '%-36s  %-12s\n' "native run, $frames frames (median)" "$(printf '%.3f s' "$nf")"
printf '%-36s  %-12s\n' "web run under Node (median)" "$(printf '%.3f s' "$wf")"
printf '%-36s  %-12s\n' "native start-up (1 frame)" "$(printf '%.3f s' "$ns")"
printf '%-36s  %-12s\n' "web start-up under Node (1 frame)" "$(printf '%.3f s' "$ws")"
printf '%-36s  %-12s\n' "native per frame, past start-up" "$(printf '%.0f us' "$n_us")"
printf '%-36s  %-12s\n' "web per frame, past start-up" "$(printf '%.0f us' "$w_us")"
printf '%-36s  %-12s\n' "native simulated frames/s" "$(printf '%.0f' "$(echo "1000000 / $n_us" | bc -l)")"
printf '%-36s  %-12s\n' "web simulated frames/s" "$(printf '%.0f' "$(echo "1000000 / $w_us" | bc -l)")"
printf '%-36s  %-12s  %s\n' "audio underruns, $seconds s of level 24" "$underruns" "none"
printf '%-36s  %-12s  %s\n' "web / native per frame" "$(printf '%.2fx' "$(echo "$w_us / $n_us" | bc -l)")" "<= 2x"
printf '%-36s  %-12s\n' "web / native whole run" "$(printf '%.2fx' "$(echo "$wf / $nf" | bc -l)")"
