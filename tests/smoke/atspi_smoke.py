#!/usr/bin/python3
"""Works the real program the way a screen reader does, over AT-SPI on a private X server:
finds the weight box by its name, types a weight, presses "Calculate" and reads the BMI box.

Usage: atspi_smoke.py PROGRAM. It starts its own X server, session bus and accessibility
bus. Exits 77 (skipped) with the reason when one of them cannot be had.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import emulator
import xserver

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    pyatspi = None

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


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
    for tool, package in (("Xvfb", "xvfb"), ("dbus-run-session", "dbus")):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (apt-get install {package})")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip(f"{BUS_LAUNCHER} is missing (apt-get install at-spi2-core)")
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
        result = subprocess.run(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inside",
             program], env=env, timeout=120)
        return result.returncode
    except subprocess.TimeoutExpired:
        fail("the accessibility check did not end within 120 s")
    finally:
        xserver.stop(xvfb)
        shutil.rmtree(runtime, ignore_errors=True)


def inside(program):
    """Runs on the private session bus: the accessibility bus, the program, the checks."""
    # In a process group of its own, so that its bus daemon goes with it at the end.
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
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

        def named(role, name):
            def find():
                for node in descendants(found):
                    if node.getRole() == role and node.name == name and node.getState().contains(
                            pyatspi.STATE_SHOWING):
                        return node
                return None
            return wait_for(f"{name!r}", find)

        # What Calculate announces: a notification shown, which screen readers speak.
        notifications = []

        def on_showing(event):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                notifications.append(event.source.name)

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

        weight = named(pyatspi.ROLE_TEXT, "Your Weight (kg):")
        weight.queryEditableText().setTextContents("80")
        print("typed 80 into", repr(weight.name))
        calculate = named(pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        action = calculate.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
        print("pressed", repr(calculate.name), "with", names)
        bmi = named(pyatspi.ROLE_TEXT, "Body Mass Index:")

        def result():
            text = bmi.queryText().getText(0, -1)
            return text if text else None

        shown = wait_for("a BMI result", result, seconds=10)
        print("BMI box reads", repr(shown))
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
        if app is not None:
            app.kill()
            app.wait()
        try:
            os.killpg(launcher.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        launcher.wait()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        return inside(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return outer(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
