#!/usr/bin/python3
"""Opens an HTML report in headless Chromium and checks the document the browser built from
it: the title, one table of two heading rows and nine value rows, each value cell holding
exactly the typed text (markup in a value shows as text and adds no element), and the link.

Usage: report_in_browser.py WRITE_HTML_REPORT. The tool writes the report and prints the
values it used as JSON. Exits 77 (skipped) when Chromium is not installed.
"""
import difflib
import html.parser
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "smoke"))
import emulator  # noqa: E402

SKIP = 77
TIMEOUT = 60

# Elements that never have content, so the tree builder does not wait for their end tag.
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Element:
    def __init__(self, tag, attrs):
        self.tag = tag
        self.attrs = attrs
        self.children = []  # Element or str

    def iter(self, tag):
        for child in self.children:
            if isinstance(child, Element):
                if child.tag == tag:
                    yield child
                yield from child.iter(tag)


class TreeBuilder(html.parser.HTMLParser):
    """The serialised DOM back into a tree. Chromium's dump closes every element, so no
    repair is needed beyond the void elements."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#document", [])
        self.stack = [self.root]

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs)
        self.stack[-1].children.append(element)
        if tag not in VOID:
            self.stack.append(element)

    def handle_startendtag(self, tag, attrs):
        self.stack[-1].children.append(Element(tag, attrs))

    def handle_endtag(self, tag):
        for depth in range(len(self.stack) - 1, 0, -1):
            if self.stack[depth].tag == tag:
                del self.stack[depth:]
                return

    def handle_data(self, data):
        children = self.stack[-1].children
        if children and isinstance(children[-1], str):
            children[-1] += data
        else:
            children.append(data)


def outline(element, depth=0):
    """One line per element, its attributes in source order, texts quoted. The line breaks
    of the file around the markup are dropped; every other character of a text is kept."""
    lines = []
    parts = [element.tag] + [f"{name}={value}" for name, value in element.attrs]
    if not any(isinstance(child, Element) for child in element.children):
        parts.append(json.dumps("".join(element.children).strip("\r\n")))
        return ["  " * depth + " ".join(parts)]
    lines.append("  " * depth + " ".join(parts))
    for child in element.children:
        if isinstance(child, Element):
            lines += outline(child, depth + 1)
        elif child.strip():
            lines.append("  " * (depth + 1) + json.dumps(child.strip("\r\n")))
    return lines


def expected_outline(v):
    """The document a browser must build from the report, from the typed values alone."""
    def heading(text):
        return ["          tr bgcolor=wheat",
                "            td align=center colspan=2",
                "              b " + json.dumps(text)]

    def row(label, value):
        return ["          tr bgcolor=linen",
                "            td " + json.dumps(label),
                "            td " + json.dumps(value)]

    band = f"{v['bandRange']} ({v['bandResult']})"
    return (["html",
             "  head",
             "    title " + json.dumps("Sveltara Results: " + v["firstTabCaption"]),
             "  body",
             "    p " + json.dumps(f"Sveltara Results ({v['date']}):"),
             "    p",
             "      table bgcolor=gray cellpadding=5 cellspacing=1",
             "        tbody"]
            + heading("Body Mass Index (BMI) Results:")
            + row("Your Weight (kg):", v["weight"])
            + row("Your Height (cm):", v["height"])
            + row("Body Mass Index:", v["bmi"])
            + row("Body Mass Result:", band)
            + heading("Sveltara Results:")
            + row("Your Wrist (cm):", v["wrist"])
            + row("Your Ankle (cm):", v["ankle"])
            + row("Leg Length (cm):", v["legsLength"])
            + row("Sveltara (kg):", v["idealWeight"])
            + row("Sveltara Result", v["advice"])
            + ["    p",
               "      " + json.dumps("Report was made with "),
               f"      a href={v['productPageUrl']} " + json.dumps(v["windowCaption"])])


def dump_dom(chromium, url, work):
    """The document as Chromium built it, serialised; None and the reason on failure."""
    # A private home as well as a private profile: Chromium keeps its crash-report database
    # under ~/.config even when --user-data-dir is given.
    home = os.path.join(work, "home")
    os.mkdir(home)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    command = [chromium, "--headless", "--no-sandbox", "--disable-gpu",
               "--user-data-dir=" + os.path.join(work, "profile"),
               "--disable-background-networking", "--disable-component-update",
               "--no-first-run", "--dump-dom", url]
    # A session of its own, so that on a timeout its helper processes go with it.
    browser = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        out, err = browser.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(browser.pid, signal.SIGKILL)
        out, err = browser.communicate()
        return None, f"Chromium did not finish within {TIMEOUT} s\n" + tail(err)
    if browser.returncode != 0 or not out.strip():
        return None, f"Chromium ended with exit code {browser.returncode}\n" + tail(err)
    return out.decode("utf-8", "replace"), None


def tail(err, count=30):
    lines = err.decode("utf-8", "replace").splitlines()
    return "\n".join(["Chromium's last messages:"] + lines[-count:])


def check(document, values):
    """Every way the document differs from the expected one, as readable messages."""
    problems = []
    titles = list(document.iter("title"))
    title = "".join(c for c in titles[0].children if isinstance(c, str)) if titles else None
    if title != "Sveltara Results: " + values["firstTabCaption"]:
        problems.append(f"document title is {title!r}")
    tables = list(document.iter("table"))
    if len(tables) != 1:
        problems.append(f"{len(tables)} tables, expected 1")
    else:
        rows = list(tables[0].iter("tr"))
        if len(rows) != 11:
            problems.append(f"{len(rows)} table rows, expected 11")
    for tag in ("script", "img", "iframe", "object"):
        found = list(document.iter(tag))
        if found:
            problems.append(f"{len(found)} <{tag}> element(s) in the page")

    expected = expected_outline(values)
    htmls = list(document.iter("html"))
    actual = outline(htmls[0]) if len(htmls) == 1 else [f"{len(htmls)} html elements"]
    if actual != expected:
        problems.append("the document differs (- expected, + as Chromium built it):\n" +
                        "\n".join(difflib.unified_diff(expected, actual, "expected",
                                                       "chromium", lineterm="", n=2)))
    return problems


def main():
    tool = sys.argv[1]
    chromium = shutil.which("chromium")
    if chromium is None:
        print("SKIPPED: Chromium is not installed (apt-get install chromium)")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="sveltara-browser-",
                                     ignore_cleanup_errors=True) as work:
        report = os.path.join(work, "report.html")
        made = subprocess.run(emulator.command(tool, report), stdout=subprocess.PIPE, timeout=TIMEOUT)
        if made.returncode != 0:
            print(f"FAIL: {tool} ended with exit code {made.returncode}")
            return 1
        values = json.loads(made.stdout)
        print("values: " + json.dumps(values, ensure_ascii=False))

        dom, reason = dump_dom(chromium, pathlib.Path(report).as_uri(), work)
        if dom is None:
            print("FAIL: " + reason)
            return 1

    builder = TreeBuilder()
    builder.feed(dom)
    builder.close()
    problems = check(builder.root, values)
    if problems:
        for problem in problems:
            print("FAIL: " + problem)
        print("Chromium's document:\n" + dom)
        return 1
    print("Chromium shows every typed value as text; title, table and link as laid out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
