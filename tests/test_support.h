#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <locale.h>
#include <stdlib.h>
#endif

#include "calc/errors.h"

namespace sveltara::testing {

// GoogleTest prints a long double with 6 significant digits, so a one-bit miss would show
// as two equal numbers. "%La" is exact: compare these strings instead of the values.
inline std::string Hex(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%La", value);
  return buffer;
}
inline std::string Hex(float value) {
  return Hex(static_cast<long double>(value));
}

// What a call raised, as "ClassName: message"; "" when it returned normally.
template <class Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const EConvertError& e) {
    return "EConvertError: " + e.Message();
  } catch (const EInvalidOp& e) {
    return "EInvalidOp: " + e.Message();
  } catch (const EZeroDivide& e) {
    return "EZeroDivide: " + e.Message();
  } catch (const EOverflow& e) {
    return "EOverflow: " + e.Message();
  } catch (const Exception& e) {
    return "Exception: " + e.Message();
  }
  return "";
}

inline const std::string kInvalidOp = "EInvalidOp: Invalid floating point operation";
inline const std::string kZeroDivide = "EZeroDivide: Floating point division by zero";
inline const std::string kOverflow = "EOverflow: Floating point overflow";
inline std::string NotANumber(const std::string& text) {
  return "EConvertError: '" + text + "' is not a valid floating point value";
}

// A worked example written with "." as typed under the given separator: on "," every "."
// becomes ",".
inline std::string Typed(std::string text, char32_t separator) {
  if (separator == U',') {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text;
}

#if defined(__GLIBC__)
// The C library's correctly rounded reading, independent of the process locale: the
// oracle for our own conversions.
class CLibraryReading {
 public:
  CLibraryReading() : locale_(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~CLibraryReading() { freelocale(locale_); }
  CLibraryReading(const CLibraryReading&) = delete;
  CLibraryReading& operator=(const CLibraryReading&) = delete;

  long double Read(const std::string& text) const {
    return strtold_l(text.c_str(), nullptr, locale_);
  }

 private:
  locale_t locale_;
};
#endif

// Names the runs of a test over both decimal separators.
inline std::string SeparatorName(const ::testing::TestParamInfo<char32_t>& param) {
  return param.param == U'.' ? "Point" : "Comma";
}

}  // namespace sveltara::testing
