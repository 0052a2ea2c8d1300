#!/usr/bin/env bash
# A windowed run keeps the game's ordinary diagnostic lines to itself unless --verbose asks.
# Usage: verbose_windowed.sh PATH-TO-LEAPLING SOURCE-DIR
set -euo pipefail
leapling="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# See screenshot_smoke.sh: the display libraries leak at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The player runs into the first enemy: the level-end lines are written by frame 207.
run() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$leapling" --screenshot "$tmp/shot.png" --frames 230 \
        --level-file "$src/tests/fixtures/world_showcase.json" \
        --input "$src/tests/fixtures/world_showcase_die.txt" --data-dir "$tmp/data" "$@" 2>"$tmp/err"
}
run
if grep -q "Loseeeeeeeeee\|show full ads" "$tmp/err"; then
    echo "verbose_windowed: a windowed run without --verbose printed the level-end lines:" >&2
    cat "$tmp/err" >&2
    exit 1
fi
run --verbose
for line in "Loseeeeeeeeee" "show full ads 000"; do
    grep -q "$line" "$tmp/err" || { echo "verbose_windowed: --verbose did not show \"$line\"" >&2; exit 1; }
done
echo "verbose_windowed: ok"
