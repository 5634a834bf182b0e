#!/usr/bin/python3
"""The program as the Debian package installs it, on a private X server.

Unpacks the package into a scratch root (never the real system) and starts its program, which
has no folder "data" beside it, as an installed program has none. Then, as a user would:
second page, "Save Results", a bare name, Return. The report must land in the documents
folder of a fresh home, or in the home itself where there is no documents folder. Also checks
that X11 desktops can match the window to the installed desktop entry (WM_CLASS against
StartupWMClass), and that the program ends with exit code 0 when its window is closed.

Usage: installed_program.py DEB_DIR APP_ID. Exits 77 (skipped) when Xvfb or python3-xlib is
missing.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import emulator  # noqa: E402
import golden_report  # noqa: E402
import x11_window  # noqa: E402
import xserver  # noqa: E402
from x11_window import fail  # noqa: E402

SKIP = 77
SCREEN_W, SCREEN_H = 1280, 1024
# "Save Results" on the second page, in window coordinates (app/tform1.ui: the button at
# 272,72 size 105x25 on the page, which sits below the tab bar of the page control at 8,8).
SAVE_BUTTON = (335, 115)
# The page control's tabs lie in the window's top rows, above the pages' first controls.
TAB_BAR_HEIGHT = 32
NAME = "probe"


def main():
    deb_dir, app_id = sys.argv[1], sys.argv[2]
    missing = x11_window.unavailable("Xvfb")
    if missing:
        print("SKIPPED: " + missing)
        return SKIP
    debs = glob.glob(os.path.join(deb_dir, "*.deb"))
    if len(debs) != 1:
        fail(f"expected one package in {deb_dir}, found {debs}")

    scratch = tempfile.mkdtemp(prefix="sveltara-installed-")
    xvfb = None
    try:
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg", "-x", debs[0], root], check=True)
        program = os.path.join(root, "usr", "bin", "sveltara")
        if os.path.exists(os.path.join(root, "usr", "bin", "data")):
            fail("the package makes a data folder beside the program")
        wm_class = desktop_value(
            os.path.join(root, "usr", "share", "applications", app_id + ".desktop"),
            "StartupWMClass")

        xvfb, name = xserver.start_xvfb(SCREEN_W, SCREEN_H)
        if xvfb is None:
            print("SKIPPED: Xvfb did not start")
            return SKIP
        x = x11_window.Session(name)
        cases = [
            ("a home with a documents folder", True),
            ("a home without a documents folder", False),
        ]
        for number, (title, documents) in enumerate(cases):
            print(f"== {title}")
            home = os.path.join(scratch, f"home{number}")
            expected = os.path.join(home, "Documents") if documents else home
            os.makedirs(expected)
            runtime = os.path.join(scratch, f"runtime{number}")
            os.mkdir(runtime, 0o700)
            # Nothing of the caller's desktop: the folders come from HOME alone.
            env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": runtime,
                   "DISPLAY": name, "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
            app = subprocess.Popen(emulator.command(program), env=env)
            try:
                run_case(x, app, wm_class, expected, scratch)
            finally:
                x11_window.end(app)
        return 0
    finally:
        if xvfb is not None:
            xserver.stop(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


def run_case(x, app, wm_class, expected_folder, scratch):
    window = x.main_window(app)
    classes = window.get_wm_class()
    print(f"WM_CLASS {classes}; the desktop entry's StartupWMClass {wm_class}")
    if classes is None or classes[1] != wm_class:
        fail(f"WM_CLASS {classes} does not match StartupWMClass={wm_class}")

    # Second page: Ctrl+Tab, as the keyboard switches pages. The tab bar's picture changes
    # once it shows; below it, a blinking text cursor would change the picture anyway.
    x.focus(window)
    x.settled_picture(window)
    tabs = x.picture(window, TAB_BAR_HEIGHT)
    x.keys(["Control_L+Tab"])
    x.wait_for(lambda: x.picture(window, TAB_BAR_HEIGHT) != tabs, app, "the second page")
    x.settled_picture(window)

    x.click(window, *SAVE_BUTTON)
    dialog = x.find_window(
        lambda w: w.id != window.id and w.get_wm_class() == classes and
        w.get_geometry().width > 200, app, "the save dialog")
    x.settled_picture(dialog)
    x.focus(dialog)
    x.keys(list(NAME) + ["Return"])

    # A bare name gets the extension of the type offered first, Text.
    target = os.path.join(expected_folder, NAME + ".txt")
    found = []

    def written():
        found[:] = glob.glob(os.path.join(scratch, "**", NAME + ".txt"), recursive=True)
        return bool(found)

    x.wait_for(written, app, "the report")
    if found != [target]:
        fail(f"the report went to {found}, expected {target}: the dialog did not open there")
    print(f"the dialog opened in {expected_folder}; the report is {target}")
    # The golden report of the start-up texts.
    golden_report.check(target, "defaults.txt")
    os.remove(target)

    x.close_and_wait(window, app, timeout=10)


def desktop_value(path, key):
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    fail(f"{path} has no {key}")


if __name__ == "__main__":
    sys.exit(main())
