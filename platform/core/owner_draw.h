#pragma once
// What the owner of an owner-drawn control is handed to draw one item: the
// control, the item, its state and a context over its rectangle. Plain data,
// so that code without windows (a wrapper's colour sample) can draw from it.
#include "platform/core/wintypes.h"

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;  // a context over the item's rectangle, valid during the call
  RECT rcItem{};
  ULONG_PTR itemData = 0;
};
