#pragma once

#include <stdexcept>
#include <string>

namespace sveltara {

// Every failure the user can meet is one of these. The message is exactly the text the
// error display shows, so nothing in between may decorate it.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // Kept whole: what() ends at the first NUL, and a refused text can contain one.
  std::string Message() const { return message_; }

 private:
  std::string message_;
};

// A text that is not a number under the reading rule.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// 0 / 0, or an integer conversion out of the 64-bit range.
class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A non-zero value divided by zero.
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("Floating point division by zero") {}
};

// A result beyond the range of its destination format.
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

}  // namespace sveltara
