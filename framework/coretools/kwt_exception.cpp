/*
 * Defines the exceptions' destructors and their fixed texts, string literals that stay valid after
 * the exception is gone.
 */
#include "framework/coretools/kwt_exception.h"

#include "framework/coretools/kwt_stack.h"

KWTException::~KWTException() = default;
const char* KWTException::what() const noexcept { return "framework exception"; }

KWTStackTNoItems::~KWTStackTNoItems() = default;
const char* KWTStackTNoItems::what() const noexcept { return "stack has no items"; }
