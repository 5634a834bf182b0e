#!/usr/bin/python3
"""Lighthouse on the built site, served as a real host would serve it: text files gzip'ed
when the browser accepts it, the caching of docs/web.md's recipes (a year, immutable, for
every file named by its content; the page, the service worker and the manifest revalidated
on every load), connections kept open, no Nagle delay. Runs the mobile preset
(Lighthouse's default: a mid-range phone, slow 4G, 4x CPU slow-down) and the desktop
preset, each several times, and prints the four category scores, the mobile Total Blocking
Time and every audit below full score.

Lighthouse (npm, pinned by bench/web/package-lock.json at the last version that runs on Node 20)
is installed from its lock file into build-web/bench-npm on the first run; Chromium is
Debian's. The site is scripts/web's build.

Usage: lighthouse.py [RUNS] [SITE]   (default 3 runs each, build-web/site)"""
import collections
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import harness  # noqa: E402

ROOT = harness.ROOT
PACKAGES = ROOT / "build-web" / "bench-npm"
LIGHTHOUSE = PACKAGES / "node_modules" / ".bin" / "lighthouse"
CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
COMPRESSED = {".html", ".js", ".css", ".wasm", ".webmanifest", ".svg"}
def serve(site):
    """`site` served on 127.0.0.1 as a real host would (see above), every file read and
    compressed before the first run."""
    host = harness.SiteServer(
        site, compressed=COMPRESSED, types={".html": "text/html; charset=utf-8"},
        cache=harness.recommended_cache)
    for path in pathlib.Path(site).resolve().rglob("*"):
        if path.is_file():
            host.contents(path)
    return host


def run(url, preset, out):
    command = [str(LIGHTHOUSE), url, "--output=json", f"--output-path={out}", "--quiet",
               f"--only-categories={','.join(CATEGORIES)}",
               "--chrome-flags=--headless=new --no-sandbox --disable-gpu"]
    if preset == "desktop":
        command.append("--preset=desktop")
    subprocess.run(command, check=True, env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
    return json.loads(pathlib.Path(out).read_text())


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    site = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "build-web" / "site"
    lock = ROOT / "bench" / "web" / "package-lock.json"
    installed = PACKAGES / "installed-lock.json"
    if not installed.exists() or installed.read_bytes() != lock.read_bytes():
        PACKAGES.mkdir(parents=True, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            (PACKAGES / name).write_bytes((ROOT / "bench" / "web" / name).read_bytes())
        subprocess.run(["npm", "ci", "--prefix", str(PACKAGES), "--ignore-scripts", "--no-audit",
                        "--no-fund"], check=True)
        installed.write_bytes(lock.read_bytes())
    host = serve(site)
    url = host.url
    below = collections.defaultdict(list)  # (preset, audit) -> [(score, shown value)]
    try:
        with tempfile.TemporaryDirectory() as folder:
            for preset in ("mobile", "desktop"):
                scores = collections.defaultdict(list)
                blocking = []
                for i in range(runs):
                    report = run(url, preset, pathlib.Path(folder) / f"{preset}-{i}.json")
                    row = [report["categories"][c]["score"] for c in CATEGORIES]
                    for c, score in zip(CATEGORIES, row):
                        scores[c].append(score)
                    tbt = report["audits"]["total-blocking-time"]["numericValue"]
                    blocking.append(tbt)
                    print(f"{preset:7} run {i + 1}: " + "  ".join(f"{c} {s:.2f}" for c, s in zip(CATEGORIES, row))
                          + f"  TBT {tbt:.0f} ms  FCP {report['audits']['first-contentful-paint']['displayValue']}"
                          + f"  LCP {report['audits']['largest-contentful-paint']['displayValue']}", flush=True)
                    for key, audit in report["audits"].items():
                        if audit.get("score") is not None and audit["score"] < 1 \
                                and audit.get("scoreDisplayMode") in ("binary", "numeric", "metricSavings"):
                            below[(preset, key)].append((audit["score"], audit.get("displayValue", ""), audit["title"]))
                print(f"{preset:7} median: " + "  ".join(f"{c} {statistics.median(scores[c]):.2f}" for c in CATEGORIES)
                      + f"  TBT {statistics.median(blocking):.0f} ms (range {min(blocking):.0f}-{max(blocking):.0f})")
    finally:
        host.stop()
    print(f"\nAudits below full score (in how many of {runs} runs, lowest score, value):")
    if not below:
        print("  none")
    for (preset, key), seen in sorted(below.items()):
        low = min(seen)
        print(f"  {preset:7} {key}: {len(seen)}/{runs}, {low[0]:.2f} {low[1]} ({low[2]})")


if __name__ == "__main__":
    main()
