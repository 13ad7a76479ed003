#!/usr/bin/python3
"""Where AT-SPI says the window's elements are, against where the X server has them,
at Qt's scale factors 1 and 2:

    dbus-run-session -- /usr/bin/python3 atspi_scale_test.py PATH/TO/kestrelon

A screen magnifier or a reader's mouse review follows the focus by these positions.
At scale 1 they are the real ones. Qt 6.4's own AT-SPI bridge gives every position
and size in Qt's device-independent pixels, not the screen's (the program's window has
no accessible interface of its own that says where it is), so at scale 2 each is half
the real one; the figures are printed, and the check says so, failing once Qt gives
the real positions so that docs/accessibility.md is brought up to date. Needs
xwininfo (Debian x11-utils).
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi_launch  # noqa: E402
import atspi_test as walk  # noqa: E402
from gi.repository import Atspi  # noqa: E402


def real_window(display, title):
    """The program's window as the X server places it: x, y, width, height."""
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display], capture_output=True, text=True,
                          check=True).stdout
    for line in tree.splitlines():
        found = re.search(rf'"{re.escape(title)}".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if found:
            width, height, _, _, x, y = map(int, found.groups())
            return x, y, width, height
    return None


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


def measure(path, display, scale):
    with atspi_launch.program(path, display, QT_SCALE_FACTOR=scale) as (_, app):
        frame = walk.main_frame(app)
        ok = walk.wait_for("OK", lambda: walk.find(frame, "push button", "OK"))
        real = walk.wait_for("the window on the X server", lambda: real_window(display, walk.TITLE))
        walk.pump(0.5)
        said = extents(frame)
        print(f"QT_SCALE_FACTOR={scale}: the window is {real[2]}x{real[3]} at ({real[0]}, {real[1]}) on the "
              f"X server; AT-SPI says {said[2]}x{said[3]} at ({said[0]}, {said[1]}), OK {extents(ok)}", flush=True)
        return real, said, extents(ok)


def run(path):
    with atspi_launch.session() as display:
        try:
            real, said, ok = measure(path, display, "1")
            walk.check(real[2:] == said[2:] and real[:2] == said[:2],
                       "at scale 1 AT-SPI gives the window's real place and size")
            walk.check(ok[2:] == (65, 25), f"at scale 1 OK is its own 65x25 pixels ({ok[2]}x{ok[3]})")
            real, said, ok2 = measure(path, display, "2")
            if real == said:
                walk.check(False, "at scale 2 AT-SPI now gives the real positions: Qt has mended its bridge, and "
                                  "docs/accessibility.md (1.4.4, 1.4.10) and this test are to say so")
            else:
                walk.check(real[2] == 2 * said[2] and real[3] == 2 * said[3] and ok2 == ok,
                           "at scale 2 AT-SPI gives every position and size at half its real value (Qt 6.4's "
                           "bridge, as docs/accessibility.md says)")
        except walk.Failure as failure:
            walk.check(False, str(failure))
    return atspi_launch.report()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_scale_test.py PATH/TO/kestrelon")
    sys.exit(run(sys.argv[1]))
