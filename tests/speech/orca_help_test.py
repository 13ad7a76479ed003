#!/usr/bin/python3
"""The help viewer read by ear: the real screen reader (Orca) on the Qt help viewer,
set up as the pass under Orca sets it up (orca_test.py), its keys played.

    dbus-run-session -- /usr/bin/python3 orca_help_test.py PATH/TO/kestrelon

F1 opens Help Topics; Tab goes from the contents to the topic, which Orca names by
its title; Tab again onto the first link and the next, each of which Orca speaks
with its text; Down reads the topic on line by line; Tab goes on to the next link and
Enter follows it, the new topic's name spoken; Escape closes the viewer. After
each key it waits, with a generous deadline, until what a reader must hear has been
spoken, and prints what was. Exit status 0 when every step was heard.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import orca_test as orca  # noqa: E402

KEY_F1 = 0xFFBE
KEY_TAB = 0xFF09
KEY_DOWN = 0xFF54

# The help file's home topic as docs/help/welcome.html writes it: its title, its first
# two links, and the line after the second.
HOME = "Welcome to Kestrelon"
LINKS = ["Getting started", "Answering questions"]
LINE_AFTER = "The menus: every command of the File and Help menus."


def step(speech, what, key, texts):
    speech.step()
    orca.press(key)
    heard = speech.wait(texts, what)
    print(f"\n{what}", flush=True)
    for line in speech.utterances():
        print(f"    spoken: {line}", flush=True)
    orca.check(heard, f"{what}: heard {texts!r}")
    return heard


def play(program, speech, not_a_quiz):
    app = orca.application(program)
    orca.check(speech.wait([orca.INTRO], "the window opening"), "the window opens")
    step(speech, "F1 opens Help Topics", KEY_F1, ["Kestrelon Help frame."])
    # From the contents' tab to the tree, then to the topic.
    for _ in range(3):
        speech.step()
        orca.press(KEY_TAB)
        if speech.wait([HOME], "the topic"):
            break
    orca.check(speech.heard(HOME), f"Tab reaches the topic, named {HOME!r}")
    orca.check(speech.heard("document"), "Orca says the topic is a document")
    for link in LINKS:
        step(speech, f"Tab onto the link {link!r}", KEY_TAB, [link, "selected"])
    step(speech, "Down reads the next line", KEY_DOWN, [LINE_AFTER])
    # Tab on from the caret to the next link, and Enter follows it: the new topic's
    # name is spoken.
    step(speech, "Tab onto the next link", KEY_TAB, ["selected"])
    topic = orca.wait_for("the topic", lambda: orca.find(app, "document frame", HOME))
    chosen = topic.get_selection(0)
    link = topic.get_text(chosen.start_offset, chosen.end_offset)
    orca.check(bool(link), f"the link Tab reached is the topic's selection: {link!r}")
    speech.step()
    orca.press(orca.KEY_RETURN)
    followed = orca.wait_for("the followed topic", lambda: topic.get_name() != HOME and topic.get_name())
    heard = speech.wait([followed], "the followed topic")
    print("\nEnter follows the link", flush=True)
    for line in speech.utterances():
        print(f"    spoken: {line}", flush=True)
    orca.check(heard, f"Enter follows the link {link!r}: heard the topic's name {followed!r}")
    orca.check(not speech.heard("Contents tree"), "after Enter Orca stays in the topic, not in the contents")
    speech.step()
    orca.press(orca.KEY_ESCAPE)
    orca.wait_for("the viewer closed",
                  lambda: not any(node.get_role_name() == "frame" and node.get_name().endswith("Help")
                                  for node in orca.children(app)))
    orca.check(True, "Escape closes the help viewer")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: orca_help_test.py PATH/TO/kestrelon")
    orca.play = play
    sys.exit(orca.run(sys.argv[1]))
