/*
 * Holds the shared steps for a reference number that is typed, spun or stored. RefNumberTyped cuts
 * the text with SnapRefNumberText before any number is read from it, RefuseRefNumberStep rewrites
 * a spin step in place, and StoreRefNumber falls back until the object has a number. All of them
 * leave the choice of usable numbers to IsNumberAvailable.
 */
#include "modelstudio/proppages/ref_number_rules.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

namespace pm::proppages {

bool SnapRefNumberText(std::string& text) {
  const std::string largest = std::to_string(kLargestRefNumber);
  bool snap = text.size() > largest.size();
  if (text.size() == largest.size()) {
    // The first differing digit decides: "2147483650" snaps because 5 beats 4 in the ninth place,
    // while "2147483599" stays because 5 is below 6 in the eighth, whatever follows.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] > largest[i]) {
        snap = true;
        break;
      }
      if (text[i] < largest[i]) break;
    }
  }
  if (snap) text = largest;
  return snap;
}

bool RefuseRefNumberStep(int pos, int& delta, XVBaseRfrnceNmbrProp* numbers, bool off,
                         bool& changed) {
  changed = false;
  if (off || (delta > 0 && pos >= kLargestRefNumber) || (delta < 0 && pos < 2)) return true;
  long target = static_cast<long>(pos & 0x7fffffff) + delta;
  if (numbers == nullptr) return false;
  if (numbers->IsNumberAvailable(static_cast<int>(target))) {
    changed = true;
    return false;
  }
  // The next usable number in the step's direction, if there is one.
  while (delta < 0 ? target > 1 : target < kLargestRefNumber) {
    target += delta < 0 ? -1 : 1;
    if (numbers->IsNumberAvailable(static_cast<int>(target))) {
      // The spin adds delta to the old position, so delta is the whole distance: from 5 up with 6
      // taken and 7 free, it becomes 2.
      delta = static_cast<int>(target - pos);
      changed = true;
      return false;
    }
  }
  return true;
}

void RefNumberTyped(CXVBasePropertyPage& page, CEdit& edit, long& number,
                    XVBaseRfrnceNmbrProp& numbers) {
  std::string text = edit.GetText();
  if (SnapRefNumberText(text)) {
    number = kLargestRefNumber;
    // The largest number itself does not snap, so the second pass through the handler goes on to
    // the availability check instead of looping.
    edit.SetText(text);  // the snapped text comes back through the handler
    return;
  }
  if (!page.UpdateData(TRUE)) return;
  if (!numbers.IsNumberAvailable(static_cast<int>(number))) {
    int own = 0;
    numbers.GetReferenceNumber(own);
    number = own;
    page.UpdateData(FALSE);
    edit.SetFocus();
  } else {
    page.OnDataChanged();
  }
}

BOOL StoreRefNumber(CXVBasePropertyPage& page, long& number, long& loaded,
                    XVBaseRfrnceNmbrProp& numbers) {
  numbers.SetReferenceNumber(static_cast<int>(number));
  if (numbers.IsNumberAvailable(static_cast<int>(number))) return TRUE;
  number = loaded;
  numbers.SetReferenceNumber(static_cast<int>(number));
  if (numbers.IsNumberAvailable(static_cast<int>(number))) return TRUE;
  int own = 0;
  numbers.GetReferenceNumber(own);
  number = loaded = own;
  page.UpdateData(FALSE);
  return TRUE;
}

}  // namespace pm::proppages
