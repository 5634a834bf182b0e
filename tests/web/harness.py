"""What the browser tests and the benchmarks share: the site served on 127.0.0.1 and
headless Chromium driven through chromedriver."""
import functools
import http.server
import os
import pathlib
import shutil
import socketserver
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("SVELTARA_WEB_SITE", ROOT / "build-web" / "site"))
AXE = pathlib.Path(os.environ.get("SVELTARA_AXE",
                                  ROOT / "build-web" / "npm" / "node_modules" / "axe-core" / "axe.min.js"))
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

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


class Browser:
    """Headless Chromium with a fresh profile and its own download folder. `language`
    sets the browser's language (navigator.language and Accept-Language); with `page_load`
    "eager" a load is done when the document is parsed and its scripts have run, without
    waiting for what it still fetches."""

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
        self.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)
