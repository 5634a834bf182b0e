#!/usr/bin/python3
"""The page for every visitor, in each engine where the engine can show it: the results
heard by a screen reader (read-only boxes, a polite live region, the error display's
description; Chromium's accessibility tree), their contrast, the touch layout on tablets
of either orientation and the desktop window kept for a mouse, no hover highlight left by
a tap, and the report saved on a touch screen through the share sheet, with its real type,
or downloaded elsewhere.

Usage: test_access.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE); SVELTARA_WEB_ENGINES picks engines, as for test_page.py."""
import base64
import datetime
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402
from test_page import PageTest, in_every_engine, only_in, us_date  # noqa: E402
from test_phone import PhoneTest  # noqa: E402

from selenium.webdriver.common.keys import Keys  # noqa: E402

DEVTOOLS_TOUCH = ("only Chromium's DevTools give a running browser a touch screen (a coarse "
                  "pointer); Firefox's driver here emulates none")
DEVTOOLS_DARK = "only DevTools switches a running browser to the dark scheme"
DEVTOOLS_AX = "the accessibility tree is read through DevTools"
WEBKIT_WINDOW = ("MiniBrowser's window cannot be sized by its driver (nor below about 450 px) "
                 "and has a mouse, never a coarse pointer")

# (width, height, why): tablets, which a layout switched by width alone gave the 11 px
# desktop window under a finger.
TABLETS = [(768, 1024, "a tablet held upright"), (1024, 768, "a tablet held sideways")]

# The WCAG contrast ratio of an element's text on its background, from the computed colours.
CONTRAST_JS = """
const style = getComputedStyle(document.getElementById(arguments[0]));
const channels = (c) => c.match(/[\\d.]+/g).slice(0, 3).map(Number);
const luminance = (c) => {
  const [r, g, b] = channels(c).map((v) => {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const [a, b] = [luminance(style.color), luminance(style.backgroundColor)];
return [style.color, style.backgroundColor, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
"""

# Replaces the share sheet, which headless browsers lack, by a recorder: each call's files
# (name, type, bytes in base64) and the event being handled when it was called (null once
# a task has passed, as after awaiting the file's bytes: Safari opens no sheet then). `arguments[0]` is the sheet's answer: "shared" or
# the name of the error it rejects with.
SHARE_RECORDER_JS = """
window.shared = [];
const answer = arguments[0];
const define = (name, value) => Object.defineProperty(navigator, name, {value, configurable: true});
define('canShare', (data) => Array.isArray(data?.files) && data.files.every((f) => f instanceof File));
define('share', (data) => {
  const during = window.event ? window.event.type : null;
  const reads = data.files.map((f) => f.arrayBuffer().then((buffer) => {
    let binary = '';
    for (const byte of new Uint8Array(buffer)) binary += String.fromCharCode(byte);
    return {name: f.name, type: f.type, bytes: btoa(binary)};
  }));
  Promise.all(reads).then((files) => window.shared.push({during, files}));
  return answer === 'shared' ? Promise.resolve() : Promise.reject(new DOMException('no', answer));
});
"""

# Every blob the page turns into a URL (what a download saves), by its type.
BLOB_TYPES_JS = """
window.blobTypes = [];
const real = URL.createObjectURL;
URL.createObjectURL = (blob) => { window.blobTypes.push(blob.type); return real(blob); };
"""


def contrast_cases(engine):
    """(scheme, layout): the dark scheme and the touch layout need DevTools."""
    cases = [("light", "desktop")]
    if engine == "chromium":
        cases += [("dark", "desktop"), ("light", "touch"), ("dark", "touch")]
    return cases


class AccessTest(PageTest):
    """Helpers of the cases below."""

    def tearDown(self):
        if self.engine == "chromium":
            self.browser.cdp("Emulation.setEmulatedMedia", features=[])
            self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
            self.browser.cdp("Emulation.clearDeviceMetricsOverride")
        elif self.engine == "firefox":
            self.browser.viewport()

    # A tap as test_phone.py taps: a finger on the middle of the target (Chromium).
    tap = PhoneTest.tap
    check_screen = PhoneTest.check_screen

    def screen(self, width, height, touch):
        """The page loaded afresh on a screen of that size, with a finger or a mouse; in
        WebKit, MiniBrowser's own window (1024 x 730 CSS px) with its mouse."""
        if self.engine == "webkit":
            self.open()
            self.assertEqual(self.js("return [innerWidth >= 600, matchMedia('(pointer: fine)').matches]"),
                             [True, not touch], WEBKIT_WINDOW)
            return
        if self.engine == "chromium":
            self.browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                             deviceScaleFactor=2 if touch else 1, mobile=touch)
            self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
        else:
            self.browser.viewport(width, height)
        self.open()
        self.assertEqual(self.js("return [innerWidth, matchMedia('(pointer: coarse)').matches]"),
                         [width, touch])

    def announcement(self, expected):
        """Waits until the live region says `expected`; returns it."""
        self.wait_for("return document.getElementById('ResultAnnouncement').textContent === arguments[0]",
                      expected)
        return expected

    def ax_nodes(self):
        self.browser.cdp("Accessibility.enable")
        return self.browser.cdp("Accessibility.getFullAXTree")["nodes"]


class ResultTest(AccessTest):
    def test_results_are_read_only_focusable_and_announced_in_the_pages_words(self):
        # (page, button, result box, what the live region says)
        cases = [(1, "ButtonCalcBMI", "BMIResult", "Body Mass Index 20,2, Normal weight"),
                 (2, "ButtonCalcWeight", "SVResult", "Ideal Weight (kg) 68,5, You have to add 6.5 kg.")]
        for page, button, box, said in cases:
            with self.subTest(box=box):
                self.tab(page)
                self.click(button)
                self.announcement(said)
                self.assertEqual(self.js("""const e = document.getElementById(arguments[0]);
                    e.focus();
                    return [e.disabled, e.readOnly, document.activeElement === e, e.tabIndex]""", box),
                                 [False, True, True, 0])
        region = self.js("""const r = document.getElementById('ResultAnnouncement');
            return [r.getAttribute('role'), r.closest('[hidden]') === null]""")
        self.assertEqual(region, ["status", True])
        # An error speaks through its display: the region says no result, the display's
        # description is the message.
        self.type_into("EnterWrist", "x")
        self.click("ButtonCalcWeight")
        self.wait_for("return document.getElementById('ErrorDisplay').open")
        self.announcement("")
        described = self.attribute("ErrorDisplay", "aria-describedby")
        self.assertEqual(self.text(described), "'x' is not a valid floating point value.")
        self.close_error()

    @only_in("chromium", why=DEVTOOLS_AX)
    def test_accessibility_tree_holds_the_result_and_the_announcement(self):
        self.click("ButtonCalcBMI")
        self.announcement("Body Mass Index 20,2, Normal weight")
        nodes = self.ax_nodes()
        by_id = {n["nodeId"]: n for n in nodes}
        props = lambda n: {p["name"]: p["value"].get("value") for p in n.get("properties", [])}  # noqa: E731
        box = [n for n in nodes if n.get("name", {}).get("value") == "Body Mass Index:"
               and n["role"]["value"] == "textbox"]
        self.assertEqual(len(box), 1, "one text box named by its label")
        self.assertEqual((box[0]["value"]["value"], props(box[0]).get("disabled"),
                          props(box[0]).get("focusable"), props(box[0]).get("readonly")),
                         ("20,2", None, True, True))
        region = [n for n in nodes if props(n).get("live") == "polite" and n["role"]["value"] == "status"]
        self.assertEqual(len(region), 1, "one polite live region")

        def text(node):
            own = node.get("name", {}).get("value", "") if node["role"]["value"] == "StaticText" else ""
            return own + "".join(text(by_id[c]) for c in node.get("childIds", []) if c in by_id)
        self.assertEqual(text(region[0]), "Body Mass Index 20,2, Normal weight")
        # The error display: its message is its accessible description.
        self.tab(2)
        self.type_into("EnterAnkle", "9e99")
        self.click("ButtonCalcWeight")
        self.wait_for("return document.getElementById('ErrorDisplay').open")
        dialog = [n for n in self.ax_nodes() if n["role"]["value"] == "alertdialog"]
        self.assertEqual([(d["name"]["value"], d.get("description", {}).get("value")) for d in dialog],
                         [("Sveltara 1.1", "Floating point overflow.")])
        self.close_error()

    def test_result_text_has_a_clear_margin_over_4_5_to_1_contrast(self):
        # WCAG AA asks 4.5:1 of small text; the desktop's grey is 4.6:1 on the face, a rounding
        # away from failing.
        for scheme, layout in contrast_cases(self.engine):
            with self.subTest(scheme=scheme, layout=layout):
                if self.engine == "chromium":
                    self.browser.cdp("Emulation.setEmulatedMedia",
                                     features=[{"name": "prefers-color-scheme", "value": scheme}])
                    self.screen(*((360, 740) if layout == "touch" else (1280, 800)), layout == "touch")
                self.click("ButtonCalcBMI")
                self.tab(2)
                self.click("ButtonCalcWeight")
                for box in ("BMIResult", "SVResult"):
                    self.tab(1 if box == "BMIResult" else 2)
                    color, background, ratio = self.js(CONTRAST_JS, box)
                    self.assertGreaterEqual(ratio, 5, f"{box}: {color} on {background}")


class LayoutTest(AccessTest):
    @only_in("chromium", why=f"{DEVTOOLS_TOUCH}; {WEBKIT_WINDOW}")
    def test_tablets_get_the_touch_layout(self):
        for width, height, why in TABLETS:
            with self.subTest(size=f"{width}x{height}", why=why):
                self.screen(width, height, touch=True)
                self.tap("ButtonCalcBMI")
                for page in (1, 2, 3):
                    self.tap(f"Tab{page}")
                    self.wait_for("return !document.getElementById(arguments[0]).hidden", f"TabSheet{page}")
                    self.check_screen(f"{width}x{height}, page {page}")
                self.tap("Tab2")
                self.tap("ButtonSaveResults")
                self.wait_for("return document.getElementById('SaveDialog1').open")
                self.check_screen(f"{width}x{height}, the save dialog")
                self.tap("SaveCancel")
                self.wait_for("return !document.getElementById('SaveDialog1').open")

    def test_a_wide_window_with_a_mouse_keeps_the_desktop_window(self):
        self.screen(1280, 800, touch=False)
        geometry = self.js("""const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                                     return [r.width, r.height]; };
            const sheet = document.getElementById('TabSheet1').getBoundingClientRect();
            const weight = document.getElementById('EnterWeight').getBoundingClientRect();
            return [box('Form1')[0], box('PageControl1'), weight.left - sheet.left, weight.top - sheet.top,
                    box('EnterWeight'), box('BMIResult'), getComputedStyle(document.body).fontSize]""")
        result = next(c["geometry"] for _, c in harness.WINDOW_CONTROLS if c["name"] == "BMIResult")
        self.assertEqual(geometry, [*harness.desktop_geometry(), result[2:], "11px"])

    @only_in("webkit", why="headless Chromium and Firefox have no pointer that hovers "
                           "((hover: none)); MiniBrowser on its X server has a mouse")
    def test_a_mouse_gets_the_hover_highlight(self):
        self.js("""window.hovered = false;
            document.getElementById('ButtonCalcBMI').addEventListener('mouseover', () => { window.hovered = true; });""")
        self.click("ButtonCalcBMI")
        self.wait_for("return window.hovered")
        self.assertEqual(*self.js("""const b = getComputedStyle(document.getElementById('ButtonCalcBMI'));
            const probe = document.createElement('div');
            probe.style.color = 'var(--highlight)';
            document.body.append(probe);
            const highlight = getComputedStyle(probe).color;
            probe.remove();
            return [b.borderTopColor, highlight]"""))

    @only_in("chromium", why=DEVTOOLS_TOUCH)
    def test_a_tapped_button_keeps_no_hover_highlight(self):
        self.screen(768, 1024, touch=True)
        before = self.js("return getComputedStyle(document.getElementById('ButtonCalcBMI')).borderTopColor")
        self.tap("ButtonCalcBMI")
        self.announcement("Body Mass Index 20,2, Normal weight")
        self.assertTrue(self.js("return document.getElementById('ButtonCalcBMI').matches(':hover')"),
                        "the tap leaves the button hovered, as a phone's browser does")
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('ButtonCalcBMI')).borderTopColor"),
                         before)


class SaveTest(AccessTest):
    def golden(self, name):
        return ((pathlib.Path(__file__).resolve().parents[1] / "report" / "golden" / name).read_bytes()
                .replace(b"12/14/2024", us_date(datetime.date.today()).encode()))

    def open_save_dialog(self, tap=False):
        (self.tap if tap else self.click)("Tab2")
        (self.tap if tap else self.click)("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")

    def test_downloads_carry_the_reports_type_and_bytes(self):
        self.js(BLOB_TYPES_JS)
        # (name, type chosen, golden file, the blob's type)
        cases = [("typed", "Text (*.txt)", "defaults.txt", "text/plain;charset=windows-1252"),
                 ("typed", "Html (*.html)", "defaults.html", "text/html;charset=windows-1252")]
        for name, chosen, golden, blob_type in cases:
            with self.subTest(type=chosen):
                path, data = self.save(name, chosen)
                self.assertEqual(data, self.golden(golden))
                self.assertEqual(self.js("return window.blobTypes.pop()"), blob_type)

    def test_name_box_invites_no_correction_and_an_unusable_name_says_why(self):
        self.open_save_dialog()
        attributes = {a: self.attribute("SaveFileName", a)
                      for a in ("autocapitalize", "autocorrect", "spellcheck", "enterkeyhint")}
        self.assertEqual(attributes, {"autocapitalize": "none", "autocorrect": "off",
                                      "spellcheck": "false", "enterkeyhint": "done"})
        shown = """const box = document.getElementById('SaveFileName');
            const id = box.getAttribute('aria-describedby');
            const note = id && document.getElementById(id);
            return [document.getElementById('SaveDialog1').open, document.activeElement.id,
                    box.getAttribute('aria-invalid'), note ? note.innerText.trim() : null,
                    note ? note.getBoundingClientRect().height > 0 : false]"""
        self.assertEqual(self.js(shown), [True, "SaveFileName", None, None, False], "nothing said yet")
        # (what is typed, how the name is confirmed): empty, and nothing left once the
        # characters a file name cannot hold are gone.
        for typed, confirm in (("", "click"), ("/:*?", "enter")):
            with self.subTest(typed=typed, confirm=confirm):
                if typed:
                    self.keys("SaveFileName", typed)
                if confirm == "click":
                    self.click("SaveConfirm")
                else:
                    self.js("""document.getElementById('SaveFileName').dispatchEvent(
                        new KeyboardEvent('keydown', {key: 'Enter', bubbles: true, cancelable: true}))""")
                self.assertEqual(self.js(shown), [True, "SaveFileName", "true", "Type a file name.", True])
                if self.engine == "chromium":
                    box = [n for n in self.ax_nodes() if n.get("name", {}).get("value") == "File name:"
                           and n["role"]["value"] == "textbox"]
                    self.assertEqual([b.get("description", {}).get("value") for b in box], ["Type a file name."])
                self.js("document.getElementById('SaveFileName').value = ''")
        # Typing takes the note away; the next opening starts without it.
        self.keys("SaveFileName", "r")
        self.assertEqual(self.js(shown)[2:], [None, None, False])
        self.click("SaveConfirm")
        self.wait_for("return !document.getElementById('SaveDialog1').open")

    @only_in("chromium", why=DEVTOOLS_TOUCH)
    def test_touch_screen_shares_the_report_within_the_click(self):
        # (tap or Enter, type chosen, golden file, the sheet's answer)
        cases = [("tap", "Text (*.txt)", "defaults.txt", "shared"),
                 ("Enter", "Html (*.html)", "defaults.html", "shared"),
                 ("tap", "Text (*.txt)", "defaults.txt", "AbortError")]
        self.screen(768, 1024, touch=True)
        for how, chosen, golden, answer in cases:
            with self.subTest(how=how, type=chosen, answer=answer):
                self.js(SHARE_RECORDER_JS, answer)
                before = self.downloads()
                self.open_save_dialog(tap=True)
                self.browser.choose("SaveFileType", chosen)
                self.keys("SaveFileName", "report")
                if how == "tap":
                    self.tap("SaveConfirm")
                else:
                    self.keys("SaveFileName", Keys.ENTER)
                self.wait_for("return !document.getElementById('SaveDialog1').open")
                shared = self.wait_for("return window.shared.length > 0 && window.shared")
                extension = golden.split(".")[1]
                self.assertEqual(shared, [{"during": "click" if how == "tap" else "keydown", "files": [{
                    "name": f"report.{extension}",
                    "type": f"text/{'plain' if extension == 'txt' else 'html'};charset=windows-1252",
                    "bytes": base64.b64encode(self.golden(golden)).decode()}]}])
                self.assertIsNone(self.error_shown(), "a closed share sheet is no error")
                self.assertEqual(self.downloads(), before, "shared, not downloaded")

    def test_mouse_downloads_even_where_files_can_be_shared(self):
        self.screen(1280, 800, touch=False)
        self.js(SHARE_RECORDER_JS, "shared")
        path, data = self.save("mouse", "Text (*.txt)")
        self.assertEqual((path.name, data), ("mouse.txt", self.golden("defaults.txt")))
        self.assertEqual(self.js("return window.shared"), [])


in_every_engine(globals(), (ResultTest, LayoutTest, SaveTest))


if __name__ == "__main__":
    unittest.main(verbosity=2)
