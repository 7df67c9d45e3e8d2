#!/usr/bin/env bash
# Builds KORVA in Release mode, writes the benchmark databases (and FULL16 as
# a GEDCOM file, charted as the row GED16, and the GEDCOM file of 1,000,000
# persons of the row BIG1M) and charts each (170 columns, start year 2000),
# the two databases also as an SVG picture, several times after a warm-up,
# beside `cat`
# copying the database and the chart into a new file in the same folder (the
# floor: the cost of moving those bytes). Runs of korva and of cat alternate.
# On a machine of more than two cores every run is kept on two of them, as on
# the 2-core machine the goal is set for: on a virtual machine a core that was
# idle runs at about half speed for its first tens of milliseconds, longer
# than a whole FULL16 chart, and a new process or thread often starts on one.
# BENCH_ALL_CPUS=1 lets the runs go to any core. The charts are measured so
# and again kept on one core (as `taskset -c` does), for a machine that has
# only one to give.
# Usage: bench/run.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVA_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva make_bench_databases measure >/dev/null
out=bench/out
rm -rf "$out"
mkdir -p "$out"
"$build/bench/make_bench_databases" "$out"
python3 - "$build/korva" "$out" "$runs" "$build/bench/measure" <<'PY'
import os, platform, statistics, subprocess, sys

korva, folder, runs, measure = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                int(sys.argv[3]), os.path.abspath(sys.argv[4]))
cores = sorted(os.sched_getaffinity(0))
used = cores if os.environ.get("BENCH_ALL_CPUS") == "1" else cores[:2]
os.sched_setaffinity(0, used)  # inherited by every run
print(f"machine: {os.cpu_count()} cores, {platform.machine()}; runs on cores "
      + ",".join(map(str, used)))
env = dict(os.environ, TERM="dumb")
env.pop("NO_COLOR", None)

def timed(argv, stdout, fresh):
    # Both write a new file: the one left by the run before is removed first.
    path = os.path.join(folder, fresh)
    if os.path.exists(path):
        os.remove(path)
    result = subprocess.run([measure, stdout] + argv, cwd=folder, env=env,
                            capture_output=True, text=True, check=True)
    seconds, peak_kib, code = result.stdout.split()
    if code != "0":
        sys.exit(f"{argv} ended with status {code}")
    return float(seconds), int(peak_kib) * 1024

header = f"{'chart':<16}{'korva ms':>10}{'peak RSS MB':>13}{'database MB':>13}{'chart MB':>10}{'cat ms':>9}{'ratio':>8}"

def row(name, database, first, ending, more=()):
    chart = f"{name.split()[0]}.{ending}"
    argv = [korva, f"d={database}", f"o={chart}", f"f={first}", "s=2000"] + list(more)
    # A GEDCOM file is charted with the .EDB database's defaults, as its twin.
    if database.endswith(".GED"):
        argv += ["u=N", "r=A"]
    cat = ["/bin/cat", database, chart]
    timed(argv, os.devnull, chart); timed(cat, "COPY.TMP", "COPY.TMP")  # warm-up
    korva_times, cat_times, peaks = [], [], []
    for _ in range(runs):
        t, rss = timed(argv, os.devnull, chart); korva_times.append(t); peaks.append(rss)
        t, _ = timed(cat, "COPY.TMP", "COPY.TMP"); cat_times.append(t)
    os.remove(os.path.join(folder, "COPY.TMP"))
    db_size = os.path.getsize(os.path.join(folder, database))
    chart_size = os.path.getsize(os.path.join(folder, chart))
    k, c = statistics.median(korva_times), statistics.median(cat_times)
    if name == "COLLAPSE20" and ending != "TXT":
        os.remove(os.path.join(folder, chart))  # the picture of COLLAPSE20 is large
    label = name if ending == "TXT" else f"{name} {ending}"
    print(f"{label:<16}{k*1000:>10.1f}{max(peaks)/1e6:>13.2f}{db_size/1e6:>13.2f}{chart_size/1e6:>10.1f}{c*1000:>9.1f}{k/c:>8.2f}")

print(header)
# (row, database, first person, chart ending, more parameters): GED16 is
# FULL16 written as GEDCOM (charted with u=N r=A, the .EDB defaults, as
# FULL16 is); BIG1M a GEDCOM file of 1,000,000 persons, charted from one
# with some thousands of ancestors; POP100K one of 100,000 in 16 MB, charted
# from one of its youngest; PED17 a complete pedigree of 17 generations,
# PED20 one of 20 charted with g=1 (the first person alone).
charts = (("FULL16", "FULL16.EDB", "1", "TXT"),
          ("COLLAPSE20", "COLLAPSE20.EDB", "1", "TXT"),
          ("GED16", "FULL16.GED", "1", "TXT"),
          ("BIG1M", "BIG1M.GED", "@I337501@", "TXT"),
          ("POP100K", "POP100K.GED", "@I87501@", "TXT"),
          ("PED17", "PED17.GED", "1", "TXT"),
          ("PED20 g=1", "PED20.GED", "1", "TXT", ["g=1"]))
for label, on in (("", used), ("one core", cores[:1])):
    os.sched_setaffinity(0, on)
    if label:
        print(f"charts, {label}:")
    for chart in charts:
        row(*chart)
# The picture (an output name ending in .SVG) and the page (.HTML) of the two
# databases, on one core and on all of them.
for label, on in (("one core", cores[:1]), ("all cores", cores)):
    os.sched_setaffinity(0, on)
    print(f"pictures and page, {label}:")
    for name, database, ending in (("FULL16", "FULL16.EDB", "SVG"),
                                   ("COLLAPSE20", "COLLAPSE20.EDB", "SVG"),
                                   ("FULL16", "FULL16.EDB", "HTML")):
        row(name, database, "1", ending)
os.sched_setaffinity(0, used)
# The GEDCOM file charts as the database does, but for the heading's name.
def chart_lines(name):
    with open(os.path.join(folder, f"{name}.TXT"), "rb") as f:
        return f.read().split(b"\n")
full, ged = chart_lines("FULL16"), chart_lines("GED16")
if full[1:] != ged[1:]:
    sys.exit("GED16 does not chart as FULL16 does")
print("GED16 charts as FULL16 does, but for the heading")
PY
# The FULL16 page in a browser, where Debian's chromium, chromium-driver and
# python3-selenium are installed.
if [ -x /usr/bin/chromium ] && [ -x /usr/bin/chromedriver ] && /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
  "$build/korva" d="$out/FULL16.EDB" o="$out/FULL16.HTML" f=1 s=2000 </dev/null >/dev/null
  /usr/bin/python3 bench/page_timing.py "$out/FULL16.HTML"
else
  echo "page in Chromium: skipped (needs chromium, chromium-driver and python3-selenium)"
fi
