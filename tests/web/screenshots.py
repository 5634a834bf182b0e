#!/usr/bin/python3
"""Pictures of the page for the documentation: the first page after a BMI calculation at
desktop size (web-desktop.png) and on a 360 px wide phone screen (web-phone.png).

Usage: screenshots.py OUTPUT_FOLDER"""
import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def shot(browser, url, path, width, height, mobile):
    browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                deviceScaleFactor=1, mobile=mobile)
    driver = browser.driver
    driver.get(url)
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.documentElement.dataset.core === 'loaded'"))
    # Clicked from the script, so that no pointer hovers over the button in the picture.
    driver.execute_script("document.getElementById('ButtonCalcBMI').click()")
    png = browser.cdp("Page.captureScreenshot", format="png")["data"]
    pathlib.Path(path).write_bytes(base64.b64decode(png))


def main():
    out = pathlib.Path(sys.argv[1])
    server = harness.SiteServer()
    browser = harness.Browser()
    try:
        shot(browser, server.url, out / "web-desktop.png", 480, 320, False)
        shot(browser, server.url, out / "web-phone.png", 360, 640, True)
    finally:
        browser.quit()
        server.stop()


if __name__ == "__main__":
    main()
