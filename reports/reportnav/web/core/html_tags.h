#pragma once
// The HTML dialect of web pages, templates and export styles: the tag table
// with each tag's properties, the component kinds (written as "<!--KW_...-->"
// comments), the export event names of the "KWX" markers and the character
// references.
#include <string>

#include "platform/core/wintypes.h"

namespace pm::reportnav::web {

// Tag flag bits.
inline constexpr WORD kTagEmpty = 0x0001;
inline constexpr WORD kTagComponent = 0x0002;
inline constexpr WORD kTagInlineStart = 0x0004;
inline constexpr WORD kTagInlineEnd = 0x0008;
inline constexpr WORD kTagTextLevel = 0x0010;
inline constexpr WORD kTagStructural = 0x0020;
inline constexpr WORD kTagFixed = 0x0040;
inline constexpr WORD kTagOwnsContent = 0x0080;
inline constexpr WORD kTagHead = 0x0100;
inline constexpr WORD kTagLabelledByContent = 0x0200;
inline constexpr WORD kTagTextLike = 0x0400;

// Tag ids without or beside the HTML rows.
inline constexpr WORD kTagA = 1;
inline constexpr WORD kTagBase = 6;
inline constexpr WORD kTagBody = 11;
inline constexpr WORD kTagHeadId = 39;
inline constexpr WORD kTagHtml = 41;
inline constexpr WORD kTagImg = 44;
inline constexpr WORD kTagTable = 79;
inline constexpr WORD kTagTitle = 86;
inline constexpr WORD kTagDoctype = 94;
inline constexpr WORD kTagComment = 95;
inline constexpr WORD kTagHashComment = 96;
inline constexpr WORD kTagText = 97;
inline constexpr WORD kTagRoot = 98;
inline constexpr WORD kTagForeign = 99;
inline constexpr WORD kTagKwTemplate = 100;
inline constexpr WORD kTagKwPage = 101;
inline constexpr WORD kTagKwStyleTemplate = 102;
inline constexpr WORD kTagKwReportTitle = 103;
inline constexpr WORD kTagKwReportMaster = 104;
inline constexpr WORD kTagKwReportDetail = 105;
inline constexpr WORD kTagKwReportMasterDetail = 106;
inline constexpr WORD kTagKwResultSetTable = 107;
inline constexpr WORD kTagKwReportLines = 108;
inline constexpr WORD kTagKwObject = 109;
inline constexpr WORD kTagKwLink = 110;

struct HtmlTagInfo {
  const char* name;
  WORD id;
  const char* closedBy;  // tag names separated by single blanks, or null
  WORD flags;
  WORD icon;
};

// The 107 rows in table order.
const HtmlTagInfo* TagTable();
int TagTableSize();
const HtmlTagInfo* FindTagById(WORD id);
// Compared without regard to case.
const HtmlTagInfo* FindTagByName(const char* name);
// The name map of the tokenizer (exact, upper-case names).
const HtmlTagInfo* LookupTagName(const std::string& upperName);

struct ComponentKind {
  UINT label;  // string number
  WORD tag;
  BOOL insideBody;
  BOOL outsideBody;
};
const ComponentKind* ComponentKindTable();
inline constexpr int kComponentKindCount = 10;
const ComponentKind* FindComponentKind(WORD tag);
// By the tag's name, exactly.
const ComponentKind* FindComponentKindByName(const char* name);

// Export event names of the markers.
const char* FindEventName(int code);
int FindEventByName(const char* name);
BOOL ParseExportItem(const char* item, int& start, int& end);

struct HtmlEntity {
  const char* reference;  // with "&", without ";"
  char character;
};
const HtmlEntity* EntityTable();
inline constexpr int kEntityCount = 6;

// Strings 6359 "HAS VALUE?" and 6358 "IS DEFINED?".
const std::string& HasValueText();
const std::string& IsDefinedText();

// Web publishing is reached only while the browser flag 0x40 is clear.
bool WebPublishingReachable();

}  // namespace pm::reportnav::web
