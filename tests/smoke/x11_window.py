"""The program's windows on an X server, for the tests that drive the real program (natively
or under Wine): finding them, their size and place, input through XTEST as a user's devices
would give it, pictures, and the close box's request."""
import json
import pathlib
import shutil
import subprocess
import sys
import time

try:
    from Xlib import X, XK, display, protocol
    from Xlib.ext import xtest
except ImportError:  # unavailable() says so, and the tests skip
    X = None

# The main window as the program shows it; its size and its controls' places from the
# window's description that the tests of both front ends share.
CAPTION = "Sveltara 1.1"
WINDOW = json.loads((pathlib.Path(__file__).resolve().parents[1] / "window.json").read_text(encoding="utf-8"))
CLIENT_AREA = (WINDOW["client"]["width"], WINDOW["client"]["height"])


def control_geometry(name):
    """A control's (x, y, width, height) in its page, from the description."""
    return next(tuple(c["geometry"]) for page in WINDOW["pages"] for c in page["controls"]
                if c["name"] == name)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def unavailable(*tools):
    """Why the tests cannot run here (python3-xlib or one of the programs is missing), or
    None."""
    if X is None:
        return "python3-xlib is not installed (apt-get install python3-xlib)"
    for tool in tools:
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    return None


def end(app):
    """Kills the program if it still runs, and reaps it."""
    if app is not None and app.poll() is None:
        app.kill()
        app.wait()


def check_client_area(window):
    geometry = window.get_geometry()
    if (geometry.width, geometry.height) != CLIENT_AREA:
        fail(f"client area {geometry.width}x{geometry.height}, "
             f"expected {CLIENT_AREA[0]}x{CLIENT_AREA[1]}")


class Session:
    """One connection to the X server named `name` (":3")."""

    def __init__(self, name):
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

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except Exception:  # gone
            return False

    def find_window(self, matches, app, what, timeout=30):
        """The first viewable top-level window for which matches(window) holds."""
        found = []

        def look():
            for child in self.root.query_tree().children:
                try:
                    if self.viewable(child) and matches(child):
                        found.append(child)
                        return True
                except Exception:  # the window went away while we looked
                    continue
            return False

        self.wait_for(look, app, what, timeout)
        return found[0]

    def main_window(self, app, timeout=30):
        return self.find_window(lambda w: w.get_wm_name() == CAPTION, app, "the main window",
                                timeout)

    def position(self, window):
        """Where the window's client area lies on the screen."""
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y

    def picture(self, window, height=None):
        geometry = window.get_geometry()
        return window.get_image(0, 0, geometry.width, height or geometry.height,
                                X.ZPixmap, 0xFFFFFFFF).data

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
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()
        time.sleep(0.2)

    def keys(self, names):
        # "Control_L+Tab" holds the first key while the second is pressed.
        for name in names:
            codes = [self.display.keysym_to_keycode(XK.string_to_keysym(part))
                     for part in name.split("+")]
            for code in codes:
                xtest.fake_input(self.display, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.display, X.KeyRelease, code)
            self.display.sync()

    def click(self, window, x, y):
        left, top = self.position(window)
        xtest.fake_input(self.display, X.MotionNotify, x=left + x, y=top + y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()

    def close(self, window):
        # What a window manager sends when the close box is clicked.
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        self.display.flush()

    def close_and_wait(self, window, app, timeout):
        """Closes the window; the program must end within `timeout` s with exit code 0."""
        self.close(window)
        try:
            code = app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            fail("the program did not end after its window was closed")
        if code != 0:
            fail(f"exit code {code}")
        print("closed; exit code 0")
