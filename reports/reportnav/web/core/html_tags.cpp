/*
 * Answers lookups over constant tables of tags, component kinds, export events and character
 * references, by id, by code or by name. The searches walk a table from its top and return the
 * first match, while the exact tag-name lookup goes through a hash map built from the same tag
 * rows. Component kinds hold a tag id but no name, so finding one by name joins the two tables.
 * Returned pointers lead into static storage, so callers must not free them; a miss gives null, or
 * 0 for an event code.
 */
#include "reports/reportnav/web/core/html_tags.h"
#include "reports/reportnav/web/core/web_files.h"

#include <cstring>
#include <unordered_map>

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav::web {

namespace {

const HtmlTagInfo kTags[] = {
#include "reports/reportnav/web/core/tag_rows.inc"
};
// The rows come from the include, and this count guards them: a row added or dropped there stops
// the build until the number here changes with it.
static_assert(sizeof(kTags) / sizeof(kTags[0]) == 107);

const ComponentKind kKinds[kComponentKindCount] = {
    {6347, kTagKwTemplate, 0, 1},           {6348, kTagKwPage, 0, 1},
    {6372, kTagKwStyleTemplate, 0, 0},      {6334, kTagKwReportTitle, 1, 1},
    {6360, kTagKwReportMasterDetail, 1, 0}, {6335, kTagKwReportMaster, 1, 0},
    {6336, kTagKwReportDetail, 1, 0},       {6337, kTagKwResultSetTable, 1, 0},
    {6338, kTagKwReportLines, 1, 0},        {6373, kTagKwLink, 0, 0},
};

struct EventName {
  int code;
  const char* name;
};
// Codes 26 and 27 have no row, so FindEventName returns null for them. No row may use code 0,
// which FindEventByName returns for a null or unknown name.
const EventName kEvents[] = {
    {1, "START"},
    {2, "END"},
    {3, "FONT"},
    {4, "TITLE"},
    {5, "START_BODY"},
    {6, "END_BODY"},
    {7, "START_PAGE"},
    {8, "END_PAGE"},
    {9, "START_GRID"},
    {10, "END_GRID"},
    {11, "GRID_LINES"},
    {12, "START_GRID_HEADINGS"},
    {13, "END_GRID_HEADINGS"},
    {14, "START_GRID_ROW"},
    {15, "END_GRID_ROW"},
    {16, "START_LINE"},
    {17, "END_LINE"},
    {18, "COLUMN_HEADING"},
    {19, "COLUMN_HEADING_TEXT"},
    {20, "START_ITEM"},
    {21, "END_ITEM"},
    {22, "ITEM_VALUE"},
    {23, "ITEM_STRING"},
    {24, "START_OBJECT"},
    {25, "END_OBJECT"},
    {28, "START_SUBREPORT"},
    {29, "END_SUBREPORT"},
    {30, "START_MASTER_LINE"},
    {31, "END_MASTER_LINE"},
    {32, "START_DETAIL_TABLE"},
    {33, "END_DETAIL_TABLE"},
    {34, "START_RESULT_SET_TABLE"},
    {35, "END_RESULT_SET_TABLE"},
    {36, "START_RESULT_LINE"},
    {37, "END_RESULT_LINE"},
};
static_assert(sizeof(kEvents) / sizeof(kEvents[0]) == 35);

const HtmlEntity kEntities[kEntityCount] = {
    {"&lt", '<'}, {"&gt", '>'}, {"&amp", '&'}, {"&quot", '"'}, {"&nbsp", ' '}, {"&copy", '\xA9'},
};

// Filled once, on first use; lives until the library unloads.
const std::unordered_map<std::string, const HtmlTagInfo*>& NameMap() {
  static const auto* map = [] {
    // Never deleted, so the map outlasts other statics during shutdown. When a name repeats,
    // emplace keeps the row already there, which matches the first-match rule of the scans.
    auto* m = new std::unordered_map<std::string, const HtmlTagInfo*>();
    for (const HtmlTagInfo& row : kTags)
      if (row.name[0] != '\0') m->emplace(row.name, &row);
    return m;
  }();
  return *map;
}

}  // namespace

const HtmlTagInfo* TagTable() { return kTags; }
int TagTableSize() { return static_cast<int>(sizeof(kTags) / sizeof(kTags[0])); }

const HtmlTagInfo* FindTagById(WORD id) {
  for (const HtmlTagInfo& row : kTags)
    if (row.id == id) return &row;
  return nullptr;
}

const HtmlTagInfo* FindTagByName(const char* name) {
  // The unnamed rows (text, comment) are found by id only.
  if (name == nullptr || *name == '\0') return nullptr;
  for (const HtmlTagInfo& row : kTags)
    if (CompareNoCase(row.name, name) == 0) return &row;
  return nullptr;
}

const HtmlTagInfo* LookupTagName(const std::string& upperName) {
  const auto& map = NameMap();
  auto it = map.find(upperName);
  return it == map.end() ? nullptr : it->second;
}

const ComponentKind* ComponentKindTable() { return kKinds; }

const ComponentKind* FindComponentKind(WORD tag) {
  for (const ComponentKind& kind : kKinds)
    if (kind.tag == tag) return &kind;
  return nullptr;
}

const ComponentKind* FindComponentKindByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ComponentKind& kind : kKinds) {
    // The kind's name lives in its tag row; a kind whose tag has no row is passed over.
    const HtmlTagInfo* row = FindTagById(kind.tag);
    if (row != nullptr && std::strcmp(row->name, name) == 0) return &kind;
  }
  return nullptr;
}

const char* FindEventName(int code) {
  for (const EventName& e : kEvents)
    if (e.code == code) return e.name;
  return nullptr;
}

int FindEventByName(const char* name) {
  if (name == nullptr) return 0;
  for (const EventName& e : kEvents)
    if (std::strcmp(e.name, name) == 0) return e.code;
  return 0;
}

BOOL ParseExportItem(const char* item, int& start, int& end) {
  if (item == nullptr) return FALSE;
  const int s = FindEventByName((std::string("START_") + item).c_str());
  const int e = FindEventByName((std::string("END_") + item).c_str());
  // Both halves must exist: GRID gives 9 and 10, while FONT fails because the table has neither
  // START_FONT nor END_FONT. The outputs are written after this test, so a failed call leaves the
  // caller's values alone.
  if (s == 0 || e == 0) return FALSE;
  start = s;
  end = e;
  return TRUE;
}

const HtmlEntity* EntityTable() { return kEntities; }

const std::string& HasValueText() {
  static const std::string* text = new std::string(LoadBrowserString(kStrHasValue));
  return *text;
}

const std::string& IsDefinedText() {
  static const std::string* text = new std::string(LoadBrowserString(kStrIsDefined));
  return *text;
}

bool WebPublishingReachable() { return (Browser().flags & KWBR_NO_WEB) == 0; }

}  // namespace pm::reportnav::web
