#pragma once
// The six field codes of a custom header and footer (left, centre, right of
// the header, then of the footer), their texts, and the "HdrFootFields"
// setting that holds them for new models.
#include <array>
#include <string>

#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

namespace pm::proppages {

using HeaderFooterCodes = std::array<int, 6>;
inline constexpr int kHeaderFooterFieldCount = 16;

// The message number of a field code's text (0 to 15), 0 for another code.
pm::uiresources::StringId HeaderFooterFieldMessage(int code);
// "%d %d %d %d %d %d"; missing or unreadable numbers are 0.
HeaderFooterCodes ParseHeaderFooterCodes(const std::string& text);
std::string FormatHeaderFooterCodes(const HeaderFooterCodes& codes);
// The setting of the default section (default "2 0 1 3 0 8").
HeaderFooterCodes NewModelHeaderFooterCodes();
void StoreNewModelHeaderFooterCodes(const HeaderFooterCodes& codes);

}  // namespace pm::proppages
