#!/usr/bin/python3
"""The page on a phone, in headless Chromium's device emulation (device-pixel ratio 3, touch
events, a coarse pointer): at 320x640, 360x740 and held sideways at 740x360, every target a
finger can hit is 44x44 CSS px at least and every text and box 16 px, nothing scrolls
sideways, the dialogs fit the screen, the safe-area insets are kept, and both calculations
and a save are done with taps alone; wider windows keep the desktop's window. Then whether
Chromium can install the page, with icons of the sizes and shapes the platforms ask for.

Usage: test_phone.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE)."""
import datetime
import json
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402

from selenium.webdriver.common.keys import Keys  # noqa: E402

MIN_TARGET = 44  # CSS px, each way
MIN_TEXT = 16    # CSS px: below it iPhone browsers zoom into a box on focus

# (width, height, why this size)
PHONES = [
    (320, 640, "the narrowest phone in use"),
    (360, 740, "the most common phone width"),
    (740, 360, "a phone held sideways: low rather than narrow"),
]

# Everything a finger can hit in what is shown now: the tabs, the shown page's boxes,
# buttons, band rows and cells and the About link, and the controls of an open dialog.
TARGETS_JS = """
const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const dialog = document.querySelector('dialog[open]');
const scope = dialog ? [dialog] : [document.querySelector('.tabs'), document.querySelector('.sheet:not([hidden])')];
const name = (e) => e.id || (e.closest('tr') && 'band row ' + e.closest('tr').rowIndex + (e.tagName === 'TD' ? ' cell ' + e.cellIndex : '')) || e.tagName;
const out = [];
for (const root of scope) {
  for (const e of root.querySelectorAll('input, select, button, a, textarea, #BandRows tr, #BandRows td')) {
    if (!shown(e)) continue;
    const r = e.getBoundingClientRect();
    out.push([name(e), Math.round(r.width * 100) / 100, Math.round(r.height * 100) / 100,
              e.matches('input, select, textarea') ? parseFloat(getComputedStyle(e).fontSize) : null]);
  }
}
return out;
"""

# Every element that draws text of its own, with its font size.
TEXTS_JS = """
const out = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let t = walker.nextNode(); t; t = walker.nextNode()) {
  const e = t.parentElement;
  if (!t.textContent.trim() || !e || e.getClientRects().length === 0) continue;
  if (e.closest('[hidden], dialog:not([open])')) continue;
  out.push([e.id || e.tagName, t.textContent.trim().slice(0, 30), parseFloat(getComputedStyle(e).fontSize)]);
}
return out;
"""

# Sideways: the document no wider than the screen, and no shown element reaching past it
# (the page's own overflow-x: hidden would otherwise cut it off unseen).
SIDEWAYS_JS = """
const doc = document.documentElement;
const width = doc.clientWidth;
const out = [];
for (const e of document.body.querySelectorAll('*')) {
  if (e.closest('[hidden], dialog:not([open])') || e.getClientRects().length === 0) continue;
  const r = e.getBoundingClientRect();
  if (r.width > 0 && (r.left < -0.5 || r.right > width + 0.5)) out.push([e.id || e.tagName, r.left, r.right]);
}
return [doc.scrollWidth, width, out];
"""


class ChromiumTest(unittest.TestCase):
    """One server for the class, and the one Chromium of the file."""

    @classmethod
    def setUpClass(cls):
        cls.server = harness.SiteServer()
        cls.browser = harness.browser("chromium")
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()


class PhoneTest(ChromiumTest):
    """Each size is set and the page loaded afresh."""

    def tearDown(self):
        self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
        self.browser.cdp("Emulation.clearDeviceMetricsOverride")

    # -- helpers ---------------------------------------------------------------------
    def phone(self, width, height, touch=True, mobile=True, ratio=3):
        self.browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=ratio, mobile=mobile)
        self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
        self.driver.get(self.server.url)
        self.wait_for("return document.documentElement.dataset.core === 'loaded'")
        self.assertEqual(self.js("return [innerWidth, innerHeight]"), [width, height])

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, script, *args):
        return harness.wait_until(lambda: self.js(script, *args), what=script)

    def value(self, id_):
        return self.js("return document.getElementById(arguments[0]).value", id_)

    def tap(self, target):
        """A finger's tap on the middle of `target` (an id, or a script returning the
        element), once it is scrolled into the screen and nothing covers it there."""
        find = target if target.startswith("return") else f"return document.getElementById('{target}')"
        x, y, on_top = self.js(f"""const e = (() => {{ {find} }})();
            e.scrollIntoView({{block: 'nearest', inline: 'nearest'}});
            const r = e.getBoundingClientRect();
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            const hit = document.elementFromPoint(x, y);
            return [x, y, hit !== null && (hit === e || e.contains(hit))];""")
        self.assertTrue(on_top, f"{target} is covered where a finger would tap it")
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
        self.browser.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        self.browser.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_and_type(self, box, text):
        self.tap(box)
        self.wait_for("return document.activeElement.id === arguments[0]", box)
        focused = self.driver.switch_to.active_element
        focused.send_keys(Keys.CONTROL, "a")
        focused.send_keys(Keys.DELETE)
        focused.send_keys(text)
        self.assertEqual(self.value(box), text)

    def row_in_sight(self, index):
        return self.js("""const r = document.querySelectorAll('#BandRows tr')[arguments[0]].getBoundingClientRect();
            return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth""", index)

    def check_screen(self, where):
        """Targets, text sizes and no sideways scrolling for what is shown now."""
        targets = self.js(TARGETS_JS)
        self.assertTrue(targets, f"{where}: nothing to tap")
        small = [t for t in targets if t[1] < MIN_TARGET or t[2] < MIN_TARGET]
        self.assertEqual(small, [], f"{where}: targets under {MIN_TARGET}x{MIN_TARGET} CSS px")
        boxes = [t for t in targets if t[3] is not None and t[3] < MIN_TEXT]
        self.assertEqual(boxes, [], f"{where}: boxes with text under {MIN_TEXT} px")
        texts = [t for t in self.js(TEXTS_JS) if t[2] < MIN_TEXT]
        self.assertEqual(texts, [], f"{where}: text under {MIN_TEXT} px")
        scroll_width, width, outside = self.js(SIDEWAYS_JS)
        self.assertEqual((scroll_width, outside), (width, []), f"{where}: sideways scrolling")

    def check_dialog_fits(self, dialog):
        self.wait_for("return document.getElementById(arguments[0]).open", dialog)
        inside = self.js("""const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [r.left >= 0, r.top >= 0, r.right <= innerWidth, r.bottom <= innerHeight]""", dialog)
        self.assertEqual(inside, [True] * 4, f"{dialog} reaches past the screen")

    # -- tests -----------------------------------------------------------------------
    def test_every_target_a_finger_wide_every_text_16px_nothing_sideways(self):
        for width, height, why in PHONES:
            with self.subTest(size=f"{width}x{height}", why=why):
                self.phone(width, height)
                self.tap("ButtonCalcBMI")  # a band selected
                for page in (1, 2, 3):
                    self.tap(f"Tab{page}")
                    self.wait_for("return !document.getElementById(arguments[0]).hidden", f"TabSheet{page}")
                    self.check_screen(f"page {page}")
                # The caption editor: a second tap on the focused caption.
                self.tap("Tab1")
                first_caption = "return document.querySelector('#BandRows td')"
                self.tap(first_caption)
                self.tap(first_caption)
                self.wait_for("return document.activeElement.matches('#BandRows td input')")
                self.check_screen("the caption editor")
                self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
                # The error display and the save dialog.
                self.tap("Tab2")
                self.tap_and_type("EnterWrist", "x")
                self.tap("ButtonCalcWeight")
                self.check_dialog_fits("ErrorDisplay")
                self.check_screen("the error display")
                self.tap("ErrorOk")
                self.wait_for("return !document.getElementById('ErrorDisplay').open")
                self.tap("ButtonSaveResults")
                self.check_dialog_fits("SaveDialog1")
                self.check_screen("the save dialog")
                self.tap("SaveCancel")
                self.wait_for("return !document.getElementById('SaveDialog1').open")

    def test_both_calculations_and_a_save_with_taps(self):
        golden = harness.golden("calculated.txt", harness.us_date(datetime.date.today()))
        for width, height, why in PHONES:
            with self.subTest(size=f"{width}x{height}", why=why):
                self.phone(width, height)
                # (weight, height, shown, band): the last band lies lowest in the table.
                for weight, size, shown, band in (("40", "100", "40,0", 7), ("62", "175", "20,2", 3)):
                    self.tap_and_type("EnterWeight", weight)
                    self.tap_and_type("EnterHeight", size)
                    self.tap("ButtonCalcBMI")
                    self.wait_for("return document.getElementById('BMIResult').value === arguments[0]", shown)
                    self.assertEqual(self.js(harness.SELECTED_BAND_JS), band)
                    self.assertTrue(self.row_in_sight(band), f"band row {band} is off the screen")
                self.tap("Tab2")
                self.assertEqual(self.value("EnterHeight2"), "175")
                self.tap("ButtonCalcWeight")
                self.wait_for("return document.getElementById('EditWeightDiff').value !== ''")
                self.assertEqual((self.value("SVResult"), self.value("EditWeightDiff")),
                                 ("68,5", "You have to add 6.5 kg."))
                before = harness.downloaded_files(self.browser.downloads)
                self.tap("ButtonSaveResults")
                self.check_dialog_fits("SaveDialog1")
                self.tap_and_type("SaveFileName", f"phone-{width}")
                self.tap("SaveConfirm")
                self.wait_for("return !document.getElementById('SaveDialog1').open")
                saved = harness.wait_for_download(self.browser.downloads, before)
                self.assertEqual(saved.name, f"phone-{width}.txt")
                self.assertEqual(saved.read_bytes(), golden)

    def test_safe_area_insets_are_kept(self):
        # (width, height, insets): a notch at the top when upright, at the side when held
        # sideways, and the home bar at the bottom.
        cases = [(360, 740, {"top": 48, "bottom": 34}),
                 (740, 360, {"left": 48, "right": 48, "bottom": 21})]
        for width, height, insets in cases:
            with self.subTest(size=f"{width}x{height}", insets=insets):
                self.browser.cdp("Emulation.setSafeAreaInsetsOverride", insets=insets)
                try:
                    self.phone(width, height)
                    top, left, right = (insets.get(k, 0) for k in ("top", "left", "right"))
                    # Every text (where its letters are) and every target on the screen
                    # while the page is at its top.
                    script = """const [top, left, right] = arguments;
                        const rects = [];
                        const walker = document.createTreeWalker(document.querySelector('main'), NodeFilter.SHOW_TEXT);
                        for (let t = walker.nextNode(); t; t = walker.nextNode()) {
                          if (!t.textContent.trim() || t.parentElement.closest('[hidden]')) continue;
                          const range = document.createRange();
                          range.selectNodeContents(t);
                          rects.push([t.textContent.trim().slice(0, 20), range.getBoundingClientRect()]);
                        }
                        for (const e of document.querySelectorAll('main input, main button, main a, main td'))
                          if (!e.closest('[hidden]')) rects.push([e.id || e.tagName, e.getBoundingClientRect()]);
                        return rects.filter(([, r]) => r.width > 0 && r.bottom > 0 && r.top < innerHeight
                                                       && (r.left < left || r.right > innerWidth - right || r.top < top))
                                    .map(([what, r]) => [what, Math.round(r.left), Math.round(r.top), Math.round(r.right)]);"""
                    self.assertEqual(self.js(script, top, left, right), [], "in a notch")
                    self.js("scrollTo(0, document.documentElement.scrollHeight)")
                    last = self.js("""const s = document.querySelector('.sheet:not([hidden])');
                        return innerHeight - s.lastElementChild.getBoundingClientRect().bottom""")
                    self.assertGreaterEqual(last, insets["bottom"], "the page's end under the home bar")
                finally:
                    self.browser.cdp("Emulation.setSafeAreaInsetsOverride", insets={})

    def test_wider_and_desktop_windows_keep_the_desktop_window(self):
        # (width, height, touch, why): the touch layout is for narrow screens and touch
        # screens (tablets: test_access.py).
        cases = [(800, 600, False, "a desktop browser"),
                 (740, 360, False, "a low desktop window: its pointer is no finger")]
        for width, height, touch, why in cases:
            with self.subTest(size=f"{width}x{height}", why=why):
                self.phone(width, height, touch=touch, mobile=touch, ratio=1)
                geometry = self.js("""const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                                             return [r.width, r.height]; };
                    const sheet = document.getElementById('TabSheet1').getBoundingClientRect();
                    const weight = document.getElementById('EnterWeight').getBoundingClientRect();
                    return [box('Form1')[0], box('PageControl1'), weight.left - sheet.left, weight.top - sheet.top,
                            box('EnterWeight'), getComputedStyle(document.body).fontSize]""")
                self.assertEqual(geometry, [*harness.desktop_geometry(), "11px"])


class InstallTest(ChromiumTest):
    """Chromium's own verdict on installing the page, and the icons it and other platforms use."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver.get(cls.server.url)
        harness.wait_until(lambda: cls.browser.js(
            "return document.documentElement.dataset.core === 'loaded'"))
        cls.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]())")

    def image(self, url):
        """[width, height] of the image at `url` as the browser decodes it."""
        return self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            const img = new Image();
            img.onload = () => done([img.naturalWidth, img.naturalHeight]);
            img.onerror = () => done(null);
            img.src = arguments[0];""", url)

    def test_no_installability_error(self):
        self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])

    def test_manifest_has_id_scope_start_and_icons_of_192_and_512_one_maskable(self):
        answer = self.browser.cdp("Page.getAppManifest")
        self.assertEqual(answer["errors"], [])
        manifest = json.loads(answer["data"])
        base = self.server.url
        self.assertEqual({k: manifest.get(k) for k in ("id", "scope", "start_url")},
                         {"id": None, "scope": "./", "start_url": "./"})  # id: start_url, the folder
        self.assertEqual((answer["manifest"]["id"], answer["manifest"]["scope"],
                          answer["manifest"]["startUrl"]), (base, base, base))
        icons = manifest["icons"]
        for icon in icons:
            with self.subTest(icon=icon["src"]):
                self.assertEqual(icon["type"], "image/png")
                size = int(icon["sizes"].split("x")[0])
                self.assertEqual(icon["sizes"], f"{size}x{size}")
                self.assertEqual(self.image(base + icon["src"]), [size, size], "the declared size")
        any_sizes = {icon["sizes"] for icon in icons if icon.get("purpose", "any") == "any"}
        self.assertTrue({"192x192", "512x512"} <= any_sizes, any_sizes)
        self.assertTrue([icon for icon in icons if icon.get("purpose") == "maskable"], "no maskable icon")

    def test_maskable_icon_fills_the_square_and_keeps_its_picture_in_the_safe_zone(self):
        manifest = json.loads(self.browser.cdp("Page.getAppManifest")["data"])
        for icon in [i for i in manifest["icons"] if i.get("purpose") == "maskable"]:
            with self.subTest(icon=icon["src"]):
                # Outside the circle of 40 % of the width around the centre, which a mask
                # may cut away, every pixel is the opaque background.
                stray = self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
                    const img = new Image();
                    img.onload = () => {
                      const n = img.naturalWidth, c = document.createElement('canvas');
                      c.width = c.height = n;
                      const g = c.getContext('2d');
                      g.drawImage(img, 0, 0);
                      const px = g.getImageData(0, 0, n, n).data;
                      const bg = px.slice(0, 4).join();
                      let stray = 0, clear = 0;
                      for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
                        const i = (y * n + x) * 4;
                        if (px[i + 3] !== 255) clear++;
                        if (Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n && px.slice(i, i + 4).join() !== bg) stray++;
                      }
                      done([clear, stray, px[3]]);
                    };
                    img.src = arguments[0];""", self.server.url + icon["src"])
                self.assertEqual(stray, [0, 0, 255])

    def test_apple_touch_icon_is_180_px(self):
        href = self.driver.execute_script(
            "return document.querySelector('link[rel=apple-touch-icon]').href")
        self.assertEqual(self.image(href), [180, 180])


tearDownModule = harness.quit_browsers


if __name__ == "__main__":
    unittest.main(verbosity=2)
