"""What the browser tests and the benchmarks share: the site served on 127.0.0.1 by a host
each test configures (SiteServer), waiting for a condition (wait_until) and for a download,
the golden reports, the window's description (WINDOW), PageTest with the machinery that runs its cases in every engine
(in_every_engine, only_in), and the three browser engines behind one small interface:

- Chromium: headless, through chromedriver (selenium);
- Firefox ESR: headless, through its built-in WebDriver BiDi, by puppeteer-core in
  firefox_driver.mjs (geckodriver is not packaged);
- WebKitGTK: MiniBrowser in automation mode through WebKitWebDriver (selenium), on a
  private Xvfb; its language is the process's C locale.

Every browser has: engine, downloads (its download folder), get(url), reload() (as a person
reloads: done when the page has loaded again), js(script, *args) (a
function body with `arguments`, as selenium's execute_script; a returned promise is
awaited), click(selector), keys(selector or None for the focused element, *keys) (selenium's
Keys), choose(selector, option text), viewport(width, height, scale) (a screen of that
size; without arguments the window's own again; not in WebKit), screenshot(path), quit().
Chromium also has driver and cdp(). A selector is a CSS selector or an element's id."""
import atexit
import email.utils
import gzip
import hashlib
import http.server
import json
import os
import pathlib
import re
import shutil
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("SVELTARA_WEB_SITE", ROOT / "build-web" / "site"))
NPM = pathlib.Path(os.environ.get("SVELTARA_NPM", ROOT / "build-web" / "npm"))
AXE = pathlib.Path(os.environ.get("SVELTARA_AXE", NPM / "node_modules" / "axe-core" / "axe.min.js"))
# Locales built for WebKit, kept between runs (building one takes seconds).
LOCALES = pathlib.Path(os.environ.get("SVELTARA_LOCALES", ROOT / "build-web" / "locale"))
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"

ALL_ENGINES = ("chromium", "firefox", "webkit")
# SVELTARA_WEB_ENGINES="firefox" (or several, space-separated) runs those engines only.
ENGINES = tuple(os.environ.get("SVELTARA_WEB_ENGINES", " ".join(ALL_ENGINES)).split())
if set(ENGINES) - set(ALL_ENGINES):
    sys.exit(f"SVELTARA_WEB_ENGINES: engines are {', '.join(ALL_ENGINES)}")

# A file named by its content, as web/hash_site.mjs publishes it (name-<hash>.ext).
HASHED = re.compile(r"-[0-9a-f]{16}\.[a-z]+$")


def recommended_cache(file):
    """The Cache-Control of docs/web.md's hosting recipes for `file` (a path): a year for a
    file named by its content, which never changes; the page, the manifest and the worker's
    script, whose names stay from release to release, looked at anew every time."""
    return "public, max-age=31536000, immutable" if HASHED.search(file.name) else "no-cache"


def worker_files(site):
    """Every address the site's service worker caches, as the build listed it in sw.js."""
    text = (pathlib.Path(site) / "sw.js").read_text()
    return json.loads("[" + text.split("const FILES = [")[1].split("];")[0].replace("'", '"') + "]")


# The types a static host must give the site's files; .wasm needs its own for streaming
# compilation and .webmanifest for the manifest.
MIME = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
        ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
        ".html": "text/html", ".svg": "image/svg+xml", ".png": "image/png"}

TIMEOUT = 20  # s, for anything a test waits for

# The window at start as both front ends show it, stated once (the desktop's tests read it
# too): its pages, their controls and keyboard order. WINDOW_CONTROLS: (page number from 1,
# control) for every control.
WINDOW = json.loads((ROOT / "tests" / "window.json").read_text(encoding="utf-8"))
WINDOW_CONTROLS = [(number, control) for number, page in enumerate(WINDOW["pages"], 1)
                   for control in page["controls"]]
WINDOW_BOXES = [(number, control) for number, control in WINDOW_CONTROLS if "typedLimit" in control]


def desktop_geometry():
    """What the page shows of the form at a desktop's size, as test_access.py and
    test_phone.py measure it: the window's width (the client area in a 3 px frame), the page
    control's size, EnterWeight's place inside the page's 1 px frame and its size."""
    control = WINDOW["pageControl"]["geometry"]
    weight = next(c["geometry"] for _, c in WINDOW_CONTROLS if c["name"] == "EnterWeight")
    return [WINDOW["client"]["width"] + 6, control[2:], weight[0] + 1, weight[1] + 1, weight[2:]]
POLL = 0.02   # s between looks: each look is a round trip through the page's own thread


class WaitTimeout(AssertionError):
    """A condition that never came: a test's failure, not its error."""


def wait_until(condition, timeout=TIMEOUT, retry=(), what=None):
    """condition()'s first true value, looked at until `timeout` s have passed. An exception
    of a type in `retry` counts as a false value (and is named if the time runs out)."""
    deadline = time.monotonic() + timeout
    while True:
        error = None
        try:
            result = condition()
        except retry as e:
            result, error = None, e
        if result:
            return result
        if time.monotonic() > deadline:
            raise WaitTimeout(f"waited {timeout} s in vain for: {what or condition}"
                              + (f" ({error})" if error else ""))
        time.sleep(POLL)


# What a browser writes while a download is under way: Chromium's file, and Firefox's,
# which also puts an empty file of the final name beside it at the start.
_PARTIAL = (".crdownload", ".part")


def downloaded_files(folder):
    """The files in `folder` that are downloads (a browser's partial files left out)."""
    return {p for p in pathlib.Path(folder).iterdir()
            if not p.name.startswith(".") and p.suffix not in _PARTIAL}


def wait_for_download(folder, before, timeout=TIMEOUT):
    """The path of the one file in `folder` that is not in `before`, once it is whole: no
    partial file is left and its size has held between two looks."""
    seen = {}

    def whole():
        if any(p.suffix in _PARTIAL for p in pathlib.Path(folder).iterdir()):
            return None
        new = downloaded_files(folder) - before
        if len(new) != 1:
            return None
        path = next(iter(new))
        size = path.stat().st_size
        settled = size > 0 and seen.get(path) == size
        seen[path] = size
        return path if settled else None

    return wait_until(whole, timeout, retry=(FileNotFoundError,),
                      what=f"a download into {folder}")


# The reports as saved, and the date the golden files hold in them.
GOLDEN = ROOT / "tests" / "report" / "golden"
GOLDEN_DATE = b"12/14/2024"


def golden(name, date):
    """The golden report `name` with `date` (as the page writes it) for its date."""
    return (GOLDEN / name).read_bytes().replace(GOLDEN_DATE, date.encode())


def us_date(day):
    return f"{day.month}/{day.day}/{day.year}"


# The index of the band row shown as the BMI's, or -1.
SELECTED_BAND_JS = """return [...document.querySelectorAll('#BandRows tr')]
    .findIndex(r => r.getAttribute('aria-selected') === 'true')"""


class Handler(http.server.BaseHTTPRequestHandler):
    """A static host's answers for SiteServer: the file for a path or 404, a folder's address
    without its slash sent on with one, the type by the file's suffix."""
    # Connections kept open between requests, as any real host does: without, every file
    # costs a new connection and thread, which on a busy machine weighs on a page of many
    # small files far more than a host would.
    protocol_version = "HTTP/1.1"
    # Small answers sent at once, not held back for the next (about 40 ms each in WebKit).
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        host = self.server.host
        if host.offline:  # as a dropped network: no answer at all
            self.close_connection = True
            return
        if self.headers.get("Sec-Fetch-Mode") == "navigate":
            host.navigations.append(self.path)
        path = urllib.parse.unquote(self.path.split("?")[0])
        # A held .wasm waits (at most a minute) until released: the core loads late.
        gate = host.wasm_gate
        if gate is not None and path.endswith(".wasm"):
            gate.wait(60)
        file = host.file_for(path)
        if file is None:
            if not path.endswith("/") and host.file_for(path + "/") is not None:
                self.send_response(301)
                self.send_header("Location", path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_error(404)
            return
        data, packed, etag = host.contents(file)
        self.send_response(200 if not host.validators or not self.fresh(file, etag) else 304)
        self.send_header("Cache-Control", host.cache(file))
        if host.validators:
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(int(file.stat().st_mtime),
                                                                     usegmt=True))
            if self.fresh(file, etag):
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        self.send_header("Content-Type", host.types.get(file.suffix, "application/octet-stream"))
        if packed is not None:
            self.send_header("Vary", "Accept-Encoding")
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                data = packed
                self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def fresh(self, file, etag):
        """Whether the browser's conditional request names what it has already."""
        inm = self.headers.get("If-None-Match")
        if inm is not None:
            return inm == etag
        ims = self.headers.get("If-Modified-Since")
        return ims is not None and (email.utils.parsedate_to_datetime(ims).timestamp()
                                    >= int(file.stat().st_mtime))


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # The browser drops kept-open connections when it leaves a page: no error.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


_PORTS_USED = set()


def serve(handler, **attributes):
    """A threaded server of `handler` running on 127.0.0.1 on a port no host of this run has
    served on before (the browser keeps the workers and caches of every origin it has seen),
    with `attributes` set on it for the handler; returns it and its origin."""
    while True:
        httpd = _Server(("127.0.0.1", 0), handler)
        if httpd.server_address[1] not in _PORTS_USED:
            break
        httpd.server_close()
    _PORTS_USED.add(httpd.server_address[1])
    for name, value in attributes.items():
        setattr(httpd, name, value)
    # Stopping waits for the server's next look at its shutdown flag.
    threading.Thread(target=httpd.serve_forever, args=(0.02,), daemon=True).start()
    return httpd, f"http://127.0.0.1:{httpd.server_address[1]}"


def fresh_port():
    """A free port on 127.0.0.1 that no host of this run has served on before (the browser
    keeps the workers and caches of every origin it has seen)."""
    while True:
        port = _free_port()
        if port not in _PORTS_USED:
            _PORTS_USED.add(port)
            return port


class SiteServer:
    """Serves `folder` on 127.0.0.1 at a free port until stopped, at `url`; mount() serves
    more folders at path prefixes. A port never serves twice in a run: the browser keeps the
    workers and caches of every origin it has seen. How it answers, by default as in a test
    (every load reaches the server or the service worker, never the HTTP cache):
    - cache(file): the Cache-Control header for that file;
    - validators: ETag and Last-Modified sent, and a conditional request answered 304;
    - compressed: the suffixes of the files sent gzip'ed to a browser that accepts it;
    - types: types by suffix over MIME's.
    `offline` set: no request is answered. `navigations` lists the addresses of the
    browser's page loads."""

    def __init__(self, folder=SITE, cache=lambda file: "no-store", validators=False,
                 compressed=(), types=None):
        self.cache, self.validators, self.compressed = cache, validators, frozenset(compressed)
        self.types = {**MIME, **(types or {})}
        self.mounts = {}
        self.offline = False
        self.navigations = []
        self.wasm_gate = None
        self.lock = threading.Lock()
        self._contents = {}
        if folder is not None:
            self.mount("/", folder)
        self.httpd, self.origin = serve(Handler, host=self)
        self.url = self.origin + "/"

    def mount(self, prefix, folder):
        """Serves `folder` at `prefix` ("/" or such as "/sveltara/") from now on."""
        with self.lock:
            self.mounts[prefix] = pathlib.Path(folder).resolve()

    def file_for(self, path):
        """The file that answers `path`, or None."""
        with self.lock:
            prefix = max((p for p in self.mounts if path.startswith(p)), key=len, default=None)
            if prefix is None:
                return None
            return self.file_in(self.mounts[prefix], path[len(prefix):])

    @staticmethod
    def file_in(folder, rel):
        """`rel` (a folder: its index.html) in `folder`, never outside it; or None."""
        file = (pathlib.Path(folder) / rel).resolve()
        if rel == "" or rel.endswith("/"):
            file = file / "index.html"
        return file if file.is_file() and pathlib.Path(folder).resolve() in file.parents else None

    def contents(self, file):
        """(bytes, gzip'ed bytes or None, ETag) of `file`, read once while it is unchanged."""
        stat = file.stat()
        key = (file, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            if key not in self._contents:
                data = file.read_bytes()
                packed = (gzip.compress(data, 9, mtime=0) if file.suffix in self.compressed else None)
                etag = '"' + hashlib.sha256(data).hexdigest()[:20] + '"'
                self._contents[key] = data, packed, etag
            return self._contents[key]

    def hold_wasm(self):
        """Answers no request for a .wasm file until release_wasm()."""
        self.wasm_gate = threading.Event()

    def release_wasm(self):
        gate, self.wasm_gate = self.wasm_gate, None
        if gate is not None:
            gate.set()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def _selector(target):
    return target if any(c in target for c in "#.[ >:") else "#" + target


class _Selenium:
    """What Chromium and WebKit share: selenium's WebDriver."""

    def get(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, target):
        return self.driver.find_element(By.CSS_SELECTOR, _selector(target))

    def click(self, target):
        self.element(target).click()

    def keys(self, target, *keys):
        element = self.driver.switch_to.active_element if target is None else self.element(target)
        element.send_keys(*keys)

    def choose(self, target, text):
        Select(self.element(target)).select_by_visible_text(text)

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))


class Browser(_Selenium):
    """Headless Chromium with a fresh profile and its own download folder. `language`
    sets the browser's language (navigator.language and Accept-Language); with `page_load`
    "eager" a load is done when the document is parsed and its scripts have run, without
    waiting for what it still fetches."""
    engine = "chromium"

    def __init__(self, language="en-US", width=800, height=600, page_load="normal"):
        self.profile = tempfile.mkdtemp(prefix="sveltara-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="sveltara-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        options.page_load_strategy = page_load
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                     f"--lang={language}", f"--window-size={width},{height}"):
            options.add_argument(flag)
        options.add_experimental_option("prefs", {
            "intl.accept_languages": language,
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False,
            # Several saves in a row are several downloads; the page must not be stopped.
            "profile.default_content_setting_values.automatic_downloads": 1,
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(60)
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def viewport(self, width=None, height=None, scale=1):
        """A phone's screen (touch aside); without a size, the window's own again."""
        if width is None:
            self.cdp("Emulation.clearDeviceMetricsOverride")
        else:
            self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=scale, mobile=True)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)


class Firefox:
    """Headless Firefox ESR through firefox_driver.mjs, one JSON line per command."""
    engine = "firefox"

    def __init__(self, language="en-US", page_load="normal"):
        self.page_load = page_load  # per load in Firefox: browser() sets it for each user
        self.downloads = tempfile.mkdtemp(prefix="sveltara-downloads-")
        settings = json.dumps({"language": language, "downloads": self.downloads})
        self.process = subprocess.Popen(
            ["node", str(pathlib.Path(__file__).with_name("firefox_driver.mjs")), str(NPM), settings],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def _send(self, op, **fields):
        self.process.stdin.write(json.dumps({"op": op, **fields}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"the Firefox driver ended (exit {self.process.wait()})")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox, {op}: {answer['error']}")
        return answer["ok"]

    def get(self, url):
        self._send("get", url=url, pageLoad=self.page_load)

    def reload(self):
        self._send("reload", pageLoad=self.page_load)

    def js(self, script, *args):
        return self._send("js", script=script, args=list(args))

    def click(self, target):
        self._send("click", selector=_selector(target))

    def keys(self, target, *keys):
        self._send("keys", selector=target and _selector(target), keys=list(keys))

    def choose(self, target, text):
        self._send("choose", selector=_selector(target), text=text)

    def viewport(self, width=None, height=None, scale=1):
        self._send("viewport", width=width, height=height, scale=scale)

    def screenshot(self, path):
        self._send("screenshot", file=str(path))

    def quit(self):
        try:
            if self.process.poll() is None:
                self._send("quit")
            self.process.wait(timeout=30)
        except (RuntimeError, OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        finally:
            shutil.rmtree(self.downloads, ignore_errors=True)


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _locale(language):
    """A folder for LOCPATH holding language's UTF-8 locale (en-US: en_US.UTF-8). It is made
    aside and renamed into place whole: test files run side by side, and a browser that
    found a half-written locale fell back to English."""
    name = language.replace("-", "_") + ".UTF-8"
    target = LOCALES / name
    if not target.is_dir():
        LOCALES.mkdir(parents=True, exist_ok=True)
        aside = pathlib.Path(tempfile.mkdtemp(prefix=f".{name}.", dir=LOCALES))
        try:
            subprocess.run(["localedef", "-i", language.replace("-", "_"), "-f", "UTF-8",
                            str(aside / name)], check=True)
            try:
                os.rename(aside / name, target)
            except OSError:
                if not target.is_dir():  # else another test file put its own there first
                    raise
        finally:
            shutil.rmtree(aside, ignore_errors=True)
    return name


class _Xvfb:
    """One private X server for every WebKit browser of the run."""
    process = display = None

    @classmethod
    def display_name(cls):
        if cls.process is None:
            sys.path.insert(0, str(ROOT / "tests" / "smoke"))
            import xserver
            cls.process, cls.display = xserver.start_xvfb()
            if cls.process is None:
                raise RuntimeError("Xvfb did not start")
        return cls.display

    @classmethod
    def stop(cls):
        if cls.process is not None:
            import xserver
            xserver.stop(cls.process)
            cls.process = cls.display = None


class WebKit(_Selenium):
    """MiniBrowser (WebKitGTK) in automation mode through WebKitWebDriver on 127.0.0.1, on
    the private X server, with its own home and download folder; its language is the
    process's locale."""
    engine = "webkit"

    def __init__(self, language="en-US", page_load="normal"):
        self.home = tempfile.mkdtemp(prefix="sveltara-webkit-")
        self.downloads = os.path.join(self.home, "downloads")
        os.makedirs(os.path.join(self.home, ".config"))
        os.makedirs(self.downloads)
        # MiniBrowser saves into the desktop's download folder.
        pathlib.Path(self.home, ".config", "user-dirs.dirs").write_text(
            f'XDG_DOWNLOAD_DIR="{self.downloads}"\n')
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
               "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
               "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
               "DISPLAY": _Xvfb.display_name(), "LOCPATH": str(LOCALES),
               "LC_ALL": _locale(language), "NO_AT_BRIDGE": "1"}
        port = _free_port()
        self.service = subprocess.Popen([WEBKITDRIVER, f"--port={port}", "--host=127.0.0.1"],
                                        env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        # Always "normal": with "eager", a command that arrives between DOMContentLoaded and
        # the load event waits for a DOMContentLoaded that has passed, until the page-load
        # timeout (five minutes). The page's .wasm is a fetch(), which holds no load event,
        # so a held .wasm still arrives after a load is done.
        options.page_load_strategy = "normal"
        url = f"http://127.0.0.1:{port}"
        def listening():
            if self.service.poll() is not None:
                raise RuntimeError("WebKitWebDriver ended")
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True

        try:
            wait_until(listening, 20, retry=(OSError,), what="WebKitWebDriver")
        except (RuntimeError, WaitTimeout):
            self.quit()
            raise RuntimeError("WebKitWebDriver did not start")
        try:
            self.driver = webdriver.Remote(command_executor=url, options=options)
            self.driver.set_script_timeout(60)
        except Exception:
            self.quit()
            raise

    def viewport(self, width=None, height=None, scale=1):
        raise NotImplementedError("MiniBrowser's window is no narrower than its toolbar")

    def quit(self):
        try:
            if hasattr(self, "driver"):
                self.driver.quit()
        finally:
            self.service.terminate()
            try:
                self.service.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.service.kill()
                self.service.wait()
            shutil.rmtree(self.home, ignore_errors=True)


_ENGINE_CLASSES = {"chromium": Browser, "firefox": Firefox, "webkit": WebKit}
_open = {}


def browser(engine, language="en-US", page_load="normal"):
    """A browser of `engine` shared by every test that asks for the same language and page
    load; the other engines' browsers are closed first, so that one engine runs at a time."""
    for key in [k for k in _open if k[0] != engine]:
        _open.pop(key).quit()
    # Firefox waits or not at each load, and WebKit always waits (see WebKit), so one
    # browser serves both kinds.
    key = (engine, language, page_load if engine == "chromium" else None)
    if key not in _open:
        _open[key] = _ENGINE_CLASSES[engine](language=language, page_load=page_load)
    _open[key].page_load = page_load
    return _open[key]


def quit_browsers():
    """Closes every shared browser, and the X server once no browser uses it."""
    while _open:
        _open.popitem()[1].quit()
    _Xvfb.stop()


atexit.register(quit_browsers)


# -- the engine machinery of the browser tests -------------------------------------------

def only_in(*engines, why):
    """Marks a case that the other engines cannot run, and why."""
    def mark(test):
        test.only_in = engines, why
        return test
    return mark


class PageTest(unittest.TestCase):
    """One server for a class (its own origin, so no service worker of another class
    answers), and a browser of the class's engine shared with the classes of the same
    language and page load; every test loads the page afresh and waits until the core has
    loaded, so that a click's result is there when the click returns."""
    engine = None  # set in each engine's copy of the class (in_every_engine)
    language = "en-US"
    page_load = "normal"

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer()
        cls.browser = browser(cls.engine, cls.language, cls.page_load)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.open()

    # -- helpers ---------------------------------------------------------------------
    def open(self):
        self.browser.get(self.server.url)
        self.wait_for("return document.documentElement.dataset.core === 'loaded'")

    def wait_for(self, script, *args, timeout=TIMEOUT):
        return wait_until(lambda: self.js(script, *args), timeout, what=script)

    def value(self, id_):
        return self.js("return document.getElementById(arguments[0]).value", id_)

    def text(self, id_):
        return self.js("return document.getElementById(arguments[0]).innerText.trim()", id_)

    def attribute(self, id_, name):
        return self.js("return document.getElementById(arguments[0]).getAttribute(arguments[1])",
                       id_, name)

    def active(self):
        return self.js("return document.activeElement.id")

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def click(self, target):
        self.browser.click(target)

    def keys(self, target, *keys):
        """Keys into target (an id or a selector), focused first; None: the focused element."""
        self.browser.keys(target, *keys)

    def tab(self, number):
        self.click(f"Tab{number}")

    def type_into(self, id_, text):
        self.click(id_)
        self.keys(id_, Keys.CONTROL, "a")
        self.keys(id_, Keys.DELETE)
        if text:  # WebKitWebDriver refuses to send no keys
            self.keys(id_, text)

    def downloads(self):
        return downloaded_files(self.browser.downloads)

    def chosen_type(self):
        return self.js("""const s = document.getElementById('SaveFileType');
                          return s.options[s.selectedIndex].textContent""")

    def selected_band(self):
        return self.js(SELECTED_BAND_JS)

    def error_shown(self):
        """The error display as (caption, message, button texts), or None when closed."""
        return self.js("""const d = document.getElementById('ErrorDisplay');
            if (!d.open) return null;
            return [d.querySelector('h2').textContent, document.getElementById('ErrorText').textContent,
                    [...d.querySelectorAll('button')].map(b => b.textContent)];""")

    def close_error(self):
        if self.engine == "firefox":
            # Firefox driven through WebDriver BiDi delivers Enter to the button (trusted
            # keydown and keypress) but does not press it; a click is the same button.
            self.click("ErrorOk")
        else:
            self.keys("ErrorOk", Keys.ENTER)
        self.wait_for("return !document.getElementById('ErrorDisplay').open")

    def save(self, name, type_text, cancel=False):
        """Saves through the save dialog; returns the downloaded file's path and bytes."""
        before = self.downloads()
        self.tab(2)
        self.click("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.assertEqual(self.value("SaveFileName"), "", "the name box starts empty")
        self.browser.choose("SaveFileType", type_text)
        self.keys("SaveFileName", name)
        self.click("SaveCancel" if cancel else "SaveConfirm")
        self.wait_for("return !document.getElementById('SaveDialog1').open")
        if cancel:
            time.sleep(0.5)
            self.assertEqual(self.downloads(), before)
            return None, None
        path = wait_for_download(self.browser.downloads, before)
        return path, path.read_bytes()

    def golden(self, name, date):
        return golden(name, date)


ENGINE_NAMES = {"chromium": "Chromium", "firefox": "Firefox", "webkit": "WebKit"}


def _engine_class(case, engine):
    """case's copy for engine, its cases for other engines skipped with their reason."""
    skips = {}
    for name in dir(case):
        marked = getattr(getattr(case, name), "only_in", None)
        if marked and engine not in marked[0]:
            skips[name] = unittest.skip(f"not in {ENGINE_NAMES[engine]}: {marked[1]}")(getattr(case, name))
    return type(ENGINE_NAMES[engine] + case.__name__, (case,),
                {"engine": engine, "__module__": case.__module__, **skips})


def in_every_engine(module, cases):
    """Gives `module` each case's copy for every engine run, and the unittest hooks that run
    them one engine after the other (its browsers closed before the next engine starts)."""
    copies = [_engine_class(case, engine) for engine in ENGINES for case in cases]
    module.update((c.__name__, c) for c in copies)
    module["load_tests"] = lambda loader, tests, pattern: unittest.TestSuite(
        loader.loadTestsFromTestCase(c) for c in copies)
    module["tearDownModule"] = quit_browsers
