// The generated headers' string literals hold a build setting's very bytes, whatever it
// holds (tests/report/CMakeLists.txt configures the texts).
#include <gtest/gtest.h>

#include <string>

#include "build_texts.h"

namespace sveltara {
namespace {

std::string Hex(std::string_view bytes) {
  std::string hex;
  constexpr char kDigits[] = "0123456789abcdef";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

TEST(BuildTexts, ReadBackAsTheSettingsBytes) {
  for (const testing::BuildTextCase& c : testing::kBuildTextCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Hex(c.text), c.hex);
  }
}

}  // namespace
}  // namespace sveltara
