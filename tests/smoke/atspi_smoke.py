#!/usr/bin/python3
"""Works the real program the way a screen reader does, over AT-SPI on a private X server:
finds the weight box by its name, types a weight, presses "Calculate" and reads the BMI box.

Usage: atspi_smoke.py PROGRAM. It starts its own X server, session bus and accessibility
bus. Exits 77 (skipped) with the reason when one of them cannot be had.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import emulator
import session
import xserver
from session import fail, skip

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    pyatspi = None


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("not found over AT-SPI: " + what)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(found, role, name):
    """The node under `found` of that role and name that is showing, once it is there."""
    def find():
        for node in descendants(found):
            if node.getRole() == role and node.name == name and node.getState().contains(
                    pyatspi.STATE_SHOWING):
                return node
        return None
    return wait_for(f"{name!r}", find)


def calculate_bmi(found, weight):
    """Types `weight` into the weight box of the application `found`, presses "Calculate"
    and returns the BMI box with the text it shows once it shows one."""
    box = named(found, pyatspi.ROLE_TEXT, "Your Weight (kg):")
    box.queryEditableText().setTextContents(weight)
    print("typed", weight, "into", repr(box.name))
    calculate = named(found, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
    action = calculate.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)
    print("pressed", repr(calculate.name), "with", names)
    bmi = named(found, pyatspi.ROLE_TEXT, "Body Mass Index:")
    shown = wait_for("a BMI result", lambda: bmi.queryText().getText(0, -1) or None, seconds=10)
    print("the BMI box reads", repr(shown))
    return bmi, shown


def check_result_box(box, value):
    """A result box as a screen reader meets it: a tab stop that is read-only, whose whole
    value is one text attribute run (Orca builds the line it speaks from the runs)."""
    states = box.getState()
    if not states.contains(pyatspi.STATE_FOCUSABLE):
        fail(f"{box.name!r} takes no focus")
    if states.contains(pyatspi.STATE_EDITABLE) or not states.contains(pyatspi.STATE_READ_ONLY):
        fail(f"{box.name!r} is editable")
    if "EditableText" in box.get_interfaces():
        fail(f"{box.name!r} offers editing to a screen reader")
    text = box.queryText()
    runs = [tuple(text.getAttributeRun(offset)[1:]) for offset in range(text.characterCount)]
    print(f"{box.name!r} attribute runs {runs}")
    if any(run != (0, len(value)) for run in runs):
        fail(f"{box.name!r} reports attribute runs {runs} for {value!r}")


def outer(program):
    """Starts the X server and a private session bus, and runs the checks inside them."""
    session.need((("Xvfb", "xvfb"), ("dbus-run-session", "dbus")))
    if pyatspi is None:
        skip("python3-pyatspi is not installed (apt-get install python3-pyatspi)")
    xvfb, display = xserver.start_xvfb()
    if xvfb is None:
        skip("Xvfb did not start")
    # A runtime folder of its own: the accessibility bus puts its socket there, so a bus
    # left behind by another run or the user's own session cannot get in the way.
    runtime = tempfile.mkdtemp(prefix="sveltara-atspi-")
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        return session.run_inside(__file__, [program], env, 120, "the accessibility check")
    finally:
        xserver.stop(xvfb)
        shutil.rmtree(runtime, ignore_errors=True)


def inside(program):
    """Runs on the private session bus: the accessibility bus, the program, the checks."""
    # In a process group of its own, so that its bus daemon goes with it at the end.
    launcher = session.start_accessibility_bus()
    app = None
    try:
        time.sleep(0.5)
        if launcher.poll() is not None:
            skip("the accessibility bus did not start")
        import pyatspi
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        app = subprocess.Popen(emulator.command(program), env=env)

        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if candidate is not None and candidate.name.lower().startswith("sveltara"):
                    return candidate
            return None

        found = wait_for("the application", application)

        # What Calculate announces: a notification shown, which screen readers speak.
        notifications = []

        def on_showing(event):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                notifications.append(event.source.name)

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

        bmi, shown = calculate_bmi(found, "80")
        if shown != "26,1":
            fail(f"the BMI box reads {shown!r}, expected '26,1' for 80 kg and 175 cm")
        check_result_box(bmi, "26,1")

        def announced():
            # Events are delivered from the main loop, which nothing else runs here.
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            return notifications[-1] if notifications else None

        said = wait_for("an announcement of the result", announced, seconds=10)
        print("announced", repr(said))
        if said != "Body Mass Index 26,1, Overweight":
            fail(f"Calculate announced {said!r}")
        print("PASS")
        return 0
    finally:
        session.end(app, launcher)


if __name__ == "__main__":
    sys.exit(session.main(__doc__, outer, inside, 1, 1))
