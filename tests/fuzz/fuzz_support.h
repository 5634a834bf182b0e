#pragma once
// What the fuzz targets share: how one input becomes a decimal separator and texts, and the
// checks every run must pass. A failed check aborts, so libFuzzer keeps the input.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "tests/calc_support.h"

namespace sveltara::fuzz {

using testing::ErrorText;
using testing::L;
using testing::X;

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\n*** Fuzz check failed: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// A text shown with its bytes escaped, for failure messages.
inline std::string Shown(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out + "\"";
}

struct Input {
  char32_t separator = U'.';
  std::vector<std::string_view> texts;
};

// The first line gives the decimal separator: its first character in UTF-8 (a byte that
// starts no well-formed sequence stands for itself), "." when the line is empty. Each
// following line is one text; the last text takes the rest of the input, line breaks
// included, and texts the input does not reach are empty. Seeds stay readable text files.
inline Input Split(const std::uint8_t* data, std::size_t size, std::size_t textCount) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  Input input;
  std::size_t pos = all.find('\n');
  const std::string_view first = all.substr(0, pos);
  if (!first.empty()) {
    const auto byte = [&first](std::size_t i) { return static_cast<unsigned char>(first[i]); };
    const unsigned lead = byte(0);
    const std::size_t extra = lead >= 0xF0 && lead < 0xF8   ? 3
                              : lead >= 0xE0 && lead < 0xF0 ? 2
                              : lead >= 0xC0 && lead < 0xE0 ? 1
                                                            : 0;
    char32_t c = lead;
    if (extra > 0 && first.size() > extra) {
      c = lead & (0x3Fu >> extra);
      for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
          c = lead;
          break;
        }
        c = (c << 6) | (byte(i) & 0x3Fu);
      }
    }
    input.separator = c;
  }
  for (std::size_t i = 0; i < textCount; ++i) {
    if (pos == std::string_view::npos) {
      input.texts.emplace_back();
      continue;
    }
    const std::size_t begin = pos + 1;
    pos = i + 1 < textCount ? all.find('\n', begin) : std::string_view::npos;
    input.texts.push_back(all.substr(begin, pos == std::string_view::npos ? pos : pos - begin));
  }
  return input;
}

inline bool Reads(std::string_view text, char32_t separator) {
  try {
    static_cast<void>(StrToFloat(text, separator));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// A failure must be one of the program's own, with the message the user is shown. A
// conversion error names the first of `readOrder` (the texts in the order the calculation
// reads them) that is not a number.
inline void CheckOwnFailure(const Exception& error,
                            std::initializer_list<std::string_view> readOrder, char32_t separator) {
  const std::string shown = ErrorText(error);
  if (dynamic_cast<const EConvertError*>(&error) != nullptr) {
    for (const std::string_view text : readOrder) {
      if (!Reads(text, separator)) {
        Check(shown == testing::NotANumber(std::string(text)),
              Shown(shown) + " for the text " + Shown(text));
        return;
      }
    }
    Fail(Shown(shown) + " although every text reads");
  }
  Check(
      shown == testing::kInvalidOp || shown == testing::kZeroDivide || shown == testing::kOverflow,
      "not an error of the program's own: " + Shown(shown));
}

// Runs one input; anything thrown past the target's own handling ends the run.
template <class Body>
void Guarded(Body&& body) {
  try {
    body();
  } catch (const Exception& error) {
    Fail("unhandled " + Shown(error.Message()));
  } catch (const std::exception& error) {
    Fail(std::string("foreign exception: ") + error.what());
  } catch (...) {
    Fail("foreign exception of unknown type");
  }
}

// A result text of FormatCommaDecimal for the float f: an optional "-", the whole part
// without leading zeros, ",", one figure; never "-0,0"; and its value is f truncated
// toward zero to tenths. The value is compared exactly: ten times a float is exact in
// extended, and so is the reading of that whole number from its digits.
inline void CheckResultForm(const std::string& text, float f) {
  const std::size_t comma = text.find(',');
  const std::size_t digitsBegin = text.starts_with('-') ? 1 : 0;
  bool wellFormed = comma != std::string::npos && comma + 2 == text.size() && comma > digitsBegin &&
                    (text[digitsBegin] != '0' || comma == digitsBegin + 1);
  for (std::size_t i = digitsBegin; wellFormed && i < text.size(); ++i) {
    wellFormed = i == comma || (text[i] >= '0' && text[i] <= '9');
  }
  Check(wellFormed && text != "-0,0", "result text " + Shown(text));
  const std::string tenths = text.substr(0, comma) + text.substr(comma + 1);
  const long double shownTenths = L(StrToFloat(tenths, U'.'));
  const long double expected = std::trunc(10.0L * static_cast<long double>(f));
  Check(shownTenths == expected, "result text " + Shown(text) + " is not its float truncated");
  Check(Reads(text, kResultSeparator), "result text " + Shown(text) + " does not read back");
}

}  // namespace sveltara::fuzz
