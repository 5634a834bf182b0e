"""What the browser tests and the benchmarks share: the site served on 127.0.0.1, and the
three browser engines behind one small interface:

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
import functools
import http.server
import json
import os
import pathlib
import shutil
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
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

# The types a static host must give the site's files; .wasm needs its own for streaming
# compilation and .webmanifest for the manifest.
MIME = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
        ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
        ".html": "text/html", ".svg": "image/svg+xml", ".png": "image/png"}


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **MIME}
    # Connections kept open between requests, as any real host does: without, every file
    # costs a new connection and thread, which on a busy machine weighs on a page of many
    # small files far more than a host would.
    protocol_version = "HTTP/1.1"
    # Small answers sent at once, not held back for the next (about 40 ms each in WebKit).
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def do_GET(self):
        # A held .wasm waits (at most a minute) until released: the core loads late.
        gate = self.server.wasm_gate
        if gate is not None and self.path.split("?")[0].endswith(".wasm"):
            gate.wait(60)
        super().do_GET()

    def end_headers(self):
        # Every load in a test reaches the server or the service worker, never the HTTP cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    wasm_gate = None

    def handle_error(self, request, client_address):
        # The browser drops kept-open connections when it leaves a page: no error.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    """Serves `folder` on 127.0.0.1 at a free port until stopped."""

    def __init__(self, folder=SITE):
        handler = functools.partial(_Handler, directory=str(folder))
        self.httpd = _Server(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def hold_wasm(self):
        """Answers no request for a .wasm file until release_wasm()."""
        self.httpd.wasm_gate = threading.Event()

    def release_wasm(self):
        gate, self.httpd.wasm_gate = self.httpd.wasm_gate, None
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
    """A folder for LOCPATH holding language's UTF-8 locale (en-US: en_US.UTF-8)."""
    name = language.replace("-", "_") + ".UTF-8"
    if not (LOCALES / name).is_dir():
        LOCALES.mkdir(parents=True, exist_ok=True)
        subprocess.run(["localedef", "-i", language.replace("-", "_"), "-f", "UTF-8",
                        str(LOCALES / name)], check=True)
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
        # timeout (five minutes). WebKit does not hold the load event for a preloaded fetch,
        # so a held .wasm still arrives after a load is done, as "eager" gives elsewhere.
        options.page_load_strategy = "normal"
        url = f"http://127.0.0.1:{port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    break
            except OSError:
                if time.monotonic() > deadline or self.service.poll() is not None:
                    self.quit()
                    raise RuntimeError("WebKitWebDriver did not start")
                time.sleep(0.05)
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
