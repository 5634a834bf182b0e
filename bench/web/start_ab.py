#!/usr/bin/python3
"""Start time: from navigation to a usable first tab (the page's 'sveltara-usable' mark:
the core loaded and the band table drawn), against a baseline page with the same window in
plain HTML and no WebAssembly (bench/web/baseline). Both are loaded alternately in one
headless Chromium, with the HTTP cache and the service worker bypassed, so that every load
fetches, compiles and runs everything. Goal: the page within 1.3 times the baseline.

Usage: start_ab.py [ROUNDS] [SITE_FOLDER]   (default 20 rounds, build-web/site)"""
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import harness  # noqa: E402

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent


def usable_after(driver, url):
    driver.get(url)
    WebDriverWait(driver, 30).until(lambda d: d.execute_script(
        "return document.documentElement.dataset.ready === 'true'"))
    return driver.execute_script(
        "return performance.getEntriesByName('sveltara-usable')[0].startTime")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    site = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else harness.SITE
    root = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-start-"))
    shutil.copytree(site, root / "page")
    shutil.copytree(HERE / "baseline", root / "baseline")
    for shared in ("styles.css", "stop.svg", "icons"):
        source = site / shared
        (shutil.copytree if source.is_dir() else shutil.copy)(source, root / "baseline" / shared)
    server = harness.SiteServer(root)
    browser = harness.Browser()
    try:
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        browser.cdp("Network.setBypassServiceWorker", bypass=True)
        pages = {"page": server.url + "page/", "baseline": server.url + "baseline/"}
        for url in pages.values():  # one unmeasured load each: the browser's own warm-up
            usable_after(browser.driver, url)
        times = {name: [] for name in pages}
        for _ in range(rounds):
            for name, url in pages.items():
                times[name].append(usable_after(browser.driver, url))
    finally:
        browser.quit()
        server.stop()
        shutil.rmtree(root, ignore_errors=True)
    median = {name: statistics.median(t) for name, t in times.items()}
    for name, t in times.items():
        print(f"{name:9s} median {median[name]:7.1f} ms  min {min(t):7.1f}  max {max(t):7.1f}  ({len(t)} loads)")
    print(f"ratio page / baseline: {median['page'] / median['baseline']:.2f} (goal <= 1.3)")


if __name__ == "__main__":
    main()
