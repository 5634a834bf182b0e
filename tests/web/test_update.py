#!/usr/bin/python3
"""Updates and offline use of the web page behind a host that caches as the recipes of
docs/web.md say: a year's immutable caching for every file named by its content, the page,
the manifest and the service worker's script revalidated, ETag and Last-Modified answered
with 304. Version A is loaded and cached, the host switches to version B (the same site with
a core rebuilt with another text and a changed page text, published by the build's own
step); after at most two reloads the page is B, offline it is B, and Cache Storage holds B's
files alone. At the site's root and in a sub-folder beside another copy, with and without a
query string. Behind a CDN in the middle of the deploy (a stale page or worker script, edges
that disagree, the page uploaded before its files), no visitor, returning, first-time or
without a worker, ever has a usable page of two builds, and B arrives once the CDN has let
go. In each engine, as test_page.py; and in Chromium, two copies on one origin are two
installable apps.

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
import urllib.error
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
    """The site's host with the recipes' caching headers, ETag and Last-Modified answered
    with 304. Serves nothing until `mount(prefix, folder)` puts `folder` at `prefix` ("/" or
    "/sveltara/"). `url` is the origin, without the slash."""

    def __init__(self):
        super().__init__(folder=None, validators=True, cache=harness.recommended_cache)
        self.url = self.origin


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
        path = self.path.split("?")[0]
        name = path.rsplit("/", 1)[-1] or "index.html"
        with edge.lock:
            held = edge.held is all or name in edge.held
            edge.turn = not edge.turn
            answer = edge.store.get(path) if held and not (edge.disagree and edge.turn) else None
        if name == "sw.js" and edge.no_worker:
            answer = (404, {}, b"")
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
                    edge.store.setdefault(path, answer)
        status, headers, body = answer
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Edge:
    """A CDN in front of `origin` (a host's URL) that keys its copies by path alone: it
    keeps its first answer for the files named in `held` (or for every file: `all`) and gives
    it to every request, no-cache and reload ones too, until `expire()`, when the host is
    consistent again; all else goes to the origin. `disagree`: every other request goes to
    the origin all the same, as two edges answering in turn, one stale. `no_worker`: the
    worker's script is never there (a visitor whose browser keeps no worker)."""

    def __init__(self, origin, held, disagree=False, no_worker=False):
        self.origin = urllib.parse.urlsplit(origin)
        self.held = held if held is all else set(held)
        self.disagree, self.no_worker = disagree, no_worker
        self.turn = False
        self.store = {}
        self.offline = False
        self.lock = threading.Lock()
        self.httpd, self.url = harness.serve(_EdgeHandler, edge=self)

    def expire(self):
        with self.lock:
            self.held = set()
            self.store.clear()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def build_id(site):
    text = (pathlib.Path(site) / "sw.js").read_text()
    return text.split("const BUILD = '")[1].split("'")[0]


addresses = harness.worker_files


# The site as its sources name its files, which the build publishes as build-web/site, and
# the core of the next release: the build's second core, rebuilt with another text.
UNHASHED = harness.SITE.parent / "site-unhashed"
CORE_B = harness.SITE.parent / "core-variant"


def make_version_b(folder):
    """The assembled site with the other core and a changed text, published by the build's
    own step into `folder`."""
    assembled = folder.with_name(folder.name + "-unhashed")
    shutil.copytree(UNHASHED, assembled)
    # The page's script holds the loader, the same for both cores: only the .wasm differs.
    loader = "sveltara-core.js"
    assert (CORE_B / loader).read_bytes() == (UNHASHED.parent / "core" / loader).read_bytes()
    shutil.copy(CORE_B / "sveltara-core.wasm", assembled / "sveltara-core.wasm")
    index = assembled / "index.html"
    html = index.read_text()
    assert f">{TEXT_A}<" in html
    index.write_text(html.replace(f">{TEXT_A}<", f">{TEXT_B}<"))
    subprocess.run(["node", str(harness.ROOT / "web" / "hash_site.mjs"), str(assembled), str(folder)],
                   check=True)


@functools.cache
def versions():
    """The folders of the versions as a host may hold them, made once for every class and
    engine (none changes them), removed at the end: A; B alone; B over A (uploaded beside A's
    files, as most deploys leave them); and B's page, worker and manifest over A, uploaded
    before B's other files."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-versions-"))
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    a, b = folder / "a", folder / "b"
    shutil.copytree(harness.SITE, a)
    make_version_b(b)
    assert build_id(a) != build_id(b)
    # Every file on the way from the page to the .wasm is another in B.
    for name in ("app-", "sveltara-core-"):
        ours = {f for f in addresses(a) if f.startswith(name)}
        assert ours and ours.isdisjoint(addresses(b)), name
    over, page_first = folder / "b-over-a", folder / "b-page-first"
    shutil.copytree(a, over)
    shutil.copytree(b, over, dirs_exist_ok=True)
    shutil.copytree(a, page_first)
    for name in ("index.html", "sw.js", "manifest.webmanifest"):
        shutil.copy(b / name, page_first / name)
    return {"a": a, "b": b, "b over a": over, "b's page first": page_first}


class HostTest(unittest.TestCase):
    """Versions A and B of the site, and a caching host of its own for every test: a new
    origin, which no worker or cache of an earlier test answers, in the class's engine's
    browser (shared by the tests of the engine)."""
    engine = None  # set in each engine's copy of the class

    @classmethod
    def setUpClass(cls):
        cls.versions = versions()
        cls.site_a, cls.site_b = cls.versions["a"], cls.versions["b"]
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
    """A deploy of B behind a CDN that keeps some of A's answers for a while, even to
    no-cache and reload requests: whenever the page is usable, its HTML, every script and the
    .wasm are of one build; B arrives within two visits once the CDN lets go, and offline the
    page is B. With every name but the page's, the worker's and the manifest's carrying its
    content, what can go wrong is a stale page or worker script, or a page whose files are
    not there yet (then an error, never a mix)."""
    PAGE, WORKER = ("index.html",), ("sw.js",)

    def test_a_cdn_in_the_middle_of_a_deploy_never_mixes_builds(self):
        # (what the CDN keeps of A, whether two edges answer in turn, the visitor, what the
        # host holds during the deploy and after)
        cases = [(self.PAGE, False, "returning", "b over a"), (self.PAGE, False, "first-time", "b over a"),
                 (self.PAGE, False, "without a worker", "b over a"),
                 (self.WORKER, False, "returning", "b over a"), (self.WORKER, False, "first-time", "b over a"),
                 (all, True, "returning", "b"), (all, True, "without a worker", "b"),
                 ((), False, "first-time", "b's page first"), ((), False, "returning", "b's page first")]
        for held, disagree, visitor, host in cases:
            with self.subTest(held=held if held is all else held or "nothing", disagree=disagree,
                              visitor=visitor, host=host):
                self.check_deploy(held, disagree, visitor, self.versions[host])
                self.host.stop()
                self.host = CachingHost()

    def check_deploy(self, held, disagree, visitor, first):
        """The deploy through an Edge in front of the host, which serves A, then `first`,
        then B over A once the CDN lets go."""
        self.host.mount("/", self.site_a)
        edge = self.edge = Edge(self.host.url, held, disagree, no_worker=visitor == "without a worker")
        worker = visitor != "without a worker"
        try:
            url = edge.url + "/"
            scope = f"sveltara {url} "
            if visitor == "returning":
                self.browser.get(url)
                self.assertEqual(self.wait_for_usable(), "a")
                self.wait_for_cache(scope + build_id(self.site_a))
            else:  # someone else's visit left A's files with the CDN
                for address in addresses(self.site_a) + ["sw.js"]:
                    try:
                        urllib.request.urlopen(urllib.parse.urljoin(url, address), timeout=TIMEOUT).read()
                    except urllib.error.HTTPError:  # the worker's script, to the visitor without one
                        pass
            self.host.mount("/", first)
            for _ in range(3):
                self.visit(url)
                self.wait_for_usable()
                # A while, as a person reads: the browser looks for a new worker, whose
                # install has its try.
                self.js("""return navigator.serviceWorker.getRegistration()
                             .then((r) => r && r.update().catch(() => {})).then(() => true)""")
                self.wait_for("""return navigator.serviceWorker.getRegistration()
                                 .then((r) => !r || (!r.installing && !r.waiting))""")
            self.host.mount("/", self.versions["b over a"])
            edge.expire()
            for _ in range(2):
                self.browser.get(url)
                if self.wait_for_usable() == "b":
                    break
                if worker:
                    self.wait_for_cache(scope + build_id(self.site_b))
            self.assertEqual(self.wait_for_usable(), "b", "B within two visits")
            if not worker:
                self.assertFalse(self.js("return navigator.serviceWorker.getRegistration().then((r) => !!r)"))
                return
            self.wait_for_cache(scope + build_id(self.site_b))
            self.wait_for("return navigator.serviceWorker.controller !== null")
            self.offline(True)
            try:
                self.browser.get(url)
                self.assertEqual(self.wait_for_usable(), "b", "offline, B")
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
        """The build of the page once it is done loading ("a" or "b", by its HTML's text), or
        None where it shows an error instead; if it is usable, every file it loaded is of
        that build and its core is that build's .wasm."""
        self.wait_for("return document.readyState === 'complete' && "
                      "['loaded', 'failed'].includes(document.documentElement.dataset.core)")
        if self.js("return document.documentElement.dataset.core") == "failed":
            self.assertFalse(self.js("""return document.getElementById('Form1').checkVisibility() &&
                                          !document.getElementById('ErrorDisplay').open"""),
                             "a page that failed shows a message")
            return None
        build = {TEXT_A: "a", TEXT_B: "b"}[self.about_text()]
        site = self.site_a if build == "a" else self.site_b
        # The core as the page loaded it: importing the page's module again gives the same one.
        loaded, contact = self.js("""const app = document.querySelector('script[type=module][src^="app-"]');
            return import(app.src).then((m) => m.core).then((c) => [
              performance.getEntriesByType('resource').map((e) => e.name), c.contactAddress])""")
        base = self.js("return location.href").split("?")[0]
        files = {urllib.parse.urljoin(base, a) for a in addresses(site)}
        # WebKit lists the worker's script among them too: the worker's build is its cache's.
        self.assertLessEqual({u for u in loaded if u.startswith(base)} - {base + "sw.js"}, files,
                             f"every file the page loaded is of build {build}")
        # B's core is linked with another contact text than the one its page shows.
        self.assertEqual(contact == self.contact_a, build == "a", f"the .wasm is of build {build}")
        return build

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        html = (cls.site_a / "index.html").read_text()
        cls.contact_a = html.split('id="AboutEmail">Email: ')[1].split("<")[0]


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


in_every_engine(globals(), (UpdateTest, DeployTest, InstallTest))


if __name__ == "__main__":
    unittest.main(verbosity=2)
