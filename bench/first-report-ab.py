#!/usr/bin/env python3
"""The first report after a load, in a fresh program, beside the same report shown again, for two
builds in turn (A B A B ...), so that a drift of the machine's speed falls on both alike.

    bench/first-report-ab.py OLD_BUILD NEW_BUILD [--runs 9] [--sizes 100000 1000000]
                               [--kinds 0 8 10] [--busy N] [--pause MS]

Each build dir needs bench/bench_reports with its --first-report mode (for an older head, build it
with this bench file in place). The data files are made once by NEW_BUILD/penvara-gen. Kinds are
the numbers of the bench's report list: 0 entering order, 8 date range, 10 a narrow date range
(mostly the measuring of the data grid's columns). --busy N keeps N busy loops running for the
whole measurement (N = the number of cores: a machine whose cores are all in use); they are
ended when it ends. --pause MS is how long the user reads the reports window's menu before he
picks the report (the bench's own pause when not given; 0 picks it at once). The platform is QT_QPA_PLATFORM as set (offscreen when unset); for X11 set
QT_QPA_PLATFORM=xcb and DISPLAY to a running X server with a window manager.

Prints, per size and kind, min / median / max of first, again and first/again (each run's own
ratio) for A and B, and the median of B over A, pair by pair.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def run_once(build, data, kind, env, pause):
    out = subprocess.run(
        [os.path.join(build, "bench", "bench_reports"), "--first-report", data, str(kind)]
        + ([] if pause is None else [str(pause)]),
        env=env, capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        sys.exit(f"{build}: the report's process failed ({out.returncode}): {out.stderr[-400:]}")
    first, again = (int(x) / 1e6 for x in out.stdout.split())
    return first, again


def spread(values, digits=1):
    return (f"{min(values):.{digits}f} / {statistics.median(values):.{digits}f} / "
            f"{max(values):.{digits}f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--sizes", type=int, nargs="+", default=[100000, 1000000])
    parser.add_argument("--kinds", type=int, nargs="+", default=[0, 8])
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--pause", type=int, default=None)
    args = parser.parse_args()

    env = dict(os.environ, LC_ALL="en_US.UTF-8", TZ="UTC")
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(args.busy)]
    try:
        with tempfile.TemporaryDirectory() as work:
            print(f"platform {env['QT_QPA_PLATFORM']}, {args.busy} busy loops, {args.runs} runs each, "
                  "times in ms: min / median / max")
            for size in args.sizes:
                data = os.path.join(work, f"gen{size}.pnvr")
                subprocess.run([os.path.join(args.new, "penvara-gen"), "--transactions", str(size), data],
                               check=True, capture_output=True)
                for kind in args.kinds:
                    runs = {"A": [], "B": []}
                    run_once(args.old, data, kind, env, args.pause)  # the file into the page cache
                    for _ in range(args.runs):
                        runs["A"].append(run_once(args.old, data, kind, env, args.pause))
                        runs["B"].append(run_once(args.new, data, kind, env, args.pause))
                    print(f"\n{size} transactions, report {kind}")
                    for side, build in (("A", args.old), ("B", args.new)):
                        first = [f for f, _ in runs[side]]
                        again = [a for _, a in runs[side]]
                        ratio = [f / a for f, a in runs[side]]
                        print(f"  {side} {build}\n    first {spread(first)}   again {spread(again)}   "
                              f"first/again {spread(ratio, 2)}")
                    pairs = list(zip(runs["A"], runs["B"]))
                    print(f"  B/A first {statistics.median(b[0] / a[0] for a, b in pairs):.2f}   "
                          f"B/A again {statistics.median(b[1] / a[1] for a, b in pairs):.2f}")
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()


if __name__ == "__main__":
    main()
