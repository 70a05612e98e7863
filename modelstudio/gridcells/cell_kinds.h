#pragma once
// The kinds of cell control of the program's grids. The grid core registers
// a control and finds a cell's control by a number, which by the grid's
// convention is the id of the string that names the control; a kind is still
// not a string id.
#include "platform/qt/gridmodel.h"

namespace pm::gridcells {

// A cell control kind: a type of its own that no bare number and no string
// or help id turns into, so that handing one where a kind is taken (a cell's
// constructor, the data box's kind command, a comparison or a case of a
// switch over a style's kind) does not compile. The grid core's number (a
// style's control, the factory's argument, a dialog's choice) becomes one
// through CellKindOfNumber only, and a kind reads as that number, where the
// grid core takes one (a style, a registration), through NumberOf only.
enum class CellKind : WORD {};

constexpr CellKind CellKindOfNumber(WORD number) { return static_cast<CellKind>(number); }
constexpr WORD NumberOf(CellKind kind) { return static_cast<WORD>(kind); }

// The control kind of a style.
inline CellKind CellKindOf(const CGXStyle& style) { return CellKindOfNumber(style.GetControl()); }

}  // namespace pm::gridcells
