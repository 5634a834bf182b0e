#!/usr/bin/python3
"""The packaged program under Wine on an X server, as a user works it: unpacks the portable
zip, starts sveltara.exe, and checks the window (caption, client area); computes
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
sys.path.insert(0, os.path.join(HERE, "..", "smoke"))
import golden_report  # noqa: E402
import x11_window  # noqa: E402
from x11_window import CAPTION  # noqa: E402

SKIP = 77
# Window coordinates of the pages' controls: app/tform1.ui places them on a page whose
# origin in the window is PAGE (the tab widget at 8,8, inside its frame, below the tabs).
PAGE = (10, 31)


def on_page(x, y):
    return PAGE[0] + x, PAGE[1] + y


def centre(name):
    x, y, w, h = x11_window.control_geometry(name)
    return on_page(x + w // 2, y + h // 2)


def main():
    zip_path = sys.argv[1]
    german = "--german" in sys.argv[2:]
    missing = x11_window.unavailable("wine")
    if missing:
        print("SKIPPED: " + missing)
        return SKIP
    if not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY"):
        print("SKIPPED: needs the Wine session of scripts/windows")
        return SKIP

    scratch = tempfile.mkdtemp(prefix="sveltara-packaged-")
    app = None
    try:
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(scratch)
        program = os.path.join(scratch, "Sveltara", "sveltara.exe")
        env = dict(os.environ)
        env.pop("WINEQT_QPA_PLATFORM", None)  # the real Windows platform
        x = x11_window.Session(os.environ["DISPLAY"])
        start = [os.path.join(HERE, "german_regional_settings.sh")] if german else ["wine"]
        app = subprocess.Popen(start + [program], env=env, cwd=scratch)
        window = x.main_window(app)
        geometry = window.get_geometry()
        print(f"window '{CAPTION}' {geometry.width}x{geometry.height}")
        x11_window.check_client_area(window)
        x.settled_picture(window)
        shot(x, window, "1-start")

        # First page: a weight that is no number shows the error box, a separate window
        # with the program's caption; closed, the window works on.
        weight, calculate = centre("EnterWeight"), centre("ButtonCalcBMI")
        x.click(window, *weight)
        x.keys(["Control_L+a", "x"])
        x.click(window, *calculate)
        box = x.find_window(lambda w: w.id != window.id and w.get_wm_name() == CAPTION, app,
                            "the error box")
        x.settled_picture(box)
        shot(x, box, "2-error-box")
        x.close(box)
        x.wait_for(lambda: not x.viewable(box), app, "the error box to close")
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
        x.click(window, *centre("EnterHeight2"))
        x.keys(["1", "7", "5"])
        x.click(window, *centre("ButtonCalcWeight"))
        x.settled_picture(window)
        shot(x, window, "4-ideal-weight")

        # Save Results, through Wine's common dialog: its name box has the focus.
        target = os.path.join(scratch, "saved")
        x.click(window, *centre("ButtonSaveResults"))
        dialog = x.find_window(lambda w: w.id != window.id and w.get_geometry().width > 300,
                               app, "the save dialog")
        x.settled_picture(dialog)
        shot(x, dialog, "5-dialog")
        x.keys([key(c) for c in "z:" + target.replace("/", "\\")] + ["Return"])
        saved = target + ".txt"
        x.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, app,
                   "the saved report")
        golden_report.check(saved, "calculated.txt", german_amount if german else None)

        x.close_and_wait(window, app, timeout=30)
        return 0
    finally:
        x11_window.end(app)
        shutil.rmtree(scratch, ignore_errors=True)


def german_amount(report):
    # The advice's amount follows the regional settings; the shown results keep their fixed
    # comma.
    return report.replace(b"You have to add 6.5 kg.", b"You have to add 6,5 kg.")


def key(c):
    """The key, with Shift where the character needs it, that types c."""
    names = {"\\": "backslash", "-": "minus", ".": "period", "_": "Shift_L+underscore",
             ":": "Shift_L+colon"}
    return names.get(c, c)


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
