#pragma once

#include "platform/exception.h"

namespace kestrova {

// An entry text that the number conversions reject.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Faults of the floating-point arithmetic, each with its fixed message.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

}  // namespace kestrova
