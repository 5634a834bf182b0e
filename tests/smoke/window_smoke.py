#!/usr/bin/python3
"""Starts the real program on a private X server and checks it as a window manager sees it:
the caption, a fixed size (the client area of tests/window.json), centred on the screen; then
closes it with the close box's request and expects the process to end at once with exit code 0.

Usage: window_smoke.py PROGRAM. Exits 77 (skipped) when Xvfb or python3-xlib is missing.
"""
import os
import subprocess
import sys

import emulator
import x11_window
import xserver
from x11_window import fail

SKIP = 77
SCREEN_W, SCREEN_H = 1280, 1024


def main():
    program = sys.argv[1]
    missing = x11_window.unavailable("Xvfb")
    if missing:
        print("SKIPPED: " + missing)
        return SKIP

    xvfb, name = xserver.start_xvfb(SCREEN_W, SCREEN_H)
    if xvfb is None:
        print("SKIPPED: Xvfb did not start")
        return SKIP
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    app = None
    try:
        x = x11_window.Session(name)
        app = subprocess.Popen(emulator.command(program), env=env)

        window = x.main_window(app)
        geometry = window.get_geometry()
        left, top = x.position(window)
        print(f"window '{window.get_wm_name()}' at {left},{top} size {geometry.width}x{geometry.height}")
        x11_window.check_client_area(window)
        width, height = x11_window.CLIENT_AREA
        expected = ((SCREEN_W - width) // 2, (SCREEN_H - height) // 2)
        if (left, top) != expected:
            fail(f"window at {left},{top}, expected centred at {expected}")
        hints = window.get_wm_normal_hints()
        if (hints.min_width, hints.min_height, hints.max_width, hints.max_height) != \
                (width, height, width, height):
            fail("the window manager is not told that the size is fixed")

        x.close_and_wait(window, app, timeout=10)
        return 0
    finally:
        x11_window.end(app)
        xserver.stop(xvfb)


if __name__ == "__main__":
    sys.exit(main())
