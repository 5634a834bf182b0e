#!/usr/bin/python3
"""The packaged program under Wine on an X server, as a user works it: unpacks the portable
zip, starts sveltara.exe, and checks the window (caption, 418 x 249 client area); computes
the BMI and the ideal weight with clicks and typing; saves the results through the native
save dialog and compares the report with the golden file, byte for byte but for the date.

Usage: packaged_program.py ZIP [--german]. With --german the user's regional settings are
German ones (german_regional_settings.sh), and the report's amount has a decimal comma. Needs the Wine session of scripts/windows (WINEPREFIX and its
DISPLAY). Exits 77 (skipped) without them, wine or python3-xlib. With SVELTARA_SHOTS=DIR it
saves what the X server shows at each step as PNG files there.

Also: a weight that is no number shows the error box.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "packaging"))
import installed_program  # noqa: E402  (its X session: input through XTEST, pictures)

SKIP = 77
CAPTION = "Sveltara 1.1"
GOLDEN = os.path.join(HERE, "..", "report", "golden", "calculated.txt")
# Window coordinates of the pages' controls: app/tform1.ui places them on a page whose
# origin in the window is PAGE (the tab widget at 8,8, inside its frame, below the tabs).
PAGE = (10, 31)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def on_page(x, y):
    return PAGE[0] + x, PAGE[1] + y


def centre(x, y, w, h):
    return on_page(x + w // 2, y + h // 2)


def main():
    zip_path = sys.argv[1]
    german = "--german" in sys.argv[2:]
    try:
        from Xlib import X, XK, display, protocol
        from Xlib.ext import xtest
    except ImportError:
        print("SKIPPED: python3-xlib is not installed")
        return SKIP
    if not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY") or \
            shutil.which("wine") is None:
        print("SKIPPED: needs wine and the Wine session of scripts/windows")
        return SKIP

    scratch = tempfile.mkdtemp(prefix="sveltara-packaged-")
    app = None
    try:
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(scratch)
        program = os.path.join(scratch, "Sveltara", "sveltara.exe")
        env = dict(os.environ)
        env.pop("WINEQT_QPA_PLATFORM", None)  # the real Windows platform
        x = installed_program.Session(display, X, XK, protocol, xtest, os.environ["DISPLAY"])
        start = [os.path.join(HERE, "german_regional_settings.sh")] if german else ["wine"]
        app = subprocess.Popen(start + [program], env=env, cwd=scratch)
        window = x.find_window(lambda w: w.get_wm_name() == CAPTION, app, "the main window")
        geometry = window.get_geometry()
        print(f"window '{CAPTION}' {geometry.width}x{geometry.height}")
        if (geometry.width, geometry.height) != (418, 249):
            fail(f"client area {geometry.width}x{geometry.height}, expected 418x249")
        x.settled_picture(window)
        shot(x, window, "1-start")

        # First page: a weight that is no number shows the error box, a separate window
        # with the program's caption; closed, the window works on.
        weight, calculate = centre(104, 16, 33, 21), centre(32, 120, 81, 25)
        x.click(window, *weight)
        x.keys(["Control_L+a", "x"])
        x.click(window, *calculate)
        box = x.find_window(lambda w: w.id != window.id and w.get_wm_name() == CAPTION, app,
                            "the error box")
        x.settled_picture(box)
        shot(x, box, "2-error-box")
        x.close(box)
        x.wait_for(lambda: not viewable(box, X), app, "the error box to close")
        print("a bad weight showed the error box")

        # The BMI of the defaults (62 kg, 175 cm).
        x.click(window, *weight)
        x.keys(["Control_L+a", "6", "2"])
        x.click(window, *calculate)
        x.settled_picture(window)
        shot(x, window, "3-bmi")
        # Second page: its height typed, then its Calculate.
        x.click(window, *on_page(0, -12))  # the tab bar, above the page
        x.keys(["Control_L+Tab"])
        x.settled_picture(window)
        x.click(window, *centre(104, 16, 33, 21))
        x.keys(["1", "7", "5"])
        x.click(window, *centre(160, 72, 105, 25))
        x.settled_picture(window)
        shot(x, window, "4-ideal-weight")

        # Save Results, through Wine's common dialog: its name box has the focus.
        target = os.path.join(scratch, "saved")
        x.click(window, *centre(272, 72, 105, 25))
        dialog = x.find_window(lambda w: w.id != window.id and w.get_geometry().width > 300,
                               app, "the save dialog")
        x.settled_picture(dialog)
        shot(x, dialog, "5-dialog")
        x.keys([key(c) for c in "z:" + target.replace("/", "\\")] + ["Return"])
        saved = target + ".txt"
        x.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, app,
                   "the saved report")
        compare(saved, german)

        x.close(window)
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
        shutil.rmtree(scratch, ignore_errors=True)


def viewable(window, X):
    try:
        return window.get_attributes().map_state == X.IsViewable
    except Exception:  # gone
        return False


def key(c):
    """The key, with Shift where the character needs it, that types c."""
    names = {"\\": "backslash", "-": "minus", ".": "period", "_": "Shift_L+underscore",
             ":": "Shift_L+colon"}
    return names.get(c, c)


def compare(path, german):
    with open(path, "rb") as saved, open(GOLDEN, "rb") as golden:
        got, want = saved.read(), golden.read()
    if german:
        # The advice's amount follows the regional settings; the shown results keep their
        # fixed comma.
        want = want.replace(b"You have to add 6.5 kg.", b"You have to add 6,5 kg.")
    got_date, _, got_rest = got.partition(b"\r\n")
    _, _, want_rest = want.partition(b"\r\n")
    if not got_date.startswith(b"Date: ") or len(got_date) <= len(b"Date: "):
        fail(f"the first line is {got_date!r}, expected the date")
    if got_rest != want_rest:
        fail(f"the saved report differs from {GOLDEN} after its date line:\n{got!r}")
    print(f"the report matches the golden file ({got_date.decode()})")


def shot(x, window, name):
    folder = os.environ.get("SVELTARA_SHOTS")
    if not folder:
        return
    geometry = window.get_geometry()
    data = x.picture(window)
    rows = b"".join(
        b"\0" + b"".join(data[(y * geometry.width + i) * 4:(y * geometry.width + i) * 4 + 3][::-1]
                         for i in range(geometry.width))
        for y in range(geometry.height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", geometry.width, geometry.height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as out:
        out.write(png)


if __name__ == "__main__":
    sys.exit(main())
