#!/usr/bin/env python3
"""Times `baudstat ALL` against `grep -c -F "downloaded from"` over the same
logs of a synthetic board, alternating them over several rounds after a
warm-up, and prints the median ratio baudstat/grep and baudstat's peak
resident memory.

  bench/run_bench.py [--log-mb 2.1] [--rounds 7] [--terminal]

--terminal runs baudstat inside an 80x25 tmux terminal, so the cost of the
live screen is measured too. The board is made once in bench/out/.
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")


def build():
    subprocess.run(["make", "-C", ROOT, "build"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "generate_board"], check=True,
                   stdout=subprocess.DEVNULL)


def board(log_mb):
    directory = os.path.join(ROOT, "bench", "out", "board-%smb" % log_mb)
    marker = os.path.join(directory, ".complete")
    if not os.path.exists(marker):
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        print("generating a board of 250 logs of %s MB in %s ..." % (log_mb, directory), flush=True)
        subprocess.run([os.path.join(BUILD, "generate_board"), directory, str(log_mb)], check=True)
        open(marker, "w").close()
    return directory


def timed(argv, cwd, stdout):
    """Wall time in seconds and peak resident memory in KiB of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, usage.ru_maxrss, child.returncode


def run_baudstat_plain(binary, directory):
    with open(os.path.join(directory, "run.txt"), "wb") as out:
        elapsed, rss, status = timed([binary, "ALL"], directory, out)
    if status != 0:
        sys.exit("baudstat ended with status %d" % status)
    return elapsed, rss


def run_baudstat_terminal(binary, directory):
    socket = "baudstat-bench-%d" % os.getpid()
    result = os.path.join(directory, "terminal-time.txt")
    script = ('start=$(date +%%s%%N); %s ALL; status=$?; end=$(date +%%s%%N); '
              'echo "$((end - start)) $status" > %s; tmux -L %s wait-for -S done'
              % (binary, result, socket))
    subprocess.run(["tmux", "-L", socket, "new-session", "-d", "-x", "80", "-y", "25", "-c", directory,
                    "bash", "-c", script], check=True)
    subprocess.run(["tmux", "-L", socket, "wait-for", "done"], check=True)
    subprocess.run(["tmux", "-L", socket, "kill-server"], check=False)
    nanoseconds, status = open(result).read().split()
    if status != "0":
        sys.exit("baudstat ended with status %s in the terminal" % status)
    return int(nanoseconds) / 1e9, None


def run_grep(directory):
    logs = sorted(glob.glob(os.path.join(directory, "ACTIVITY.*")))
    elapsed, _, _ = timed(["grep", "-c", "-F", "downloaded from"] + logs, directory, subprocess.DEVNULL)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log-mb", default="2.1", help="size of each of the 250 logs in MB")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--terminal", action="store_true", help="run baudstat inside a tmux terminal")
    args = parser.parse_args()

    build()
    directory = board(args.log_mb)
    binary = os.path.join(BUILD, "baudstat")
    total = sum(os.path.getsize(p) for p in glob.glob(os.path.join(directory, "ACTIVITY.*")))
    run = run_baudstat_terminal if args.terminal else run_baudstat_plain

    run(binary, directory)  # warm-up: the logs are in the page cache from here on
    run_grep(directory)
    ratios, peak = [], 0
    for round_number in range(args.rounds):
        ours, rss = run(binary, directory)
        theirs = run_grep(directory)
        ratios.append(ours / theirs)
        peak = max(peak, rss or 0)
        print("round %d: baudstat %.3f s, grep %.3f s, ratio %.2f" % (round_number + 1, ours, theirs, ours / theirs),
              flush=True)
    mode = "in a tmux terminal" if args.terminal else "output to a file"
    print("board: %.0f MB in 250 logs; baudstat %s" % (total / 1e6, mode))
    print("median ratio baudstat/grep: %.2f" % statistics.median(ratios))
    if peak:
        print("baudstat peak resident memory: %.1f MB" % (peak / 1024))


if __name__ == "__main__":
    main()
