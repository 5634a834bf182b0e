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

// Reads a typed number: optional spaces, an optional sign, digits with an optional
// decimal separator and fraction, an optional exponent ("E" or "e", an optional sign,
// digits that may be missing), optional spaces; at least one digit or the separator
// before the exponent. Returns the extended value nearest to the number written.
// Throws EConvertError for any other text and for a value beyond the extended range.
// `text` is UTF-8; `decimalSeparator` is one character.
fp::Extended StrToFloat(std::string_view text, char32_t decimalSeparator);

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
