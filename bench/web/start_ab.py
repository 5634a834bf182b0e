#!/usr/bin/python3
"""Start time: from navigation to a usable window (the page's 'sveltara-usable' mark: the
window is drawn by the HTML and the page's script has attached its handlers; the core may
still be loading), against a baseline with the same markup and no WebAssembly. The
baseline is made here from the built site's index.html, its scripts and preloads replaced
by baseline.js, which only sets the mark. Both are loaded alternately in one browser of
each engine (Chromium, Firefox, WebKit; see tests/web/harness.py), with the HTTP cache and
the service worker out of the way (the server forbids storing; the worker and its caches
are removed after each load; Chromium also bypasses both through DevTools), so that every
load fetches, compiles and runs everything; after each load of the page the next waits until its core
has loaded too, so that no load is measured while the one before still compiles. Also
shown: when the page's core had loaded ('sveltara-core-loaded'). Goals: the page usable
within 1.10 times the baseline, its core loaded within 1.25 times.

Usage: start_ab.py [ROUNDS] [SITE_FOLDER]   (default 20 rounds, build-web/site; the
engines from SVELTARA_WEB_ENGINES, default all three)"""
import base64
import hashlib
import pathlib
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import harness  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent


# The page's own scripts, inline or not, and their preloads: the baseline has none.
SCRIPTS = re.compile(r'^<link rel="(?:module)?preload"[^>]*>\n|^<script[^>]*>.*?</script>\n', re.M | re.S)


def make_baseline(site, folder):
    """The built site with an index.html whose only script is baseline.js."""
    shutil.copytree(site, folder)
    html, count = SCRIPTS.subn("", (site / "index.html").read_text())
    if count == 0 or "<script" in html:
        sys.exit(f"start_ab.py: the scripts of {site / 'index.html'} are not where expected")
    html = html.replace("</head>", '<script type="module" src="baseline.js"></script>\n</head>', 1)
    (folder / "index.html").write_text(html)
    shutil.copy(HERE / "baseline.js", folder / "baseline.js")


def load(browser, url, until):
    """Loads url and returns the marks' times (ms from navigation) once `until` holds; then
    removes the service worker and its caches, so that the next load fetches everything."""
    browser.get(url)
    try:
        harness.wait_until(lambda: browser.js(until), 30)
    except harness.WaitTimeout:
        sys.exit(f"start_ab.py: {browser.engine}: {url} never got to: {until}")
    marks = browser.js("""return ['sveltara-usable', 'sveltara-core-loaded']
        .map(n => performance.getEntriesByName(n)[0]).map(e => e ? e.startTime : null)""")
    # The page registers its worker once its core has loaded: wait for it, then remove it.
    browser.js("""return (document.querySelector('script[src="baseline.js"]') ? Promise.resolve()
                          : navigator.serviceWorker.ready.then(r => r.unregister()))
        .then(() => caches.keys()).then(ks => Promise.all(ks.map(k => caches.delete(k))))""")
    return marks


def uncached_browser(engine):
    """A browser of `engine`; Chromium's also bypasses its HTTP cache and service worker."""
    browser = harness.browser(engine)
    if engine == "chromium":
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        browser.cdp("Network.setBypassServiceWorker", bypass=True)
    return browser


def csp_hash(text):
    """An inline script's source in a policy: 'sha256-...'."""
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def measure(engine, server, rounds):
    browser = uncached_browser(engine)
    ready = "return document.documentElement.dataset.ready === 'true'"
    pages = {"page": (server.url + "page/", ready + " && document.documentElement.dataset.core === 'loaded'"),
             "baseline": (server.url + "baseline/", ready)}
    for url, until in pages.values():  # one unmeasured load each: the browser's own warm-up
        load(browser, url, until)
    times = {name: [] for name in pages}
    core_loaded = []
    for _ in range(rounds):
        for name, (url, until) in pages.items():
            usable, core = load(browser, url, until)
            times[name].append(usable)
            if name == "page":
                core_loaded.append(core)
    median = {name: statistics.median(t) for name, t in times.items()}
    print(f"== {engine}")
    for name, t in times.items():
        print(f"{name:9s} median {median[name]:7.1f} ms  min {min(t):7.1f}  max {max(t):7.1f}  ({len(t)} loads)")
    core = statistics.median(core_loaded)
    print(f"the page's core loaded: median {core:7.1f} ms")
    print(f"ratio page / baseline: {median['page'] / median['baseline']:.2f} (goal <= 1.10)")
    print(f"ratio core loaded / baseline: {core / median['baseline']:.2f} (goal <= 1.25)", flush=True)


def arguments(rounds):
    """The command line: [ROUNDS [SITE]], with `rounds` and the built site by default."""
    return (int(sys.argv[1]) if len(sys.argv) > 1 else rounds,
            pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else harness.SITE)


def in_every_engine(root, measure, rounds):
    """Serves `root` (its page/ and baseline/) and runs `measure` in each engine, then
    removes it."""
    server = harness.SiteServer(root)
    try:
        for engine in harness.ENGINES:
            measure(engine, server, rounds)
    finally:
        harness.quit_browsers()
        server.stop()
        shutil.rmtree(root, ignore_errors=True)


def main():
    rounds, site = arguments(20)
    root = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-start-"))
    shutil.copytree(site, root / "page")
    make_baseline(site, root / "baseline")
    in_every_engine(root, measure, rounds)


if __name__ == "__main__":
    main()
