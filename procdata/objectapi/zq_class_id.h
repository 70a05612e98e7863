#pragma once
// The class id of an object of the model object interface: the number
// GetObjectType answers, which each ZQ... class names as its kClassId. A
// type of its own that no bare number and no id of another kind (a string,
// a command, a help context) turns into by itself, so that handing one
// where a class is tested does not compile; a number read from outside (an
// automation argument, a stored record) becomes one through
// ZQClassIdOfNumber only. A class id still reads as its number where the
// interface's numbers are compared, switched on or handed out. An
// enumeration, not a class: a class type's constants would be objects that
// each library using one defines as a unique symbol, which keeps a loaded
// library from ever being unloaded.
#include "platform/core/wintypes.h"

enum ZQClassId : LONG {};

// The class id of a number read from outside the code.
constexpr ZQClassId ZQClassIdOfNumber(LONG number) { return static_cast<ZQClassId>(number); }
