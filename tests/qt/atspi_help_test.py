#!/usr/bin/python3
"""The help viewer as a screen reader sees it, over AT-SPI:

    dbus-run-session -- /usr/bin/python3 atspi_help_test.py PATH/TO/kestrelon

Help Topics by F1; the topic a document (not the label Qt makes of it) named by its title, its whole text there to read; Tab
into the topic and on from link to link, each told by a change of the topic's
description ("Link: ...") and by its caret moved onto the link's text, selected
(which is what Orca 43 speaks: "Getting started selected"); Enter follows it and the new topic's name is told;
Escape closes the viewer and the main window is left. Exit status 0 when every
check holds.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi_launch  # noqa: E402
import atspi_test as walk  # noqa: E402
from gi.repository import Atspi  # noqa: E402

KEY_F1 = 0xFFBE
KEY_TAB = 0xFF09

# The help file's home topic and its first two links, as docs/help writes them.
HOME = "Welcome to Kestrelon"
LINKS = ["Getting started", "Answering questions"]


def play(app):
    frame = walk.main_frame(app)
    walk.pump(0.5)
    walk.press(KEY_F1)
    viewer = walk.wait_for("the help viewer", lambda: walk.find(app, "frame", pattern=r".*Help"))
    topic = walk.wait_for("the topic, a document named by its title",
                          lambda: walk.find(viewer, "document frame", HOME))
    print("\nThe help viewer:", flush=True)
    walk.print_tree(viewer)
    walk.check(True, f"the topic is a document (role 'document frame') named by its title {HOME!r}")
    walk.check(not any(node.get_role_name() == "label" and node.get_name() == HOME for node in walk.descendants(viewer)),
               "the topic is no label")
    text = topic.get_text(0, topic.get_character_count()) if "Text" in topic.get_interfaces() else ""
    walk.check(all(link in text for link in LINKS) and len(text) > 200,
               f"the topic's whole text is there to read ({len(text)} characters)")
    for name in ("Contents", "Index", "Type a keyword"):
        walk.check(any(node.get_name() == name for node in walk.descendants(viewer)), f"a pane is named {name!r}")

    # Tab into the topic, then from link to link.
    for _ in range(6):
        if "focused" in walk.states(topic):
            break
        walk.press(KEY_TAB)
    walk.wait_states(topic, {"focused"}, what="Tab reaches the topic")
    for link in LINKS:
        mark = len(walk.events)
        walk.press(KEY_TAB)
        told = f"Link: {link}"
        walk.wait_for(f"the description {told!r}", lambda: topic.get_description() == told)
        walk.check(any(e[0] == "object:property-change:accessible-description" for e in walk.events[mark:]),
                   f"Tab onto the link {link!r} is told: {told!r}")
        # What Orca follows: the caret moved onto the link and the link's text selected.
        walk.check(any(e[0] == "object:text-caret-moved" and e[2] == topic.get_name() for e in walk.events[mark:]),
                   f"Tab onto the link {link!r} moves the topic's caret")
        selection = topic.get_selection(0)
        walk.check(topic.get_text(selection.start_offset, selection.end_offset) == link,
                   f"the link's text {link!r} is the topic's selection")
        walk.check("focused" in walk.states(topic), f"the focus stays in the topic on the link {link!r}")

    mark = len(walk.events)
    walk.press(walk.KEY_RETURN)
    walk.wait_for("the followed topic", lambda: walk.find(viewer, "document frame", LINKS[-1]))
    walk.check(walk.named_event_since(mark, "document frame", LINKS[-1]),
               f"Enter follows the link and the topic's new name is told: {LINKS[-1]!r}")
    followed = walk.find(viewer, "document frame", LINKS[-1])
    walk.pump(0.5)
    walk.check("focused" in walk.states(followed), "the focus stays in the topic after Enter")
    walk.check(not any(e[0] == "object:state-changed:focused" and e[1] != "document frame" for e in walk.events[mark:]),
               f"nothing else is told as focused after Enter: {[e for e in walk.events[mark:] if 'focused' in e[0]]}")

    walk.press(walk.KEY_ESCAPE)
    walk.wait_for("the viewer closed", lambda: not walk.find(app, "frame", pattern=r".*Help"))
    walk.check(True, "Escape closes the help viewer")
    walk.check(walk.find(app, "frame", walk.TITLE) is not None and frame is not None, "the main window is left")


def run(path):
    with atspi_launch.session() as display:
        listener = Atspi.EventListener.new(walk.on_event)
        for kind in ("object:property-change:accessible-name", "object:property-change:accessible-description",
                     "object:state-changed:focused", "object:text-caret-moved", "object:text-selection-changed"):
            listener.register(kind)
        with atspi_launch.program(path, display) as (_, app):
            try:
                play(app)
            except walk.Failure as failure:
                walk.check(False, str(failure))
                print("\nEvents seen:", *walk.events[-30:], sep="\n  ", flush=True)
    return atspi_launch.report()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_help_test.py PATH/TO/kestrelon")
    sys.exit(run(sys.argv[1]))
