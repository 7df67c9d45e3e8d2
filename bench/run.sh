#!/usr/bin/env bash
# Builds KORVA in Release mode, writes the benchmark databases and charts each
# (170 columns, start year 2000) several times after a warm-up, beside `cat`
# copying the database and the chart into a new file in the same folder (the
# floor: the cost of moving those bytes). Runs of korva and of cat alternate.
# Usage: bench/run.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVA_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva make_bench_databases >/dev/null
out=bench/out
rm -rf "$out"
mkdir -p "$out"
"$build/bench/make_bench_databases" "$out"
echo "machine: $(nproc) cores, $(uname -m)"
python3 - "$build/korva" "$out" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

korva, folder, runs = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
env = dict(os.environ, TERM="dumb")
env.pop("NO_COLOR", None)

def timed(argv, stdout):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(folder)
        fd = os.open(os.devnull, os.O_RDONLY); os.dup2(fd, 0)
        if stdout is not None:
            out = os.open(stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        else:
            out = os.open(os.devnull, os.O_WRONLY)
        os.dup2(out, 1)
        os.execve(argv[0], argv, env)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv} failed with {status}")
    return elapsed, usage.ru_maxrss * 1024

print(f"{'chart':<12}{'korva ms':>10}{'peak RSS MB':>13}{'database MB':>13}{'chart MB':>10}{'cat ms':>9}{'ratio':>8}")
for name in ("FULL16", "COLLAPSE20"):
    argv = [korva, f"d={name}", f"o={name}.TXT", "f=1", "s=2000"]
    cat = ["/bin/cat", f"{name}.EDB", f"{name}.TXT"]
    timed(argv, None); timed(cat, os.path.join(folder, "COPY.TMP"))  # warm-up
    korva_times, cat_times, peaks = [], [], []
    for _ in range(runs):
        t, rss = timed(argv, None); korva_times.append(t); peaks.append(rss)
        t, _ = timed(cat, os.path.join(folder, "COPY.TMP")); cat_times.append(t)
    os.remove(os.path.join(folder, "COPY.TMP"))
    db_size = os.path.getsize(os.path.join(folder, f"{name}.EDB"))
    chart_size = os.path.getsize(os.path.join(folder, f"{name}.TXT"))
    k, c = statistics.median(korva_times), statistics.median(cat_times)
    print(f"{name:<12}{k*1000:>10.1f}{max(peaks)/1e6:>13.1f}{db_size/1e6:>13.1f}{chart_size/1e6:>10.1f}{c*1000:>9.1f}{k/c:>8.2f}")
PY
