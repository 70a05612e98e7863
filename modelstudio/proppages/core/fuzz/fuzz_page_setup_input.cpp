// Text typed into the page setup edits and the "HdrFootFields" setting: the
// typing filter keeps only digits and one separator with the caret inside
// the text, a length reads as a whole number not below 0, and every edit
// rule keeps the layout's invariants whatever it is given.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "modelstudio/proppages/core/header_footer_fields.h"
#include "modelstudio/proppages/core/page_setup_rules.h"

using namespace pm::proppages;

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void CheckInvariants(const PageSetupValues& v) {
  const int* l = v.len;
  Check(l[kAreaWidth] + l[kLeftMargin] <= l[kSheetWidth]);
  Check(l[kTopMargin] + l[kAreaHeight] + v.footerHeight <= l[kSheetHeight]);
  Check(l[kAreaWidth] >= kMinAreaWidth && l[kAreaHeight] >= kMinAreaHeight);
  Check(l[kLeftMargin] >= 0 && l[kTopMargin] >= v.headerHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int units = data[0] & 1;
  const int button = kFirstSheetButton + data[1] % 9;
  const int header = data[2] % 3, footer = (data[2] / 3) % 3;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

  std::string typed = text;
  // The edit's caret is always within its text.
  int caret = static_cast<int>(data[1] % (text.size() + 1));
  FilterTypedLength(typed, caret, '.');
  Check(caret >= 0 && caret <= static_cast<int>(typed.size()));
  int separators = 0;
  for (char c : typed) {
    Check(std::isdigit(static_cast<unsigned char>(c)) || c == '.');
    separators += c == '.';
  }
  Check(separators <= 1);

  const int value = ReadLength(text, units);
  Check(value >= 0);
  (void)ParseHeaderFooterCodes(text);

  PageSetupValues v;
  v.units = units;
  ChooseSheetSize(v, kFirstSheetButton);
  SetHeaderOn(v, header != 0, header == 1);
  SetFooterOn(v, footer != 0, footer == 1);
  ChooseSheetSize(v, button);
  CheckInvariants(v);
  for (int edit = kEditLeftMargin; edit <= kEditAreaHeight; ++edit) {
    ApplyEditedLength(v, edit, value);
    CheckInvariants(v);
  }
  return 0;
}
