#!/usr/bin/env bash
# The web build's tests: builds it (scripts/web.sh --build-only: installs what is missing and
# reuses the cached libraries), replays every shipped solution and fixture with the headless
# runner under Node against the desktop build and compares the traces byte for byte, then runs
# the page in Debian's headless chromium (web/test/browser-test.js through puppeteer-core from
# npm, kept in the cache; no browser is downloaded).
#
#   scripts/web-test.sh [DESKTOP_BINARY]    (default build/dev/leapling)
#
# Screenshots and the page's console go to build/web-test/. Exit 0 when all passed.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=${1:-build/dev/leapling}
if [[ ! -x $desktop ]]; then
    echo "$desktop: not an executable (build the desktop game first)" >&2
    exit 2
fi
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

scripts/web.sh --build-only

echo "== the headless runner under Node against $desktop"
node_status=0
scripts/trace-compare.sh "$desktop" build/web-headless/leapling >build/web-trace-compare.log || node_status=1
grep -v '^same' build/web-trace-compare.log || true
echo "$(grep -c '^same' build/web-trace-compare.log) runs gave the same trace and log"

echo "== the page in chromium"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends chromium
fi
command -v npm >/dev/null || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends npm
modules=${LEAPLING_WEB_CACHE:-$HOME/.cache/leapling-web}/npm
if ! cmp -s web/test/package-lock.json "$modules/package-lock.json" || [[ ! -d $modules/node_modules ]]; then
    mkdir -p "$modules"
    cp web/test/package.json web/test/package-lock.json "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
read -r port server < <(scripts/web-serve.sh build/web build/web-server.log)
trap 'kill "$server" 2>/dev/null || true' EXIT
rm -rf build/web-test
browser_status=0
NODE_PATH="$modules/node_modules" node web/test/browser-test.js "http://127.0.0.1:$port/" build/web-test \
    tests/solutions/1.txt || browser_status=1

if [[ $node_status == 0 && $browser_status == 0 ]]; then
    echo "web tests passed"
    exit 0
fi
echo "web tests FAILED (traces: $node_status, browser: $browser_status)"
exit 1
