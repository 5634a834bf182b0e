#!/usr/bin/python3
"""Where the page's start-up goes, per engine: the medians over ROUNDS loads (as start_ab.py
loads them: nothing from a cache) of when each file was asked for and had arrived (resource
timing), when each script began to run and when the core's .wasm was compiled and
instantiated, in ms from navigation. For the plain page also when the task after its script
ran and the first task after its first frame: work the page does apart from its script (the
core's compile ends in a task of its own) lands there at the earliest.
The page is a copy of the built site whose script and inline script first set a mark each
(so the script's name no longer matches its content, which nothing checks at start, and the
inline script's hash in the policy is replaced; its worker keeps nothing); the compile and
the instantiation are timed around the calls that do them.

Usage: start_timeline.py [ROUNDS] [SITE_FOLDER]   (default 10 rounds, build-web/site; the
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

# A mark at the start of the page's script.
MARKED = {"app": "t-app-runs"}
# Each compile of the .wasm, streamed or not, timed in place.
COMPILE = re.compile(r"WebAssembly\.(instantiateStreaming|instantiate|compileStreaming|compile)\(")
INLINE = re.compile(r"(<script(?:\s[^>]*)?>)([^<]+)(</script>)")


def timed(text, var):
    """text with each compile call timed; var: 'const ' in a module, 'var ' in a classic
    script (whose definitions are then the page's globals)."""
    text, n = COMPILE.subn(lambda m: f"__timed{m.group(1)}(", text)
    if not n:
        return text
    return "".join(
        f"{var}__timed{f}=(...a)=>(performance.mark('t-{f}-start'),"
        f"WebAssembly.{f}(...a).then(r=>(performance.mark('t-{f}-end'),r)));"
        for f in ("instantiateStreaming", "instantiate", "compileStreaming", "compile")) + text


def instrument(site, folder):
    shutil.copytree(site, folder)
    for file in folder.glob("*.js"):
        base = re.sub(r"-[0-9a-f]{16}$", "", file.stem)
        if base in MARKED:
            (folder / file.name).write_text(f"performance.mark('{MARKED[base]}');"
                                            + timed(file.read_text(), "const "))
    # The inline script's compile too, and its hash in the page's policy.
    index = folder / "index.html"
    html = index.read_text()
    for whole, opening, text, closing in [(m.group(0), *m.groups()) for m in INLINE.finditer(html)]:
        text2 = "performance.mark('t-inline-runs');" + timed(text, "var ")
        html = html.replace(whole, opening + text2 + closing).replace(start_ab.csp_hash(text), start_ab.csp_hash(text2))
    index.write_text(html)
    # The worker's list holds the files' own hashes, which the marks changed: a worker that
    # keeps nothing, for start_ab.load to find registered.
    (folder / "sw.js").write_text("self.addEventListener('install', () => self.skipWaiting());\n")


TIMELINE = """
const strip = (u) => u.replace(/^.*\\//, '').replace(/-[0-9a-f]{16}(?=\\.)/, '') || 'index.html';
const out = {};
const nav = performance.getEntriesByType('navigation')[0];
out['html responseStart'] = nav.responseStart;
out['html responseEnd'] = nav.responseEnd;
out['domInteractive'] = nav.domInteractive;
out['DOMContentLoaded'] = nav.domContentLoadedEventStart;
for (const r of performance.getEntriesByType('resource')) {
  let name = strip(r.name);
  if (!/\\.(js|wasm|css)$/.test(name)) continue;
  // A file asked for twice (a preload its user did not take) shows as name#2.
  for (let n = 2; out[name + ' start'] !== undefined; n++) name = strip(r.name) + '#' + n;
  out[name + ' start'] = r.startTime;
  out[name + ' responseStart'] = r.responseStart;
  out[name + ' end'] = r.responseEnd;
}
for (const m of performance.getEntriesByType('mark')) out[m.name] = m.startTime;
return out;
"""


def measure(engine, server, rounds):
    browser = start_ab.uncached_browser(engine)
    ready = "return document.documentElement.dataset.ready === 'true'"
    pages = {"page": (server.url + "page/", ready + " && document.documentElement.dataset.core === 'loaded'"),
             "baseline": (server.url + "baseline/", ready)}
    for url, until in pages.values():
        start_ab.load(browser, url, until)
    runs = {name: [] for name in pages}
    for _ in range(rounds):
        for name, (url, until) in pages.items():
            start_ab.load(browser, url, until)
            runs[name].append(browser.js(TIMELINE))
    print(f"== {engine} (medians of {rounds} loads, ms from navigation)")
    for name, loads in runs.items():
        keys = {k for load in loads for k in load}
        rows = sorted(((statistics.median(load[k] for load in loads if load.get(k) is not None), k)
                       for k in keys if any(load.get(k) is not None for load in loads)))
        print(f"-- {name}")
        for t, k in rows:
            print(f"{t:8.1f}  {k}")
    sys.stdout.flush()


def main():
    rounds, site = start_ab.arguments(10)
    root = pathlib.Path(tempfile.mkdtemp(prefix="sveltara-timeline-"))
    instrument(site, root / "page")
    start_ab.make_baseline(site, root / "baseline")
    # When the plain page could first go on after its script: its next task, and the task
    # after its first frame (what follows its script on the main thread).
    with open(root / "baseline" / "baseline.js", "a") as baseline:
        baseline.write("setTimeout(() => performance.mark('t-next-task'));\n"
                       "requestAnimationFrame(() => setTimeout(() => performance.mark('t-after-first-frame')));\n")
    start_ab.in_every_engine(root, measure, rounds)


if __name__ == "__main__":
    main()
