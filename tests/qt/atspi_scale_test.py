#!/usr/bin/python3
"""Where AT-SPI says the window's elements are, against where the X server has them,
at Qt's scale factors 1, 1.5 and 2:

    dbus-run-session -- /usr/bin/python3 atspi_scale_test.py PATH/TO/kestrelon

A screen magnifier or a reader's mouse review follows the focus by these positions,
and a reader's mouse review asks what is under the pointer. At each scale the window
must be where the X server has it, OK where the layout puts it scaled (to the pixel
that rounding allows), a character of the question inside the question, and the
object under OK's middle must be OK itself. Needs xwininfo (Debian x11-utils).
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi_launch  # noqa: E402
import atspi_test as walk  # noqa: E402
from gi.repository import Atspi  # noqa: E402


def real_windows(display, title):
    """The program's windows of that title as the X server places them: x, y, width,
    height each."""
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display], capture_output=True, text=True,
                          check=True).stdout
    places = []
    for line in tree.splitlines():
        found = re.search(rf'"{re.escape(title)}".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if found:
            width, height, _, _, x, y = map(int, found.groups())
            places.append((x, y, width, height))
    return places


def real_window(display, title):
    """The program's window as the X server places it: x, y, width, height."""
    places = real_windows(display, title)
    return places[0] if places else None


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


KEY_F1 = 0xFFBE
KEY_F10 = 0xFFC7


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def near(said, wanted, slack):
    return all(abs(a - b) <= slack for a, b in zip(said, wanted))


def measure(path, display, scale, unscaled_ok):
    """The figures at one scale, checked; gives OK's place inside the window and size."""
    with atspi_launch.program(path, display, QT_SCALE_FACTOR=scale) as (_, app):
        frame = walk.main_frame(app)
        ok = walk.wait_for("OK", lambda: walk.find(frame, "push button", "OK"))
        real = walk.wait_for("the window on the X server", lambda: real_window(display, walk.TITLE))
        walk.pump(0.5)
        said, ok_said = extents(frame), extents(ok)
        print(f"QT_SCALE_FACTOR={scale}: the window is {real[2]}x{real[3]} at ({real[0]}, {real[1]}) on the "
              f"X server; AT-SPI says {said[2]}x{said[3]} at ({said[0]}, {said[1]}), OK {ok_said}", flush=True)
        walk.check(said == real, f"at scale {scale} AT-SPI gives the window's real place and size")
        factor = float(scale)
        # Rounding: a place and a size each rounded once at most.
        slack = 0 if factor == int(factor) else 1
        if unscaled_ok is None:
            walk.check(ok_said[2:] == (65, 25), f"at scale 1 OK is its own 65x25 pixels ({ok_said[2]}x{ok_said[3]})")
        else:
            wanted = (real[0] + unscaled_ok[0] * factor, real[1] + unscaled_ok[1] * factor,
                      unscaled_ok[2] * factor, unscaled_ok[3] * factor)
            walk.check(near(ok_said, wanted, slack),
                       f"at scale {scale} OK is at {ok_said}, its scale-1 place scaled: {tuple(map(round, wanted))}")
        walk.check(inside(ok_said, said), f"at scale {scale} OK lies inside the window")
        middle = (ok_said[0] + ok_said[2] // 2, ok_said[1] + ok_said[3] // 2)
        hit = frame.get_accessible_at_point(middle[0], middle[1], Atspi.CoordType.SCREEN)
        walk.check(hit is not None and hit.get_role_name() == "push button" and hit.get_name() == "OK",
                   f"at scale {scale} the object at OK's middle {middle} is OK "
                   f"({hit.get_role_name() + ' ' + hit.get_name() if hit else 'none'})")
        walk.check(ok.contains(middle[0], middle[1], Atspi.CoordType.SCREEN),
                   f"at scale {scale} OK contains its middle")
        # The menu bar's items, which Qt makes apart from every other object, and an
        # open menu's.
        bar = walk.find(frame, "menu bar")
        file_menu = walk.find(bar, "menu item", "File")
        title = extents(file_menu)
        if unscaled_ok is None:
            measure.file_title = (title[0] - real[0], title[1] - real[1], title[2], title[3])
        else:
            unscaled = measure.file_title
            wanted = (real[0] + unscaled[0] * factor, real[1] + unscaled[1] * factor, unscaled[2] * factor,
                      unscaled[3] * factor)
            walk.check(near(title, wanted, slack),
                       f"at scale {scale} the menu title File is at {title}, its scale-1 place scaled: "
                       f"{tuple(map(round, wanted))}")
        middle = (title[0] + title[2] // 2, title[1] + title[3] // 2)
        hit = frame.get_accessible_at_point(middle[0], middle[1], Atspi.CoordType.SCREEN)
        walk.check(hit is not None and hit.get_name() == "File",
                   f"at scale {scale} the object at File's middle {middle} is File "
                   f"({hit.get_role_name() + ' ' + hit.get_name() if hit else 'none'})")
        walk.press(KEY_F10)
        item = walk.wait_for("the File menu open", lambda: (found := walk.find(app, "menu item", pattern=r"Open.*"))
                             and "showing" in walk.states(found) and found)
        menu = item.get_parent()
        walk.pump(0.3)
        box, popup = extents(item), extents(menu)
        walk.check(box[2] > 0 and inside(box, popup),
                   f"at scale {scale} the item {item.get_name()!r} {box} lies inside its open menu {popup}")
        popups = real_windows(display, "Kestrelon")
        walk.check(popup in popups, f"at scale {scale} the open menu {popup} is where the X server has it {popups}")
        walk.press(walk.KEY_ESCAPE)
        walk.press(walk.KEY_ESCAPE)
        walk.pump(0.3)

        # A text's characters: the help topic's, its first line's first and last.
        walk.press(KEY_F1)
        viewer = walk.wait_for("the help viewer", lambda: walk.find(app, "frame", pattern=r".*Help"))
        topic = walk.wait_for("the topic", lambda: walk.find(viewer, "document frame", pattern=r"Welcome.*"))
        walk.pump(0.5)
        page = extents(topic)
        for offset in (0, len(topic.get_text(0, -1).split("\n")[0]) - 1):
            box = topic.get_character_extents(offset, Atspi.CoordType.SCREEN)
            box = (box.x, box.y, box.width, box.height)
            walk.check(box[2] > 0 and inside(box, page),
                       f"at scale {scale} the topic's character {offset} {box} lies inside the topic {page}")
            middle = (box[0] + box[2] // 2, box[1] + box[3] // 2)
            walk.check(topic.get_offset_at_point(middle[0], middle[1], Atspi.CoordType.SCREEN) == offset,
                       f"at scale {scale} the character at that box's middle {middle} is character {offset}")
        return ok_said[0] - real[0], ok_said[1] - real[1], ok_said[2], ok_said[3]


def run(path):
    with atspi_launch.session() as display:
        try:
            unscaled_ok = measure(path, display, "1", None)
            for scale in ("1.5", "2"):
                measure(path, display, scale, unscaled_ok)
        except walk.Failure as failure:
            walk.check(False, str(failure))
    return atspi_launch.report()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_scale_test.py PATH/TO/kestrelon")
    sys.exit(run(sys.argv[1]))
