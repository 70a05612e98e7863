#pragma once
// The designer's window part, for the code that loads the designer: its
// dialogs and icons go in place of the core's defaults.
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"

namespace pm::rptdesigner::ui {
void InstallWindowPart();
// A bitmap of the designer's resources saved as a JPEG file.
bool WriteDesignerImage(UINT bitmap, const CString& path);
}  // namespace pm::rptdesigner::ui
