#!/usr/bin/python3
"""The web page end to end in Chromium, Firefox and WebKit: what the window shows at start, before
and after the core has loaded, both calculations typed and clicked (also before the core
has loaded), the error display, the tab switch copy of the height, the typed limits, the
band captions edited in place, both reports saved and compared with the golden files, the
German language, offline use, a phone-sized screen, the security policy, a .wasm sent
under another type than application/wasm, and axe-core's accessibility rules on every page
and dialog.

Every case runs in each engine (one class per engine, such as FirefoxWindowTest), one engine
after the other; a case an engine cannot run is skipped there, with the reason.

Usage: test_page.py [unittest options]. SVELTARA_WEB_ENGINES="firefox webkit" runs those
engines only (default: chromium firefox webkit). The site comes from build-web/site (or
SVELTARA_WEB_SITE); npm's packages from build-web/npm (or SVELTARA_NPM)."""
import datetime
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import (WINDOW, WINDOW_BOXES, WINDOW_CONTROLS, PageTest, in_every_engine,  # noqa: E402
                     only_in, us_date)

from selenium.webdriver.common.keys import Keys  # noqa: E402


def german_date(day):
    return f"{day.day:02}.{day.month:02}.{day.year}"


class WindowTest(PageTest):
    def test_start_shows_the_defaults(self):
        self.assertEqual(self.js("return document.title"), "Sveltara 1.1")
        self.assertEqual(self.text("Caption"), "Sveltara 1.1")
        tabs = self.js("""return [...document.querySelectorAll('[role=tab]')]
                          .map(t => [t.textContent, t.getAttribute('aria-controls'),
                                     t.getAttribute('aria-selected')])""")
        self.assertEqual(tabs, [[page["title"], page["name"], str(i == 0).lower()]
                                for i, page in enumerate(WINDOW["pages"])])
        # Every box's text, limit and whether it takes typing; the form's texts of the others.
        self.assertEqual(len(WINDOW_BOXES), 9)
        boxes = self.js("""return arguments[0].map(id => { const e = document.getElementById(id);
                                 return [e.value, e.maxLength, !e.readOnly && !e.disabled]; })""",
                        [c["name"] for _, c in WINDOW_BOXES])
        self.assertEqual(boxes, [[c["text"], c["typedLimit"] or -1, c.get("editable", True)]
                                 for _, c in WINDOW_BOXES])
        texts = [(c["name"], c["text"]) for _, c in WINDOW_CONTROLS
                 if "text" in c and "typedLimit" not in c]
        self.assertEqual(self.js("""return arguments[0].map(id => document.getElementById(id).textContent)""",
                                 [name for name, _ in texts]), [text for _, text in texts])
        columns = next(c["columns"] for _, c in WINDOW_CONTROLS if "columns" in c)
        self.assertEqual(self.js("return [...document.querySelectorAll('#ListViewBMI th')].map(h => h.textContent)"),
                         columns)
        rows = self.js("""return [...document.querySelectorAll('#BandRows tr')]
                          .map(r => [...r.cells].map(c => c.textContent))""")
        self.assertEqual(rows, [["< 15.0", "Very severely underweight"],
                                ["15.0 - 16.0", "Severely underweight"],
                                ["16.0 - 18.5", "Underweight"], ["18.5 - 25", "Normal weight"],
                                ["25.0 - 30.0", "Overweight"], ["30.0 - 35.0", "Moderately obese"],
                                ["35.0 - 40.0", "Severely obese"], ["> 40.0", "Very severely obese"]])
        self.assertEqual(self.selected_band(), -1, "no band before the first BMI")
        self.tab(3)
        # The desktop's texts (tests/app/window_test.cpp, save_test.cpp), written in by the build.
        self.assertEqual(self.text("AboutProgTitle"), "Sveltara 1.0")
        self.assertEqual(self.js("""return [...document.getElementById('SaveFileType').options]
                                    .map(o => [o.value, o.textContent])"""),
                         [["1", "Text (*.txt)"], ["2", "Html (*.html)"]])
        self.assertTrue(self.text("AboutAuthor").startswith("Author: "))
        self.assertTrue(self.text("AboutEmail").startswith("Email: "))
        self.assertEqual(self.attribute("AboutSite", "href"), self.text("AboutSite"))
        self.assertEqual((self.attribute("AboutSite", "target"), self.attribute("AboutSite", "rel")),
                         ("_blank", "noopener"))
        self.assertTrue(self.js("return document.getElementById('ProgramIcon').naturalWidth > 0"))

    def test_boxes_take_no_more_than_their_limits(self):
        typed = "You have to add 6.5 kg. and more"
        for page, box in WINDOW_BOXES:
            if not box.get("editable", True):
                continue
            with self.subTest(box=box["name"]):
                self.tab(page)
                self.type_into(box["name"], typed)
                self.assertEqual(self.value(box["name"]), typed[:box["typedLimit"]])
                # A box for a number (the boxes with a limit) gets a phone's decimal keypad.
                self.assertEqual(self.attribute(box["name"], "inputmode"),
                                 "decimal" if box["typedLimit"] else None)

    def test_controls_sit_where_the_form_puts_them(self):
        # Inside the page's 1 px frame; a label takes its caption's width, as on the desktop.
        for number, page in enumerate(WINDOW["pages"], 1):
            self.tab(number)
            shown = self.js("""return arguments[0].map(id => {
                const e = document.getElementById(id + 'Frame') || document.getElementById(id);
                const r = e.getBoundingClientRect(), sheet = e.closest('.sheet');
                const s = sheet.getBoundingClientRect();
                return [id, sheet.id, r.left - s.left - sheet.clientLeft, r.top - s.top - sheet.clientTop,
                        r.width, r.height]; })""", [c["name"] for c in page["controls"]])
            for control, place in zip(page["controls"], shown):
                expected = control.get("geometry") or control["at"]
                self.assertEqual(place[:2 + len(expected)], [control["name"], page["name"], *expected])

    def test_bmi_typed_and_clicked(self):
        # (weight, height, shown, band): a bound belongs to the band above it, the 32-bit
        # weight and height decide the tenths.
        cases = [("62", "175", "20,2", 3), ("56.6", "175", "18,4", 2), ("74", "200", "18,5", 3),
                 ("81.6", "200", "20,3", 3), ("36", "120", "24,9", 3), ("40", "100", "40,0", 7),
                 ("62", "-95", "68,6", 7), ("6e1", "1e2", "60,0", 7)]
        for weight, height, shown, band in cases:
            with self.subTest(weight=weight, height=height):
                self.type_into("EnterWeight", weight)
                self.type_into("EnterHeight", height)
                self.click("ButtonCalcBMI")
                self.assertIsNone(self.error_shown())
                self.assertEqual(self.value("BMIResult"), shown)
                self.assertEqual(self.selected_band(), band)

    def test_ideal_weight_typed_and_clicked(self):
        # (weight on the first page, height, wrist, ankle, legs, ideal, advice)
        cases = [("62", "175", "16", "23", "88", "68,5", "You have to add 6.5 kg."),
                 ("68.5", "175", "16", "23", "88", "68,5", "Your weight is optimal"),
                 ("68.3", "175", "16", "23", "88", "68,5", "Your weight is almost optimal"),
                 ("69.1", "175", "16", "23", "88", "68,5", "You have to drop 0.600000023841858 kg."),
                 ("75", "180", "17", "24", "90", "77,1", "You have to add 2.09999990463257 kg.")]
        for weight, height, wrist, ankle, legs, ideal, advice in cases:
            with self.subTest(weight=weight, height=height):
                self.tab(1)
                self.type_into("EnterWeight", weight)
                self.type_into("EnterHeight", height)
                self.tab(2)
                self.assertEqual(self.value("EnterHeight2"), height)
                for box, text in (("EnterWrist", wrist), ("EnterAnkle", ankle),
                                  ("EnterLegsLength", legs)):
                    self.type_into(box, text)
                self.click("ButtonCalcWeight")
                self.assertIsNone(self.error_shown())
                self.assertEqual((self.value("SVResult"), self.value("EditWeightDiff")),
                                 (ideal, advice))

    def test_errors_show_in_the_error_display_and_keep_what_was_written(self):
        self.click("ButtonCalcBMI")  # 20,2, band 3
        # (page, box, text, button, message, boxes and their texts afterwards)
        cases = [
            (1, "EnterWeight", "abc", "ButtonCalcBMI", "'abc' is not a valid floating point value.",
             {"BMIResult": "20,2"}),
            (1, "EnterHeight", "0", "ButtonCalcBMI", "Floating point division by zero.",
             {"BMIResult": "20,2"}),
            (2, "EnterWrist", "9e99", "ButtonCalcWeight", "Floating point overflow.",
             {"SVResult": "", "EditWeightDiff": ""}),
        ]
        for page, box, text, button, message, after in cases:
            with self.subTest(box=box, text=text):
                self.open()
                self.click("ButtonCalcBMI")
                self.tab(page)
                self.type_into(box, text)
                self.click(button)
                self.wait_for("return document.getElementById('ErrorDisplay').open")
                self.assertEqual(self.error_shown(), ["Sveltara 1.1", message, ["OK"]])
                self.assertEqual(self.attribute("ErrorDisplay", "role"), "alertdialog")
                self.assertEqual(self.js("return document.activeElement.id"), "ErrorOk")
                self.close_error()
                self.assertEqual(self.js("return document.activeElement.id"), button,
                                 "the focus goes back where it was")
                self.assertEqual({k: self.value(k) for k in after}, after)
                self.assertEqual(self.selected_band(), 3)
        # A bad weight stops the ideal weight after it has shown: the advice stays.
        self.open()
        self.tab(2)
        self.click("ButtonCalcWeight")
        self.tab(1)
        self.type_into("EnterWeight", "abc")
        self.tab(2)
        self.click("ButtonCalcWeight")
        self.wait_for("return document.getElementById('ErrorDisplay').open")
        self.assertEqual(self.error_shown()[1], "'abc' is not a valid floating point value.")
        self.close_error()
        self.assertEqual((self.value("SVResult"), self.value("EditWeightDiff")),
                         ("68,5", "You have to add 6.5 kg."))

    def test_every_switch_the_user_makes_copies_the_height(self):
        self.assertEqual(self.value("EnterHeight2"), "", "the page's own first switch copies nothing")
        self.tab(2)
        self.assertEqual(self.value("EnterHeight2"), "175")
        self.type_into("EnterHeight2", "180")
        self.tab(3)
        self.tab(2)
        self.assertEqual(self.value("EnterHeight2"), "175", "the About page counts too")
        self.type_into("EnterHeight2", "180")
        self.tab(2)
        self.assertEqual(self.value("EnterHeight2"), "180", "a click on the shown tab is no switch")
        # The arrow keys switch too, with the copy; the copy is whole and unchecked.
        self.tab(1)
        self.js("document.getElementById('EnterHeight').value = 'abcdef'")
        self.keys("Tab1", Keys.ARROW_LEFT)
        self.assertEqual(self.js("return document.activeElement.id"), "Tab3")
        self.assertEqual(self.value("EnterHeight2"), "abcdef")
        self.tab(1)
        self.type_into("EnterHeight", "")
        self.keys("Tab1", Keys.ARROW_RIGHT)
        self.assertEqual(self.value("EnterHeight2"), "")

    def test_keyboard_order_and_no_default_buttons(self):
        self.click("Tab1")
        order = []
        for _ in range(len(WINDOW["pages"][0]["tabOrder"]) + 1):
            self.keys(None, Keys.TAB)
            order.append(self.js("""const a = document.activeElement;
                return a.id || (a.closest('table') && 'ListViewBMI')"""))
        # From the last stop the focus leaves the page; MiniBrowser's window has nothing else
        # to focus, so WebKit goes round to the first.
        # The result boxes are read-only here, not disabled: they are tab stops.
        first, second = (page["tabOrder"] for page in WINDOW["pages"][:2])
        self.assertEqual(order, [*first, "Tab1" if self.engine == "webkit" else None])
        self.tab(2)
        order = []
        for _ in range(len(second)):
            self.keys(None, Keys.TAB)
            order.append(self.js("return document.activeElement.id"))
        self.assertEqual(order, second)
        # Enter and Esc in a box press nothing.
        for box in ("EnterHeight2", "EditWeightDiff"):
            self.keys(box, Keys.ENTER, Keys.ESCAPE)
        self.tab(1)
        self.keys("EnterWeight", Keys.ENTER, Keys.ESCAPE)
        self.assertEqual((self.value("BMIResult"), self.value("SVResult")), ("", ""))
        self.assertIsNone(self.error_shown())
        self.assertFalse(self.js("return document.getElementById('SaveDialog1').open"))


class ReportTest(PageTest):
    def test_reports_match_the_golden_files(self):
        today = us_date(datetime.date.today())
        _, text = self.save("defaults", "Text (*.txt)")
        self.assertEqual(text, self.golden("defaults.txt", today))
        self.click("Tab1")
        self.click("ButtonCalcBMI")
        self.tab(2)
        self.click("ButtonCalcWeight")
        path, html = self.save("calculated", "Html (*.html)")
        self.assertEqual(html, self.golden("calculated.html", today))
        self.assertEqual(path.suffix, ".html")
        # The next opening offers the last confirmed type; a cancel writes nothing and
        # changes it not; the type alone decides the layout.
        self.click("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.assertEqual(self.chosen_type(), "Html (*.html)")
        self.keys("SaveFileName", "x", Keys.ESCAPE)
        self.wait_for("return !document.getElementById('SaveDialog1').open")
        self.save("never", "Text (*.txt)", cancel=True)
        path, text = self.save("text-as.html", "Text (*.txt)")
        self.assertEqual((path.name, text), ("text-as.html", self.golden("calculated.txt", today)))
        self.click("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.assertEqual(self.chosen_type(), "Text (*.txt)")
        self.click("SaveCancel")

    def test_edited_caption_and_typed_markup_stay_text(self):
        self.click("ButtonCalcBMI")  # band 3
        cell = "#BandRows tr:nth-child(4) td"
        self.click(cell)
        self.keys(cell, Keys.F2)
        self.keys(None, Keys.CONTROL, "a")  # in the editor
        self.keys(None, "<b>x</b>", Keys.ESCAPE)
        self.assertEqual(self.js("return document.querySelector(arguments[0]).innerText", cell),
                         "18.5 - 25", "Esc keeps the old caption")
        self.keys(cell, Keys.F2)
        self.keys(None, Keys.CONTROL, "a")
        self.keys(None, "<b>x</b>", Keys.ENTER)
        self.tab(2)
        self.click("ButtonCalcWeight")
        self.type_into("EditWeightDiff", "<b>x</b>&")
        self.assertEqual(self.js("return document.querySelectorAll('main b').length"), 0)
        self.assertEqual(self.value("EditWeightDiff"), "<b>x</b>&")
        self.assertEqual(self.js("return document.querySelectorAll('#BandRows tr')[3].cells[0].textContent"),
                         "<b>x</b>")
        _, text = self.save("edited", "Text (*.txt)")
        lines = text.split(b"\r\n")
        self.assertEqual(lines[7], b"Body Mass Result: <b>x</b> (Normal weight)")
        self.assertEqual(lines[17], b"Sveltara Result: <b>x</b>&")
        _, html = self.save("edited", "Html (*.html)")
        lines = html.split(b"\r\n")
        # A ">" before a space opens and closes nothing, and keeps its byte.
        self.assertEqual(lines[11], b"<tr bgcolor=linen><td>Body Mass Result:</td><td>"
                                    b"&lt;b&gt;x&lt;/b> (Normal weight)</td></tr>")
        self.assertEqual(lines[17], b"<tr bgcolor=linen><td>Sveltara Result</td><td>"
                                    b"&lt;b&gt;x&lt;/b&gt;&amp;</td></tr>")


class GermanTest(PageTest):
    language = "de-DE"

    def test_comma_and_german_date(self):
        self.assertEqual(self.js("return navigator.language"), "de-DE")
        self.type_into("EnterWeight", "62,5")
        self.click("ButtonCalcBMI")
        self.assertEqual(self.value("BMIResult"), "20,4")
        self.type_into("EnterWeight", "69,1")
        self.tab(2)
        self.click("ButtonCalcWeight")
        self.assertEqual(self.value("EditWeightDiff"), "You have to drop 0,600000023841858 kg.")
        self.open()
        today = german_date(datetime.date.today())
        _, text = self.save("bericht", "Text (*.txt)")
        self.assertEqual(text, self.golden("defaults.txt", today))
        _, html = self.save("bericht", "Html (*.html)")
        self.assertEqual(html, self.golden("defaults.html", today))


class DeviceTest(PageTest):
    def test_works_offline_once_loaded(self):
        self.wait_for("""return navigator.serviceWorker.ready.then(() => true)""")
        self.open()
        self.wait_for("return navigator.serviceWorker.controller !== null")
        # Only DevTools can take the network away as well; elsewhere the stopped server is
        # the test.
        offline = self.engine == "chromium"
        if offline:
            self.browser.cdp("Network.enable")
            self.browser.cdp("Network.emulateNetworkConditions", offline=True, latency=0,
                             downloadThroughput=-1, uploadThroughput=-1)
        try:
            self.server.stop()  # no server at all, not only no network
            self.open()
            self.click("ButtonCalcBMI")
            self.assertEqual(self.value("BMIResult"), "20,2")
            self.assertTrue(self.js("return document.getElementById('ProgramIcon').naturalWidth > 0"))
        finally:
            if offline:
                self.browser.cdp("Network.emulateNetworkConditions", offline=False, latency=0,
                                 downloadThroughput=-1, uploadThroughput=-1)
            self.__class__.server = harness.SiteServer()

    @only_in("chromium", "firefox", why="MiniBrowser's window is no narrower than its toolbar "
                                         "(about 450 px), and WebKitWebDriver cannot emulate a screen")
    def test_phone_width_needs_no_sideways_scrolling(self):
        self.browser.viewport(360, 740, scale=2)
        try:
            self.open()
            # The page is taller than the screen: where the engine draws a classic scroll bar
            # (Firefox on Linux), the width left beside it is what must not overflow.
            sizes = self.js("""const r = document.getElementById('Form1').getBoundingClientRect();
                const e = document.documentElement;
                return [e.scrollWidth === e.clientWidth, e.clientWidth > 340 && e.clientWidth <= 360,
                        r.left >= 0, r.right <= e.clientWidth]""")
            self.assertEqual(sizes, [True, True, True, True])
            self.click("ButtonCalcBMI")
            self.assertEqual(self.value("BMIResult"), "20,2")
        finally:
            self.browser.viewport()

    def use_every_part(self, name):
        """Both calculations, a save under name, an error and the About page."""
        self.click("ButtonCalcBMI")
        self.tab(2)
        self.click("ButtonCalcWeight")
        self.save(name, "Html (*.html)")
        self.type_into("EnterWrist", "x")
        self.click("ButtonCalcWeight")
        self.close_error()
        self.tab(3)

    def test_only_own_files_and_nothing_stored(self):
        self.use_every_part("own-files")
        entries = self.js("return performance.getEntriesByType('resource').map(e => e.name)")
        foreign = [u for u in entries if not u.startswith(self.server.url)]
        self.assertEqual(foreign, [])
        self.assertEqual(self.js("return [localStorage.length, sessionStorage.length, document.cookie]"),
                         [0, 0, ""])

    @only_in("chromium", why="the browser's console is read through chromedriver's log")
    def test_no_policy_violation_or_error_in_the_console(self):
        # The log holds every message since it was last read, other classes' pages' too (a
        # host whose policy lacks what the page needs, on purpose): emptied, then a fresh load.
        self.browser.driver.get_log("browser")
        self.open()
        self.use_every_part("console")
        messages = [m["message"] for m in self.browser.driver.get_log("browser")
                    if "Content Security Policy" in m["message"] or m["level"] == "SEVERE"]
        self.assertEqual(messages, [])


class EarlyClickTest(PageTest):
    """The window before the core has loaded: the server holds the .wasm back."""
    page_load = "eager"  # a load does not wait for the held .wasm

    def setUp(self):
        pass

    def test_window_is_whole_and_clicks_wait_for_the_core(self):
        self.server.hold_wasm()
        try:
            self.browser.get(self.server.url)
            self.wait_for("return document.documentElement.dataset.ready === 'true'")
            self.assertNotIn("core", self.js("return Object.keys(document.documentElement.dataset)"))
            # Everything shown is in the HTML already.
            self.assertEqual((self.js("return document.title"), self.text("Caption")), ("Sveltara 1.1", "Sveltara 1.1"))
            rows = self.js("""return [...document.querySelectorAll('#BandRows tr')]
                              .map(r => [...r.cells].map(c => c.textContent))""")
            self.assertEqual((len(rows), rows[0], rows[7]),
                             (8, ["< 15.0", "Very severely underweight"], ["> 40.0", "Very severely obese"]))
            self.tab(3)
            self.assertTrue(self.text("AboutSite").startswith("http"))
            self.assertEqual(self.attribute("AboutSite", "href"), self.text("AboutSite"))
            self.assertNotEqual(self.text("AboutAuthor"), "Author:")
            self.assertNotEqual(self.text("AboutEmail"), "Email:")
            # Clicks at once: both calculations wait for the core, in the order clicked.
            self.tab(1)
            self.click("ButtonCalcBMI")
            self.tab(2)
            self.click("ButtonCalcWeight")
            self.assertEqual((self.value("BMIResult"), self.value("SVResult")), ("", ""))
        finally:
            self.server.release_wasm()
        self.wait_for("return document.documentElement.dataset.core === 'loaded'")
        self.wait_for("return document.getElementById('EditWeightDiff').value !== ''")
        self.assertIsNone(self.error_shown())
        self.assertEqual((self.value("BMIResult"), self.selected_band(), self.value("SVResult"),
                          self.value("EditWeightDiff")),
                         ("20,2", 3, "68,5", "You have to add 6.5 kg."))


class WasmTypeTest(PageTest):
    """A host that sends the .wasm under another type than application/wasm: no browser
    compiles it while it streams in, so the page compiles it once it is all in."""

    @classmethod
    def setUpClass(cls):
        cls.server = harness.SiteServer(types={".wasm": "application/octet-stream"})
        cls.browser = harness.browser(cls.engine, cls.language, cls.page_load)

    def test_the_core_loads_and_calculates(self):
        self.type_into("EnterWeight", "62")
        self.type_into("EnterHeight", "175")
        self.click("ButtonCalcBMI")
        self.assertIsNone(self.error_shown())
        self.assertEqual((self.value("BMIResult"), self.selected_band()), ("20,2", 3))


class AccessibilityTest(PageTest):
    def axe(self):
        if not hasattr(self.__class__, "axe_source"):
            self.__class__.axe_source = harness.AXE.read_text()
        if not self.js("return typeof axe !== 'undefined'"):
            self.js(self.axe_source)
        return self.js("""return axe.run(document).then(
            r => r.violations.map(v => ({id: v.id, nodes: v.nodes.map(n => n.target)})),
            e => [{id: 'axe failed: ' + e}]);""")

    def every_page_and_dialog(self, scheme):
        self.open()
        self.click("ButtonCalcBMI")  # a band selected
        for page in (1, 2, 3):
            with self.subTest(scheme=scheme, page=page):
                self.tab(page)
                self.assertEqual(self.axe(), [])
        with self.subTest(scheme=scheme, dialog="error"):
            self.tab(2)
            self.type_into("EnterWrist", "x")
            self.click("ButtonCalcWeight")
            self.wait_for("return document.getElementById('ErrorDisplay').open")
            self.assertEqual(self.axe(), [])
            self.close_error()
        with self.subTest(scheme=scheme, dialog="save"):
            self.click("ButtonSaveResults")
            self.wait_for("return document.getElementById('SaveDialog1').open")
            self.assertEqual(self.axe(), [])
            self.click("SaveCancel")
        with self.subTest(scheme=scheme, editor="caption"):
            self.tab(1)
            self.click("#BandRows td")
            self.keys("#BandRows td", Keys.F2)
            self.assertEqual(self.axe(), [])

    def test_no_violation_on_any_page_or_dialog(self):
        self.every_page_and_dialog("light")

    @only_in("chromium", why="only DevTools switches a running browser to the dark scheme")
    def test_no_violation_on_any_page_or_dialog_in_dark_mode(self):
        self.browser.cdp("Emulation.setEmulatedMedia",
                         features=[{"name": "prefers-color-scheme", "value": "dark"}])
        try:
            self.every_page_and_dialog("dark")
        finally:
            self.browser.cdp("Emulation.setEmulatedMedia", features=[])


CASES = (WindowTest, ReportTest, GermanTest, DeviceTest, EarlyClickTest, WasmTypeTest,
         AccessibilityTest)
in_every_engine(globals(), CASES)


if __name__ == "__main__":
    unittest.main(verbosity=2)
