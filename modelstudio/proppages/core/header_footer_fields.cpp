/*
 * Turns the six header and footer codes into setting text and back, and gives the message that
 * names each code.
 */
#include "modelstudio/proppages/core/header_footer_fields.h"

#include <cstdio>

#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

namespace pm::proppages {

pm::uiresources::StringId HeaderFooterFieldMessage(int code) {
  // The position is the code, so the order must stay as stored settings expect it: in the default
  // "2 0 1 3 0 8", 2 is the project name and 8 the date and time.
  static constexpr pm::uiresources::StringId kMessages[kHeaderFooterFieldCount] = {
      pm::uiresources::kStrNone3,         pm::uiresources::kStrModelName,
      pm::uiresources::kStrProjectName,   pm::uiresources::kStrDiagramName2,
      pm::uiresources::kStrDiagramNumber, pm::uiresources::kStrCNumber,
      pm::uiresources::kStrPageNumber,    pm::uiresources::kStrDateShort,
      pm::uiresources::kStrDateTime,      pm::uiresources::kStrDateLong,
      pm::uiresources::kStrAuthor,        pm::uiresources::kStrAuthorInitials,
      pm::uiresources::kStrCreationDate,  pm::uiresources::kStrRevisionDate,
      pm::uiresources::kStrDiagramStatus, pm::uiresources::kStrModelStatus};
  return code >= 0 && code < kHeaderFooterFieldCount ? kMessages[code]
                                                     : pm::uiresources::StringId{};
}

HeaderFooterCodes ParseHeaderFooterCodes(const std::string& text) {
  // Zeroed first because sscanf stops at the first unreadable number: "2 0 x 3" gives 2 and five
  // zeros. Codes aren't checked for range here; HeaderFooterFieldMessage copes with others.
  HeaderFooterCodes codes{};
  std::sscanf(text.c_str(), "%d %d %d %d %d %d", &codes[0], &codes[1], &codes[2], &codes[3],
              &codes[4], &codes[5]);
  return codes;
}

std::string FormatHeaderFooterCodes(const HeaderFooterCodes& c) {
  // Six ints of up to 11 characters, five blanks and the end mark need 72.
  char text[96];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d", c[0], c[1], c[2], c[3], c[4], c[5]);
  return text;
}

HeaderFooterCodes NewModelHeaderFooterCodes() {
  return ParseHeaderFooterCodes(GetDefaultSectProfileString("HdrFootFields", "2 0 1 3 0 8"));
}

void StoreNewModelHeaderFooterCodes(const HeaderFooterCodes& codes) {
  WriteDefaultSectProfileString("HdrFootFields", FormatHeaderFooterCodes(codes).c_str());
}

}  // namespace pm::proppages
