// What the user's language says about numbers and dates, as the desktop takes it from the
// regional settings.

// The one character that separates the whole part from the fraction ("." or ",").
export function decimalSeparator(language) {
  const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part ? part.value : '.';
}

// Marks that set the direction of the text around them (left-to-right, right-to-left,
// Arabic letter mark): invisible, and no byte of the report's code page.
const DIRECTION_MARKS = /[\u200e\u200f\u061c]/g;

// The language's numeric short date, its year written with four digits, as Windows' short
// date format has it: 12/15/2026 (en-US), 15.12.2026 (de-DE), 15/12/2026 (en-GB). One
// calendar, the Gregorian, for day, month and year alike, and Latin digits: the report is
// written in code page 1252, which has no other digits.
export function shortDate(language, date) {
  const format = new Intl.DateTimeFormat(language,
    { dateStyle: 'short', calendar: 'gregory', numberingSystem: 'latn' });
  return format.formatToParts(date)
    .map((p) => (p.type === 'year' ? String(date.getFullYear()).padStart(4, '0') : p.value))
    .join('').replace(DIRECTION_MARKS, '');
}
