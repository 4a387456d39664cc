#!/usr/bin/env python3
"""A student's first ./run, with Ninja and with Make, side by side.

Copies the project's tracked files into a fresh folder (as a new clone has
them), then times, in alternating runs, `./run inputguard` with no build
folder yet (the first run: configure, build, start) once with Ninja on the
PATH and once with a PATH that hides it, so that ./run falls back to
CMake's default generator (Make here); and the second run, the program
built already, with Ninja. Each figure is the median of seven runs; the
program gets an empty standard input and ends at once.
Prints a Markdown table and exits non-zero when a target is missed.
With --quick it runs each measurement once and only checks that it works.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PROGRAM = "inputguard"
TARGETS = {"ninja": 0.2, "make": 0.4, "again": 0.05}  # seconds
RUNS = 7


def fail(message):
    sys.exit(f"first_run: {message}")


def fresh_clone(folder):
    files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True,
                           capture_output=True).stdout.decode().split("\0")
    for name in filter(None, files):
        target = folder / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / name, target)


def path_without_ninja(folder):
    """A PATH of one folder that links every program of the PATH but Ninja."""
    folder.mkdir()
    for directory in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            source = os.path.join(directory, name)
            if name in ("ninja", "ninja-build") or (folder / name).exists():
                continue
            if os.access(source, os.X_OK) and not os.path.isdir(source):
                os.symlink(source, folder / name)
    return str(folder)


def timed_run(tree, path, first):
    if first:
        shutil.rmtree(tree / "build-run", ignore_errors=True)
    environment = dict(os.environ, PATH=path)
    start = time.perf_counter()
    result = subprocess.run(["./run", PROGRAM], cwd=tree, env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True)
    took = time.perf_counter() - start
    # inputguard ends at the end of its input with status 1 and its message
    if result.returncode != 1 or b"Konec vstupnich dat" not in result.stdout:
        fail(f"./run {PROGRAM} ended with {result.returncode}:\n"
             f"{result.stdout.decode()}{result.stderr.decode()}")
    return took


def generator_of(tree):
    cache = (tree / "build-run" / "CMakeCache.txt").read_text()
    return next(line.split("=", 1)[1] for line in cache.splitlines()
                if line.startswith("CMAKE_GENERATOR:"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true",
                        help="each measurement once; check only that it works")
    args = parser.parse_args()
    if shutil.which("ninja") is None and shutil.which("ninja-build") is None:
        fail("Ninja is missing (Debian: ninja-build)")
    runs = 1 if args.quick else RUNS
    with tempfile.TemporaryDirectory(prefix="first-run-") as work:
        work = Path(work)
        tree = work / "tree"
        fresh_clone(tree)
        paths = {"ninja": os.environ["PATH"],
                 "make": path_without_ninja(work / "bin")}
        times = {name: [] for name in TARGETS}
        generators = {}
        for _ in range(runs):
            for name in ("ninja", "make"):
                times[name].append(timed_run(tree, paths[name], first=True))
                generators[name] = generator_of(tree)
            timed_run(tree, paths["ninja"], first=True)
            times["again"].append(timed_run(tree, paths["ninja"], first=False))
    if generators != {"ninja": "Ninja", "make": "Unix Makefiles"}:
        fail(f"the runs used the generators {generators}")

    rows = {"ninja": "first run, Ninja", "make": "first run, Make (no Ninja)",
            "again": "second run, Ninja"}
    missed = []
    print(f"| `./run {PROGRAM}` | median of {runs} | target |")
    print("|---|---:|---:|")
    for name, label in rows.items():
        median = statistics.median(times[name])
        print(f"| {label} | {median:.3f} s | {TARGETS[name]:.2f} s |")
        if median > TARGETS[name]:
            missed.append(label)
    if missed and not args.quick:
        fail("missed: " + ", ".join(missed))


if __name__ == "__main__":
    main()
