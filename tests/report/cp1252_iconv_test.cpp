// Code page 1252's bytes 0x80 to 0x9F checked against an independent table: glibc's iconv.
// Linux only (tests/report/CMakeLists.txt).
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "report/report_bytes.h"

namespace sveltara {
namespace {

// The character glibc reads code page 1252's `byte` as, in UTF-8; nothing for a byte the
// code page leaves undefined.
std::optional<std::string> GlibcCharacter(unsigned char byte) {
  const iconv_t converter = iconv_open("UTF-8", "CP1252");
  if (converter == reinterpret_cast<iconv_t>(-1)) ADD_FAILURE() << "glibc has no CP1252";
  char in[] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPointer = in;
  char* outPointer = out;
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = sizeof out;
  const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, sizeof out - outLeft);
}

std::string Line(char byte) {
  return std::string(1, byte) + "\r\n";
}

TEST(Cp1252, HighBytesAreTheCharactersGlibcReadsThemAs) {
  int mapped = 0;
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
    const char c = static_cast<char>(byte);
    // The C1 control of the same number.
    const std::string control = {'\xC2', c};
    if (const std::optional<std::string> character =
            GlibcCharacter(static_cast<unsigned char>(byte))) {
      ++mapped;
      EXPECT_EQ(ReportBytesCp1252({*character}), Line(c));
      EXPECT_EQ(ReportBytesCp1252({control}), "?\r\n");
    } else {
      // Undefined in the code page: Windows writes the control of that number as the byte.
      EXPECT_EQ(ReportBytesCp1252({control}), Line(c));
    }
  }
  EXPECT_EQ(mapped, 27) << "glibc's table defines all but 0x81, 0x8D, 0x8F, 0x90 and 0x9D";
}

}  // namespace
}  // namespace sveltara
