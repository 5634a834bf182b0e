#!/usr/bin/python3
"""Starts the real program on a private X server and checks it as a window manager sees it:
the caption, a fixed size of 418 x 249, centred on the screen; then closes it with the
close box's request and expects the process to end at once with exit code 0.

Usage: window_smoke.py PROGRAM. Exits 77 (skipped) when Xvfb or python3-xlib is missing.
"""
import os
import shutil
import subprocess
import sys
import time

import emulator
import xserver

SKIP = 77
SCREEN_W, SCREEN_H = 1280, 1024


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    program = sys.argv[1]
    try:
        from Xlib import X, display, protocol
    except ImportError:
        print("SKIPPED: python3-xlib is not installed (apt-get install python3-xlib)")
        return SKIP
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed (apt-get install xvfb)")
        return SKIP

    xvfb, name = xserver.start_xvfb(SCREEN_W, SCREEN_H)
    if xvfb is None:
        print("SKIPPED: Xvfb did not start")
        return SKIP
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    app = None
    try:
        screen_display = display.Display(name)
        root = screen_display.screen().root
        app = subprocess.Popen(emulator.command(program), env=env)

        window = find_window(screen_display, root, "Sveltara 1.1", app)
        geometry = window.get_geometry()
        origin = window.translate_coords(root, 0, 0)
        left, top = -origin.x, -origin.y
        print(f"window '{window.get_wm_name()}' at {left},{top} size {geometry.width}x{geometry.height}")
        if (geometry.width, geometry.height) != (418, 249):
            fail(f"client area {geometry.width}x{geometry.height}, expected 418x249")
        expected = ((SCREEN_W - 418) // 2, (SCREEN_H - 249) // 2)
        if (left, top) != expected:
            fail(f"window at {left},{top}, expected centred at {expected}")
        hints = window.get_wm_normal_hints()
        if (hints.min_width, hints.min_height, hints.max_width, hints.max_height) != (418, 249, 418, 249):
            fail("the window manager is not told that the size is fixed")

        # What a window manager sends when the close box is clicked.
        protocols = screen_display.intern_atom("WM_PROTOCOLS")
        delete = screen_display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        screen_display.flush()
        try:
            code = app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("the program did not end after its window was closed")
        if code != 0:
            fail(f"exit code {code}")
        print("closed; exit code 0")
        return 0
    finally:
        if app is not None and app.poll() is None:
            app.kill()
        xserver.stop(xvfb)


def find_window(screen_display, root, name, app):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if app.poll() is not None:
            fail(f"the program ended before its window showed (exit code {app.returncode})")
        for child in root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state == 2 and child.get_wm_name() == name:  # viewable
                    return child
            except Exception:  # the window went away while we looked
                continue
        time.sleep(0.1)
    fail(f"no window named '{name}' was shown")


if __name__ == "__main__":
    sys.exit(main())
