#!/usr/bin/python3
"""Updates and offline use of the web page behind a host that caches as real hosts do:
max-age on every file but the service worker's script, ETag and Last-Modified answered with
304. Version A is loaded and cached, the host switches to version B (the same site with a
core rebuilt with another text and a changed page text, stamped anew by the build's own
step); after at most two reloads the page is B, offline it is B, and Cache Storage holds B's
files alone. At the site's root and in a sub-folder beside another copy, with and without a
query string. Behind a CDN that keeps answering with A's core for a while, no page is ever of
two builds, and B arrives once the CDN has let go. A page whose core is of another build
reloads once, never showing a broken page. In each engine, as test_page.py; and in Chromium,
two copies on one origin are two installable apps.

Usage: test_update.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE); SVELTARA_WEB_ENGINES picks engines, as for test_page.py."""
import atexit
import functools
import hashlib
import http.client
import http.server
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import in_every_engine, only_in  # noqa: E402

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


class _EdgeHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def do_GET(self):
        edge = self.server.edge
        if edge.offline:
            self.close_connection = True
            return
        key = self.path if edge.key == "address" else self.path.split("?")[0]
        held = key.split("?")[0].rsplit("/", 1)[-1] in edge.held
        with edge.lock:
            answer = edge.store.get(key) if held else None
        if answer is None:  # whatever the browser asked (no-cache, reload), the origin's answer
            origin = http.client.HTTPConnection(edge.origin.hostname, edge.origin.port, timeout=TIMEOUT)
            try:
                origin.request("GET", self.path)
                reply = origin.getresponse()
                answer = (reply.status, {name: reply.getheader(name) for name in ("Content-Type", "Cache-Control", "Location")
                                         if reply.getheader(name) is not None}, reply.read())
            finally:
                origin.close()
            if held and answer[0] == 200:
                with edge.lock:
                    edge.store.setdefault(key, answer)
        status, headers, body = answer
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Edge:
    """A CDN in front of `origin` (a host's URL): it keeps its first answer for the files
    named in `held` (by address, or by path alone when `key` is "path", as a CDN told to
    ignore query strings) and gives it to every request, no-cache and reload ones too, until
    `expire()`, when the host is consistent again; all else goes to the origin."""

    def __init__(self, origin, held, key):
        self.origin = urllib.parse.urlsplit(origin)
        self.held = set(held)
        self.key = key
        self.store = {}
        self.offline = False
        self.lock = threading.Lock()
        self.httpd, self.url = harness.serve(_EdgeHandler, edge=self)

    def expire(self):
        with self.lock:
            self.held.clear()
            self.store.clear()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


LEGACY_CACHE = "sveltara-0123456789abcdef"
LEGACY_OTHER = "sveltara-fedcba9876543210"


def build_id(site):
    text = (pathlib.Path(site) / "sw.js").read_text()
    return text.split("const BUILD = '")[1].split("'")[0]


def addresses(site):
    """Every address the site's worker caches, as the build listed it."""
    text = (pathlib.Path(site) / "sw.js").read_text()
    return json.loads("[" + text.split("const FILES = [")[1].split("];")[0].replace("'", '"') + "]")


# The core of the next release: the build's second core, rebuilt with another text.
CORE_B = harness.SITE.parent / "core-variant"


def make_version_b(site_a, folder):
    """Site A with the other core and a changed text, stamped anew by the build's own step."""
    shutil.copytree(site_a, folder)
    for name in ("sveltara-core.js", "sveltara-core.wasm"):
        shutil.copy(CORE_B / name, folder / name)
    assert (folder / "sveltara-core.wasm").read_bytes() != (site_a / "sveltara-core.wasm").read_bytes()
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

        # Caches left by releases from before caches were named by scope: this copy's holds
        # its page, another copy's that one's.
        legacy = {LEGACY_CACHE: self.host.url + prefix, LEGACY_OTHER: self.host.url + "/other/"}
        for name, page in legacy.items():
            self.js("""return caches.open(arguments[0])
                         .then((c) => c.put(arguments[1], new Response('old'))).then(() => true)""", name, page)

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
        self.assertIn(LEGACY_OTHER, caches, "another copy's old cache stays")
        base = self.host.url + prefix
        for address, digest in ours[scope + build_id(self.site_b)].items():
            rel = address[len(base):].split("?")[0] or "index.html"
            self.assertEqual(digest, hashlib.sha256((self.site_b / rel).read_bytes()).hexdigest(),
                             f"{rel} is B's")
        if sibling:
            other = f"sveltara {self.host.url}{sibling} {build_id(self.site_a)}"
            self.assertIn(other, caches, "the other copy keeps its cache")
            self.assertEqual(len(caches[other]), len(ours[scope + build_id(self.site_b)]))


class DeployTest(HostTest):
    """A deploy behind a CDN that answers with A's core.js and .wasm for a while, even to
    no-cache and reload requests, then B's: the page is never usable with two builds (the
    page's, its core's and the .wasm's), B arrives within two visits once the CDN lets go of
    A's files, and offline the page is B."""
    CORE = ("core.js", "sveltara-core.wasm")

    def test_a_cdn_serving_the_old_core_never_mixes_builds(self):
        # (what the CDN keys its copies by, whether the visitor has A's worker, what it holds)
        cases = [("address", True, self.CORE), ("address", False, self.CORE),
                 ("path", True, self.CORE), ("path", False, self.CORE),
                 ("path", False, ("sveltara-core.wasm",))]
        for key, returning, held in cases:
            with self.subTest(key=key, returning=returning, held=held):
                self.check_deploy(self.host.url, lambda site: self.host.mount("/", site), key, returning, held)
                self.host.stop()
                self.host = CachingHost()

    def check_deploy(self, origin, deploy, key, returning, held=CORE):
        """The deploy through an Edge in front of `origin` (a host's URL; `deploy(site)` puts
        a site there), with a visitor who has A's worker or not."""
        deploy(self.site_a)
        edge = self.edge = Edge(origin, held, key)
        try:
            url = edge.url + "/"
            scope = f"sveltara {url} "
            if returning:
                self.browser.get(url)
                self.wait_for_usable()
                self.wait_for_cache(scope + build_id(self.site_a))
            else:  # someone else's visit left A's files with the CDN
                for address in addresses(self.site_a):
                    urllib.request.urlopen(urllib.parse.urljoin(url, address), timeout=TIMEOUT).read()
            deploy(self.site_b)
            for _ in range(3):
                self.visit(url)
                self.wait_for_usable()
                # A while, as a person reads: the browser looks for a new worker, whose
                # install has its try.
                self.js("""return navigator.serviceWorker.getRegistration()
                             .then((r) => r && r.update().catch(() => {})).then(() => true)""")
                self.wait_for("""return navigator.serviceWorker.getRegistration()
                                 .then((r) => !r || (!r.installing && !r.waiting))""")
            edge.expire()
            for _ in range(2):
                self.browser.get(url)
                if self.wait_for_usable() == build_id(self.site_b):
                    break
                self.wait_for_cache(scope + build_id(self.site_b))
            self.assertEqual(self.wait_for_usable(), build_id(self.site_b), "B within two visits")
            self.wait_for_cache(scope + build_id(self.site_b))
            self.wait_for("return navigator.serviceWorker.controller !== null")
            self.offline(True)
            try:
                self.browser.get(url)
                self.assertEqual(self.wait_for_usable(), build_id(self.site_b), "offline, B")
            finally:
                self.offline(False)
        finally:
            edge.stop()

    def offline(self, on):
        self.edge.offline = on
        super().offline(on)

    def visit(self, url):
        """A visit while the worker's install has its try: where the driver's navigation
        times out (seen once in Firefox), the visitor loads the page again; what the page then
        runs is checked as for any visit."""
        try:
            self.browser.get(url)
        except (RuntimeError, WebDriverException) as e:
            print(f"({self.engine}: the visit timed out, loaded again: {e})", file=sys.stderr)
            self.browser.get(url)

    def wait_for_usable(self):
        """The build of the page once it is done loading; if its core loaded, the page's
        build, its core's and its .wasm's are one."""
        self.wait_for("return document.readyState === 'complete' && "
                      "['loaded', 'failed'].includes(document.documentElement.dataset.core)")
        page = self.js("return new URL(document.querySelector('script[type=module]').src).searchParams.get('v')")
        if self.js("return document.documentElement.dataset.core") == "failed":
            return None
        # The page's own core: the module app.js imported, whose core is loaded once.
        core_build, contact = self.js("""return import(new URL('core.js?v=' + arguments[0], location.href).href)
            .then((m) => m.loadCore().then((core) => [m.BUILD, core.contactAddress]))""", page)
        self.assertEqual(core_build, page, "the core is of the page's build")
        self.assertEqual(contact == self.contact_a, page == build_id(self.site_a), "the .wasm is of the page's build")
        return page

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        html = (cls.site_a / "index.html").read_text()
        cls.contact_a = html.split('id="AboutEmail">Email: ')[1].split("<")[0]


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


class InstallTest(HostTest):
    """Two copies on one origin, in /a/ and /b/: two apps to install, each called by the
    product's name and shown by its screenshots, which no visitor's offline cache holds."""

    @only_in("chromium", why="the app's id and installability are asked of Chromium's DevTools")
    def test_two_copies_are_two_installable_apps(self):
        ids = {}
        for folder in ("/a/", "/b/"):
            with self.subTest(folder=folder):
                self.host.mount(folder, self.site_a)
                self.browser.get(self.host.url + folder)
                self.wait_until_loaded()
                self.wait_for("return navigator.serviceWorker.controller !== null")
                self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
                ids[folder] = self.browser.cdp("Page.getAppId").get("appId")
                answer = self.browser.cdp("Page.getAppManifest")
                manifest = json.loads(answer["data"])
                self.assertEqual((manifest["name"], manifest["short_name"]), ("Sveltara", "Sveltara"))
                self.assertEqual(self.js("return document.querySelector('meta[name=apple-mobile-web-app-title]').content"),
                                 "Sveltara")
                shots = {shot["form_factor"]: shot for shot in manifest["screenshots"]}
                self.assertEqual(sorted(shots), ["narrow", "wide"])
                for form, shot in shots.items():
                    width, height = map(int, shot["sizes"].split("x"))
                    self.assertEqual(width < height, form == "narrow", shot)
                    self.assertEqual(self.image(self.host.url + folder + shot["src"]), [width, height])
                    self.assertNotIn(shot["src"].split("?")[0], [a.split("?")[0] for a in addresses(self.site_a)])
        self.assertEqual(ids, {folder: self.host.url + folder for folder in ids}, "each copy its own app")

    def image(self, url):
        """[width, height] of the image at `url` as the browser decodes it."""
        return self.js("""return new Promise((done) => {
            const img = new Image();
            img.onload = () => done([img.naturalWidth, img.naturalHeight]);
            img.onerror = () => done(null);
            img.src = arguments[0];
          })""", url)


in_every_engine(globals(), (UpdateTest, DeployTest, MixedBuildTest, InstallTest))


if __name__ == "__main__":
    unittest.main(verbosity=2)
