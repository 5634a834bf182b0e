#pragma once

// How typed texts become numbers and numbers become texts. Every function here is pure:
// its result depends on its arguments only (the decimal separator is passed in, never
// read from a global).

#include <string>
#include <string_view>

#include "calc/extended.h"

namespace sveltara {

// The separator of the result form, fixed whatever the user's regional settings.
inline constexpr char32_t kResultSeparator = U',';

// The decimal separator a typed number is read with. A plain character is the desktop's
// rule: the separator of the regional settings, nothing else. The web page also accepts "."
// and "," (`alsoPointOrComma`): a phone's decimal keypad offers the separator of the device's
// region, which need not be the browser language's, and a person must be able to type a
// fraction. The regional separator is tried first, so a text it reads keeps its value; a
// text it refuses is then read with "." or ",". A number holds at most one separator and no
// thousands separators are accepted, so on a page whose separator is "." the text "1,000"
// reads as 1, where it was refused before (and "1.000" under ","). A thousands group needs
// three digits after its mark and the boxes hold at most four characters, so no such text
// can be typed there. Numbers are always written with `regional`.
struct DecimalSeparator {
  char32_t regional;
  bool alsoPointOrComma = false;

  constexpr DecimalSeparator(char32_t separator, bool pointOrComma = false)  // NOLINT: implicit
      : regional(separator), alsoPointOrComma(pointOrComma) {}
};

// Reads a typed number: optional spaces, an optional sign, digits with an optional
// decimal separator and fraction, an optional exponent ("E" or "e", an optional sign,
// digits that may be missing), optional spaces; at least one digit or the separator
// before the exponent. Returns the extended value nearest to the number written.
// Throws EConvertError for any other text and for a value beyond the extended range.
// `text` is UTF-8; the separator is one character (see DecimalSeparator).
fp::Extended StrToFloat(std::string_view text, DecimalSeparator decimalSeparator);

// Writes a number with 15 significant digits: first rounded to 18 digits (to nearest),
// then cut to 15 with a 16th digit of 5 or more rounding up. Plain notation from 0.0001 to
// below 10^15, otherwise d.dddE[-]x. Zero, negative zero included, is "0".
std::string FloatToStr(fp::Extended value, char32_t decimalSeparator);

// The result form of both calculations: Q rounded to the nearest 32-bit float (F), then
// truncated toward zero to one decimal, written as the whole part, "," and the tenths
// figure, with one leading "-" only when the text is below zero (never "-0,0").
// Throws EInvalidOp when Q or F has a magnitude of 2^63 or more.
std::string FormatCommaDecimal(fp::Extended q);

}  // namespace sveltara
