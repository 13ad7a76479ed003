#!/usr/bin/python3
"""A pass of the quiz played by ear: the real screen reader (Orca) on the Qt window,
what it speaks recorded, a pupil's keys played.

    dbus-run-session -- /usr/bin/python3 orca_test.py PATH/TO/kestrelon

Inside a session bus of its own (dbus-run-session) it starts a virtual display
(Xvfb), a speech server (speech-dispatcher) whose only voice writes each text it is
given to a file instead of a sound card, Orca with settings of its own in a
temporary home, and then the program on a quiz of its own. It plays with the
keyboard alone: the introduction, OK to begin, Orca's where-am-I, a right answer, a
wrong one (the explanation's box, closed by Escape), the rest of the pass to the
score line, a practice pass, a file that is not a quiz (the box that rejects it)
and then another quiz (the window's new title and the question); Orca's where-am-I on the first question and on the next, after the option the
focus stayed on was renamed. Orca's debug output must show nothing refused ("bad
content sent to speak()"). After each key it waits, with a generous deadline, until the texts a pupil must
hear have been spoken, and it prints what was spoken at each step.

The options' texts, which the test needs to know which answer is right, are read
over AT-SPI, as the screen reader reads them.

Exit status 0 when every step was heard, 1 otherwise.
"""

import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import atspiwalk  # noqa: E402
from atspiwalk import (Failure, application, check, children, descendants, find, press, pump, report,  # noqa: E402
                       start_display, type_text, wait_for)
from gi.repository import Atspi, Gio, GLib  # noqa: E402

DEADLINE = atspiwalk.DEADLINE = 30  # seconds one step may take to be heard
SCREEN = (800, 600)
LOCK = "/tmp/kestrelon-orca.lock"
LOCK_WAIT = 300  # seconds, for another pass under Orca to end
SPEAKING = 0.25  # seconds the recording voice takes to say a text

KEY_RETURN = 0xFF0D
KEY_ESCAPE = 0xFF1B

TITLE = "Trees"
SECOND_TITLE = "Hedges"  # a second quiz, opened at the end
CATEGORY = "Bark"
SUBJECTS = ["Alder", "Birch", "Cedar", "Damson", "Elder"]
QUESTIONS = 3  # a pass
INTRO = f"Choose a file category or press OK to begin the quiz \"{TITLE}\"."
NOT_A_QUIZ_LINES = ["KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "Broken quiz,A", "x,1"]
NOT_VALID = "Not a valid quiz file"
TITLE_BAR = "Kestrelon"  # the boxes' caption


def value(subject):
    return f"{subject.lower()}-bark"


def quiz_bytes(title=TITLE):
    lines = ["KESTRELON=VER10", 'DELIMITER=";"', "NONEOFABOVE=N", "DEFAULT=1", "DATA=OBJECT",
             ";".join([title, CATEGORY])]
    lines += [";".join([s, value(s)]) for s in SUBJECTS]
    lines += ["", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS",
              f"1-{QUESTIONS} What is the [CAT] of [OBJ]?", "SCORES"]
    return "".join(line + "\r\n" for line in lines).encode()


# Orca as /usr/bin/orca starts it, less its one-instance rule: that launcher refuses
# to start while another Orca of the same user runs anywhere on the machine (and
# kills them all with --replace), though each test's Orca has a display and buses of
# its own. Its debug output goes to the file named first.
ORCA = """
import sys
from orca import debug, orca
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w")
manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""


# --- What was spoken ---------------------------------------------------------------


def normal(text):
    """Blanks run together: the speech server and the window each break lines their way."""
    return " ".join(text.split())


class Speech:
    """The speech server's record, one utterance a line, read from a mark on."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def spoken(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as file:
                return file.read()
        except FileNotFoundError:
            return ""

    def since_mark(self):
        return self.spoken()[self.mark:]

    def step(self):
        self.mark = len(self.spoken())

    def heard(self, text):
        return normal(text) in normal(self.since_mark())

    def wait(self, texts, what):
        """Waits until every one of texts has been spoken since the mark, each in the
        order given; returns what was spoken by then."""
        def probe():
            spoken = normal(self.since_mark())
            at = 0
            for text in texts:
                found = spoken.find(normal(text), at)
                if found < 0:
                    return None
                at = found + len(normal(text))
            return True
        try:
            wait_for(what, probe)
            ok = True
        except Failure:
            ok = False
        # A moment more for what the same change still speaks after it.
        settle(self)
        return ok

    def utterances(self):
        return [line for line in self.since_mark().splitlines() if line.strip()]


def settle(speech, quiet=0.6, deadline=5):
    """Until nothing new has been spoken for a moment: what one key set off has been said."""
    end = time.monotonic() + deadline
    last = len(speech.spoken())
    still = time.monotonic()
    while time.monotonic() < end:
        pump()
        time.sleep(0.1)
        now = len(speech.spoken())
        if now != last:
            last, still = now, time.monotonic()
        elif time.monotonic() - still >= quiet:
            return


def option_texts(app):
    """The four options' texts, by their accessible names "a, text"."""
    def probe():
        found = [find(app, "radio button", pattern=f"{letter}, .*") for letter in "abcd"]
        return [o.get_name().split(", ", 1)[1] for o in found] if all(found) else None
    return wait_for("the options named", probe)


# --- The session -------------------------------------------------------------------


def private_environment(work, display):
    """A home of its own for Orca and the speech server: their settings, sockets and
    logs stay in work."""
    environment = dict(os.environ)
    for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "SPEECHD_ADDRESS", "QT_QPA_PLATFORM"):
        environment.pop(name, None)
    folders = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache",
               "XDG_RUNTIME_DIR": "run"}
    for name, folder in folders.items():
        path = os.path.join(work, folder)
        os.makedirs(path, mode=0o700, exist_ok=True)
        environment[name] = path
    environment["DISPLAY"] = display
    environment["QT_QPA_PLATFORM"] = "xcb"
    # The program's English texts, which the steps listen for.
    environment.pop("LANGUAGE", None)
    environment["LANG"] = environment["LC_ALL"] = "C.UTF-8"
    return environment


def recording_voice(environment, record):
    """speech-dispatcher with one voice, the generic module, that appends each text it
    is to say to record; no sound card is opened (libao's null driver)."""
    config = os.path.join(environment["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w") as file:
        file.write('AddModule "record" "sd_generic" "record.conf"\n'
                   'DefaultModule record\n'
                   'LanguageDefaultModule "en" "record"\n'
                   'AudioOutputMethod "libao"\n')
    with open(os.path.join(config, "modules", "record.conf"), "w") as file:
        # The module puts the text in for $DATA, its single quotes escaped for the shell.
        # A text is written once it has been "said" for a moment: one that the screen
        # reader cuts off at once for the next, as it would be with a real voice, is
        # stopped before it is written, and so is never heard here either.
        file.write(f"GenericExecuteSynth \"sleep {SPEAKING} && printf '%s\\\\n' \\'$DATA\\' >> {record}\"\n"
                   'GenericLanguage "en" "en" "utf-8"\n'
                   'AddVoice "en" "MALE1" "en"\n')
    with open(os.path.join(environment["HOME"], ".libao"), "w") as file:
        file.write("default_driver=null\n")


def tell_bus(display, environment):
    """The accessibility bus and the registry learn the display and the private home."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    names = ("DISPLAY", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment",
                  GLib.Variant("(a{ss})", ({name: environment[name] for name in names},)), None,
                  Gio.DBusCallFlags.NONE, DEADLINE * 1000, None)


class Steps:
    """Each step: a key or two, then the texts that must be heard."""

    def __init__(self, speech):
        self.speech = speech
        self.number = 0

    def run(self, what, keys, expect):
        """keys() plays the step; expect() then gives what it showed and the texts to be
        heard, in order."""
        self.number += 1
        self.speech.step()
        keys()
        try:
            shown, texts = expect()
        except Failure as failure:
            check(False, f"step {self.number}, {what}: {failure}")
            shown, texts = None, []
        heard = self.speech.wait(texts, what)
        print(f"\nStep {self.number}: {what}", flush=True)
        for line in self.speech.utterances():
            print(f"    spoken: {line}", flush=True)
        if heard:
            check(True, f"step {self.number}, {what}: heard {texts}")
        for text in texts if not heard else []:
            check(self.speech.heard(text), f"step {self.number}, {what}: heard {text!r}")
        if not heard and all(self.speech.heard(text) for text in texts):
            check(False, f"step {self.number}, {what}: heard in this order: {texts}")
        return shown


def question_of(app, number):
    """The subject of question number, as the question label reads over AT-SPI."""
    label = wait_for(f"question {number} on screen",
                     lambda: find(app, "label", pattern=rf" {number}\. What is the {CATEGORY} of \w+\?"))
    return re.search(r"of (\w+)\?", label.get_name()).group(1)


def focused_option(app):
    """The name of the option that has the focus, "a, text"; None while none has."""
    for candidate in descendants(app):
        if candidate.get_role_name() == "radio button" \
                and candidate.get_state_set().contains(Atspi.StateType.FOCUSED):
            return candidate.get_name()
    return None


def play(program, speech, not_a_quiz):
    steps = Steps(speech)
    app = application(program)

    # The window opens on the quiz remembered: its introduction, and OK.
    speech.mark = 0
    steps.number += 1
    heard = speech.wait([INTRO], "the introduction")
    print(f"\nStep {steps.number}: the window opens", flush=True)
    for line in speech.utterances():
        print(f"    spoken: {line}", flush=True)
    check(heard, f"step {steps.number}, the window opens: heard {INTRO!r}")

    def asked(number, before=()):
        """Question number as it is to be heard: its text, then the option that has the
        focus. Both are read over AT-SPI once the question is on screen."""
        subject = question_of(app, number)
        focused = wait_for("an option with the focus", lambda: focused_option(app))
        return subject, [*before, f" {number}. What is the {CATEGORY} of {subject}?", focused]

    def answer(letter):
        return lambda: (type_text(letter), time.sleep(0.3), press(KEY_RETURN))

    subject = steps.run("OK begins the pass", lambda: press(KEY_RETURN), lambda: asked(1))
    # Orca's where-am-I on an option: the question, as its group, then the option.
    steps.run("where am I (KP_Enter, Orca's key)", lambda: press(0xFF8D), lambda: asked(1))
    right = "abcd"[option_texts(app).index(value(subject))]
    subject = steps.run(f"the right answer, {right}, then Enter", answer(right), lambda: asked(2))
    # The option the focus stayed on was renamed: where-am-I says its new name.
    steps.run("where am I on the next question", lambda: press(0xFF8D), lambda: asked(2))
    options = option_texts(app)
    wrong = "abcd"[next(i for i, text in enumerate(options) if text != value(subject))]
    steps.run(f"a wrong answer, {wrong}, then Enter: the explanation", answer(wrong),
              lambda: (None, ["alert", TITLE_BAR, f"The Bark of {subject} is {value(subject)}.", "OK push button"]))
    subject = steps.run("Escape closes the explanation", lambda: press(KEY_ESCAPE), lambda: asked(3))
    right = "abcd"[option_texts(app).index(value(subject))]
    steps.run(f"the last answer, {right}, then Enter: the score", answer(right),
              lambda: (None, [" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more."]))
    subject = steps.run("Practise Mistakes from the File menu (F10, P): the practice pass",
                        lambda: menu_item(app, "p"), lambda: asked(1, ["Practice pass."]))
    def rejected():
        """The box that rejects the file: its text, and its reason as the box shows it."""
        box = wait_for("the box that rejects the file", lambda: find(app, "alert", pattern=".*"))
        labels = wait_for("the box's texts", lambda: [node.get_name() for node in descendants(box)
                                                       if node.get_role_name() == "label" and node.get_name()])
        reasons = [label for label in labels if label.startswith("line ")]
        check(bool(reasons), f"the box gives the reason with its line: {labels}")
        return None, ["alert", TITLE_BAR, NOT_VALID, *reasons[:1], "OK push button"]

    steps.run("Open from the File menu (F10, O), a file that is not a quiz", lambda: open_file(app, not_a_quiz),
              rejected)
    # The box closed, another quiz opened: the window's new name, and the question the
    # pass goes on with.
    second = os.path.join(os.path.dirname(not_a_quiz), "hedges.txt")
    with open(second, "wb") as file:
        file.write(quiz_bytes(SECOND_TITLE))
    steps.run("Escape, then Open another quiz: its title and the question",
              lambda: (press(KEY_ESCAPE), time.sleep(1), open_file(app, second)),
              lambda: asked(1, [f"{SECOND_TITLE} frame"]))


def refusals(orca_log):
    """What Orca refused to speak ("bad content sent to speak()": something not a text,
    such as an object an event carried where a name belongs), each with the event Orca
    was handling."""
    found = []
    event = "no event"
    with open(orca_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            if "PROCESS OBJECT EVENT" in line and line.startswith("vvvvv"):
                event = line.strip(" v\n")
            elif line.startswith("OBJECT EVENT:") or " - OBJECT EVENT: " in line:
                event = line.split("OBJECT EVENT: ", 1)[1].strip()
            if "bad content sent to speak()" in line:
                found.append((event, line.strip()))
    return found


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def menu_item(app, key):
    """F10 opens the File menu; once it shows, a letter chooses its item."""
    press(0xFFC7)
    wait_for("the File menu open", lambda: (item := find(app, "menu item", pattern="Open.*")) and showing(item))
    press(ord(key))


def open_file(app, path):
    """The Open dialog, whose file name field has the focus: the path typed, and Enter."""
    menu_item(app, "o")

    def field():
        dialog = find(app, "dialog", "Select Quiz File")
        if not dialog:
            return None
        return next((node for node in descendants(dialog) if node.get_role_name() == "text"
                     and node.get_state_set().contains(Atspi.StateType.FOCUSED)), None)
    wait_for("the Open dialog's file name field", field)
    type_text(path)
    press(KEY_RETURN)


def run(program_path):
    for tool in ("orca", "speech-dispatcher", "Xvfb"):  # orca: its Python modules come with it
        if not shutil.which(tool):
            print(f"{tool} is not installed (scripts/setup installs it)")
            return 1
    # One pass under Orca at a time on a machine: two at once, each on displays and buses
    # of its own, have left one Orca deaf to its program after start-up.
    lock = open(LOCK, "w")
    end = time.monotonic() + LOCK_WAIT
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except BlockingIOError:
            if time.monotonic() >= end:
                print(f"another pass under Orca held {LOCK} for {LOCK_WAIT} s")
                return 1
            time.sleep(0.5)
    work = tempfile.mkdtemp(prefix="kestrelon-orca-")
    server, display = start_display(SCREEN)
    processes = []
    try:
        environment = private_environment(work, display)
        record = os.path.join(work, "spoken.txt")
        recording_voice(environment, record)
        tell_bus(display, environment)
        speech = Speech(record)
        # The speech server started here, not spawned by Orca, so that it ends with the test.
        socket = os.path.join(environment["XDG_RUNTIME_DIR"], "speechd.sock")
        environment["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        processes.append(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--socket-path", socket, "--config-dir",
             os.path.join(environment["XDG_CONFIG_HOME"], "speech-dispatcher"), "--log-dir", work],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the speech server's socket", lambda: os.path.exists(socket))
        orca_log = os.path.join(work, "orca-debug.txt")
        orca_output = os.path.join(work, "orca-output.txt")
        with open(orca_output, "w") as output:
            processes.append(subprocess.Popen(["/usr/bin/python3", "-c", ORCA, orca_log], env=environment,
                                              stdout=output, stderr=subprocess.STDOUT))
        if not speech.wait(["Screen reader on."], "Orca starting"):
            with open(orca_output, errors="replace") as output:
                print("Orca's output:", output.read()[-3000:], sep="\n")
            raise Failure("Orca did not start speaking")
        print("Orca is speaking:", speech.utterances(), flush=True)
        Atspi.init()

        quiz = os.path.join(work, "trees.txt")
        with open(quiz, "wb") as file:
            file.write(quiz_bytes())
        not_a_quiz = os.path.join(work, "notes.txt")
        with open(not_a_quiz, "w") as file:
            file.write("".join(line + "\r\n" for line in NOT_A_QUIZ_LINES))
        settings = os.path.join(environment["XDG_CONFIG_HOME"], "Kestrelon")
        os.makedirs(settings)
        with open(os.path.join(settings, "Kestrelon.conf"), "w") as file:
            file.write(f"[Settings]\nFilename={quiz}\n")
        program = subprocess.Popen([program_path], env=environment)
        processes.append(program)
        try:
            play(program, speech, not_a_quiz)
        except Failure as failure:
            check(False, str(failure))
        print("\nEverything spoken:", flush=True)
        for line in speech.spoken().splitlines():
            print(f"    {line}")
        keep = os.environ.get("KESTRELON_ORCA_LOG")
        if keep:
            shutil.copy(orca_log, keep)
        refused = refusals(orca_log)
        check(not refused, f"Orca refused nothing it was given to speak ({len(refused)} refused)")
        for event, line in refused:
            print(f"    after {event}:\n      {line}", flush=True)
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    return report("Every step was heard.")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: orca_test.py PATH/TO/kestrelon")
    sys.exit(run(sys.argv[1]))
