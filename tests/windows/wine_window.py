#!/usr/bin/python3
"""Starts a Windows program under Wine on an X server and checks its window as the X
server sees it: the caption and a 418 x 249 client area (Wine, without a window manager,
makes the client area the X window); then closes it as the close box would and expects exit
code 0.

Usage: wine_window.py PROGRAM [ARGS...]. Needs WINEPREFIX (the session of scripts/windows).
Exits 77 (skipped) when Xvfb, wine or python3-xlib is missing.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import x11_window  # noqa: E402
import xserver  # noqa: E402

SKIP = 77


def main():
    missing = x11_window.unavailable("Xvfb", "wine")
    if missing:
        print("SKIPPED: " + missing)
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
        x = x11_window.Session(name)
        started = time.monotonic()
        app = subprocess.Popen(["wine"] + sys.argv[1:], env=env)
        window = x.main_window(app, timeout=60)
        geometry = window.get_geometry()
        print(f"window '{window.get_wm_name()}' {geometry.width}x{geometry.height} after "
              f"{time.monotonic() - started:.1f} s")
        x11_window.check_client_area(window)
        x.close_and_wait(window, app, timeout=30)
        return 0
    finally:
        x11_window.end(app)
        if xvfb is not None:
            xserver.stop(xvfb)


if __name__ == "__main__":
    sys.exit(main())
