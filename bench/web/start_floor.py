#!/usr/bin/python3
"""The floor under the page's start, per engine: how soon a .wasm that streams in from the
page's head can be compiled and instantiated at all, whatever the page's script does. The
plain page of start_ab.py (the same markup, no page script but baseline.js) gets, where the
page has it, one inline script that compiles a .wasm while it streams in and instantiates
it: once an empty module (its 8 bytes of header) and once the core's .wasm. Both are loaded
alternately with the plain page itself, each load fetching everything (start_ab.load);
shown are the medians of when the .wasm had arrived, was compiled and was instantiated, and
the last against the plain page's usable mark: the page's core, which also waits for the
page's script and builds its tables, cannot be loaded sooner than this.

Usage: start_floor.py [ROUNDS] [SITE_FOLDER]   (default 20 rounds, build-web/site; the
engines from SVELTARA_WEB_ENGINES, default all three)"""
import pathlib
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import harness  # noqa: E402
import start_ab  # noqa: E402

EMPTY_MODULE = b"\0asm\1\0\0\0"

# Every function the module imports does nothing; it is not called.
PROBE = ("performance.mark('t-inline');"
         "WebAssembly.compileStreaming(fetch(document.currentScript.dataset.wasm))"
         ".then(function(m){performance.mark('t-compiled');var i={};"
         "WebAssembly.Module.imports(m).forEach(function(d){(i[d.module]=i[d.module]||{})[d.name]=function(){}});"
         "new WebAssembly.Instance(m,i);performance.mark('t-instantiated')})"
         ".catch(function(e){performance.mark('t-failed')})")
POLICY = re.compile(r"""(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src 'self')([^>]*>\n)""")
MARKS = ["sveltara-usable", "t-compiled", "t-instantiated", "t-failed"]


def probe_page(baseline, folder, wasm):
    """A copy of the plain page whose head compiles and instantiates `wasm` (bytes)."""
    shutil.copytree(baseline, folder)
    (folder / "probe.wasm").write_bytes(wasm)
    html, count = POLICY.subn(lambda m: f"{m.group(1)} {start_ab.csp_hash(PROBE)}{m.group(2)}"
                              f'<script data-wasm="probe.wasm">{PROBE}</script>\n',
                              (folder / "index.html").read_text(), count=1)
    if count != 1:
        sys.exit(f"start_floor.py: no policy in {folder / 'index.html'} where expected")
    (folder / "index.html").write_text(html)


def measure(engine, server, rounds):
    browser = start_ab.uncached_browser(engine)
    ready = "return document.documentElement.dataset.ready === 'true'"
    done = (ready + " && ['t-instantiated', 't-failed']"
            ".some(n => performance.getEntriesByName(n).length > 0)")
    pages = {"plain page": (server.url + "baseline/", ready),
             "empty module": (server.url + "empty/", done),
             "the core": (server.url + "core/", done)}
    for url, until in pages.values():  # one unmeasured load each: the browser's own warm-up
        start_ab.load(browser, url, until)
    runs = {name: [] for name in pages}
    for _ in range(rounds):
        for name, (url, until) in pages.items():
            start_ab.load(browser, url, until)
            runs[name].append(browser.js(
                "const w = performance.getEntriesByType('resource').find(r => r.name.endsWith('probe.wasm'));"
                "return Object.fromEntries([['arrived', w ? w.responseEnd : null]].concat("
                f"{MARKS!r}.map(n => [n, (performance.getEntriesByName(n)[0] || {{}}).startTime ?? null])))"))
    median = lambda loads, key: statistics.median(t[key] for t in loads) if all(
        t[key] is not None for t in loads) else None
    plain = median(runs["plain page"], "sveltara-usable")
    print(f"== {engine} (medians of {rounds} loads, ms from navigation)")
    print(f"plain page    usable {plain:6.1f}")
    for name in ("empty module", "the core"):
        loads = runs[name]
        if any(t["t-failed"] is not None for t in loads):
            sys.exit(f"start_floor.py: {engine}: {name} did not compile or instantiate")
        arrived, compiled, instantiated = (median(loads, k) for k in ("arrived", "t-compiled", "t-instantiated"))
        print(f"{name:13s} arrived {arrived:6.1f}  compiled {compiled:6.1f}  instantiated {instantiated:6.1f}"
              f"  = {instantiated / plain:.2f} x the plain page's usable")
    sys.stdout.flush()


def main():
    rounds, site = start_ab.arguments(20)
    core = next(site.glob("sveltara-core*.wasm"), None)
    if core is None:
        sys.exit(f"start_floor.py: no sveltara-core .wasm in {site}")
    root = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-floor-"))
    start_ab.make_baseline(site, root / "baseline")
    probe_page(root / "baseline", root / "empty", EMPTY_MODULE)
    probe_page(root / "baseline", root / "core", core.read_bytes())
    start_ab.in_every_engine(root, measure, rounds)


if __name__ == "__main__":
    main()
