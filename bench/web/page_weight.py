#!/usr/bin/python3
"""Page weight: every file the page loads, each compressed with gzip -9, and the total.
The files are those the browser fetched for one load of the page in headless Chromium and
those its service worker keeps (the same set, less the install screenshots, which neither
fetches). Goal: a total under 150 KB.

Usage: page_weight.py [SITE_FOLDER]   (default build-web/site)"""
import gzip
import pathlib
import sys
import time
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import harness  # noqa: E402


def loaded_files(site):
    server = harness.SiteServer(site)
    browser = harness.Browser()
    try:
        browser.driver.get(server.url)
        harness.wait_until(lambda: browser.js(
            "return document.documentElement.dataset.core === 'loaded'"), 30)
        # Wait for the service worker's install, which fetches whatever the page did not.
        browser.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]())")
        time.sleep(0.5)
        urls = browser.driver.execute_script(
            "return [location.href, ...performance.getEntriesByType('resource').map(e => e.name)]")
    finally:
        browser.quit()
        server.stop()
    names = set()
    for url in urls:
        path = urllib.parse.urlparse(url).path.lstrip("/") or "index.html"
        names.add(path)
    return sorted(names)


def main():
    site = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else harness.SITE
    names = loaded_files(site)
    # The files the page never fetched itself but the service worker keeps, and the worker.
    names += [name for name in harness.worker_files(site) + ["sw.js"]
              if name not in names and name != "./"]
    rows = []
    for name in names:
        data = (site / name).read_bytes()
        rows.append((len(gzip.compress(data, 9)), len(data), name))
    rows.sort(reverse=True)
    total_gz = sum(r[0] for r in rows)
    total = sum(r[1] for r in rows)
    print(f"{'gzip':>8} {'raw':>8}  file")
    for gz, raw, name in rows:
        print(f"{gz:8d} {raw:8d}  {name}")
    print(f"{total_gz:8d} {total:8d}  total ({total_gz / 1024:.1f} KiB compressed; goal < 150 KB)")


if __name__ == "__main__":
    main()
