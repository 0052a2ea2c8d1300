#!/usr/bin/env bash
# Renders a level in a virtual display and checks the saved pictures really show something.
# Usage: screenshot_smoke.sh PATH-TO-LEAPLING SOURCE-DIR
set -euo pipefail
leapling="$1"
src="$2"
tmp="$(mktemp -d)"
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$tmp"' EXIT

# One virtual display for every run below, started here rather than by xvfb-run, whose own
# clean-up can fail under load and hide the game's exit status.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
[[ -s "$tmp/display" ]] || { echo "screenshot_smoke: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
# The picture is what is checked; no sound device is needed for it.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The display and GL drivers that a window loads leak at exit from libraries they have already
# unloaded, which no suppression can name; the game's own code is leak-checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# check_png FILE MIN-COLOURS: a real picture, not blank, not all one colour.
check_png() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
from collections import Counter
path, min_colours = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{path}: not a PNG")
pos, idat, width = 8, b"", 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        if depth != 8 or ctype not in (2, 6):
            sys.exit(f"{path}: expected 8-bit RGB or RGBA, got depth {depth} type {ctype}")
        bpp = 3 if ctype == 2 else 4
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytearray(stride)
colours = Counter()
for y in range(height):
    f = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(0, stride, bpp * 3):  # every third pixel is plenty
        colours[bytes(line[x:x + 3])] += 1
    prev = line
sampled = height * len(range(0, stride, bpp * 3))
common = colours.most_common(1)[0][1]
if len(colours) < 2 or sampled - common < sampled // 1000:
    sys.exit(f"{path}: the picture is blank (all one colour)")
if len(colours) < min_colours:
    sys.exit(f"{path}: only {len(colours)} colours, expected the level's art ({min_colours} or more)")
print(f"{path}: {width}x{height}, {len(colours)} colours")
PY
}

# 30 and 60 frames may still show the level's opening overlay; by 150 the level is in play.
for frames in 30 60 150; do
    shot="$tmp/shot$frames.png"
    "$leapling" --screenshot "$shot" --frames "$frames" \
        --level-file "$src/assets/levels/1.json" --data-dir "$tmp/data"
    if [[ ! -s "$shot" ]]; then
        echo "screenshot_smoke: $shot was not written ($frames frames)" >&2
        exit 1
    fi
    check_png "$shot" "$([[ $frames -ge 150 ]] && echo 12 || echo 2)"
done

# A virtual display renders nothing directly: SDL's software renderer draws there, unless the
# player names another renderer, whose picture must be as whole.
for driver in software opengl; do
    shot="$tmp/$driver.png"
    if [[ $driver == software ]]; then named=(env -u SDL_RENDER_DRIVER); else named=(env SDL_RENDER_DRIVER="$driver"); fi
    "${named[@]}" "$leapling" --screenshot "$shot" --frames 150 --verbose \
        --level-file "$src/assets/levels/1.json" --data-dir "$tmp/data" 2>"$tmp/err"
    grep -q "renderer: $driver" "$tmp/err" ||
        { echo "screenshot_smoke: expected the $driver renderer:" >&2; cat "$tmp/err" >&2; exit 1; }
    check_png "$shot" 12
done

# A screenshot that cannot be written is exit status 2, with the file named: a folder that is
# not there, and a full disk (the write fails only as the file is written out).
for target in "$tmp/missing/dir/shot.png" /dev/full; do
    if "$leapling" --screenshot "$target" --frames 1 \
            --level-file "$src/assets/levels/1.json" --data-dir "$tmp/data" 2>"$tmp/err"; then
        echo "screenshot_smoke: an unwritable screenshot ($target) still exited 0" >&2
        exit 1
    else
        status=$?
        [[ $status -eq 2 ]] || { echo "screenshot_smoke: unwritable screenshot $target exited $status, not 2" >&2; exit 1; }
        grep -q "cannot write the screenshot $target" "$tmp/err" ||
            { echo "screenshot_smoke: the error does not name $target" >&2; cat "$tmp/err" >&2; exit 1; }
    fi
done
echo "screenshot_smoke: ok"
