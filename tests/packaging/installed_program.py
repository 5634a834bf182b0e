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
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import emulator  # noqa: E402
import xserver  # noqa: E402

SKIP = 77
SCREEN_W, SCREEN_H = 1280, 1024
# "Save Results" on the second page, in window coordinates (app/tform1.ui: the button at
# 272,72 size 105x25 on the page, which sits below the tab bar of the page control at 8,8).
SAVE_BUTTON = (335, 115)
# The page control's tabs lie in the window's top rows, above the pages' first controls.
TAB_BAR_HEIGHT = 32
CAPTION = "Sveltara 1.1"
NAME = "probe"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    deb_dir, app_id = sys.argv[1], sys.argv[2]
    try:
        from Xlib import X, XK, display, protocol
        from Xlib.ext import xtest
    except ImportError:
        print("SKIPPED: python3-xlib is not installed (apt-get install python3-xlib)")
        return SKIP
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed (apt-get install xvfb)")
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
        x = Session(display, X, XK, protocol, xtest, name)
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
                if app.poll() is None:
                    app.kill()
                    app.wait()
        return 0
    finally:
        if xvfb is not None:
            xserver.stop(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report", "golden",
                      "defaults.txt")


def check_against_golden(path):
    """The saved report is the golden one of the start-up texts, byte for byte, but for the
    date, which is today's."""
    with open(path, "rb") as saved, open(GOLDEN, "rb") as golden:
        got, want = saved.read(), golden.read()
    got_date, _, got_rest = got.partition(b"\r\n")
    _, _, want_rest = want.partition(b"\r\n")
    if not got_date.startswith(b"Date: ") or len(got_date) <= len(b"Date: "):
        fail(f"the first line is {got_date!r}, expected the date")
    if got_rest != want_rest:
        fail(f"the saved report differs from {GOLDEN} after its date line:\n{got!r}")
    print(f"the report matches the golden file ({got_date.decode()})")


def run_case(x, app, wm_class, expected_folder, scratch):
    window = x.find_window(lambda w: w.get_wm_name() == CAPTION, app, "the main window")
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
    check_against_golden(target)
    os.remove(target)

    x.close(window)
    try:
        code = app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail("the program did not end after its window was closed")
    if code != 0:
        fail(f"exit code {code}")


def desktop_value(path, key):
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    fail(f"{path} has no {key}")


class Session:
    """Input and looks on the X server, through XTEST as a user's devices would give them."""

    def __init__(self, display, X, XK, protocol, xtest, name):
        self.X, self.XK, self.protocol, self.xtest = X, XK, protocol, xtest
        self.display = display.Display(name)
        self.root = self.display.screen().root

    def wait_for(self, condition, app, what, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if app.poll() is not None:
                fail(f"the program ended while waiting for {what} (exit code {app.returncode})")
            if condition():
                return
            time.sleep(0.1)
        fail(f"waited {timeout} s for {what} in vain")

    def find_window(self, matches, app, what):
        found = []

        def look():
            for child in self.root.query_tree().children:
                try:
                    if child.get_attributes().map_state == self.X.IsViewable and matches(child):
                        found.append(child)
                        return True
                except Exception:  # the window went away while we looked
                    continue
            return False

        self.wait_for(look, app, what)
        return found[0]

    def picture(self, window, height=None):
        geometry = window.get_geometry()
        return window.get_image(0, 0, geometry.width, height or geometry.height,
                                self.X.ZPixmap, 0xFFFFFFFF).data

    def settled_picture(self, window):
        # Painted: two looks a moment apart agree.
        previous = self.picture(window)
        for _ in range(50):
            time.sleep(0.1)
            current = self.picture(window)
            if current == previous:
                return current
            previous = current
        return previous

    def focus(self, window):
        window.set_input_focus(self.X.RevertToParent, self.X.CurrentTime)
        self.display.sync()
        time.sleep(0.2)

    def keys(self, names):
        # "Control_L+Tab" holds the first key while the second is pressed.
        for name in names:
            codes = [self.display.keysym_to_keycode(self.XK.string_to_keysym(part))
                     for part in name.split("+")]
            for code in codes:
                self.xtest.fake_input(self.display, self.X.KeyPress, code)
            for code in reversed(codes):
                self.xtest.fake_input(self.display, self.X.KeyRelease, code)
            self.display.sync()

    def click(self, window, x, y):
        origin = window.translate_coords(self.root, 0, 0)
        self.xtest.fake_input(self.display, self.X.MotionNotify, x=x - origin.x, y=y - origin.y)
        self.xtest.fake_input(self.display, self.X.ButtonPress, 1)
        self.xtest.fake_input(self.display, self.X.ButtonRelease, 1)
        self.display.sync()

    def close(self, window):
        # What a window manager sends when the close box is clicked.
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = self.protocol.event.ClientMessage(
            window=window, client_type=protocols,
            data=(32, [delete, self.X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.display.flush()


if __name__ == "__main__":
    sys.exit(main())
