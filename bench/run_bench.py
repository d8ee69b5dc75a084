#!/usr/bin/env python3
"""Times `baudstat ALL` against `grep -c -F "downloaded from"` over the same
logs of a synthetic board, alternating the two over several rounds after a
warm-up, and prints the median ratio baudstat/grep and baudstat's peak
resident memory.

  bench/run_bench.py [--build DIR] [--log-mb 2.1] [--rounds 9] [--terminal]

--build names the CMake build directory that holds baudstat and
generate_board; without it `make build` builds build/. --log-mb is the size of
each of the board's 250 logs in MiB (2.1 makes a board of 550 MB, 4.2 one of
1.1 GB); the board is made once in bench/out/ and must be at least 500 MB.
--terminal runs baudstat inside an 80x25 tmux terminal, so that the cost of
the live screen is measured too; grep always writes to a file.

Both programs write to a file: grep stops at its first match when its output
is /dev/null, which would time nothing.
"""
import argparse
import glob
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MIN_BOARD_BYTES = 500 * 1000 * 1000
GNU_TIME = "/usr/bin/time"


def build(build_dir):
    if build_dir is None:
        subprocess.run(["make", "-C", ROOT, "build"], check=True, stdout=subprocess.DEVNULL)
        build_dir = os.path.join(ROOT, "build")
    else:
        subprocess.run(["cmake", "--build", build_dir, "--target", "baudstat"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "generate_board"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.abspath(build_dir)


def board(build_dir, log_mb):
    directory = os.path.join(ROOT, "bench", "out", "board-%smb" % log_mb)
    marker = os.path.join(directory, ".complete")
    generator = os.path.join(build_dir, "generate_board")
    # A board made by an older generator is made anew.
    if not os.path.exists(marker) or os.path.getmtime(marker) < os.path.getmtime(generator):
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        print("generating a board of 250 logs of %s MiB in %s ..." % (log_mb, directory), flush=True)
        subprocess.run([os.path.join(build_dir, "generate_board"), directory, str(log_mb)], check=True)
        open(marker, "w").close()
    return directory


def timed(argv, cwd, stdout):
    """Wall time in seconds and exit status of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    return elapsed, os.waitstatus_to_exitcode(status)


def memory_probe(scratch):
    """The prefix that makes GNU time write the peak resident memory of what
    follows (in KiB) to a file, and that file. A child of this script would
    count the memory of the Python it was forked from."""
    report = os.path.join(scratch, "peak-kib.txt")
    return [GNU_TIME, "-f", "%M", "-o", report], report


def run_plain(binary, directory, scratch, prefix=()):
    with open(os.path.join(scratch, "baudstat-screen.txt"), "wb") as out:
        elapsed, status = timed(list(prefix) + [binary, "ALL"], directory, out)
    if status != 0:
        sys.exit("baudstat ended with status %d" % status)
    return elapsed


def run_terminal(binary, directory, scratch, prefix=()):
    """Runs baudstat in a tmux pane, timed by this script's --child mode inside it."""
    socket = "baudstat-bench-%d" % os.getpid()
    result = os.path.join(scratch, "terminal-result.txt")
    if os.path.exists(result):
        os.remove(result)
    child = " ".join(shlex.quote(a) for a in [sys.executable, os.path.abspath(__file__), "--child", result]
                     + list(prefix) + [binary, "ALL"])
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
        sys.exit("baudstat ended with status %s in the terminal" % status)
    return float(elapsed)


def child_mode(result, argv):
    """Inside the tmux pane: runs baudstat on the terminal and writes its time."""
    start = time.perf_counter()
    child = subprocess.Popen(argv)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    with open(result, "w") as out:
        out.write("%.6f %d\n" % (elapsed, os.waitstatus_to_exitcode(status)))


def peak_memory(run, binary, directory, scratch):
    """baudstat's peak resident memory in KiB, from one more run under GNU time."""
    prefix, report = memory_probe(scratch)
    run(binary, directory, scratch, prefix)
    return int(open(report).read().split()[-1])


def run_grep(directory, logs, scratch):
    with open(os.path.join(scratch, "grep-counts.txt"), "wb") as out:
        elapsed, _ = timed(["grep", "-c", "-F", "downloaded from"] + logs, directory, out)
    return elapsed


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--child":
        child_mode(sys.argv[2], sys.argv[3:])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", help="CMake build directory (default: make build, then build/)")
    parser.add_argument("--log-mb", default="2.1", help="size of each of the 250 logs in MiB")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--terminal", action="store_true", help="run baudstat inside a tmux terminal")
    args = parser.parse_args()

    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("the peak memory is measured with GNU time, %s; install it (Debian: apt-get install time)"
                 % GNU_TIME)
    build_dir = build(args.build)
    binary = os.path.join(build_dir, "baudstat")
    directory = board(build_dir, args.log_mb)
    logs = sorted(glob.glob(os.path.join(directory, "ACTIVITY.*")))
    total = sum(os.path.getsize(p) for p in logs)
    if total < MIN_BOARD_BYTES:
        sys.exit("the board holds %.0f MB; the benchmark needs at least 500 MB" % (total / 1e6))
    run = run_terminal if args.terminal else run_plain

    with tempfile.TemporaryDirectory(prefix="baudstat-bench-") as scratch:
        run(binary, directory, scratch)  # warm-up: the logs are in the page cache from here on
        run_grep(directory, logs, scratch)
        ratios, ours_times, grep_times = [], [], []
        for round_number in range(args.rounds):
            ours = run(binary, directory, scratch)
            theirs = run_grep(directory, logs, scratch)
            ratios.append(ours / theirs)
            ours_times.append(ours)
            grep_times.append(theirs)
            print("round %d: baudstat %.3f s, grep %.3f s, ratio %.2f" % (round_number + 1, ours, theirs,
                                                                         ours / theirs), flush=True)
        peak = peak_memory(run, binary, directory, scratch)
    mode = "in an 80x25 tmux terminal" if args.terminal else "output to a file"
    print("board: %.0f MB in %d logs; baudstat %s" % (total / 1e6, len(logs), mode))
    print("median times: baudstat %.3f s, grep %.3f s" % (statistics.median(ours_times),
                                                          statistics.median(grep_times)))
    print("median ratio baudstat/grep: %.2f" % statistics.median(ratios))
    print("baudstat peak resident memory: %.1f MiB" % (peak / 1024))


if __name__ == "__main__":
    main()
