"""The program on a display and an accessibility bus of a test's own, for the walks
beside atspi_test.py that share its helpers (atspi_help_test.py, atspi_scale_test.py)."""

import contextlib
import os
import subprocess
import tempfile

import atspi_test as walk  # first: it asks for the AT-SPI version
from gi.repository import Atspi  # noqa: E402


@contextlib.contextmanager
def session():
    """Xvfb, the accessibility bus told a screen reader is on, and AT-SPI ready:
    yields the display's name."""
    server, display = walk.start_display(walk.SCREEN)
    try:
        walk.screen_reader_on(display)
        Atspi.init()
        yield display
    finally:
        server.terminate()
        server.wait()


@contextlib.contextmanager
def program(path, display, **environment):
    """The program on the walk's quiz, with environment added to its own; yields the
    process and its application on the bus, and ends it afterwards."""
    with tempfile.TemporaryDirectory() as work:
        quiz = os.path.join(work, "trees.txt")
        with open(quiz, "wb") as file:
            file.write(walk.quiz_bytes())
        config = os.path.join(work, "config", "Kestrelon")
        os.makedirs(config)
        with open(os.path.join(config, "Kestrelon.conf"), "w") as file:
            file.write(f"[Settings]\nFilename={quiz}\n")
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "config"), QT_QPA_PLATFORM="xcb",
                   **environment)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        process = subprocess.Popen([path], env=env)
        try:
            yield process, walk.application(process)
        finally:
            if process.poll() is None:
                process.kill()
            process.wait()


def report():
    """The walk's exit status, with the checks that failed."""
    return walk.report()
