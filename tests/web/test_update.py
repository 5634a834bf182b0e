#!/usr/bin/python3
"""Updates and offline use of the web page behind a host that caches as real hosts do:
max-age on every file but the service worker's script, ETag and Last-Modified answered with
304. Version A is loaded and cached, the host switches to version B (the same site with a
changed text, stamped anew by the build's own step); after at most two reloads the page is
B, offline it is B, and Cache Storage holds B's files alone. At the site's root and in a
sub-folder beside another copy, with and without a query string. And a page whose core is of
another build reloads once, never showing a broken page. In each engine, as test_page.py.

Usage: test_update.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE); SVELTARA_WEB_ENGINES picks engines, as for test_page.py."""
import atexit
import functools
import hashlib
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import in_every_engine  # noqa: E402

from selenium.common.exceptions import WebDriverException  # noqa: E402

TIMEOUT = 30
TEXT_A = "calculates optimal body weight"
TEXT_B = "calculates optimal body weight, version B"


class CachingHost(harness.SiteServer):
    """The site's host with a real host's caching headers: the worker's script looked at on
    every visit, all else kept an hour, ETag and Last-Modified answered with 304. Serves
    nothing until `mount(prefix, folder, mix)` puts `folder` at `prefix` ("/" or
    "/sveltara/"); `mix` maps a file name to another folder to answer it from, `mix_times`
    times. `url` is the origin, without the slash."""

    def __init__(self):
        self.mixes = {}
        super().__init__(folder=None, validators=True,
                         cache=lambda file: "no-cache" if file.name == "sw.js" else "max-age=3600")
        self.url = self.origin

    def mount(self, prefix, folder, mix=None, mix_times=0):
        super().mount(prefix, folder)
        with self.lock:
            for name, other in (mix or {}).items():
                self.mixes[prefix + name] = [pathlib.Path(other), name, mix_times]

    def file_for(self, path):
        with self.lock:
            mixed = self.mixes.get(path)
            if mixed and mixed[2] != 0:
                mixed[2] -= 1
                return self.file_in(mixed[0], mixed[1])
        return super().file_for(path)


LEGACY_CACHE = "sveltara-0123456789abcdef"


def build_id(site):
    text = (pathlib.Path(site) / "sw.js").read_text()
    return text.split("const BUILD = '")[1].split("'")[0]


def make_version_b(site_a, folder):
    """Site A with a changed text, stamped anew by the build's own step."""
    shutil.copytree(site_a, folder)
    index = folder / "index.html"
    html = index.read_text()
    assert f">{TEXT_A}<" in html
    index.write_text(html.replace(f">{TEXT_A}<", f">{TEXT_B}<"))
    subprocess.run(["cmake", f"-DSITE={folder}", "-P",
                    str(harness.ROOT / "web" / "stamp_site.cmake")], check=True)
    assert build_id(folder) != build_id(site_a)


@functools.cache
def versions():
    """The folders of versions A and B, made once for every class and engine (none changes
    them), removed at the end."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-versions-"))
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    shutil.copytree(harness.SITE, folder / "a")
    make_version_b(folder / "a", folder / "b")
    return folder / "a", folder / "b"


class HostTest(unittest.TestCase):
    """Versions A and B of the site, and a caching host of its own for every test: a new
    origin, which no worker or cache of an earlier test answers, in the class's engine's
    browser (shared by the tests of the engine)."""
    engine = None  # set in each engine's copy of the class

    @classmethod
    def setUpClass(cls):
        cls.site_a, cls.site_b = versions()
        cls.browser = harness.browser(cls.engine)

    def setUp(self):
        self.host = CachingHost()

    def tearDown(self):
        self.host.stop()

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def wait_for(self, script, *args):
        """Until script returns a true value; an error while a page is replaced by the next
        (some drivers refuse a script then) is tried again."""
        return harness.wait_until(lambda: self.js(script, *args), TIMEOUT,
                                  retry=(RuntimeError, WebDriverException), what=script)

    def wait_until_loaded(self):
        self.wait_for("return document.readyState === 'complete' && "
                      "document.documentElement.dataset.core === 'loaded'")

    def about_text(self):
        return self.js("return document.getElementById('AboutAbout').textContent")

    def caches(self):
        """Every cache of the origin as {name: {url: sha256 of the body}}."""
        return self.js("""return (async () => {
              const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
              const all = {};
              for (const name of await caches.keys()) {
                const cache = await caches.open(name);
                all[name] = {};
                for (const request of await cache.keys()) {
                  const body = await (await cache.match(request)).arrayBuffer();
                  all[name][request.url] = hex(await crypto.subtle.digest('SHA-256', body));
                }
              }
              return all;
            })()""")

    def wait_for_cache(self, name):
        """Until the worker of that cache has taken over: the cache is there, and no other of
        its scope (activation drops them)."""
        scope = name.rsplit(" ", 1)[0] + " "
        self.wait_for("""return caches.keys().then((names) => names.includes(arguments[0]) &&
                         names.filter((n) => n.startsWith(arguments[1])).length === 1)""", name, scope)

    def offline(self, on):
        """The host answers nothing; in Chromium the browser is offline as well."""
        self.host.offline = on
        if self.engine == "chromium":
            self.browser.cdp("Network.enable")
            self.browser.cdp("Network.emulateNetworkConditions", offline=on, latency=0,
                             downloadThroughput=-1, uploadThroughput=-1)


class UpdateTest(HostTest):
    def test_a_new_version_arrives_and_stays_offline(self):
        # (where the site is, another copy on the origin, the address's query)
        cases = [("/", None, ""),
                 ("/sveltara/", "/sveltara-beta/", "?source=home"),
                 ("/sveltara/", None, "")]
        for prefix, sibling, query in cases:
            with self.subTest(prefix=prefix, sibling=sibling, query=query):
                self.check_update(prefix, sibling, query)
                self.host.stop()
                self.host = CachingHost()

    def check_update(self, prefix, sibling, query):
        url = self.host.url + prefix + query
        scope = f"sveltara {self.host.url}{prefix} "
        if sibling:
            self.host.mount(sibling, self.site_a)
            self.browser.get(self.host.url + sibling)
            self.wait_until_loaded()
            self.wait_for_cache(f"sveltara {self.host.url}{sibling} {build_id(self.site_a)}")
        self.host.mount(prefix, self.site_a)
        self.browser.get(url)
        self.wait_until_loaded()
        self.assertEqual(self.about_text(), TEXT_A)
        self.wait_for_cache(scope + build_id(self.site_a))
        self.wait_for("return navigator.serviceWorker.controller !== null")

        # A cache left by a release from before caches were named by scope.
        self.js("return caches.open(arguments[0]).then(() => true)", LEGACY_CACHE)

        self.host.mount(prefix, self.site_b)
        for _ in range(2):
            self.browser.reload()
            self.wait_until_loaded()
            if self.about_text() == TEXT_B:
                break
            # A person reads the page a while: the new worker installs meanwhile.
            self.wait_for_cache(scope + build_id(self.site_b))
        self.assertEqual(self.about_text(), TEXT_B, "the new version after two reloads")
        self.assertEqual(self.js("return document.getElementById('Caption').textContent"), "Sveltara 1.1")
        self.js("document.getElementById('ButtonCalcBMI').click()")
        self.assertEqual(self.js("return document.getElementById('BMIResult').value"), "20,2")

        self.offline(True)
        try:
            self.browser.get(url)
            self.wait_until_loaded()
            self.assertEqual(self.about_text(), TEXT_B, "offline, the new version")
            self.js("document.getElementById('ButtonCalcBMI').click()")
            self.assertEqual(self.js("return document.getElementById('BMIResult').value"), "20,2")
            caches = self.caches()
        finally:
            self.offline(False)
        ours = {name: files for name, files in caches.items() if name.startswith(scope)}
        self.assertEqual(list(ours), [scope + build_id(self.site_b)], "A's cache is gone")
        self.assertNotIn(LEGACY_CACHE, caches, "the old release's cache is gone")
        base = self.host.url + prefix
        for address, digest in ours[scope + build_id(self.site_b)].items():
            rel = address[len(base):] or "index.html"
            self.assertEqual(digest, hashlib.sha256((self.site_b / rel).read_bytes()).hexdigest(),
                             f"{rel} is B's")
        if sibling:
            other = f"sveltara {self.host.url}{sibling} {build_id(self.site_a)}"
            self.assertIn(other, caches, "the other copy keeps its cache")
            self.assertEqual(len(caches[other]), len(ours[scope + build_id(self.site_b)]))


class MixedBuildTest(HostTest):
    """The page of one build meets the core of another, as when a host's cache holds some
    files of an old release: one reload, then one release whole, or a message; never a page
    that shows a release's window with another's core, nor a loop of reloads."""

    def test_a_mismatch_reloads_once(self):
        # (how often the host answers core.js from A while the rest is B, the outcome)
        cases = [(1, "B"), (-1, "message")]
        for times, outcome in cases:
            with self.subTest(times=times):
                self.host.mount("/", self.site_b, mix={"core.js": self.site_a}, mix_times=times)
                self.browser.get(self.host.url + "/")
                if outcome == "B":
                    self.wait_until_loaded()
                    self.assertEqual(self.about_text(), TEXT_B)
                    self.assertEqual(len(self.host.navigations), 2, "one reload")
                    self.assertEqual(self.js("return sessionStorage.length"), 0)
                    self.js("document.getElementById('ButtonCalcBMI').click()")
                    self.assertEqual(self.js("return document.getElementById('BMIResult').value"), "20,2")
                else:
                    self.wait_for("return document.getElementById('ErrorDisplay').open")
                    self.assertIn("new version", self.js("return document.getElementById('ErrorText').textContent"))
                    self.assertEqual(self.js("return document.documentElement.dataset.core"), "failed")
                    self.assertEqual(len(self.host.navigations), 2, "one reload, no more")
                self.host.stop()
                self.host = CachingHost()


in_every_engine(globals(), (UpdateTest, MixedBuildTest))


if __name__ == "__main__":
    unittest.main(verbosity=2)
