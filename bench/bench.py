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
  5. the README's test command from a clean folder (configure, build
     everything, run all tests) pinned to two cores, in wall time.
Prints a Markdown table and exits non-zero when a target is missed.
With --quick it runs every measurement once, on a smaller case where one
takes long, reuses the default build, and checks only that all of it works.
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
BENCH = ROOT / "bench"
DIALOGUES = ROOT / "tests" / "short_dialogues.txt"

RUNTIME_RATIO = 1.05
HANOI_RATIO = 1.05
GCD_RATIO = 1.10
PEAK_RSS_KIB = 4096
BUILD_SECONDS = 60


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


def build(folder, clean, cores=None):
    """Configures and builds the project in folder, on the given cores only;
    returns seconds."""
    if clean and folder.exists():
        shutil.rmtree(folder)
    pin = (lambda: os.sched_setaffinity(0, cores)) if cores else None
    start = time.monotonic()
    run(["cmake", "-S", str(ROOT), "-B", str(folder), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCOURSE_TESTS=ON"],
        stdout=subprocess.DEVNULL, preexec_fn=pin)
    run(["cmake", "--build", str(folder)], stdout=subprocess.DEVNULL, preexec_fn=pin)
    return time.monotonic() - start


def test_suite(folder, cores):
    """Runs all tests as the default test preset does; returns seconds."""
    start = time.monotonic()
    run(["ctest", "--test-dir", str(folder), "-j", "4", "--no-tests=error"],
        stdout=subprocess.DEVNULL, preexec_fn=lambda: os.sched_setaffinity(0, cores))
    return time.monotonic() - start


def compile_c(source, output, extra=()):
    run(["cc", "-O2", "-g", str(source), "-o", str(output), *extra])
    return output


def libraries(program):
    out = run(["ldd", str(program)], capture_output=True, text=True).stdout
    return out


def instructions(program, stdin, *, only_main=False):
    """Instructions counted by callgrind: all, or only those while main runs."""
    with tempfile.TemporaryDirectory() as tmp:
        profile = Path(tmp) / "callgrind.out"
        toggle = ["--toggle-collect=main"] if only_main else []
        run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}", *toggle,
             str(program)], input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = run(["callgrind_annotate", "--inclusive=yes", str(profile)],
                     capture_output=True, text=True).stdout
    totals = [l for l in report.splitlines() if "PROGRAM TOTALS" in l]
    if not totals:
        fail(f"callgrind counted nothing for {program}")
    return int(totals[0].split()[0].replace(",", ""))


def outside_main(program, stdin):
    """Instructions spent loading, initialising and ending the program."""
    return instructions(program, stdin) - instructions(program, stdin, only_main=True)


def cpu_seconds(program, stdin):
    """Runs the program; returns the CPU time it used."""
    with subprocess.Popen([str(program)], stdin=subprocess.PIPE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as child:
        child.stdin.write(stdin)
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        fail(f"{program} ended with status {child.returncode}")
    return usage.ru_utime + usage.ru_stime


def peak_memory(launcher, program, stdin):
    """Peak resident memory of the program in KiB, measured by the launcher."""
    done = subprocess.run([str(launcher), str(program)], input=stdin,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        fail(f"{program} ended with status {done.returncode}")
    return int(done.stderr.split()[-1])


def median_alternating(first, second, stdin, runs):
    a, b = [], []
    for _ in range(runs):
        a.append(cpu_seconds(first, stdin))
        b.append(cpu_seconds(second, stdin))
    return statistics.median(a), statistics.median(b)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true",
                        help="run each measurement once and only check that it works")
    args = parser.parse_args()
    for tool in ("cmake", "ninja", "cc", "valgrind", "callgrind_annotate", "ldd"):
        if shutil.which(tool) is None:
            fail(f"{tool} is needed")

    two_cores = set(sorted(os.sched_getaffinity(0))[:2])
    if args.quick:
        folder = ROOT / "build"
        build(folder, clean=False)
        build_seconds = test_seconds = None
    else:
        folder = ROOT / "build-bench"
        build_seconds = build(folder, clean=True, cores=two_cores)
        test_seconds = test_suite(folder, two_cores)
    bin_dir = folder / "bin"

    dialogues = short_dialogues()
    built = {p.name for p in bin_dir.iterdir() if p.is_file()}
    if built != set(dialogues):
        fail(f"programs without a short dialogue: {sorted(built - set(dialogues))}, "
             f"dialogues without a program: {sorted(set(dialogues) - built)}")

    missed = []

    def verdict(met, what):
        if not met:
            missed.append(what)
        return "yes" if met else "**no**"

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        hello = compile_c(BENCH / "hello.c", tmp / "hello")
        hello_m = compile_c(BENCH / "hello.c", tmp / "hello_m", ["-Wl,--no-as-needed", "-lm"])
        launcher = compile_c(BENCH / "peak.c", tmp / "peak")
        hanoi = compile_c(BENCH / "hanoi.c", tmp / "hanoi")
        gcd = compile_c(BENCH / "gcd.c", tmp / "gcd")
        base_plain = outside_main(hello, b"")
        base_math = outside_main(hello_m, b"")

        # 1. and 4. For every program: what the runtime costs outside main,
        # whether it loads the C++ runtime, and its peak resident memory.
        programs = []
        for name in sorted(dialogues):
            program, answers = bin_dir / name, dialogues[name]
            loaded = libraries(program)
            baseline = base_math if "libm.so" in loaded else base_plain
            ratio = outside_main(program, answers) / baseline
            cpp = "libstdc++" in loaded
            peak = peak_memory(launcher, program, answers)
            programs.append((name, ratio * baseline, baseline, ratio, cpp, peak))
            verdict(ratio <= RUNTIME_RATIO, f"{name}: instructions outside main")
            verdict(not cpp, f"{name}: loads the C++ runtime")
            verdict(peak < PEAK_RSS_KIB, f"{name}: peak resident memory")

        # 2. Printing: diskmover with 15 disks, output to /dev/null.
        disks = b"10\n" if args.quick else b"15\n"
        hanoi_project, hanoi_c = instructions(bin_dir / "diskmover", disks), instructions(hanoi, disks)

        # 3. A long loop: commondivisor with 1 and 2147483647.
        numbers = b"1\n100000000\n" if args.quick else b"1\n2147483647\n"
        gcd_project, gcd_c = median_alternating(bin_dir / "commondivisor", gcd, numbers,
                                                1 if args.quick else 7)

    print(f"Every program on its shortest complete dialogue. Targets: instructions outside main "
          f"at most {RUNTIME_RATIO} times the C baseline's (a program that prints one line; "
          f"with the mathematics library where the program loads it), no C++ runtime, "
          f"peak resident memory under {PEAK_RSS_KIB:,} KiB.\n")
    print("| Program | Outside main | C baseline | Ratio | C++ runtime | Peak memory |")
    print("|---|---:|---:|---:|---|---:|")
    for name, project, baseline, ratio, cpp, peak in programs:
        print(f"| `{name}` | {project:,.0f} | {baseline:,} | {ratio:.3f} | {'yes' if cpp else 'no'} "
              f"| {peak:,} KiB |")

    print("\n| Measurement | Project | C baseline | Ratio | Target | Met |")
    print("|---|---:|---:|---:|---|---|")
    ratio = hanoi_project / hanoi_c
    print(f"| `diskmover` with {disks.decode().strip()} disks to /dev/null, instructions "
          f"| {hanoi_project:,} | {hanoi_c:,} | {ratio:.3f} | <= {HANOI_RATIO} "
          f"| {verdict(ratio <= HANOI_RATIO, 'diskmover instructions')} |")
    ratio = gcd_project / gcd_c
    print(f"| `commondivisor` with 1 and {numbers.split()[1].decode()}, CPU time (median) "
          f"| {gcd_project:.3f} s | {gcd_c:.3f} s | {ratio:.3f} | <= {GCD_RATIO} "
          f"| {verdict(ratio <= GCD_RATIO, 'commondivisor CPU time')} |")

    # 5. Building and testing.
    if build_seconds is not None:
        total = build_seconds + test_seconds
        print(f"| the test command from a clean folder on {len(two_cores)} cores: configure and "
              f"build {build_seconds:.1f} s, tests {test_seconds:.1f} s, wall time "
              f"| {total:.1f} s | | | <= {BUILD_SECONDS} s "
              f"| {verdict(total <= BUILD_SECONDS, 'clean build and tests on two cores')} |")

    worst = max(programs, key=lambda p: p[3])
    print(f"\nWorst ratio outside main: `{worst[0]}`, {worst[3]:.3f}; "
          f"largest peak memory: {max(p[5] for p in programs):,} KiB.")
    if missed:
        print("\nTargets missed:\n" + "\n".join(f"- {what}" for what in missed))
        if not args.quick:
            sys.exit(1)


if __name__ == "__main__":
    main()
