#pragma once
// The reference number rules the name pages share: a typed number never
// passes 2147483647, and a spin step lands on the next number the object may
// use in its direction.
#include <string>

#include "platform/core/wintypes.h"

class XVBaseRfrnceNmbrProp;
class CEdit;
class CXVBasePropertyPage;

namespace pm::proppages {

inline constexpr long kLargestRefNumber = 2147483647;

// More than ten characters, or ten digits above "2147483647" compared digit
// by digit from the left, become "2147483647". TRUE when the text changed.
bool SnapRefNumberText(std::string& text);

// What a spin step from position `pos` by `delta` does. Refused answers
// TRUE; otherwise `delta` may have been moved so that the spin lands on a
// usable number, and `changed` says whether the page is now modified.
bool RefuseRefNumberStep(int pos, int& delta, XVBaseRfrnceNmbrProp* numbers, bool off,
                         bool& changed);

// The reference number edit changed (the caller checks that the page acts
// on it now): a number past the largest snaps to it; a number the object
// may not use is replaced by its own, with the focus on the edit; otherwise
// the page is marked changed.
void RefNumberTyped(CXVBasePropertyPage& page, CEdit& edit, long& number,
                    XVBaseRfrnceNmbrProp& numbers);

// Stores a changed reference number: the typed one, else the loaded one,
// else the object keeps its own, which the page then shows. Always TRUE.
BOOL StoreRefNumber(CXVBasePropertyPage& page, long& number, long& loaded,
                    XVBaseRfrnceNmbrProp& numbers);

}  // namespace pm::proppages
