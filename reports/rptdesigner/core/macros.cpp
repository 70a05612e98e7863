/*
 * Macro codes are looked up in a fixed table, and the row's key decides where the value comes
 * from: the model, the preferences or the clock. ExpandTextMacros scans a text for codes and asks
 * Expand for each one. The clock is one global pointer shared by all tables, which SetMacroClock
 * can replace.
 */
#include "reports/rptdesigner/core/macros.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/preferences.h"

namespace {

// The pages list the macros in this order.
constexpr CJXRMacroTable::Row kRows[] = {
    {pm::rptdesigner::IDS_MACRO_FIRST + 0, "Model", 0},
    {pm::rptdesigner::IDS_MACRO_FIRST + 1, "Organization", 13},
    {pm::rptdesigner::IDS_MACRO_FIRST + 2, "Author", 14},
    {pm::rptdesigner::IDS_MACRO_FIRST + 3, "DayA", 1},
    {pm::rptdesigner::IDS_MACRO_FIRST + 4, "DayF", 2},
    {pm::rptdesigner::IDS_MACRO_FIRST + 5, "DayD", 3},
    {pm::rptdesigner::IDS_MACRO_FIRST + 6, "MonthA", 4},
    {pm::rptdesigner::IDS_MACRO_FIRST + 7, "MonthF", 5},
    {pm::rptdesigner::IDS_MACRO_FIRST + 8, "MonthD", 6},
    {pm::rptdesigner::IDS_MACRO_FIRST + 9, "Year", 7},
    {pm::rptdesigner::IDS_MACRO_FIRST + 10, "Second", 8},
    {pm::rptdesigner::IDS_MACRO_FIRST + 11, "Minute", 9},
    {pm::rptdesigner::IDS_MACRO_FIRST + 12, "Hour24", 11},
    {pm::rptdesigner::IDS_MACRO_FIRST + 13, "Hour12", 10},
    {pm::rptdesigner::IDS_MACRO_FIRST + 14, "Locale", 12},
};

// The strftime format of the time keys 1 to 12.
const char* TimeFormat(int key) {
  // Ordered by key, not by the order of the rows: key 11 (Hour24) takes the entry at 10, "%H", and
  // key 10 (Hour12) takes "%I".
  static const char* const kFormats[] = {"%a", "%A", "%d", "%b", "%B", "%m",
                                         "%Y", "%S", "%M", "%I", "%H", "%p"};
  // Keys 0, 13 and 14 give null, as their values are no times.
  return key >= 1 && key <= 12 ? kFormats[key - 1] : nullptr;
}

std::tm SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the caller's record, not the static one that localtime shares between
  // callers.
  localtime_r(&now, &tm);
  return tm;
}

pm::rptdesigner::MacroClock g_clock = nullptr;

// Compares ASCII ranges directly, so the locale has no say and a byte of a multibyte character
// ends a code.
bool IsCodeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

namespace pm::rptdesigner {
// Handing back the earlier clock lets a caller restore it afterwards.
MacroClock SetMacroClock(MacroClock clock) {
  MacroClock previous = g_clock;
  g_clock = clock;
  return previous;
}
}  // namespace pm::rptdesigner

CJXRMacroTable::CJXRMacroTable() : m_pRows(kRows), m_nCount(static_cast<int>(std::size(kRows))) {}

void CJXRMacroTable::GetEntry(int index, CString& text, int& key) const {
  if (index < 0 || index >= m_nCount) {
    text.clear();
    // 0 would not do for "no entry", as it is the key of the Model row.
    key = -1;
    return;
  }
  text = pm::rptdesigner::LoadDesignerString(m_pRows[index].nTextId);
  key = m_pRows[index].nKey;
}

CString CJXRMacroTable::GetCode(int key) const {
  for (int i = 0; i < m_nCount; ++i) {
    if (m_pRows[i].nKey == key) return m_pRows[i].pszCode;
  }
  return CString();
}

CString CJXRMacroTable::FormatTime(const char* format) {
  const std::tm tm = g_clock != nullptr ? g_clock() : SystemLocalTime();
  // The C locale whatever the program's global locale is, so the texts
  // are the same on every machine.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&tm, format);
  CString s = out.str();
  if (s.size() > 127) s.resize(127);
  return s;
}

// The match is exact and minds case, so "year" is unknown. TRUE means the code exists, even if its
// value is empty; ExpandTextMacros relies on this to tell a macro to replace from text to leave.
BOOL CJXRMacroTable::Expand(const CString& code, CString& value) const {
  value.clear();
  const Row* row = nullptr;
  for (int i = 0; i < m_nCount && row == nullptr; ++i) {
    if (code == m_pRows[i].pszCode) row = &m_pRows[i];
  }
  if (row == nullptr) return FALSE;
  if (row->nKey == 0) {
    CJXRModelObjectInterface* model = GetJXRReportRunner()->GetInterface();
    // Without a model the value stays empty and the macro still counts as known, so "%Model"
    // vanishes from the text.
    if (model != nullptr) value = model->GetModelName();
    return TRUE;
  }
  if (row->nKey == 13) {
    value = GetJXRPreferences()->GetOrganizationName();
    return TRUE;
  }
  if (row->nKey == 14) {
    value = GetJXRPreferences()->GetAuthorName();
    return TRUE;
  }
  if (const char* format = TimeFormat(row->nKey)) {
    value = FormatTime(format);
    return TRUE;
  }
  return FALSE;
}

// Takes the longest run of code characters after a "%" as the code: "%Years" is looked up as
// "Years" and stays as it is. In "%%Year" the first "%" has an empty code and stays, then "%Year"
// is replaced.
void ExpandTextMacros(CString& text, CString (*encode)(const CString&)) {
  const CJXRMacroTable table;
  std::size_t pos = 0;
  while ((pos = text.find('%', pos)) != CString::npos) {
    std::size_t end = pos + 1;
    while (end < text.size() && IsCodeChar(text[end])) ++end;
    CString value;
    if (table.Expand(text.substr(pos + 1, end - pos - 1), value)) {
      if (encode != nullptr) value = encode(value);
      text.replace(pos, end - pos, value);
      // Jumps over the inserted value. A model name that contains "%Model" would otherwise be
      // expanded without end.
      pos += value.size();
    } else {
      ++pos;
    }
  }
}
