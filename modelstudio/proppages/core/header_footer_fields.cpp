#include "modelstudio/proppages/core/header_footer_fields.h"

#include <cstdio>

#include "procdata/geometry/startup.h"

namespace pm::proppages {

UINT HeaderFooterFieldMessage(int code) {
  static constexpr UINT kMessages[kHeaderFooterFieldCount] = {
      14420, 10548, 11029, 14421, 14422, 11032, 11033, 14423,
      14424, 14425, 16103, 14426, 10557, 14427, 14428, 14429};
  return code >= 0 && code < kHeaderFooterFieldCount ? kMessages[code] : 0;
}

HeaderFooterCodes ParseHeaderFooterCodes(const std::string& text) {
  HeaderFooterCodes codes{};
  std::sscanf(text.c_str(), "%d %d %d %d %d %d", &codes[0], &codes[1], &codes[2], &codes[3],
              &codes[4], &codes[5]);
  return codes;
}

std::string FormatHeaderFooterCodes(const HeaderFooterCodes& c) {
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
