#!/usr/bin/python3
"""Pictures of the page for the documentation: the first page after a BMI calculation in a
desktop browser (web-desktop.png, the 480x320 around the window), and on a phone's screen
with touch, upright at 360x740 (web-phone.png) and held sideways at 740x360
(web-phone-landscape.png), and on a tablet's at 768x1024 (web-tablet.png).

Usage: screenshots.py OUTPUT_FOLDER"""
import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402


def shot(browser, url, path, width, height, mobile, clip=None):
    browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                deviceScaleFactor=1, mobile=mobile)
    browser.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)
    driver = browser.driver
    driver.get(url)
    harness.wait_until(lambda: browser.js("return document.documentElement.dataset.core === 'loaded'"))
    # Clicked from the script, so that no pointer hovers over the button in the picture.
    driver.execute_script("document.getElementById('ButtonCalcBMI').click()")
    options = {"clip": {**clip, "scale": 1}} if clip else {}
    png = browser.cdp("Page.captureScreenshot", format="png", **options)["data"]
    pathlib.Path(path).write_bytes(base64.b64decode(png))


def main():
    out = pathlib.Path(sys.argv[1])
    server = harness.SiteServer()
    browser = harness.Browser()
    try:
        # A desktop-sized window (a window under 600 px is laid out as a phone's screen),
        # the window centred in it.
        shot(browser, server.url, out / "web-desktop.png", 1024, 768, False,
             clip={"x": (1024 - 480) / 2, "y": (768 - 320) / 2, "width": 480, "height": 320})
        shot(browser, server.url, out / "web-phone.png", 360, 740, True)
        shot(browser, server.url, out / "web-phone-landscape.png", 740, 360, True)
        shot(browser, server.url, out / "web-tablet.png", 768, 1024, True)
    finally:
        browser.quit()
        server.stop()


if __name__ == "__main__":
    main()
