#!/usr/bin/env python3
"""Starts ./run in a terminal of its own and talks to it as a student would:
waits for a prompt before it types the answer, ends the input with Ctrl-D,
and checks the exit status that ./run passes back.

    terminal.py <tree> <program> [--time]

With --time it prints the seconds from the start to the first prompt."""
import os
import pty
import select
import sys
import time

tree, program = sys.argv[1], sys.argv[2]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.chdir(tree)
    os.execv("./run", ["./run", program])

screen = b""


def wait_for(text, times=1, seconds=20):
    """Reads the terminal until text has appeared on it so many times."""
    global screen
    deadline = time.monotonic() + seconds
    while screen.count(text) < times:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit("no %r on the terminal; it shows:\n%s" % (text, screen.decode(errors="replace")))
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal is closed: the program has ended
            chunk = b""
        if not chunk:
            sys.exit("the program ended before %r; the terminal shows:\n%s" % (text, screen.decode(errors="replace")))
        screen += chunk


prompt = b"Zadejte cele cislo (0=konec) n = "
wait_for(prompt)
if "--time" in sys.argv:
    print("%.3f s to the first prompt" % (time.monotonic() - start))
# The answer goes in only now: the prompt was on the screen before it.
os.write(fd, b"7\n")
wait_for(b"n = 7")
wait_for(prompt, times=2)  # asks again
os.write(fd, b"0\n")
wait_for(b"Zadejte realne cislo (0=konec) d = ")
os.write(fd, b"\x04")  # Ctrl-D: the input has ended
wait_for(b"Konec vstupnich dat")
_, status = os.waitpid(pid, 0)
code = os.waitstatus_to_exitcode(status)
if code != 1:
    sys.exit("exit status %d, expected 1 (input ended); the terminal shows:\n%s" % (code, screen.decode(errors="replace")))
