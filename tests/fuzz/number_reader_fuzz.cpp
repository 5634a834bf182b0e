// The number reader on any text and any decimal separator, and the two writers on what it
// reads. Input: the separator's line, then the text (see fuzz_support.h).

#include <locale.h>
#include <stdlib.h>
#include <uchar.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "tests/fuzz/fuzz_support.h"

namespace sveltara::fuzz {
namespace {

// Characters the reading rule gives a meaning of their own. With one of them as the
// separator a written number no longer reads back as itself, and the C library cannot
// stand in as the oracle.
bool SeparatorIsSyntax(char32_t separator) {
  return (separator >= U'0' && separator <= U'9') || separator == U'+' || separator == U'-' ||
         separator == U'e' || separator == U'E' || separator == U' ';
}

// The separator's UTF-8 bytes from the C library rather than from the code under test;
// nothing for a value that is no Unicode character (a surrogate, or beyond U+10FFFF).
std::optional<std::string> Utf8Of(char32_t separator) {
  if ((separator >= 0xD800 && separator <= 0xDFFF) || separator > 0x10FFFF) return std::nullopt;
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t previous = uselocale(utf8);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = c32rtomb(bytes, separator, &state);
  uselocale(previous);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(bytes, length);
}

// The C library's correctly rounded reading of an accepted text, with "." put in place of
// the separator (`mark`, its bytes): an independent judge of the value. False when it finds
// no number there (a lone separator, which reads as zero here); `whole` tells whether it read
// to the end.
bool CLibraryReading(std::string_view text, const std::string& mark, long double& value,
                     bool* whole = nullptr) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  std::string c(text);
  if (const std::size_t at = c.find(mark); at != std::string::npos) c.replace(at, mark.size(), ".");
  char* end = nullptr;
  value = strtold_l(c.c_str(), &end, cLocale);
  if (whole != nullptr) *whole = end == c.c_str() + c.size();
  return end != c.c_str();
}

void CheckWriting(long double value, char32_t separator, const std::optional<std::string>& mark) {
  const std::string written = FloatToStr(X(value), separator);
  if (!SeparatorIsSyntax(separator) && mark) {
    // The separator is written in its own UTF-8 form: with "." there, the C library reads
    // the whole text.
    long double ignored = 0.0L;
    bool whole = false;
    CLibraryReading(written, *mark, ignored, &whole);
    Check(whole, "written " + Shown(written) + " holds other bytes than the separator's");
  }
  if (value == 0.0L) {
    Check(written == "0", "zero written as " + Shown(written));
  } else {
    Check(written.starts_with('-') == (value < 0.0L), "sign of " + Shown(written));
  }
  if (!SeparatorIsSyntax(separator)) {
    // 15 significant digits: reading them back lands within 5e-15 of the value, and writing
    // that again gives the same text.
    long double back = 0.0L;
    try {
      back = L(StrToFloat(written, separator));
    } catch (const Exception& error) {
      Fail("written " + Shown(written) + " does not read back: " + Shown(error.Message()));
    }
    Check(std::fabs(back - value) <= 1e-14L * std::fabs(value),
          "written " + Shown(written) + " is far from the value");
    Check(FloatToStr(X(back), separator) == written, "written " + Shown(written) + " changes");
  }

  // The result form: refused exactly from the magnitude whose float rounds to 2^63.
  const bool inRange = std::fabs(value) < 0x1p63L - 0x1p38L;
  try {
    CheckResultForm(FormatCommaDecimal(X(value)), static_cast<float>(value));
    Check(inRange, "a result text beyond 2^63");
  } catch (const EInvalidOp& error) {
    CheckOwnFailure(error, {}, separator);
    Check(!inRange, "the result form refused a value in range");
  }
}

void Run(const Input& input) {
  const std::string_view text = input.texts[0];
  long double value = 0.0L;
  try {
    value = L(StrToFloat(text, input.separator));
  } catch (const Exception& error) {
    CheckOwnFailure(error, {text}, input.separator);
    return;
  }
  Check(std::isfinite(value), "a value beyond the range was read");
  const std::optional<std::string> mark = Utf8Of(input.separator);
  if (!SeparatorIsSyntax(input.separator) && mark) {
    long double expected = 0.0L;
    if (CLibraryReading(text, *mark, expected)) {
      Check(value == expected && std::signbit(value) == std::signbit(expected),
            Shown(text) + " reads other than the C library reads it");
    } else {
      Check(value == 0.0L, Shown(text) + " has no digits but reads as a number");
    }
  }
  CheckWriting(value, input.separator, mark);
}

}  // namespace
}  // namespace sveltara::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sveltara::fuzz;
  Guarded([&] { Run(Split(data, size, 1)); });
  return 0;
}
