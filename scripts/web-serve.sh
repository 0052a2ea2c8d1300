#!/usr/bin/env bash
# Serves DIR on a free localhost port in the background, for the web tests and benchmarks:
#
#   read -r port server < <(scripts/web-serve.sh DIR LOG)
#
# Prints "PORT PID" once the server answers; the caller stops it with kill PID.
set -euo pipefail
dir=${1:?usage: $0 DIR LOG}
log=${2:?usage: $0 DIR LOG}
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir" >"$log" 2>&1 </dev/null &
server=$!
for _ in $(seq 50); do
    curl -sf "http://127.0.0.1:$port/" >/dev/null 2>&1 && break
    sleep 0.1
done
echo "$port $server"
