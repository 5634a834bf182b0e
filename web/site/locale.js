// What the user's language says about numbers and dates, as the desktop takes it from the
// regional settings.

// The one character that separates the whole part from the fraction ("." or ",").
export function decimalSeparator(language) {
  const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part ? part.value : '.';
}

// The language's numeric short date, its year written with four digits, as Windows' short
// date format has it: 12/15/2026 (en-US), 15.12.2026 (de-DE), 15/12/2026 (en-GB).
export function shortDate(language, date) {
  const parts = new Intl.DateTimeFormat(language, { dateStyle: 'short' }).formatToParts(date);
  return parts.map((p) => (p.type === 'year' ? String(date.getFullYear()).padStart(4, '0') : p.value)).join('');
}
