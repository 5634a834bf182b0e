#pragma once

#include <gtest/gtest.h>

#include <string>

#if defined(__GLIBC__)
#include <locale.h>
#include <stdlib.h>
#endif

#include "tests/calc_support.h"

namespace sveltara::testing {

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
