#!/usr/bin/env python3
"""Benchmarks of the course programs against plain C baselines.

Measures, side by side in one run:
  1. the instructions each program spends outside main (loading, static
     initialisation, exit) on its shortest complete dialogue, against a C
     program that prints one line and links the same C libraries;
  2. diskmover with 15 disks against the same moves printed by plain C;
  3. commondivisor with 1 and 2147483647 against the same loop in C
     (CPU time, median of alternating runs);
  4. the peak resident memory of every program on its shortest dialogue;
  5. a full build from a clean folder and a full test run, in wall time.
Prints a Markdown table and exits non-zero when a target is missed.
With --quick it runs every measurement once, on a smaller case where one
takes long, reuses the default build, and checks only that all of it works.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from collections import namedtuple
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BENCH = ROOT / "bench"
DIALOGUES = ROOT / "tests" / "short_dialogues.txt"

RUNTIME_RATIO = 1.05
HANOI_RATIO = 1.05
GCD_RATIO = 1.10
PEAK_RSS_KIB = 4096


Row = namedtuple("Row", "name project baseline ratio target met")


def fail(message):
    sys.exit(f"bench: {message}")


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def short_dialogues():
    table = {}
    for line in DIALOGUES.read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        name, _, answers = line.partition(" ")
        table[name] = answers.replace("\\n", "\n").encode()
    return table


def build(folder, clean):
    """Configures and builds the project in folder; returns seconds."""
    if clean and folder.exists():
        shutil.rmtree(folder)
    start = time.monotonic()
    run(["cmake", "-S", str(ROOT), "-B", str(folder), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", str(folder)], stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def test_suite(folder):
    start = time.monotonic()
    run(["ctest", "--test-dir", str(folder), "-j", str(os.cpu_count() or 1)],
        stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def compile_c(source, output, extra=()):
    run(["cc", "-O2", "-g", str(source), "-o", str(output), *extra])
    return output


def libraries(program):
    out = run(["ldd", str(program)], capture_output=True, text=True).stdout
    return out


def instructions(program, stdin, *, outside_main):
    """Instructions counted by callgrind: all, or those outside main."""
    with tempfile.TemporaryDirectory() as tmp:
        profile = Path(tmp) / "callgrind.out"
        run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}", str(program)],
            input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = run(["callgrind_annotate", "--inclusive=yes", str(profile)],
                     capture_output=True, text=True).stdout
    number = lambda line: int(line.split()[0].replace(",", ""))
    total = next(number(l) for l in report.splitlines() if "PROGRAM TOTALS" in l)
    if not outside_main:
        return total
    main = [number(l) for l in report.splitlines() if re.search(r":main \[", l)]
    if not main:
        fail(f"callgrind found no main in {program}")
    return total - main[0]


def run_measured(program, stdin):
    """Runs the program; returns (CPU seconds, peak resident KiB)."""
    with subprocess.Popen([str(program)], stdin=subprocess.PIPE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as child:
        child.stdin.write(stdin)
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        fail(f"{program} ended with status {child.returncode}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def median_alternating(first, second, stdin, runs):
    a, b = [], []
    for _ in range(runs):
        a.append(run_measured(first, stdin)[0])
        b.append(run_measured(second, stdin)[0])
    return statistics.median(a), statistics.median(b)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true",
                        help="run each measurement once and only check that it works")
    args = parser.parse_args()
    for tool in ("cmake", "ninja", "cc", "valgrind", "callgrind_annotate", "ldd"):
        if shutil.which(tool) is None:
            fail(f"{tool} is needed")

    cores = os.cpu_count() or 1
    if args.quick:
        folder = ROOT / "build"
        build(folder, clean=False)
        build_seconds = test_seconds = None
    else:
        folder = ROOT / "build-bench"
        build_seconds = build(folder, clean=True)
        test_seconds = test_suite(folder)
    bin_dir = folder / "bin"

    dialogues = short_dialogues()
    built = {p.name for p in bin_dir.iterdir() if p.is_file()}
    if built != set(dialogues):
        fail(f"programs without a short dialogue: {sorted(built - set(dialogues))}, "
             f"dialogues without a program: {sorted(set(dialogues) - built)}")

    rows = []

    def compare(name, project, baseline, target, show):
        ratio = project / baseline
        rows.append(Row(name, show(project), show(baseline), f"{ratio:.3f}", f"<= {target:.2f}",
                        ratio <= target))

    count = lambda n: f"{n:,}"
    seconds = lambda s: f"{s:.3f} s"

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        hello = compile_c(BENCH / "hello.c", tmp / "hello")
        hello_m = compile_c(BENCH / "hello.c", tmp / "hello_m", ["-Wl,--no-as-needed", "-lm"])
        base_plain = instructions(hello, b"", outside_main=True)
        base_math = instructions(hello_m, b"", outside_main=True)

        # 1. What the runtime costs, and which libraries each program loads.
        for name in sorted(dialogues):
            loaded = libraries(bin_dir / name)
            rows.append(Row(f"`{name}`: loads the C++ runtime", "yes" if "libstdc++" in loaded
                            else "no", "", "", "no", "libstdc++" not in loaded))
            compare(f"`{name}`: instructions outside main",
                    instructions(bin_dir / name, dialogues[name], outside_main=True),
                    base_math if "libm.so" in loaded else base_plain, RUNTIME_RATIO, count)

        # 2. Printing: diskmover with 15 disks, output to /dev/null.
        hanoi = compile_c(BENCH / "hanoi.c", tmp / "hanoi")
        disks = b"10\n" if args.quick else b"15\n"
        compare(f"`diskmover` with {disks.decode().strip()} disks: instructions",
                instructions(bin_dir / "diskmover", disks, outside_main=False),
                instructions(hanoi, disks, outside_main=False), HANOI_RATIO, count)

        # 3. A long loop: commondivisor with 1 and 2147483647.
        gcd = compile_c(BENCH / "gcd.c", tmp / "gcd")
        numbers = b"1\n100000000\n" if args.quick else b"1\n2147483647\n"
        project_s, baseline_s = median_alternating(bin_dir / "commondivisor", gcd, numbers,
                                                   1 if args.quick else 7)
        compare(f"`commondivisor` with 1 and {numbers.split()[1].decode()}: CPU time",
                project_s, baseline_s, GCD_RATIO, seconds)

        # 4. Peak resident memory.
        for name in sorted(dialogues):
            peak = run_measured(bin_dir / name, dialogues[name])[1]
            rows.append(Row(f"`{name}`: peak resident memory", f"{peak:,} KiB", "", "",
                            f"< {PEAK_RSS_KIB:,} KiB", peak < PEAK_RSS_KIB))

    # 5. Building and testing.
    if build_seconds is not None:
        rows.append(Row(f"full build from a clean folder, {cores} cores",
                        f"{build_seconds:.1f} s", "", "", "", None))
        rows.append(Row(f"full test suite, {cores} cores", f"{test_seconds:.1f} s", "", "", "",
                        None))

    print("| Measurement | Project | C baseline | Ratio | Target | Met |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        met = "" if r.met is None else "yes" if r.met else "**no**"
        print(f"| {r.name} | {r.project} | {r.baseline} | {r.ratio} | {r.target} | {met} |")
    missed = [r.name for r in rows if r.met is False]
    if missed:
        print("\nTargets missed:\n" + "\n".join(f"- {name}" for name in missed))
        if not args.quick:
            sys.exit(1)


if __name__ == "__main__":
    main()
