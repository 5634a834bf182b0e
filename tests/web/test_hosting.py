#!/usr/bin/python3
"""The hosting recipes of docs/web.md, tried on the real servers: Debian's nginx and Apache
httpd, each started by the test on a free port of 127.0.0.1 with a configuration made around
the recipe's own text (read out of docs/web.md, so that the two cannot drift apart), serving
the built site in /sveltara/. What a visitor gets: every file's type, caching and security
headers; the page working and a new release arriving (test_update.py's case, in each
engine); and where the page cannot run (a policy without 'wasm-unsafe-eval', no modal
dialog, no WebAssembly; in Chromium), a message instead of a window that does nothing.

Usage: test_hosting.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE); SVELTARA_WEB_ENGINES picks engines, as for test_page.py."""
import http.client
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402
import test_update  # noqa: E402
from harness import in_every_engine  # noqa: E402

DOCS = harness.ROOT / "docs" / "web.md"
FOLDER = "sveltara"  # where the recipes put the site
JS_TYPES = ("text/javascript", "application/javascript")


def recipe(name):
    """The code block after docs/web.md's comment `recipe: NAME`."""
    found = re.search(r"<!-- recipe: " + name + r" -->\n```\w*\n(.*?)\n```", DOCS.read_text(), re.S)
    if not found:
        raise AssertionError(f"docs/web.md has no recipe for {name}")
    return found.group(1)


def fill(text, replacements):
    """text with each (old, new) replaced, every old present exactly once."""
    for old, new in replacements:
        if text.count(old) != 1:
            raise AssertionError(f"the recipe should hold {old!r} once")
        text = text.replace(old, new)
    return text


def page_policy():
    """The Content-Security-Policy of the built page's <meta>."""
    html = (harness.SITE / "index.html").read_text()
    return re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html).group(1)


class _Host:
    """A real server in a folder of its own, on a port no earlier host of the run has had (a
    browser keeps the workers and caches of every origin it has seen). Its root holds
    `sveltara` and any other mount as symbolic links, so that `mount(prefix, folder)` swaps
    what it serves as a release does; `offline = True` stops it, False starts it again."""

    def __init__(self, recipe_edit=None):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix=f"sveltara-{self.name}-"))
        self.root = self.dir / "www"
        self.root.mkdir()
        # The workers run as www-data when started by root.
        for folder in (self.dir, self.root):
            folder.chmod(0o755)
        self.port = harness.fresh_port()
        self.url = f"http://127.0.0.1:{self.port}"
        self.config = self.dir / "server.conf"
        self.process = None
        self._offline = False
        try:
            text = recipe(self.name)
            if recipe_edit:
                text = fill(text, [recipe_edit])
            self.config.write_text(self.configuration(text))
            self.start()
        except (AssertionError, RuntimeError):
            shutil.rmtree(self.dir, ignore_errors=True)
            raise

    def mount(self, prefix, folder):
        link = self.root / prefix.strip("/")
        fresh = link.with_name(link.name + ".new")
        fresh.symlink_to(pathlib.Path(folder).resolve())
        os.replace(fresh, link)

    @property
    def offline(self):
        return self._offline

    @offline.setter
    def offline(self, on):
        if on != self._offline:
            self.halt() if on else self.start()
            self._offline = on

    def start(self):
        self.process = subprocess.Popen(self.command(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        try:
            harness.wait_until(self.listening, 20, what=f"{self.name} to listen")
        except (harness.WaitTimeout, RuntimeError):
            errors = self.errors()
            self.halt()
            raise RuntimeError(f"{self.name} did not start: {errors}") from None

    def listening(self):
        """Whether the server answers on its port; an error once it has ended."""
        if self.process.poll() is not None:
            raise RuntimeError(f"{self.name} ended")
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def halt(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.send_signal(self.stop_signal)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()
        self.process = None

    def errors(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        log = self.dir / "error.log"
        return self.process.stderr.read() + (log.read_text() if log.exists() else "")

    def stop(self):
        self.halt()
        shutil.rmtree(self.dir, ignore_errors=True)


class Nginx(_Host):
    name = "nginx"
    stop_signal = signal.SIGQUIT  # finishes the open answers, then ends

    def command(self):
        return ["/usr/sbin/nginx", "-p", str(self.dir), "-c", str(self.config),
                "-e", str(self.dir / "error.log")]

    def configuration(self, recipe_text):
        d = self.dir
        (d / "temp").mkdir()
        temp = "\n".join(f"    {kind}_temp_path {d / 'temp' / kind};"
                         for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        # As Debian's nginx.conf around a file of conf.d.
        return f"""daemon off;
pid {d / 'nginx.pid'};
error_log {d / 'error.log'};
events {{ worker_connections 64; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
{temp}
{fill(recipe_text, [("listen 80;", f"listen 127.0.0.1:{self.port};"),
                    ("root /var/www/html;", f"root {self.root};")])}
}}
"""


class Apache(_Host):
    name = "apache"
    stop_signal = signal.SIGTERM

    def command(self):
        return ["/usr/sbin/apache2", "-d", str(self.dir), "-f", str(self.config), "-DFOREGROUND"]

    def configuration(self, recipe_text):
        d = self.dir
        modules = "\n".join(f"LoadModule {m}_module /usr/lib/apache2/modules/mod_{m}.so"
                            for m in ("mpm_event", "authz_core", "mime", "dir", "headers"))
        user = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
        # As Debian's apache2.conf with the site's file of conf-enabled.
        return f"""ServerRoot {d}
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile {d / 'apache.pid'}
DefaultRuntimeDir {d}
ErrorLog {d / 'error.log'}
{modules}
{user}TypesConfig /etc/mime.types
DirectoryIndex index.html
DocumentRoot {self.root}
<Directory />
    Require all denied
    AllowOverride None
</Directory>
<Directory {self.root}>
    Options FollowSymLinks
    Require all granted
</Directory>
{recipe_text.replace("/var/www/html", str(self.root))}
"""


SERVERS = (Nginx, Apache)


def get(url, path):
    """(status, headers by lower-case name) of a GET."""
    connection = http.client.HTTPConnection(url.split("//")[1], timeout=10)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        response.read()
        return response.status, {k.lower(): v for k, v in response.getheaders()}
    finally:
        connection.close()


class HeadersTest(unittest.TestCase):
    """What every file of the site goes out with, from each server fed its recipe."""

    def test_every_file_has_its_type_caching_and_policy(self):
        policy = page_policy() + "; frame-ancestors 'none'"
        files = sorted(p.relative_to(harness.SITE).as_posix()
                       for p in harness.SITE.rglob("*") if p.is_file())
        self.assertTrue({"index.html", "sw.js", "manifest.webmanifest"} <= set(files))
        self.assertLessEqual({"sveltara-core.wasm", "styles.css", "stop.svg", "icons/sveltara-32.png"},
                             {re.sub(r"-[0-9a-f]{16}\.", ".", f) for f in files if harness.HASHED.search(f)})
        site = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-site-"))
        try:
            shutil.copytree(harness.SITE, site / "a")
            site.chmod(0o755)
            for server in SERVERS:
                host = server()
                try:
                    host.mount("/" + FOLDER + "/", site / "a")
                    # The folder's own address answers with the page.
                    for file in [""] + files:
                        with self.subTest(server=server.name, file=file or "(the folder)"):
                            self.check_file(host, file, policy)
                finally:
                    host.stop()
        finally:
            shutil.rmtree(site, ignore_errors=True)

    def check_file(self, host, file, policy):
        status, headers = get(host.url, f"/{FOLDER}/{file}")
        self.assertEqual(status, 200)
        suffix = pathlib.PurePath(file or "index.html").suffix
        kind = headers.get("content-type", "").split(";")[0].strip()
        if suffix == ".js":
            self.assertIn(kind, JS_TYPES)
        else:
            self.assertEqual(kind, harness.MIME[suffix])
        self.assertEqual(headers.get("x-content-type-options"), "nosniff")
        self.assertEqual(headers.get("content-security-policy"), policy,
                         "the page's own policy, with frame-ancestors")
        # A file named by its content is kept a year; the page (also by its folder's
        # address), the manifest and the worker's script are looked at anew every time.
        self.assertEqual(headers.get("cache-control"),
                         harness.recommended_cache(pathlib.PurePath(file or "index.html")))
        self.assertIn("etag", headers, "a kept file can be revalidated")


class HostedUpdateTest(test_update.HostTest):
    """test_update.py's release case, with each real server fed its recipe as the host: the
    page works, and version B replaces A within two reloads, offline too."""
    check_update = test_update.UpdateTest.check_update

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site_a.parent.chmod(0o755)  # the versions, read by the servers' workers

    def setUp(self):
        self.hosts = []

    def tearDown(self):
        for host in self.hosts:
            host.stop()

    def test_a_new_release_arrives_through_each_server(self):
        for server in SERVERS:
            with self.subTest(server=server.name):
                self.host = server()
                self.hosts.append(self.host)
                self.check_update(f"/{FOLDER}/", None, "?source=home")
                self.assertEqual(self.js("return document.getElementById('Unsupported').hidden"), True)


class _ChromiumBehindNginx(unittest.TestCase):
    """The built site in a folder of its own, for Chromium behind hosts of a test's making."""

    @classmethod
    def setUpClass(cls):
        cls.browser = harness.browser("chromium")
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-site-"))
        shutil.copytree(harness.SITE, cls.folder / "a")
        cls.folder.chmod(0o755)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def wait_for(self, script):
        harness.wait_until(lambda: self.browser.js(script), test_update.TIMEOUT, what=script)


class PolicyWithoutInlineHashTest(_ChromiumBehindNginx):
    """Behind a host whose policy lacks the hash of the page's inline script (a recipe from
    before it, say), the browser refuses that script: the page's own script then starts the
    core's compile, and the page works all the same."""

    def test_the_core_loads_without_the_inline_script(self):
        inline_hash = re.search(r"'sha256-[^']+' ", page_policy()).group(0)
        host = Nginx(recipe_edit=(inline_hash, ""))
        try:
            host.mount(f"/{FOLDER}/", self.folder / "a")
            self.browser.get(f"{host.url}/{FOLDER}/")
            self.wait_for("return document.documentElement.dataset.core !== undefined")
            self.assertEqual(self.browser.js("return document.documentElement.dataset.core"), "loaded")
            self.assertTrue(self.browser.js("return self.sveltaraWasm === undefined"),
                            "the inline script was refused")
            self.browser.click("ButtonCalcBMI")
            self.wait_for("return document.getElementById('BMIResult').value === '20,2'")
        finally:
            host.stop()


class UnsupportedBrowserTest(_ChromiumBehindNginx):
    """In Chromium, as a browser that lacks what the page needs: the message, no window, and
    no error display over it. (Where nothing lacks, HostedUpdateTest sees no message.)"""

    def test_a_browser_that_cannot_run_the_page_says_so(self):
        # (what is missing, how the recipe is changed, a script run before the page's)
        cases = [
            ("'wasm-unsafe-eval' in the host's policy", ("'wasm-unsafe-eval'", ""), None),
            ("the modal dialog", None, "delete HTMLDialogElement.prototype.showModal"),
            ("WebAssembly", None, "delete window.WebAssembly"),
        ]
        for missing, edit, script in cases:
            with self.subTest(missing=missing):
                host = Nginx(recipe_edit=edit)
                added = None
                try:
                    host.mount(f"/{FOLDER}/", self.folder / "a")
                    if script:
                        added = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument",
                                                 source=script)["identifier"]
                    self.browser.get(f"{host.url}/{FOLDER}/")
                    # Once the core has loaded or failed: no error display may cover the message.
                    self.wait_for("return document.documentElement.dataset.core !== undefined")
                    self.assertEqual(self.browser.js("return document.documentElement.dataset.browser"),
                                     "unsupported")
                    self.assertEqual(self.shown(), {"window": False, "message": True})
                    self.assertFalse(self.browser.js("return document.getElementById('ErrorDisplay').open"))
                    self.assertIn("Safari 16", self.browser.js(
                        "return document.getElementById('Unsupported').innerText"))
                finally:
                    if added:
                        self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=added)
                    host.stop()

    def shown(self):
        """Whether the window and the message take room on the screen."""
        return self.browser.js("""const rendered = (id) => document.getElementById(id).getClientRects().length > 0;
                                  return {window: rendered('Form1'), message: rendered('Unsupported')};""")


in_every_engine(globals(), (HostedUpdateTest,))
_engine_cases = globals()["load_tests"]


def load_tests(loader, tests, pattern):
    suite = unittest.TestSuite([loader.loadTestsFromTestCase(HeadersTest)])
    if "chromium" in harness.ENGINES:
        suite.addTest(loader.loadTestsFromTestCase(PolicyWithoutInlineHashTest))
        suite.addTest(loader.loadTestsFromTestCase(UnsupportedBrowserTest))
    suite.addTest(_engine_cases(loader, tests, pattern))
    return suite


if __name__ == "__main__":
    unittest.main(verbosity=2)
