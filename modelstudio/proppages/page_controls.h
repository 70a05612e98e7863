#pragma once
// Small helpers of the object pages: showing, hiding, enabling and
// disabling a group of a page's controls by id (a missing one is skipped).
#include <initializer_list>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

namespace pm::proppages {

inline void ShowItems(CWnd& page, std::initializer_list<int> ids, bool show) {
  for (int id : ids) {
    if (CWnd* item = page.GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// Whether the page's check box or radio button `id` is checked.
inline bool IsChecked(CWnd& page, int id) {
  CWnd* item = page.GetDlgItem(id);
  return item != nullptr && item->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

inline void EnableItems(CWnd& page, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) {
    if (CWnd* item = page.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
  }
}

}  // namespace pm::proppages
