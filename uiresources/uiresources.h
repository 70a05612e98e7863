#pragma once
// The resource library of the main program: menus, accelerators, toolbars,
// dialog templates, strings, bitmaps, cursors and icons in US English.
#include "platform/core/wintypes.h"
#include "uiresources_export.h"

// The library's resource module handle, for LoadString, FindResource and
// the other resource calls.
extern "C" UIRESOURCES_API HINSTANCE GetRC_Handle();
