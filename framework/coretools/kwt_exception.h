#pragma once
// Base of the exceptions the support library throws (streams, stacks).
#include <exception>

#include "coretools_export.h"

class CORETOOLS_API KWTException : public std::exception {
 public:
  ~KWTException() override;
  const char* what() const noexcept override;
};
