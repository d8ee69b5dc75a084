#!/usr/bin/env python3
"""Times baudstat against `grep -c -F "downloaded from"` and
`rg -c -F "downloaded from"` over the logs of synthetic boards, in paired
rounds after a warm-up, each run from a page cache that holds every byte
of the logs, and prints the median times, the median ratios
(with the range of the middle half of the rounds' ratios) and baudstat's
peak resident memory.

  bench/run_bench.py [--board generator|dense|single|files|all] [--rounds 9]
                     [--build DIR] [--log-mb 2.1] [--terminal] [--cold]
                     [--audit] [--baseline DIR] [--no-search]

Boards (made once each in bench/out/, which git ignores, by generate_board):

  generator  250 logs of --log-mb MiB (2.1: 551 MB), about 13 lines and 1.2
             downloads per call; timed as `baudstat ALL`
  dense      250 logs of 1.91 MiB (500 MB), about 30 % of the lines downloads,
             one in about 3.3 lines; `baudstat ALL`
  single     one log, ACTIVITY.1, of 1.05 GB of generator calls; `baudstat 1`
  files      the 4 demo logs of examples/demo-bbs/ among 100 000 empty other
             files; only `baudstat ALL` is timed (the target is under 0.5 s)
  all        each of the four in turn (the default)

For each log board, every round runs, in one order and in the reverse order
the next round:

  baudstat             all cores (its default)
  baudstat --jobs 1
  baudstat --jobs 2
  two --jobs 1 at once                   two runs of baudstat --jobs 1 side by
                                         side, until both end (not with --terminal)
  grep -c -F "downloaded from" LOGS...
  rg -c -F "downloaded from" LOGS...     ripgrep's default threads
  rg -j1 -c -F "downloaded from" LOGS...

and the script prints the median wall time of each and the medians (and
the first and third quartiles) of the per-round ratios baudstat/rg,
baudstat --jobs 1 / rg -j1, baudstat --jobs 1 / grep and
baudstat --jobs 2 / baudstat --jobs 1 and two at once / --jobs 1 (what two
busy cores cost each other on the host: half of it is the lowest that
--jobs 2 / --jobs 1 could be), then the
peak resident memory of baudstat and of baudstat --jobs 1, each from one
more run under GNU time (/usr/bin/time -f %M). Outside the terminal it also
prints each program's median CPU time in user mode and in the kernel (from
wait4; Linux splits a run's CPU time between the two by sampling at its
clock ticks, so each round's split is rough and only the median says much)
and the median ratio of baudstat --jobs 1 to rg -j1 in user mode: the
kernel's copy out of the page cache is the same for both, so this is the
scan against the search. Whether baudstat has --jobs is
read from `baudstat --help`; without it only the default run is timed, its
ratios are printed against grep, rg and rg -j1, and the output says so.

--audit times the audit beside the plain run, all cores and --jobs 1
alike: with --json FILE, with --since DATE (the boards' first day, so
that the date is tested on every connect line and every call stays in),
and with all three exports at once (--json, --csv and --html to files);
it prints each against the plain run of the same threads, and the peak
resident memory with all three exports. --baseline names the build
directory of another commit (the one a change started from, say): its
plain runs are timed in the same rounds and this build's plain runs are
printed against them. --no-search leaves out grep, rg, --jobs 2 and the
two runs at once, for rounds that time only the audit's targets.

--rounds is the number of timed rounds (also the number of timed runs on the
files board). --build names an existing CMake build directory that holds
baudstat and generate_board; without it `make bench` builds them in build/.
--log-mb is the size of each log of the generator board in MiB (4.2 makes one
of 1.1 GB). --terminal runs baudstat inside an 80x25 tmux terminal, so that
the cost of the live screen is measured too; otherwise baudstat writes its
screen to a file. --cold drops the page cache before every timed run (it
needs root: it writes 3 to /proc/sys/vm/drop_caches after a sync), so that
each run reads the logs from the disk, as the first run of the day may;
there is no warm-up then.

Every program writes its output to a file: grep stops at its first match
when its output is /dev/null, which would time nothing. rg is taken from
PATH (Debian: apt-get install ripgrep); GNU time is /usr/bin/time (Debian:
apt-get install time).

Examples:

  bench/run_bench.py --rounds 9                      # all boards
  bench/run_bench.py --board dense --rounds 5
  bench/run_bench.py --board generator --log-mb 4.2 --rounds 7
  bench/run_bench.py --build build-perf --board single --terminal
  sudo bench/run_bench.py --board dense --rounds 5 --cold
"""
import argparse
import collections
import glob
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "bench", "out")
DEMO_BOARD = os.path.join(ROOT, "examples", "demo-bbs")
MIN_BOARD_BYTES = 500 * 1000 * 1000
OTHER_FILES = 100000
GNU_TIME = "/usr/bin/time"
DROP_CACHES = "/proc/sys/vm/drop_caches"
PATTERN = "downloaded from"

# The boards made by generate_board: its extra arguments, the MiB of each
# log, and the node argument baudstat is run with.
LOG_BOARDS = {
    "generator": {"flags": [], "log_mb": None, "node": "ALL",
                  "about": "about 1.2 downloads per 13-line call"},
    "dense": {"flags": ["--dense"], "log_mb": "1.91", "node": "ALL",
              "about": "download-dense"},
    "single": {"flags": ["--logs", "1"], "log_mb": "1001.4", "node": "1",
               "about": "its only log is ACTIVITY.1"},
}
BOARD_CHOICES = list(LOG_BOARDS) + ["files", "all"]

# Two runs of `baudstat --jobs 1` side by side, timed until both are done.
PAIR = "two --jobs 1 at once"

# The ratios printed: (label, numerator, denominator, the time compared:
# "wall", or "user" for the CPU time in user mode). The kernel's copy out of
# the page cache is the same for every program; the time in user mode is
# each one's own work.
JOBS_RATIOS = [
    ("baudstat / rg (all cores)", "baudstat", "rg", "wall"),
    ("baudstat --jobs 1 / rg -j1", "baudstat --jobs 1", "rg -j1", "wall"),
    ("baudstat --jobs 1 / grep", "baudstat --jobs 1", "grep", "wall"),
    ("baudstat --jobs 2 / baudstat --jobs 1", "baudstat --jobs 2", "baudstat --jobs 1", "wall"),
    # What two busy cores cost each other on this host: half of this is as
    # low as --jobs 2 / --jobs 1 could go with no cost of its own.
    ("two --jobs 1 at once / --jobs 1", PAIR, "baudstat --jobs 1", "wall"),
    ("--jobs 1 / rg -j1, in user mode", "baudstat --jobs 1", "rg -j1", "user"),
]
# With --audit: each run of the audit against the plain run of the same
# threads; with --baseline: this build's plain runs against the other's.
AUDIT_RUNS = [
    ("--json", lambda scratch: ["--json", os.path.join(scratch, "audit.json")]),
    ("--since", lambda scratch: ["--since", "1996-01-01"]),
    ("three exports", lambda scratch: ["--json", os.path.join(scratch, "audit.json"),
                                       "--csv", os.path.join(scratch, "audit.csv"),
                                       "--html", os.path.join(scratch, "audit.html")]),
]
THREADS = [("baudstat", []), ("baudstat --jobs 1", ["--jobs", "1"])]


def audit_ratios(baseline):
    ratios = []
    for plain, _ in THREADS:
        for label, _ in AUDIT_RUNS:
            ratios.append(("%s %s / plain" % (plain, label), "%s %s" % (plain, label), plain, "wall"))
    if baseline:
        for plain, _ in THREADS:
            ratios.append(("%s / the baseline's" % plain, plain, "baseline " + plain, "wall"))
    return ratios


# Without --jobs: the default run against each of the others.
DEFAULT_RATIOS = [
    ("baudstat / rg (all cores)", "baudstat", "rg", "wall"),
    ("baudstat / rg -j1", "baudstat", "rg -j1", "wall"),
    ("baudstat / grep", "baudstat", "grep", "wall"),
    ("baudstat / rg -j1, in user mode", "baudstat", "rg -j1", "user"),
]


def build(build_dir):
    if build_dir is None:
        subprocess.run(["make", "-C", ROOT, "bench"], check=True, stdout=subprocess.DEVNULL)
        build_dir = os.path.join(ROOT, "build")
    else:
        subprocess.run(["cmake", "--build", build_dir, "--target", "baudstat"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "generate_board"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.abspath(build_dir)


def has_jobs_option(binary):
    with tempfile.TemporaryDirectory(prefix="baudstat-help-") as empty:
        result = subprocess.run([binary, "--help"], cwd=empty, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
    return "--jobs" in result.stdout + result.stderr


def line_counts(logs):
    """All lines and download lines of the logs, read once."""
    lines = downloads = 0
    marker = PATTERN.encode()
    for path in logs:
        with open(path, "rb") as log:
            # A marker split between blocks is found in the tail carried over,
            # too short to hold one whole.
            tail = b""
            for block in iter(lambda: log.read(1 << 24), b""):
                lines += block.count(b"\n")
                downloads += (tail + block).count(marker)
                tail = block[-(len(marker) - 1):]
    return {"lines": lines, "downloads": downloads}


def log_board(build_dir, kind, log_mb):
    """The board's directory, made anew when missing or older than the generator,
    and what is known of its logs."""
    shape = LOG_BOARDS[kind]
    size = shape["log_mb"] or log_mb
    directory = os.path.join(OUT, "%s-%smib" % (kind, size))
    marker = os.path.join(directory, ".complete")
    generator = os.path.join(build_dir, "generate_board")
    if not os.path.exists(marker) or os.path.getmtime(marker) < os.path.getmtime(generator):
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        print("generating the %s board (%s, logs of %s MiB) in %s ..." % (kind, shape["about"], size, directory),
              flush=True)
        subprocess.run([generator] + shape["flags"] + [directory, size], check=True)
        counts = line_counts(sorted(glob.glob(os.path.join(directory, "ACTIVITY.*"))))
        with open(marker, "w") as out:
            json.dump(counts, out)
    with open(marker) as source:
        return directory, json.load(source)


def files_board():
    """The demo board's logs among many empty files, made once."""
    directory = os.path.join(OUT, "files-%d" % OTHER_FILES)
    marker = os.path.join(directory, ".complete")
    if not os.path.exists(marker):
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        print("making a board of the demo logs and %d empty files in %s ..." % (OTHER_FILES, directory),
              flush=True)
        for name in os.listdir(DEMO_BOARD):
            shutil.copy(os.path.join(DEMO_BOARD, name), directory)
        for number in range(OTHER_FILES):
            open(os.path.join(directory, "F%06d.TXT" % number), "w").close()
        open(marker, "w").close()
    return directory


# One run's wall time and its CPU time in user mode and in the kernel, in
# seconds; the CPU times are None where they are not known (in the terminal).
Sample = collections.namedtuple("Sample", "wall user kernel")


def timed(argv, cwd, stdout):
    """The Sample and exit status of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    return Sample(elapsed, usage.ru_utime, usage.ru_stime), os.waitstatus_to_exitcode(status)


def memory_probe(scratch):
    """The prefix that makes GNU time write the peak resident memory of what
    follows (in KiB) to a file, and that file. A child of this script would
    count the memory of the Python it was forked from."""
    report = os.path.join(scratch, "peak-kib.txt")
    return [GNU_TIME, "-f", "%M", "-o", report], report


def run_plain(argv, directory, scratch, prefix=()):
    with open(os.path.join(scratch, "baudstat-screen.txt"), "wb") as out:
        sample, status = timed(list(prefix) + argv, directory, out)
    if status != 0:
        sys.exit("%s ended with status %d" % (" ".join(argv), status))
    return sample


def run_pair(argv, directory, scratch):
    """Two runs of the same command at once, each with its own output; the
    wall time until both have ended, and the CPU time of both."""
    outs = [open(os.path.join(scratch, "pair-screen-%d.txt" % i), "wb") for i in (1, 2)]
    start = time.perf_counter()
    children = [subprocess.Popen(argv, cwd=directory, stdout=out, stderr=subprocess.DEVNULL,
                                 stdin=subprocess.DEVNULL) for out in outs]
    ended = [os.wait4(child.pid, 0) for child in children]
    elapsed = time.perf_counter() - start
    statuses = [os.waitstatus_to_exitcode(status) for _, status, _ in ended]
    for out in outs:
        out.close()
    if any(statuses):
        sys.exit("%s ended with status %s when run twice at once" % (" ".join(argv), statuses))
    return Sample(elapsed, sum(usage.ru_utime for _, _, usage in ended), sum(usage.ru_stime for _, _, usage in ended))


def run_terminal(argv, directory, scratch, prefix=()):
    """Runs baudstat in a tmux pane, timed by this script's --child mode inside it."""
    socket = "baudstat-bench-%d" % os.getpid()
    result = os.path.join(scratch, "terminal-result.txt")
    if os.path.exists(result):
        os.remove(result)
    child = " ".join(shlex.quote(a) for a in [sys.executable, os.path.abspath(__file__), "--child", result]
                     + list(prefix) + argv)
    script = "%s; tmux -L %s wait-for -S done" % (child, socket)
    subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                    "-c", directory, "bash", "-c", script], check=True)
    # A key waiting in the terminal ends the closing one-second pause at its
    # first tenth of a second, as it would for a sysop at the keyboard, so
    # that the time is the program's and not the pause's.
    subprocess.run(["tmux", "-L", socket, "send-keys", "Space"], check=True)
    subprocess.run(["tmux", "-L", socket, "wait-for", "done"], check=True)
    subprocess.run(["tmux", "-L", socket, "kill-server"], check=False, stderr=subprocess.DEVNULL)
    elapsed, status = open(result).read().split()
    if status != "0":
        sys.exit("%s ended with status %s in the terminal" % (" ".join(argv), status))
    return Sample(float(elapsed), None, None)


def child_mode(result, argv):
    """Inside the tmux pane: runs baudstat on the terminal and writes its time."""
    start = time.perf_counter()
    child = subprocess.Popen(argv)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    with open(result, "w") as out:
        out.write("%.6f %d\n" % (elapsed, os.waitstatus_to_exitcode(status)))


def peak_memory(run, argv, directory, scratch):
    """baudstat's peak resident memory in KiB, from one more run under GNU time."""
    prefix, report = memory_probe(scratch)
    run(argv, directory, scratch, prefix)
    return int(open(report).read().split()[-1])


def searcher(name, argv, directory, scratch):
    """A run of grep or rg that writes its counts to a file; its Sample."""
    def run_search():
        with open(os.path.join(scratch, name + "-counts.txt"), "wb") as out:
            sample, _ = timed(argv, directory, out)
        return sample
    return run_search


def search_total(name, scratch):
    """The sum of the match counts a searcher wrote (`count` or `path:count` lines)."""
    with open(os.path.join(scratch, name + "-counts.txt")) as counts:
        return sum(int(line.rsplit(":", 1)[-1]) for line in counts if line.strip())


def contenders(run, binary, node, jobs, directory, logs, scratch, options):
    """The programs of a round, by name: the baudstat runs and the searches."""
    baudstat_runs = {"baudstat": []}
    if jobs:
        baudstat_runs["baudstat --jobs 1"] = ["--jobs", "1"]
        if options.search:
            baudstat_runs["baudstat --jobs 2"] = ["--jobs", "2"]
    programs = {name: (lambda extra=extra: run([binary] + extra + [node], directory, scratch))
                for name, extra in baudstat_runs.items()}
    if options.audit:
        for plain, threads in THREADS if jobs else THREADS[:1]:
            for label, extra in AUDIT_RUNS:
                argv = [binary] + threads + extra(scratch) + [node]
                programs["%s %s" % (plain, label)] = lambda argv=argv: run(argv, directory, scratch)
    if options.baseline:
        other = os.path.join(options.baseline, "baudstat")
        for plain, threads in THREADS if jobs else THREADS[:1]:
            argv = [other] + threads + [node]
            programs["baseline " + plain] = lambda argv=argv: run(argv, directory, scratch)
    if not options.search:
        return programs
    # Side by side in one terminal they would share its screen: plain runs only.
    if jobs and run is run_plain:
        programs[PAIR] = lambda: run_pair([binary, "--jobs", "1", node], directory, scratch)
    searches = {
        "grep": ["grep", "-c", "-F", PATTERN],
        "rg": ["rg", "-c", "-F", PATTERN],
        "rg -j1": ["rg", "-j1", "-c", "-F", PATTERN],
    }
    for name, argv in searches.items():
        programs[name] = searcher(name.replace(" ", ""), argv + logs, directory, scratch)
    return programs


def drop_page_cache():
    """Writes what is dirty to the disk, then empties the page cache."""
    os.sync()
    with open(DROP_CACHES, "w") as control:
        control.write("3\n")


def reread(paths, room):
    """Reads every byte of the files, so that the page cache holds them all:
    some hosts page out cached pages that nobody has touched for a while
    (one dropped a few MB of these boards a minute), and the next program
    to read them would then time the disk as well."""
    for path in paths:
        with open(path, "rb", buffering=0) as log:
            while log.readinto(room):
                pass


def paired_rounds(programs, rounds, cold, paths):
    """Each program's Sample in each round, in alternating order: each from a
    page cache that holds every byte of the logs at `paths`, or each from a
    cold page cache."""
    room = bytearray(1 << 20)
    if not cold:
        for program in programs.values():
            program()  # warm-up: the binaries and the directory in the caches too
    times = {name: [] for name in programs}
    order = list(programs)
    for round_number in range(rounds):
        for name in order if round_number % 2 == 0 else reversed(order):
            if cold:
                drop_page_cache()
            else:
                reread(paths, room)
            times[name].append(programs[name]())
        print("round %d: %s" % (round_number + 1,
                                ", ".join("%s %.3f s" % (name, times[name][-1].wall) for name in order)), flush=True)
    return times


def round_ratios(times, numerator, denominator, field):
    return [getattr(a, field) / getattr(b, field) for a, b in zip(times[numerator], times[denominator])]


def middle_half(values):
    """The first and third quartiles: where the middle half of the rounds lie.
    Runs of some 20 ms vary a good deal, so a median alone says little of
    whether one program is reliably faster than another."""
    if len(values) < 2:
        return values[0], values[0]
    quartiles = statistics.quantiles(values, n=4)
    return quartiles[0], quartiles[2]


def file_huge_pages_mib():
    """File data the page cache holds in 2 MiB pages, host-wide, in MiB
    (FileHugePages in /proc/meminfo); None where the host does not say.
    A log held so is mapped far faster than in 4 KiB pages, so ripgrep's
    time on the single log follows it."""
    try:
        with open("/proc/meminfo") as meminfo:
            for line in meminfo:
                if line.startswith("FileHugePages:"):
                    return int(line.split()[1]) / 1024
    except (OSError, ValueError, IndexError):
        pass
    return None


def bench_log_board(kind, args, binary, build_dir, jobs, run, mode):
    directory, counts = log_board(build_dir, kind, args.log_mb)
    node = LOG_BOARDS[kind]["node"]
    logs = sorted(os.path.basename(p) for p in glob.glob(os.path.join(directory, "ACTIVITY.*")))
    total = sum(os.path.getsize(os.path.join(directory, p)) for p in logs)
    if total < MIN_BOARD_BYTES:
        sys.exit("the board holds %.0f MB; the benchmark needs at least 500 MB" % (total / 1e6))
    print("\n== %s board: %.0f MB in %d log%s (%s); %d lines, %d downloads (%.1f %%, one in %.1f lines)"
          % (kind, total / 1e6, len(logs), "" if len(logs) == 1 else "s", LOG_BOARDS[kind]["about"],
             counts["lines"], counts["downloads"],
             100.0 * counts["downloads"] / counts["lines"], counts["lines"] / counts["downloads"]), flush=True)
    with tempfile.TemporaryDirectory(prefix="baudstat-bench-") as scratch:
        programs = contenders(run, binary, node, jobs, directory, logs, scratch, args)
        huge_before = file_huge_pages_mib()
        times = paired_rounds(programs, args.rounds, args.cold, [os.path.join(directory, p) for p in logs])
        huge_after = file_huge_pages_mib()
        found = {name: search_total(name, scratch) for name in ("grep", "rg", "rg-j1")} if args.search else {}
        peaks = {"baudstat": peak_memory(run, [binary, node], directory, scratch)}
        if jobs:
            peaks["baudstat --jobs 1"] = peak_memory(run, [binary, "--jobs", "1", node], directory, scratch)
        if args.audit:
            exports = AUDIT_RUNS[-1][1](scratch)
            for plain, threads in THREADS if jobs else THREADS[:1]:
                peaks[plain + " three exports"] = peak_memory(run, [binary] + threads + exports + [node],
                                                              directory, scratch)
    if len(set(found.values())) > 1:
        print("warning: the searches disagree on the download lines: %s" % found)
    print("-- %s board, %d rounds, `baudstat %s` %s" % (kind, args.rounds, node, mode))
    if not jobs:
        print("baudstat has no --jobs option (not in `baudstat --help`): only its default run is timed")
    with_cpu = all(sample.user is not None for samples in times.values() for sample in samples)
    print("median wall times%s:" % (" (and CPU time in user mode / in the kernel)" if with_cpu else ""))
    for name, samples in times.items():
        cpu = ("  (%.3f / %.3f s)" % (statistics.median(s.user for s in samples),
                                     statistics.median(s.kernel for s in samples))) if with_cpu else ""
        print("  %-20s %.3f s%s" % (name, statistics.median(s.wall for s in samples), cpu))
    print("median ratios (and the middle half of the rounds' ratios):")
    for label, numerator, denominator, field in ((JOBS_RATIOS if jobs else DEFAULT_RATIOS) +
                                                 audit_ratios(args.baseline)):
        if numerator not in times or denominator not in times or (field == "user" and not with_cpu):
            continue
        ratios = round_ratios(times, numerator, denominator, field)
        print("  %-40s %.2f  (%.2f to %.2f)" % ((label, statistics.median(ratios)) + middle_half(ratios)))
    print("peak resident memory: %s" % ", ".join("%s %.1f MiB" % (name, kib / 1024) for name, kib in peaks.items()))
    if huge_before is not None and huge_after is not None:
        print("file data in 2 MiB pages of the page cache (all files): %.0f MiB before the rounds, %.0f MiB after"
              % (huge_before, huge_after))


def bench_files_board(args, binary, run, mode):
    directory = files_board()
    print("\n== files board: the 4 demo logs among %d empty files" % OTHER_FILES, flush=True)
    with tempfile.TemporaryDirectory(prefix="baudstat-bench-") as scratch:
        if not args.cold:
            run([binary, "ALL"], directory, scratch)  # warm-up: the directory is in the cache
        samples = []
        for round_number in range(args.rounds):
            if args.cold:
                drop_page_cache()
            samples.append(run([binary, "ALL"], directory, scratch).wall)
            print("run %d: baudstat %.3f s" % (round_number + 1, samples[-1]), flush=True)
    print("-- files board, %d runs, `baudstat ALL` %s" % (args.rounds, mode))
    print("median wall time: baudstat %.3f s (target: under 0.5 s)" % statistics.median(samples))


def check_tools():
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("the peak memory is measured with GNU time, %s; install it (Debian: apt-get install time)"
                 % GNU_TIME)
    if shutil.which("rg") is None:
        sys.exit("ripgrep (rg) is not on PATH; install it (Debian: apt-get install ripgrep)")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--child":
        child_mode(sys.argv[2], sys.argv[3:])
        return
    parser = argparse.ArgumentParser(description="Times baudstat against grep and rg on synthetic boards.")
    parser.add_argument("--board", choices=BOARD_CHOICES, default="all", help="which board to time (default: all)")
    parser.add_argument("--build", help="CMake build directory (default: make build, then build/)")
    parser.add_argument("--log-mb", default="2.1", help="size of each of the generator board's 250 logs in MiB")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--terminal", action="store_true", help="run baudstat inside a tmux terminal")
    parser.add_argument("--cold", action="store_true", help="drop the page cache before every timed run (root)")
    parser.add_argument("--audit", action="store_true", help="time --json, --since and all three exports too")
    parser.add_argument("--baseline", help="build directory of another commit, whose plain runs are timed too")
    parser.add_argument("--no-search", dest="search", action="store_false",
                        help="leave out grep, rg, --jobs 2 and two runs at once")
    args = parser.parse_args()
    if args.baseline:
        args.baseline = os.path.abspath(args.baseline)
    if args.rounds < 1:
        sys.exit("--rounds must be at least 1")
    if args.cold and not os.access(DROP_CACHES, os.W_OK):
        sys.exit("--cold drops the page cache through %s, which needs root" % DROP_CACHES)

    check_tools()
    build_dir = build(args.build)
    binary = os.path.join(build_dir, "baudstat")
    jobs = has_jobs_option(binary)
    run = run_terminal if args.terminal else run_plain
    mode = "in an 80x25 tmux terminal" if args.terminal else "with its output to a file"
    if args.cold:
        mode += ", the page cache dropped before each run"
    kinds = BOARD_CHOICES[:-1] if args.board == "all" else [args.board]
    print("%d CPUs; %s; baudstat %s --jobs" % (os.cpu_count(), subprocess.run(
        ["rg", "--version"], capture_output=True, text=True).stdout.splitlines()[0], "with" if jobs else "without"))
    for kind in kinds:
        if kind == "files":
            bench_files_board(args, binary, run, mode)
        else:
            bench_log_board(kind, args, binary, build_dir, jobs, run, mode)


if __name__ == "__main__":
    main()
