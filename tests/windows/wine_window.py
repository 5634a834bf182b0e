#!/usr/bin/python3
"""Starts a Windows program under Wine on an X server and checks its window as the X
server sees it: the caption and a 418 x 249 client area (Wine, without a window manager,
makes the client area the X window); then closes it as the close box would and expects exit
code 0.

Usage: wine_window.py PROGRAM [ARGS...]. Needs WINEPREFIX (the session of scripts/windows).
Exits 77 (skipped) when Xvfb, wine or python3-xlib is missing.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import xserver  # noqa: E402

SKIP = 77
CAPTION = "Sveltara 1.1"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    try:
        from Xlib import X, display, protocol
    except ImportError:
        print("SKIPPED: python3-xlib is not installed")
        return SKIP
    for tool in ("Xvfb", "wine"):
        if shutil.which(tool) is None:
            print(f"SKIPPED: {tool} is not installed")
            return SKIP
    if not os.environ.get("WINEPREFIX"):
        print("SKIPPED: no WINEPREFIX (run under scripts/windows)")
        return SKIP

    # The X server of the Wine session (scripts/windows), whose display Wine's desktop
    # already has; a private one otherwise.
    xvfb, name = None, os.environ.get("DISPLAY")
    if not name:
        xvfb, name = xserver.start_xvfb()
        if xvfb is None:
            print("SKIPPED: Xvfb did not start")
            return SKIP
    env = dict(os.environ, DISPLAY=name)
    # The real Windows platform, not the tests' offscreen one.
    env.pop("WINEQT_QPA_PLATFORM", None)
    app = None
    try:
        screen = display.Display(name)
        root = screen.screen().root
        started = time.monotonic()
        app = subprocess.Popen(["wine"] + sys.argv[1:], env=env)
        window = find_window(screen, root, app)
        geometry = window.get_geometry()
        print(f"window '{window.get_wm_name()}' {geometry.width}x{geometry.height} after "
              f"{time.monotonic() - started:.1f} s")
        if (geometry.width, geometry.height) != (418, 249):
            fail(f"client area {geometry.width}x{geometry.height}, expected 418x249")

        protocols = screen.intern_atom("WM_PROTOCOLS")
        delete = screen.intern_atom("WM_DELETE_WINDOW")
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        screen.flush()
        try:
            code = app.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("the program did not end after its window was closed")
        if code != 0:
            fail(f"exit code {code}")
        print("closed; exit code 0")
        return 0
    finally:
        if app is not None and app.poll() is None:
            app.kill()
        if xvfb is not None:
            xserver.stop(xvfb)


def find_window(screen, root, app):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if app.poll() is not None:
            fail(f"the program ended before its window showed (exit code {app.returncode})")
        for child in root.query_tree().children:
            try:
                if child.get_attributes().map_state == 2 and child.get_wm_name() == CAPTION:
                    return child
            except Exception:  # the window went away while we looked
                continue
        time.sleep(0.1)
    fail(f"no window named '{CAPTION}' was shown")


if __name__ == "__main__":
    sys.exit(main())
