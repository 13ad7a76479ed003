#!/usr/bin/python3
"""The Qt window as a screen reader sees it: over AT-SPI, on a private display and a
private accessibility bus.

    dbus-run-session -- /usr/bin/python3 atspi_test.py PATH/TO/kestrelon

Run inside a session bus of its own (dbus-run-session), it starts a virtual display
(Xvfb), lets the bus start the accessibility bus (at-spi-bus-launcher, Debian
at-spi2-core) and says that a screen reader is on, as Orca does; then it starts the
program on a quiz of its own, walks the accessible tree and prints it, and plays
the quiz with synthesized keys: names, roles and states of the question, the
options, OK, the menus and the boxes, the focus after each key, and the name-change
event of the question after each answer. Every wait polls with a deadline.
Exit status 0 when every check holds, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from atspiwalk import (DEADLINE, Failure, application, check, children, descendants, failures, find,  # noqa: E402
                       press, pump, report, start_display, type_text, wait_for)
from gi.repository import Atspi, Gio, GLib  # noqa: E402

KEY_RETURN = 0xFF0D
KEY_ESCAPE = 0xFF1B
KEY_UP = 0xFF52
KEY_DOWN = 0xFF54
KEY_RIGHT = 0xFF53
SCREEN = (640, 480)

TITLE = "Trees"
CATEGORIES = ["Bark", "Leaf"]
SUBJECTS = ["Alder", "Birch", "Cedar", "Damson", "Elder"]
INTRO = f"Choose a file category or press OK to begin the quiz \"{TITLE}\"."


def value(subject, category):
    return f"{subject.lower()}-{CATEGORIES.index(category) + 1}"


def quiz_bytes():
    lines = ["KESTRELON=VER10", 'DELIMITER=";"', "NONEOFABOVE=N", "DEFAULT=all", "DATA=OBJECT",
             ";".join([TITLE] + CATEGORIES)]
    lines += [";".join([s] + [value(s, c) for c in CATEGORIES]) for s in SUBJECTS]
    lines += ["", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS", "1-4 What is the [CAT] of [OBJ]?",
              "SCORES"]
    return "".join(line + "\r\n" for line in lines).encode()


# --- AT-SPI helpers --------------------------------------------------------------

events = []


def on_event(event):
    try:
        # What the event carries: a name change must carry the name, which is what a
        # screen reader speaks and keeps (an object there, it refuses).
        carried = event.any_data if isinstance(event.any_data, str) else None
        events.append((event.type, event.source.get_role_name(), event.source.get_name(), carried))
    except GLib.Error:
        pass  # the source is gone already


STATE_NAMES = {
    Atspi.StateType.ACTIVE: "active", Atspi.StateType.CHECKED: "checked", Atspi.StateType.ENABLED: "enabled",
    Atspi.StateType.FOCUSABLE: "focusable", Atspi.StateType.FOCUSED: "focused", Atspi.StateType.SENSITIVE: "sensitive",
    Atspi.StateType.SHOWING: "showing", Atspi.StateType.VISIBLE: "visible", Atspi.StateType.SELECTED: "selected",
    Atspi.StateType.READ_ONLY: "read-only", Atspi.StateType.MODAL: "modal",
}


def states(node):
    state_set = node.get_state_set()
    return {name for state, name in STATE_NAMES.items() if state_set.contains(state)}


def key_binding(node):
    if "Action" not in node.get_interfaces():
        return ""
    return ",".join(b for b in (node.get_key_binding(i) for i in range(node.get_n_actions())) if b)


def relations(node):
    out = []
    for relation in node.get_relation_set():
        targets = [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
        out.append(f"{relation.get_relation_type().value_nick}->{'|'.join(targets)}")
    return out


def print_tree(node, depth=0):
    line = f"{'  ' * depth}{node.get_role_name()} {node.get_name()!r} [{' '.join(sorted(states(node)))}]"
    binding = key_binding(node)
    if binding:
        line += f" keys={binding}"
    for relation in relations(node):
        line += f" {relation}"
    print(line, flush=True)
    for child in children(node):
        print_tree(child, depth + 1)


# --- The session -----------------------------------------------------------------


def screen_reader_on(display):
    """What a screen reader does on starting: the accessibility bus learns the display
    (its registry synthesizes keys there), and toolkits are told to expose their
    widgets (org.a11y.Status.IsEnabled)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment", GLib.Variant("(a{ss})", ({"DISPLAY": display},)), None,
                  Gio.DBusCallFlags.NONE, DEADLINE * 1000, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))), None,
                  Gio.DBusCallFlags.NONE, DEADLINE * 1000, None)


def main_frame(app):
    return wait_for("the main window", lambda: find(app, "frame", TITLE))


def options(frame):
    found = [find(frame, "radio button", pattern=f"{letter}(, .*)?") for letter in "abcd"]
    return found if all(found) else None


def named_event_since(start, role, name):
    """A name change of an object of that role to that name, carrying the name."""
    return any(e[0] == "object:property-change:accessible-name" and e[1] == role and e[2] == name and e[3] == name
               for e in events[start:])


def wait_states(node, wanted, unwanted=(), what=""):
    def probe():
        now = states(node)
        return set(wanted) <= now and not (set(unwanted) & now)
    try:
        wait_for(what, probe, deadline=5)
        return check(True, what)
    except Failure:
        return check(False, f"{what} (states: {' '.join(sorted(states(node)))})")


def question_shown(frame, number):
    label = wait_for(f"question {number}",
                     lambda: find(frame, "label", pattern=rf" {number}\. What is the (\w+) of (\w+)\?"))
    category, subject = re.fullmatch(r" \d+\. What is the (\w+) of (\w+)\?", label.get_name()).groups()
    return label, value(subject, category)


# The menu bar in German: the names and access keys of the catalog, not English's.
GERMAN_MENUS = {"Datei": "Alt+D", "Hilfe": "Alt+H", "Öffnen…": "Alt+F", "Ergebnis zurücksetzen": "Alt+Z",
                "Fehler ansehen…": "Alt+A", "Beenden": "Alt+E", "Hilfethemen": "F1", "Über": "Alt+B", "Alle": ""}


def play_in_german(program):
    app = application(program)
    frame = main_frame(app)
    pump(0.5)
    bar = find(frame, "menu bar")
    check(bar is not None, "a menu bar")
    for name, binding in GERMAN_MENUS.items():
        item = find(bar, "menu item", name) if bar else None
        check(item is not None and key_binding(item).lower() == binding.lower(),
              f"menu item {name!r} with the keys {binding or 'none'!r}"
              + (f" (has {key_binding(item)!r})" if item else ""))
    check(find(frame, "push button", "OK") is not None, "OK is named OK in German too")
    check(find(bar, "menu item", "File") is None if bar else True, "no English File menu")


def play(program):
    # The pointer out of the way in a corner of the screen, where no menu opens under it:
    # this is a test of the keyboard alone.
    Atspi.generate_mouse_event(SCREEN[0] - 1, SCREEN[1] - 1, "abs")
    app = application(program)
    frame = main_frame(app)
    pump(0.5)
    print("\nThe accessible tree at start:", flush=True)
    print_tree(app)
    print(flush=True)

    # The window, the question, OK, the options and their letters.
    check(frame.get_name() == TITLE, f"the window is named by the quiz title {TITLE!r}")
    question = find(frame, "label", INTRO)
    check(question is not None, "the question label is named by its text")
    ok = find(frame, "push button", "OK")
    check(ok is not None, "OK is a push button named OK")
    if ok:
        wait_states(ok, {"focused", "focusable", "enabled", "showing"}, what="OK has the focus at start")
    found = options(frame)
    check(found is not None, "four radio buttons named a to d")
    for letter, option in zip("abcd", found or []):
        check("showing" not in states(option), f"option {letter} is not showing before the first question")
        # The option's name starts with its letter: a label relation would have a screen
        # reader say the letter twice ("a. a, text").
        label = find(frame, "label", f"{letter}.")
        check(label is not None and not any(r.startswith("label-for->") for r in relations(label))
              and not any(r.startswith("labelled-by->") for r in relations(option)),
              f"the letter {letter}. is shown, and no label of its option")
    logo = find(frame, "image", "Kestrelon logo")
    check(logo is not None, "the logo is an image with a name")

    # The menus, their access keys and the F1 of Help Topics; category items get none.
    bar = find(frame, "menu bar")
    check(bar is not None, "a menu bar")
    expected = {"File": "Alt+F", "Help": "Alt+H", "Open…": "Alt+O", "Reset Score": "Alt+R", "Exit": "Alt+X",
                "Help Topics": "F1", "About": "Alt+A", "Bark": "", "Leaf": "", "All": ""}
    for name, binding in expected.items():
        item = find(bar, "menu item", name) if bar else None
        check(item is not None and key_binding(item).lower() == binding.lower(),
              f"menu item {name!r} with the keys {binding or 'none'!r}"
              + (f" (has {key_binding(item)!r})" if item else ""))

    file_menu = find(bar, "menu item", "File")
    help_menu = find(bar, "menu item", "Help")

    # OK by Enter: the first question, and its name change told.
    mark = len(events)
    press(KEY_RETURN)
    question, right = question_shown(frame, 1)
    check(named_event_since(mark, "label", question.get_name()),
          f"a name change of the question was seen: {question.get_name()!r}")
    found = options(frame)
    captions = [o.get_name().split(", ", 1)[1] if ", " in o.get_name() else "" for o in found]
    check(all(re.fullmatch(r"[a-e][a-z]+-[12]", c) for c in captions),
          f"each option is named by its letter and its text: {[o.get_name() for o in found]}")
    check(right in captions, f"the right answer {right!r} is among the options")
    if ok:
        wait_states(ok, set(), {"enabled", "sensitive"}, what="OK is disabled until an option is chosen")

    # The keys: a letter, the arrows round the ends, a digit; the focus follows.
    steps = [("b", None, 2), (None, KEY_DOWN, 3), (None, KEY_UP, 2), (None, KEY_UP, 1), (None, KEY_UP, 4),
             (None, KEY_RIGHT, 1), ("3", None, 3)]
    for character, keysym, index in steps:
        press(keysym) if keysym else type_text(character)
        name = "the key " + (character or {KEY_DOWN: "Down", KEY_UP: "Up", KEY_RIGHT: "Right"}[keysym])
        wait_states(found[index - 1], {"focused", "checked"},
                    what=f"after {name}, option {'abcd'[index - 1]} is focused and checked")
        for other in range(4):
            if other != index - 1:
                check("checked" not in states(found[other]), f"after {name}, option {'abcd'[other]} is not checked")
    if ok:
        wait_states(ok, {"enabled"}, what="OK is enabled once an option is chosen")

    # A wrong answer by Enter: the explanation in a box, which Escape closes; then the
    # next question, told.
    wrong = next(i for i, c in enumerate(captions) if c != right)
    type_text("abcd"[wrong])
    mark = len(events)
    press(KEY_RETURN)
    box = wait_for("the explanation's box", lambda: find(app, "alert") or find(app, "dialog"))
    print("\nThe explanation's box:", flush=True)
    print_tree(box)
    check(box.get_role_name() == "alert", f"the explanation's box is an alert (it is a {box.get_role_name()})")
    check(any(right in (node.get_name() or "") for node in descendants(box)),
          f"the box's text names the right answer {right!r}")
    check(find(box, "push button", "OK") is not None, "the box has an OK button")
    press(KEY_ESCAPE)
    wait_for("the box closed by Escape", lambda: not (find(app, "alert") or find(app, "dialog")))
    check(True, "Escape closes the box")
    question, right = question_shown(frame, 2)
    check(named_event_since(mark, "label", question.get_name()),
          f"a name change of the next question was seen: {question.get_name()!r}")
    renamed = [o.get_name() for o in options(frame) if named_event_since(mark, "radio button", o.get_name())]
    check(len(renamed) >= 1, f"the options' name changes carry their new names: {renamed}")

    # The pass to its end with the other answers right; then Review Mistakes, which
    # opens with the focus on its first row, named by the row's whole text: the
    # question missed, the answer chosen, the right one and the explanation.
    for number in range(2, 5):
        if number > 2:
            question, right = question_shown(frame, number)
        found = options(frame)
        letter = next(l for l, o in zip("abcd", found) if o.get_name().endswith(", " + right))
        type_text(letter)
        press(KEY_RETURN)
    wait_for("the score line", lambda: find(frame, "label", pattern=r" Test completed\..*"))
    review_item = find(file_menu, "menu item", "Review Mistakes\u2026")
    check(review_item is not None and review_item.do_action(0), "the Review Mistakes item's action")
    review = wait_for("the Review Mistakes window", lambda: find(app, "dialog", "Review Mistakes"))
    print("\nThe Review Mistakes window:", flush=True)
    print_tree(review)
    # The innermost element with the focus: the list has it, and of its rows the first.
    focused = wait_for("the focus in the review",
                       lambda: ([n for n in descendants(review) if "focused" in states(n)] or [None])[-1])
    row = focused.get_name() or ""
    check(focused.get_role_name() in ("list item", "table cell"),
          f"the review's focus is on a row ({focused.get_role_name()})")
    check(row.startswith("1. What is the ") and "\nYour answer (wrong): " in row and "\nRight answer: " in row
          and re.search(r"\nThe \w+ of \w+ is [a-e][a-z]+-[12]\.$", row) is not None,
          f"the focused row is named by its whole text: {row!r}")
    check("selected" not in states(focused), "the focused row is not highlighted")
    press(KEY_ESCAPE)
    wait_for("the review closed by Escape", lambda: not find(app, "dialog", "Review Mistakes"))
    check(True, "Escape closes the review")

    # The menu items' own actions, as a screen reader's user picks them: About, a box
    # closed by Enter; then Exit, which ends the program. (Each command's keys are
    # played on both faces by the shared window cases: popup menus grab the keyboard,
    # which a display without a window manager hands back late on a busy machine.)
    about_item = find(help_menu, "menu item", "About")
    check(about_item is not None and about_item.do_action(0), "the About item's action")
    about = wait_for("the About box", lambda: find(app, "alert") or find(app, "dialog"))
    print("\nThe About box:", flush=True)
    print_tree(about)
    check(about.get_role_name() in ("alert", "dialog"), f"About is a box ({about.get_role_name()})")
    check(any("Kestrelon" in (node.get_name() or "") for node in descendants(about)), "About names the program")
    wait_states(about, {"active"}, what="the About box is the active window")
    press(KEY_RETURN)
    wait_for("the About box closed by Enter", lambda: not (find(app, "alert") or find(app, "dialog")))
    check(True, "Enter closes the About box")

    exit_item = find(file_menu, "menu item", "Exit")
    check(exit_item is not None and exit_item.do_action(0), "the Exit item's action")
    try:
        program.wait(DEADLINE)
        check(True, "Exit ends the program")
    except subprocess.TimeoutExpired:
        check(False, "Exit ends the program")

def run(program_path, language="en"):
    server, display = start_display(SCREEN)
    program = None
    try:
        screen_reader_on(display)
        Atspi.init()
        listener = Atspi.EventListener.new(on_event)
        for kind in ("object:property-change:accessible-name", "object:state-changed:focused",
                     "object:state-changed:checked"):
            listener.register(kind)

        with tempfile.TemporaryDirectory() as work:
            quiz = os.path.join(work, "trees.txt")
            with open(quiz, "wb") as file:
                file.write(quiz_bytes())
            config = os.path.join(work, "config", "Kestrelon")
            os.makedirs(config)
            with open(os.path.join(config, "Kestrelon.conf"), "w") as file:
                file.write(f"[Settings]\nFilename={quiz}\n")
            environment = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "config"),
                               QT_QPA_PLATFORM="xcb", LANGUAGE=language)
            if language != "en":
                # A "C" locale would keep the program in English, as gettext does.
                environment["LC_ALL"] = "de_DE.UTF-8"
            environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # the bus's word is enough
            program = subprocess.Popen([program_path], env=environment)
            try:
                play_in_german(program) if language == "de" else play(program)
            except Failure as failure:
                check(False, str(failure))
                print("\nEvents seen:", *events[-40:], sep="\n  ", flush=True)
                for app in children(Atspi.get_desktop(0)):
                    if app.get_process_id() == program.pid:
                        print("\nThe accessible tree when it failed:")
                        print_tree(app)
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        server.terminate()
        server.wait()
    return report()


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "de"):
        sys.exit("usage: atspi_test.py PATH/TO/kestrelon [de]")
    sys.exit(run(*sys.argv[1:]))
