#!/usr/bin/env bash
# Builds the web build and serves the page on this machine.
#
#   scripts/web.sh [--build-only] [--port N]
#
# Installs what is missing (scripts/web-deps.sh: Emscripten and the libraries, cached outside
# the clone), then builds build/web/ (index.html, leapling.js, leapling.wasm, leapling.data)
# and build/web-headless/ (the headless runner for Node: build/web-headless/leapling.js, or
# the `leapling` script beside it). Without --build-only it serves build/web on
# http://127.0.0.1:PORT/ (default 8080) until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8080
while [[ $# -gt 0 ]]; do
    case $1 in
        --build-only) serve=0 ;;
        --port) port=${2:?--port takes a number}; shift ;;
        *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
[[ $port =~ ^[0-9]+$ ]] || { echo "--port takes a number" >&2; exit 2; }

prefix=$(scripts/web-deps.sh | tail -n 1)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${LEAP_WEB_JOBS:-$(nproc)}
(( jobs > 8 )) && jobs=8
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DLEAP_WEB_PAGE_DIR="$PWD/build/web" -DLEAP_WEB_HEADLESS_DIR="$PWD/build/web-headless" >/dev/null
cmake --build build/web-cmake -j "$jobs"
[[ -f build/web/settings.json ]] || echo '{}' >build/web/settings.json
echo "built build/web and build/web-headless"
[[ $serve == 1 ]] || exit 0
echo "serving Leapling on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
