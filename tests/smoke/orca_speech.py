#!/usr/bin/python3
"""What a blind user hears: the real program and the real screen reader (Orca) on a private X
server, session bus, accessibility bus and speech server, driven by the keyboard alone. Each
step presses keys and checks the words Orca speaks (the SPEECH OUTPUT lines of its debug log).

Usage: orca_speech.py PROGRAM PRODUCT_PAGE_URL. Fails when Orca or what it needs is missing
(scripts/lib.sh installs them). The speech server is Orca's usual one, with a voice that
runs `true`: nothing is played anywhere.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import emulator
import session
import xserver
from session import fail, kill_group

# "SPEECH OUTPUT: 'Calculate push button.'{'established': False}": the words, then the voice.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*[\[{]")
NEEDED = (("Xvfb", "xvfb"), ("dbus-run-session", "dbus-daemon"), ("xdotool", "xdotool"),
          ("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"))


def outer(program, url):
    """Starts the X server and a private session bus, and runs the steps inside them."""
    session.need(NEEDED, missing=fail)
    xvfb, display = xserver.start_xvfb()
    if xvfb is None:
        fail("Xvfb did not start")
    # Everything Orca and the speech server keep (settings, sockets, logs) stays in here.
    home = tempfile.mkdtemp(prefix="sveltara-orca-")
    os.chmod(home, 0o700)
    try:
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=home,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"))
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GTK_MODULES"):
            env.pop(name, None)
        return session.run_inside(__file__, [program, url, home], env, 150,
                                  "the screen reader check")
    finally:
        xserver.stop(xvfb)
        shutil.rmtree(home, ignore_errors=True)


class Log:
    """Orca's debug log, read as it grows: what it has spoken since the last look."""

    def __init__(self, path):
        self.path = path
        self.offset = 0

    def spoken(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            f.seek(self.offset)
            text = f.read()
        # Only whole lines; a line still being written is read next time.
        end = text.rfind("\n") + 1
        self.offset += len(text[:end].encode("utf-8", errors="replace"))
        said = []
        for line in text[:end].splitlines():
            spoken = SPEECH.search(line)
            if spoken:
                said.append(spoken.group(1))
        return said


def start_speech_server(home):
    """Orca's speech server, with a voice that says nothing: its one module runs `true`."""
    config = os.path.join(home, "speechd")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AddModule "silent" "sd_generic" "silent.conf"\nDefaultModule silent\n'
                'LogLevel 1\n')
    with open(os.path.join(config, "modules", "silent.conf"), "w") as f:
        f.write('GenericExecuteSynth "true"\nAddVoice "en" "MALE1" "en"\n')
    return subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0",
                             "--config-dir", config, "--socket-path", "default"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)


def start_orca(log_path):
    """Orca with its debug log, line by line. Started through its module rather than its
    command: the command refuses to run while any other Orca of this user runs anywhere on
    the machine (the user's own screen reader, say), whatever bus that one is on."""
    code = f"""
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.debugFile = open({log_path!r}, "w", buffering=1)
from orca import orca
orca.getSettingsManager().activate(None, {{}})
sys.exit(orca.main())
"""
    return subprocess.Popen(["/usr/bin/python3", "-c", code], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def inside(program, url, home):
    """Runs on the private session bus: the buses, the speech server, Orca, the program."""
    launcher = session.start_accessibility_bus()
    speech = orca = app = None
    log = Log(os.path.join(home, "orca-debug.txt"))
    opened = os.path.join(home, "opened.txt")
    # What the program asks the desktop to open lands in a file instead of a browser.
    bin_dir = os.path.join(home, "bin")
    os.makedirs(bin_dir)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> {opened}\n')
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    heard = []
    try:
        time.sleep(0.5)
        if launcher.poll() is not None:
            fail("the accessibility bus did not start")
        speech = start_speech_server(home)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8",
                   PATH=bin_dir + os.pathsep + os.environ["PATH"])
        app = subprocess.Popen(emulator.command(program), env=env, start_new_session=True)
        window = None
        deadline = time.monotonic() + 20
        while window is None and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Sveltara"],
                                   capture_output=True, text=True).stdout.split()
            window = found[0] if found else None
            time.sleep(0.2)
        if window is None:
            fail("the window did not appear")
        orca = start_orca(log.path)

        def hear(expected, seconds=10):
            """Waits until Orca has spoken a line holding each of `expected`, in order."""
            wanted = list(expected)
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                for line in log.spoken():
                    heard.append(line)
                    if wanted and wanted[0] in line:
                        wanted.pop(0)
                if not wanted:
                    return
                time.sleep(0.1)
            fail(f"Orca did not say {wanted[0]!r}; it said:\n  " + "\n  ".join(heard[-15:]))

        def press(*keys):
            for key in keys:
                subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
                time.sleep(0.3)

        def step(what, keys, expected):
            print(f"== {what}: {' '.join(keys)}")
            start = len(heard)
            press(*keys)
            hear(expected)
            time.sleep(0.5)
            heard.extend(log.spoken())
            for line in heard[start:]:
                print(f"   Orca: {line}")

        hear(["Screen reader on"], seconds=30)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        hear(["page tab list"])
        step("the weight box, its whole value", ["Tab"], ["Your Weight (kg): text", "62 selected"])
        step("the height box", ["Tab"], ["175 selected"])
        step("the empty result box is a stop", ["Tab"], ["Body Mass Index: read only text"])
        step("Calculate", ["Tab"], ["Calculate push button"])
        step("the BMI said in the window's words", ["space"],
             ["Body Mass Index 20,2, Normal weight"])
        step("the same result said again", ["space"], ["Body Mass Index 20,2, Normal weight"])
        step("the result box, back", ["shift+Tab"],
             ["Body Mass Index: read only text", "20,2 selected"])
        step("the second page", ["ctrl+Tab"], ["Your Height (cm): text", "175"])
        step("its Calculate", ["Tab"] * 4, ["Calculate push button"])
        step("the ideal weight with its advice", ["space"],
             ["Ideal Weight (kg) 68,5, You have to add 6.5 kg."])
        step("the ideal weight box", ["Tab"], ["Ideal Weight (kg): read only text", "68,5 selected"])
        step("the advice box", ["Tab"], ["Results: text", "You have to add 6.5 kg. selected"])
        step("back to the first page, where the focus was", ["ctrl+shift+Tab"],
             ["Body Mass Index: read only text", "20,2"])
        step("the weight box", ["shift+Tab", "shift+Tab"], ["Your Weight (kg): text"])
        step("an error's message box is read", ["a", "b", "c", "Tab", "Tab", "Tab", "space"],
             ["'abc' is not a valid floating point value."])
        step("its OK closes it", ["Return"], [])
        # With no window manager here, nothing gives the window the keyboard back.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        hear(["Calculate push button"])
        step("the About page: the focus goes to its link", ["ctrl+Tab", "ctrl+Tab"],
             [url + " link"])
        step("the tab strip", ["shift+Tab"], ["About"])
        step("the link is a tab stop", ["Tab"], [url + " link"])
        step("Return follows it", ["Return"], [])
        step("Space follows it", ["space"], [])
        time.sleep(1)
        with open(opened) if os.path.exists(opened) else open(os.devnull) as f:
            followed = f.read().split()
        print("opened:", followed)
        if followed != [url, url]:
            fail(f"Return and Space on the link opened {followed}, expected {url} twice")
        return session.passed(app)
    finally:
        # Orca hangs for seconds after SIGTERM: it is ended the hard way, as is everything
        # else here, each in its own process group.
        for process in (orca, app, speech):
            kill_group(process)
        kill_group(launcher, signal.SIGTERM)


if __name__ == "__main__":
    sys.exit(session.main(__doc__, outer, inside, 2, 3))
