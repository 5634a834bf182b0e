#include "report/report_bytes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sveltara {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Bytes 0x80 to 0x9F of code page 1252 and the characters they stand for. The five bytes
// the code page leaves undefined stand for the C1 controls of the same number, as Windows
// converts them both ways.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendCp1252(char32_t c, std::string& out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    out += static_cast<char>(static_cast<unsigned char>(c));
    return;
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      out += static_cast<char>(0x80 + i);
      return;
    }
  }
  // Windows converts UTF-16 unit by unit: a character beyond U+FFFF is two unknown units.
  out += c > 0xFFFF ? "??" : "?";
}

// The length of the well-formed UTF-8 character at the start of `text` and its value, or
// 0 when the first byte does not begin one.
std::size_t DecodeUtf8(std::string_view text, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (first < 0x80) {
    c = first;
    return 1;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    c = first & 0x1Fu;
    lowest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    c = first & 0x0Fu;
    lowest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    c = first & 0x07u;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  // Overlong forms and values beyond Unicode are not characters. A surrogate's form is
  // let through: a browser's text can hold a lone one, and Windows makes it "?" too.
  if (c < lowest || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string ReportBytesUtf8(const ReportLines& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += kLineEnd;
  }
  return bytes;
}

std::string ReportBytesCp1252(const ReportLines& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    std::string_view rest = line;
    while (!rest.empty()) {
      char32_t c = 0;
      const std::size_t length = DecodeUtf8(rest, c);
      if (length == 0) {
        bytes += '?';
        rest.remove_prefix(1);
      } else {
        AppendCp1252(c, bytes);
        rest.remove_prefix(length);
      }
    }
    bytes += kLineEnd;
  }
  return bytes;
}

}  // namespace sveltara
