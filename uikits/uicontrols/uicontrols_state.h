#pragma once
// The process-wide state of the library in one place, for tests.
#include "uicontrols_export.h"

namespace pm::uicontrols {
// System colours back to the defaults, the shared drawing state freed, the
// standard pens and brushes made again, the name-tip menu and the drag
// environment back to the window system's.
UICONTROLS_API void ResetUiControlsState();
}  // namespace pm::uicontrols
