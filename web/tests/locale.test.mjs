// The page's reading of the user's language (web/site/locale.js) under Node's own ICU.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {decimalSeparator, shortDate} from '../site/locale.js';

describe('shortDate', () => {
  // One real date in the Gregorian calendar, Latin digits, four-digit year, the language's
  // numeric order, and only bytes of code page 1252.
  const day = new Date(2026, 11, 5);  // 5 December 2026
  const cases = [
    ['en-US', '12/5/2026', 'month first'],
    ['de-DE', '05.12.2026', 'day first, two digits'],
    ['fa-IR', '2026/12/5', 'not the Persian calendar, nor Persian digits'],
    ['ar-EG', '5/12/2026', 'no Arabic-Indic digits, no right-to-left marks'],
    ['th-TH', '5/12/2026', 'not the Buddhist era'],
    ['ja-JP-u-ca-japanese', '2026/12/05', 'not the Japanese era, though the language asks'],
  ];
  for (const [language, expected, why] of cases) {
    test(`${language}: ${why}`, () => assert.equal(shortDate(language, day), expected));
  }

  test('a date early in a year in the Persian calendar keeps its Gregorian year', () => {
    // 1 January 2026 is in the Persian year 1404, which runs until 20 March.
    assert.equal(shortDate('fa-IR', new Date(2026, 0, 1)), '2026/1/1');
  });
});

describe('decimalSeparator', () => {
  for (const [language, separator] of [['en-US', '.'], ['de-DE', ','], ['fa-IR', '\u066b']]) {
    test(language, () => assert.equal(decimalSeparator(language), separator));
  }
});
