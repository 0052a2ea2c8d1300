#!/usr/bin/env bash
# Desktop CPU against a peer game: each runs windowed under Xvfb at 1280x720 for SECONDS
# (default 20), RUNS interleaved runs each (default 5). Leapling plays level 1 with its
# solution; the peer (Debian's supertux, `supertux2`) sits at its title screen, as it gets no
# input. CPU = user + system time of the process per second of play, from /proc at the end of
# the run. Leapling's exec to first drawn frame is the time until its --verbose line
# "first frame drawn". Both run with SDL_AUDIODRIVER=dummy (Xvfb has no sound either).
# A REFERENCE_BINARY (another Leapling build, say of main) joins the same interleaved runs, so
# a change is measured against what it changes on the same machine at the same load.
#
#   bench/desktop-cpu.sh [LEAPLING_BINARY] [RUNS] [SECONDS] [REFERENCE_BINARY]
#   (default build/rel/leapling, else build/dev/leapling)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/default-binary.sh
source bench/default-binary.sh
game=${1:-$(default_leapling)}
runs=${2:-5}
seconds=${3:-20}
reference=${4:-}
[[ -x $game ]] || { echo "$game: not an executable (build the desktop game first)" >&2; exit 2; }
[[ -z $reference || -x $reference ]] || { echo "$reference: not an executable" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ && $seconds =~ ^[1-9][0-9]*$ ]] || { echo "RUNS and SECONDS take positive numbers" >&2; exit 2; }
peer=$(command -v supertux2 || ls /usr/games/supertux2 2>/dev/null || true)
[[ -n $peer ]] || echo "no supertux2 (apt-get install supertux): Leapling alone" >&2

python3 - "$game" "$peer" "$runs" "$seconds" "$reference" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, threading, time

game, peer, runs, seconds, reference = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
tick = os.sysconf("SC_CLK_TCK")

display = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))
xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(100):
    if os.path.exists(f"/tmp/.X11-unix/X{display}"): break
    time.sleep(0.05)

def run(argv, first_line):
    home = tempfile.mkdtemp(prefix="leapling-cpu-")
    env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy", HOME=home,
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"))
    argv = [a.replace("@HOME", home) for a in argv]
    start = time.monotonic()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    first = [None]
    def read():
        for line in p.stdout:
            if first_line and first[0] is None and first_line in line:
                first[0] = time.monotonic() - start
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    time.sleep(seconds)
    with open(f"/proc/{p.pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    alive = p.poll() is None
    cpu = (int(fields[11]) + int(fields[12])) / tick
    played = time.monotonic() - start
    p.send_signal(signal.SIGTERM)
    try: p.wait(5)
    except subprocess.TimeoutExpired: p.kill(); p.wait()
    reader.join(2)
    subprocess.run(["rm", "-rf", home])
    if not alive: sys.exit(f"{argv[0]} stopped before {seconds} s")
    return cpu / played, first[0]

def level1(binary):
    return [binary, "--scene", "1", "--input", "tests/solutions/1.txt", "--data-dir", "@HOME/leapling", "--verbose"]
games = [("leapling", level1(game), "first frame drawn")]
if reference: games.append(("reference", level1(reference), "first frame drawn"))
if peer: games.append(("supertux2", [peer, "--window", "--geometry", "1280x720"], None))
results = {name: [] for name, _, _ in games}
try:
    for i in range(runs):  # interleaved, so both see the same machine
        for name, argv, line in games:
            cpu, first = run(argv, line)
            results[name].append((cpu, first))
            print(f"run {i + 1} {name:10s} cpu {cpu:.4f} s/s" + (f"  first frame {first * 1000:.0f} ms" if first else ""), flush=True)
finally:
    xvfb.terminate(); xvfb.wait()

print()
print(f"{'game':12s} {'CPU s/s (median)':>18s} {'min':>8s} {'max':>8s} {'exec to first frame':>20s}")
med = {}
for name, rows in results.items():
    cpus = [c for c, _ in rows]
    firsts = [f for _, f in rows if f is not None]
    med[name] = statistics.median(cpus)
    ff = f"{statistics.median(firsts) * 1000:.0f} ms" if firsts else "-"
    print(f"{name:12s} {med[name]:18.4f} {min(cpus):8.4f} {max(cpus):8.4f} {ff:>20s}")
if "supertux2" in med and med["supertux2"] > 0:
    for name in ("leapling", "reference"):
        if name in med:
            print(f"{name} / supertux2 CPU: {med[name] / med['supertux2']:.3f}  (goal 0.08 or less)")
if "reference" in med and med["reference"] > 0:
    print(f"leapling / reference CPU: {med['leapling'] / med['reference']:.3f}")
PY
