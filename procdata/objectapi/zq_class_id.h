#pragma once
// The class id of an object of the model object interface: what
// GetObjectType answers, which each ZQ... class names as its kClassId. A
// type of its own that no bare number and no id of another kind (a string,
// a command, a help context) turns into, nor that turns into a number by
// itself, so that handing one where a class is tested or looked up, or a
// number where a class is, does not compile. A number read from outside (an
// automation argument, a stored record) becomes one through
// ZQClassIdOfNumber only, and a class id reads as its number, where the
// interface hands one out, through NumberOf only.
#include "platform/core/wintypes.h"

enum class ZQClassId : LONG {};

// The class id of a number read from outside the code.
constexpr ZQClassId ZQClassIdOfNumber(LONG number) { return static_cast<ZQClassId>(number); }
// The number of a class id, where the interface hands one out.
constexpr LONG NumberOf(ZQClassId id) { return static_cast<LONG>(id); }
