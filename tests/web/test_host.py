#!/usr/bin/python3
"""The host the browser tests and benchmarks share (harness.SiteServer), without a browser:
what it answers for a path, the caching headers and conditional requests that the update
tests rely on, gzip for a browser that accepts it, and no answer while offline.

Usage: test_host.py [unittest options]"""
import gzip
import http.client
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402


class HostTest(unittest.TestCase):
    """A small site (index.html, a module, a sub-folder with its own index) and a file
    beside it that no address may reach."""

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-host-"))
        self.site = self.folder / "site"
        (self.site / "sub").mkdir(parents=True)
        (self.site / "index.html").write_text("<p>root</p>")
        (self.site / "app.js").write_text("export const a = 1;\n" * 50)
        (self.site / "sub" / "index.html").write_text("<p>sub</p>")
        (self.folder / "secret.txt").write_text("not served")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def host(self, **settings):
        host = harness.SiteServer(self.site, **settings)
        self.addCleanup(host.stop)
        return host

    def get(self, host, path, **headers):
        """(status, headers, body) of one GET, on a connection of its own."""
        connection = http.client.HTTPConnection("127.0.0.1", host.httpd.server_address[1], timeout=10)
        try:
            connection.request("GET", path, headers=headers)
            answer = connection.getresponse()
            return answer.status, answer.headers, answer.read()
        finally:
            connection.close()

    def test_paths_give_their_file_or_nothing(self):
        host = self.host()
        # (path, status, body or the redirect's target, type)
        cases = [("/", 200, b"<p>root</p>", "text/html"),
                 ("/index.html?source=home", 200, b"<p>root</p>", "text/html"),
                 ("/app.js", 200, b"export const a = 1;\n" * 50, "text/javascript"),
                 ("/sub/", 200, b"<p>sub</p>", "text/html"),
                 ("/sub", 301, "/sub/", None),
                 ("/missing.js", 404, None, None),
                 ("/../secret.txt", 404, None, None),
                 ("/%2e%2e/secret.txt", 404, None, None),
                 ("/sub/../../secret.txt", 404, None, None)]
        for path, status, body, kind in cases:
            with self.subTest(path=path):
                got, headers, data = self.get(host, path)
                self.assertEqual(got, status)
                if status == 301:
                    self.assertEqual(headers["Location"], body)
                elif status == 200:
                    self.assertEqual((data, headers["Content-Type"]), (body, kind))
                    self.assertEqual(headers["Cache-Control"], "no-store", "a test's loads are never cached")

    def test_mounts_serve_beside_each_other(self):
        host = harness.SiteServer(None)
        self.addCleanup(host.stop)
        host.mount("/a/", self.site)
        host.mount("/a/b/", self.site / "sub")
        cases = [("/a/", b"<p>root</p>"), ("/a/b/", b"<p>sub</p>"), ("/a/sub/", b"<p>sub</p>"),
                 ("/", None), ("/b/", None)]
        for path, body in cases:
            with self.subTest(path=path):
                status, _, data = self.get(host, path)
                self.assertEqual((status, data if body else None), (200 if body else 404, body))

    def test_validators_answer_what_the_browser_has_with_304(self):
        host = self.host(validators=True, cache=lambda file: "max-age=3600")
        status, headers, _ = self.get(host, "/app.js")
        etag, modified = headers["ETag"], headers["Last-Modified"]
        self.assertEqual((status, headers["Cache-Control"]), (200, "max-age=3600"))
        # (request headers, status): the ETag decides when the browser sends one.
        cases = [({"If-None-Match": etag}, 304),
                 ({"If-None-Match": '"other"'}, 200),
                 ({"If-None-Match": '"other"', "If-Modified-Since": modified}, 200),
                 ({"If-Modified-Since": modified}, 304),
                 ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, 200)]
        for headers, expected in cases:
            with self.subTest(headers=headers):
                status, _, data = self.get(host, "/app.js", **headers)
                self.assertEqual((status, len(data) > 0), (expected, expected == 200))
        # A changed file is a new ETag: the browser's copy is stale.
        (self.site / "app.js").write_text("export const a = 2;\n")
        status, headers, data = self.get(host, "/app.js", **{"If-None-Match": etag})
        self.assertEqual((status, data), (200, b"export const a = 2;\n"))
        self.assertNotEqual(headers["ETag"], etag)

    def test_gzip_only_for_a_browser_that_accepts_it(self):
        host = self.host(compressed={".js"}, types={".html": "text/html; charset=utf-8"})
        plain = (self.site / "app.js").read_bytes()
        status, headers, data = self.get(host, "/app.js", **{"Accept-Encoding": "gzip, br"})
        self.assertEqual((headers["Content-Encoding"], headers["Vary"]), ("gzip", "Accept-Encoding"))
        self.assertEqual(gzip.decompress(data), plain)
        status, headers, data = self.get(host, "/app.js")
        self.assertEqual((headers["Content-Encoding"], data), (None, plain))
        status, headers, data = self.get(host, "/", **{"Accept-Encoding": "gzip"})
        self.assertEqual((headers["Content-Encoding"], headers["Content-Type"]),
                         (None, "text/html; charset=utf-8"))

    def test_offline_answers_nothing_and_navigations_are_listed(self):
        host = self.host()
        self.get(host, "/?a", **{"Sec-Fetch-Mode": "navigate"})
        self.get(host, "/app.js", **{"Sec-Fetch-Mode": "cors"})
        self.assertEqual(host.navigations, ["/?a"])
        host.offline = True
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.get(host, "/")
        host.offline = False
        self.assertEqual(self.get(host, "/")[0], 200)


if __name__ == "__main__":
    unittest.main(verbosity=2)
