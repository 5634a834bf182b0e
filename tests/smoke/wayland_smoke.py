#!/usr/bin/python3
"""The real program on Wayland, as a Wayland desktop starts it: Qt's Wayland platform on a
headless weston (its headless backend: no screen, no input) on a private socket and runtime
folder. Headless weston has no input devices, so the window is worked over AT-SPI, as a
screen reader would: a weight typed into its box, "Calculate" pressed, the BMI read back.
The size must be fixed: the client tells the compositor a minimum size equal to its maximum,
the window's own 418 x 249 (which is also what keeps a compositor from maximising it).

Usage: wayland_smoke.py PROGRAM. Exits 77 (skipped) with the reason when weston, Qt's
Wayland plugin, the session bus or the accessibility bus cannot be had.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import atspi_smoke
import emulator
import session
from session import fail, skip

CLIENT_AREA = (418, 249)


def start_weston(runtime):
    """Starts weston on a socket of its own in `runtime`; returns (process, socket name)."""
    name = f"sveltara-test-{os.getpid()}"
    log = open(os.path.join(runtime, "weston.log"), "w")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={name}", "--no-config",
         "--idle-time=0", "--width=1024", "--height=768"],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=log, stderr=subprocess.STDOUT,
        start_new_session=True)
    deadline = time.monotonic() + 20
    while not os.path.exists(os.path.join(runtime, name)):
        if weston.poll() is not None or time.monotonic() > deadline:
            stop(weston)
            skip("weston did not start: " + open(log.name).read()[-500:])
        time.sleep(0.05)
    return weston, name


def stop(process):
    """Ends a process group started here: the compositor and the clients it launched."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def outer(program):
    session.need((("weston", "weston"), ("dbus-run-session", "dbus")))
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("python3-pyatspi is not installed (apt-get install python3-pyatspi)")
    # A runtime folder as a session has it (mode 0700, mkdtemp's): the compositor's socket
    # and the accessibility bus live there, out of reach of any other session.
    runtime = tempfile.mkdtemp(prefix="sveltara-wayland-")
    weston = None
    try:
        weston, name = start_weston(runtime)
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=name)
        return session.run_inside(__file__, [program], env, 120, "the Wayland check")
    finally:
        if weston is not None:
            stop(weston)
        shutil.rmtree(runtime, ignore_errors=True)


def toplevel_sizes(log_path):
    """The minimum and maximum sizes the client gave its window (xdg_toplevel), last ones."""
    sizes = {}
    with open(log_path, errors="replace") as log:
        for line in log:
            found = re.search(r"-> xdg_toplevel@\d+\.set_(min|max)_size\((\d+), (\d+)\)", line)
            if found:
                sizes[found.group(1)] = (int(found.group(2)), int(found.group(3)))
    return sizes


def inside(program):
    """On the private session bus: the accessibility bus, the program, the checks."""
    launcher = session.start_accessibility_bus()
    app = None
    protocol_log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "client.log")
    try:
        time.sleep(0.5)
        if launcher.poll() is not None:
            skip("the accessibility bus did not start")
        import pyatspi
        # Wayland and nothing else: no fallback to an X server. WAYLAND_DEBUG logs the
        # requests the client sends to the compositor.
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", WAYLAND_DEBUG="client")
        with open(protocol_log, "w") as log:
            app = subprocess.Popen(emulator.command(program), env=env, stdout=log,
                                   stderr=subprocess.STDOUT)
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            if app.poll() is not None:
                with open(protocol_log, errors="replace") as log:
                    text = log.read()
                if "Could not find the Qt platform plugin" in text or \
                        'could not find or load the Qt platform plugin "wayland"' in text:
                    skip("Qt's Wayland plugin is not installed (apt-get install qt6-wayland)")
                fail(f"the program ended with exit code {app.returncode}: {text[-800:]}")
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if candidate is not None and candidate.name.lower().startswith("sveltara"):
                    return candidate
            return None

        found = atspi_smoke.wait_for("the application", application)
        _, shown = atspi_smoke.calculate_bmi(found, "80")
        if shown != "26,1":
            fail(f"the BMI box reads {shown!r}, expected '26,1' for 80 kg and 175 cm")

        sizes = toplevel_sizes(protocol_log)
        print("the window's size limits as the compositor is told them:", sizes)
        if sizes.get("min") != CLIENT_AREA or sizes.get("max") != CLIENT_AREA:
            fail(f"the compositor is not told that the size is fixed at {CLIENT_AREA}: {sizes}")
        # The window is the application's child named by its caption.
        frame = atspi_smoke.wait_for("the window", lambda: next(
            (found.getChildAtIndex(i) for i in range(found.childCount)
             if found.getChildAtIndex(i).name == "Sveltara 1.1"), None))
        size = frame.queryComponent().getSize()
        if tuple(size) != CLIENT_AREA:
            fail(f"the window is {tuple(size)}, expected {CLIENT_AREA}")
        return session.passed(app)
    finally:
        session.end(app, launcher)


if __name__ == "__main__":
    sys.exit(session.main(__doc__, outer, inside, 1, 1))
