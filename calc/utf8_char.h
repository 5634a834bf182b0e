#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sveltara::detail {

// One character's UTF-8 bytes, held without allocating: the separator is encoded on every
// reading and writing.
class Utf8Char {
 public:
  explicit Utf8Char(char32_t c) {
    if (c < 0x80) {
      Put(c);
    } else if (c < 0x800) {
      Put(0xC0 | (c >> 6));
      Put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      Put(0xE0 | (c >> 12));
      Put(0x80 | ((c >> 6) & 0x3F));
      Put(0x80 | (c & 0x3F));
    } else {
      Put(0xF0 | (c >> 18));
      Put(0x80 | ((c >> 12) & 0x3F));
      Put(0x80 | ((c >> 6) & 0x3F));
      Put(0x80 | (c & 0x3F));
    }
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  void Put(char32_t byte) { bytes_[size_++] = static_cast<char>(byte); }

  std::array<char, 4> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace sveltara::detail
