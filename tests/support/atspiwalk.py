"""What the walks over AT-SPI share (tests/qt/atspi_*.py, tests/speech/orca_*.py):
the checks and their record, waiting with a deadline, the accessible tree, keys,
and a display of the walk's own."""

import os
import re
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Seconds any one thing may take to appear; a walk that waits on something slower (a
# screen reader's speech) sets its own.
DEADLINE = 20


class Failure(Exception):
    pass


failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def report(held="Every check held."):
    """The walk's exit status, with the checks that failed."""
    if failures:
        print(f"\n{len(failures)} check(s) failed:", *failures, sep="\n  ")
        return 1
    print(f"\n{held}")
    return 0


def pump(seconds=0.0):
    """Lets the main loop deliver what is pending, and more for a moment."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, probe, deadline=None):
    """probe() until it gives something true; raises Failure after the deadline. An
    element that goes away while it is probed counts as not found yet."""
    deadline = DEADLINE if deadline is None else deadline
    end = time.monotonic() + deadline
    while True:
        pump(0.05)
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            raise Failure(f"not within {deadline} s: {what}")
        time.sleep(0.05)


def children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def find(node, role, name=None, pattern=None):
    """The first descendant of that role, named name exactly or matching all of pattern."""
    for candidate in descendants(node):
        if candidate.get_role_name() != role:
            continue
        if name is not None and candidate.get_name() != name:
            continue
        if pattern is not None and not re.fullmatch(pattern, candidate.get_name() or ""):
            continue
        return candidate
    return None


def application(process):
    """The process's application on the accessibility bus, once it is there."""
    def probe():
        for app in children(Atspi.get_desktop(0)):
            if app.get_process_id() == process.pid:
                return app
        return None
    return wait_for("the program on the accessibility bus", probe)


def press(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    pump(0.1)


def type_text(text):
    for character in text:
        press(ord(character))


def start_display(screen):
    """Xvfb of screen's size on a display number it picks itself, so that parallel runs
    never race; gives the server and the display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
                               "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise Failure("Xvfb did not start")
    return server, f":{number}"
