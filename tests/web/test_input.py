#!/usr/bin/python3
"""Input that never traps a person, in each engine: the decimal separator a phone's
keypad offers, Enter while an input method composes, dialogs that come one after another,
and the report's date in a language with another calendar.

Usage: test_input.py [unittest options]. The site comes from build-web/site (or
SVELTARA_WEB_SITE); SVELTARA_WEB_ENGINES picks engines, as for test_page.py."""
import datetime
import pathlib
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import PageTest, in_every_engine  # noqa: E402

from selenium.webdriver.common.keys import Keys  # noqa: E402

# A composition as an input method gives it, with the Enter that commits it: keydown with
# isComposing (keyCode 229 in Chromium) between compositionstart and compositionend.
COMPOSE_AND_COMMIT = """const box = document.activeElement;
    box.focus();
    box.dispatchEvent(new CompositionEvent('compositionstart', {bubbles: true, data: ''}));
    box.value += 'にほん';
    box.dispatchEvent(new CompositionEvent('compositionupdate', {bubbles: true, data: 'にほん'}));
    for (const init of [{isComposing: true}, {isComposing: false, keyCode: 229}]) {
      box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter', bubbles: true,
                                                     cancelable: true, ...init}));
    }
    box.dispatchEvent(new CompositionEvent('compositionend', {bubbles: true, data: 'にほん'}));"""


class SeparatorTest(PageTest):
    """The page reads "." and "," as well as the language's separator (a phone's keypad offers
    its region's); it writes numbers with the language's."""

    def test_either_separator_reads_where_the_text_is_a_number(self):
        # (weight typed, BMI shown or the error's text)
        cases = [("62,5", "20,4"), ("62.5", "20,4"), ("62", "20,2"),
                 ("6.5,", "'6.5,' is not a valid floating point value.")]
        for weight, shown in cases:
            with self.subTest(language=self.language, weight=weight):
                self.type_into("EnterWeight", weight)
                self.click("ButtonCalcBMI")
                if shown.startswith("'"):
                    self.wait_for("return document.getElementById('ErrorDisplay').open")
                    self.assertEqual(self.error_shown()[1], shown)
                    self.close_error()
                else:
                    self.assertIsNone(self.error_shown())
                    self.assertEqual(self.value("BMIResult"), shown)
        self.type_into("EnterWeight", "69.1" if self.language == "de-DE" else "69,1")
        self.tab(2)
        self.click("ButtonCalcWeight")
        separator = "," if self.language == "de-DE" else "."
        self.assertEqual(self.value("EditWeightDiff"),
                         f"You have to drop 0{separator}600000023841858 kg.")


class GermanSeparatorTest(SeparatorTest):
    language = "de-DE"


class CompositionTest(PageTest):
    def test_enter_while_composing_presses_nothing(self):
        # The save dialog's name box: the composition's Enter saves nothing, the next saves.
        self.tab(2)
        self.click("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.click("SaveFileName")
        self.js(COMPOSE_AND_COMMIT)
        self.assertTrue(self.js("return document.getElementById('SaveDialog1').open"))
        self.assertEqual(self.value("SaveFileName"), "にほん")
        self.click("SaveCancel")
        # The band caption's editor: the composition's Enter keeps it open.
        self.tab(1)
        self.click("#BandRows td")
        self.keys("#BandRows td", Keys.F2)
        self.js("window.captionEditor = document.activeElement")
        self.js(COMPOSE_AND_COMMIT)
        self.assertTrue(self.js("return window.captionEditor.isConnected"), "still editing")
        self.keys(None, Keys.ENTER)
        self.assertEqual(self.js("return document.querySelector('#BandRows td').textContent"),
                         "< 15.0にほん")


class DialogQueueTest(PageTest):
    def open_dialogs(self):
        return self.js("return [...document.querySelectorAll('dialog[open]')].map(d => d.id)")

    def test_two_errors_show_one_after_another(self):
        # showModal() on an open dialog throws; the page must never call it so.
        self.js("""window.modalFaults = [];
            const real = HTMLDialogElement.prototype.showModal;
            HTMLDialogElement.prototype.showModal = function () {
              if (this.open) window.modalFaults.push(this.id);
              return real.call(this);
            };""")
        self.type_into("EnterWeight", "abc")
        self.tab(2)
        self.type_into("EnterWrist", "x")
        self.js("""document.getElementById('ButtonCalcWeight').click();
                   document.getElementById('ButtonCalcBMI').click();""")
        self.wait_for("return document.getElementById('ErrorDisplay').open")
        self.assertEqual(self.error_shown()[1], "'x' is not a valid floating point value.")
        # OK on the first opens the second at once.
        self.click("ErrorOk")
        self.wait_for("return document.getElementById('ErrorText').textContent.includes('abc')")
        self.assertEqual(self.error_shown()[1], "'abc' is not a valid floating point value.")
        self.close_error()
        self.assertEqual(self.js("return window.modalFaults"), [])

    def test_two_quick_clicks_on_save_open_one_dialog(self):
        self.tab(2)
        self.js("""const b = document.getElementById('ButtonSaveResults'); b.click(); b.click();""")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.click("SaveCancel")
        time.sleep(0.5)
        self.assertEqual(self.open_dialogs(), [], "no second save dialog")
        # An error while the save dialog is open waits for it to close.
        self.click("ButtonSaveResults")
        self.wait_for("return document.getElementById('SaveDialog1').open")
        self.js("""document.getElementById('EnterWrist').value = 'x';
                   document.getElementById('ButtonCalcWeight').click();""")
        time.sleep(0.3)
        self.assertEqual(self.open_dialogs(), ["SaveDialog1"])
        self.click("SaveCancel")
        self.wait_for("return document.getElementById('ErrorDisplay').open")
        self.close_error()


class CalendarTest(PageTest):
    """A language whose own calendar is not the Gregorian: the report's date is."""
    language = "fa-IR"

    def test_report_date_is_gregorian_with_latin_digits(self):
        today = datetime.date.today()
        _, text = self.save("report", "Text (*.txt)")
        self.assertEqual(text.split(b"\r\n")[0],
                         f"Date: {today.year}/{today.month}/{today.day}".encode())


in_every_engine(globals(), (SeparatorTest, GermanSeparatorTest, CompositionTest, DialogQueueTest,
                            CalendarTest))


if __name__ == "__main__":
    unittest.main(verbosity=2)
