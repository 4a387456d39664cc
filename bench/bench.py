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
     everything, run all tests) pinned to two cores, in wall time, against
     the programs' own clean build (the preset lessons) on the same cores.
Prints a Markdown table and exits non-zero when a target is missed.
With --quick it runs every measurement once, on a smaller case where one
takes long, reuses the default build, and checks only that all of it works.
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BENCH = ROOT / "bench"

RUNTIME_RATIO = 1.05
HANOI_RATIO = 1.05
GCD_RATIO = 1.10
PEAK_RSS_KIB = 4096
BUILD_RATIO = 6


def fail(message):
    sys.exit(f"bench: {message}")


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def short_dialogues(folder, tmp):
    """Each program's shortest complete dialogue, as the dialogue tables of
    the build in folder mark it (its programs_test, each case exported
    instead of run): {program: its input}."""
    export = tmp / "dialogues.jsonl"
    run([folder / "tests" / "programs_test", "--gtest_filter=*/Dialogue.Run/*"],
        env=dict(os.environ, COURSE_DIALOGUE_EXPORT=str(export)), stdout=subprocess.DEVNULL)
    table = {}
    for line in export.read_bytes().splitlines():
        row = json.loads(line.decode("latin-1"))  # the inputs are ASCII
        if row["shortest"] and "/" not in row["program"]:  # not a test build
            table[row["program"]] = row["input"].encode()
    return table


class Stopwatch:
    """Wall time and the CPU time of the commands run meanwhile."""

    def __enter__(self):
        self.start = self.now()
        return self

    def __exit__(self, *_):
        wall, cpu = self.now()
        self.wall, self.cpu = wall - self.start[0], cpu - self.start[1]

    @staticmethod
    def now():
        children = resource.getrusage(resource.RUSAGE_CHILDREN)
        return time.monotonic(), children.ru_utime + children.ru_stime


def build(folder, clean, cores=None, tests=True):
    """Configures and builds the project in folder, with its tests or only
    the programs, on the given cores only; returns a Stopwatch."""
    if clean and folder.exists():
        shutil.rmtree(folder)
    pin = (lambda: os.sched_setaffinity(0, cores)) if cores else None
    with Stopwatch() as watch:
        run(["cmake", "-S", str(ROOT), "-B", str(folder), "-G", "Ninja",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", f"-DCOURSE_TESTS={'ON' if tests else 'OFF'}"],
            stdout=subprocess.DEVNULL, preexec_fn=pin)
        run(["cmake", "--build", str(folder)], stdout=subprocess.DEVNULL, preexec_fn=pin)
    return watch


def test_suite(folder, cores):
    """Runs all tests as the default test preset does; returns a Stopwatch."""
    with Stopwatch() as watch:
        run(["ctest", "--test-dir", str(folder), "-j", "4", "--timeout", "30", "--no-tests=error",
             "-LE", "tree"],
            stdout=subprocess.DEVNULL, preexec_fn=lambda: os.sched_setaffinity(0, cores))
    return watch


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


class Verdicts:
    """The targets met and missed."""

    def __init__(self):
        self.missed = []

    def __call__(self, met, what):
        if not met:
            self.missed.append(what)
        return "yes" if met else "**no**"


def build_and_test(quick):
    """Step 5 (unless quick): the programs alone, then the README's test
    command, each from a clean folder on two cores. Returns the folder whose
    programs the other steps measure, and the Stopwatches (None when quick)."""
    if quick:
        folder = ROOT / "build"
        build(folder, clean=False)
        return folder, None
    two_cores = set(sorted(os.sched_getaffinity(0))[:2])
    programs = build(ROOT / "build-bench-lessons", clean=True, cores=two_cores, tests=False)
    folder = ROOT / "build-bench"
    built = build(folder, clean=True, cores=two_cores)
    tested = test_suite(folder, two_cores)
    return folder, (len(two_cores), programs, built, tested)


def check_programs(bin_dir, dialogues):
    built = {p.name for p in bin_dir.iterdir() if p.is_file()}
    if built != set(dialogues):
        fail(f"programs without a short dialogue: {sorted(built - set(dialogues))}, "
             f"dialogues without a program: {sorted(set(dialogues) - built)}")


def measure_programs(bin_dir, dialogues, tmp, verdict):
    """Steps 1 and 4, for every program: what the runtime costs outside main,
    whether it loads the C++ runtime, and its peak resident memory."""
    hello = compile_c(BENCH / "hello.c", tmp / "hello")
    hello_m = compile_c(BENCH / "hello.c", tmp / "hello_m", ["-Wl,--no-as-needed", "-lm"])
    launcher = compile_c(BENCH / "peak.c", tmp / "peak")
    base_plain = outside_main(hello, b"")
    base_math = outside_main(hello_m, b"")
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
    return programs


def measure_printing(bin_dir, tmp, quick, verdict):
    """Step 2: diskmover against plain C, output to /dev/null; one table row."""
    disks = b"10\n" if quick else b"15\n"
    project = instructions(bin_dir / "diskmover", disks)
    baseline = instructions(compile_c(BENCH / "hanoi.c", tmp / "hanoi"), disks)
    ratio = project / baseline
    return (f"| `diskmover` with {disks.decode().strip()} disks to /dev/null, instructions "
            f"| {project:,} | {baseline:,} | {ratio:.3f} | <= {HANOI_RATIO} "
            f"| {verdict(ratio <= HANOI_RATIO, 'diskmover instructions')} |")


def measure_loop(bin_dir, tmp, quick, verdict):
    """Step 3: commondivisor's long loop against plain C, CPU time; one row."""
    numbers = b"1\n100000000\n" if quick else b"1\n2147483647\n"
    gcd = compile_c(BENCH / "gcd.c", tmp / "gcd")
    project, baseline = median_alternating(bin_dir / "commondivisor", gcd, numbers,
                                           1 if quick else 7)
    ratio = project / baseline
    return (f"| `commondivisor` with 1 and {numbers.split()[1].decode()}, CPU time (median) "
            f"| {project:.3f} s | {baseline:.3f} s | {ratio:.3f} | <= {GCD_RATIO} "
            f"| {verdict(ratio <= GCD_RATIO, 'commondivisor CPU time')} |")


def build_row(watches, verdict):
    """Step 5's table row: the target is on wall time; CPU time beside it,
    for it varies less with the machine's other work."""
    cores, programs, built, tested = watches
    total = built.wall + tested.wall
    ratio = total / programs.wall
    cpu = built.cpu + tested.cpu
    return (f"| the test command from a clean folder on {cores} cores (configure and build "
            f"{built.wall:.1f} s, tests {tested.wall:.1f} s; CPU time {cpu:.1f} s against "
            f"{programs.cpu:.1f} s, {cpu / programs.cpu:.1f} times) against the programs' own "
            f"clean build, wall time | {total:.1f} s | {programs.wall:.1f} s | {ratio:.1f} "
            f"| <= {BUILD_RATIO} "
            f"| {verdict(ratio <= BUILD_RATIO, 'clean build and tests on two cores')} |")


def print_report(programs, rows):
    print(f"Every program on its shortest complete dialogue. Targets: instructions outside main "
          f"at most {RUNTIME_RATIO} times the C baseline's (a program that prints one line; "
          f"with the mathematics library where the program loads it), no C++ runtime, "
          f"peak resident memory under {PEAK_RSS_KIB:,} KiB.\n")
    print("| Program | Outside main | C baseline | Ratio | C++ runtime | Peak memory |")
    print("|---|---:|---:|---:|---|---:|")
    for name, project, baseline, ratio, cpp, peak in programs:
        print(f"| `{name}` | {project:,.0f} | {baseline:,} | {ratio:.3f} | {'yes' if cpp else 'no'} "
              f"| {peak:,} KiB |")
    print("\n| Measurement | Project | Baseline | Ratio | Target | Met |")
    print("|---|---:|---:|---:|---|---|")
    for row in rows:
        print(row)
    worst = max(programs, key=lambda p: p[3])
    print(f"\nWorst ratio outside main: `{worst[0]}`, {worst[3]:.3f}; "
          f"largest peak memory: {max(p[5] for p in programs):,} KiB.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true",
                        help="run each measurement once and only check that it works")
    args = parser.parse_args()
    for tool in ("cmake", "ninja", "cc", "valgrind", "callgrind_annotate", "ldd"):
        if shutil.which(tool) is None:
            fail(f"{tool} is needed")

    folder, build_watches = build_and_test(args.quick)
    bin_dir = folder / "bin"

    verdict = Verdicts()
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        dialogues = short_dialogues(folder, tmp)
        check_programs(bin_dir, dialogues)
        programs = measure_programs(bin_dir, dialogues, tmp, verdict)
        rows = [measure_printing(bin_dir, tmp, args.quick, verdict),
                measure_loop(bin_dir, tmp, args.quick, verdict)]
    if build_watches is not None:
        rows.append(build_row(build_watches, verdict))

    print_report(programs, rows)
    if verdict.missed:
        print("\nTargets missed:\n" + "\n".join(f"- {what}" for what in verdict.missed))
        if not args.quick:
            sys.exit(1)


if __name__ == "__main__":
    main()
