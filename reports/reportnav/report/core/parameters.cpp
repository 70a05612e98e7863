// The parameters a report ran with: the "Report Parameters" table, lookups
// by index and name, and which of them a saved view keeps.
#include <cstdio>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::report {
namespace {

constexpr int kParamName = 0;
constexpr int kParamValue = 1;
constexpr const char* kViewParameterColumn = "View Parameter";

// True means that the row exists, not that it holds a value: a null cell or null text gives true
// with an empty out. A missing table or an index past the last row gives false. The text is
// copied, so the caller keeps no pointer into the table.
bool CellText(HRTM table, DWORD index, int column, std::string& out) {
  out.clear();
  if (table == 0 || index >= rtm_get_nrows(table)) return false;
  const HRTMROW row = rtm_nth_row(table, index);
  if (row != 0 && !rtm_is_null(column, row)) {
    const char* text = rtm_row_val(column, row).AsText();
    if (text != nullptr) out = text;
  }
  return true;
}

}  // namespace

// The report takes over the table and deletes the one it held. Passing the handle already held
// changes nothing, and passing 0 drops the parameters.
void CReport::SetParameterTable(HRTM table) {
  if (parameterTable_ != 0 && parameterTable_ != table) rtm_delete(parameterTable_);
  parameterTable_ = table;
}

DWORD CReport::GetParameterCount() const {
  return parameterTable_ != 0 ? rtm_get_nrows(parameterTable_) : 0;
}

BOOL CReport::GetParameterName(DWORD index, std::string& out) const {
  return CellText(parameterTable_, index, kParamName, out) ? TRUE : FALSE;
}

BOOL CReport::GetParameterValue(DWORD index, std::string& out) const {
  return CellText(parameterTable_, index, kParamValue, out) ? TRUE : FALSE;
}

const char* CReport::AddParameter(const char* name, const char* value) {
  if (parameterTable_ == 0) {
    parameterTable_ = rtm_create("Report Parameters", 1, 3);
    rtm_col_add(parameterTable_, RTM_COL_STRING, "Parameter Name");
    rtm_col_add(parameterTable_, RTM_COL_STRING, "Parameter Value");
    rtm_col_add(parameterTable_, 0, kViewParameterColumn);
    rtm_col_init_null(parameterTable_, 2);
  }
  const HRTMROW row = rtm_row_add(parameterTable_);
  rtm_row_set(parameterTable_, row, kParamName, RtmValue::Text(name != nullptr ? name : ""));
  rtm_row_set(parameterTable_, row, kParamValue, RtmValue::Text(value != nullptr ? value : ""));
  // A table handed in through SetParameterTable may lack this column, so it is looked up by name
  // and not assumed to be at index 2.
  if (rtm_col_exists(parameterTable_, kViewParameterColumn))
    rtm_row_set(parameterTable_, row, rtm_col_index(parameterTable_, kViewParameterColumn),
                RtmValue::Number(0));
  return rtm_row_val(kParamValue, row).AsText();
}

// Parameters already in the table win. A name found only in the repository is added with its code
// as decimal text, so code 417 becomes "417" and the next lookup finds it in the table.
BOOL CReport::LookupParameter(const char* name, std::string& out) {
  out.clear();
  if (name == nullptr) return FALSE;
  if (parameterTable_ != 0) {
    if (HRTMROW row = rtm_find_row(parameterTable_, kParamName, RtmValue::Text(name))) {
      // A null value still counts as found: the result is TRUE with out empty.
      if (!rtm_is_null(kParamValue, row)) out = rtm_row_val(kParamValue, row).AsText();
      return TRUE;
    }
  }
  RefreshSession();
  const WORD code = Repository().encode(Browser().session.session, "Parameter", name);
  if (code == 0xFFFF) return FALSE;  // unknown
  // A WORD has at most five decimal digits, so 16 bytes are ample.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(code));
  out = AddParameter(name, buffer);
  return TRUE;
}

void CReport::SetViewParameter(DWORD index, BOOL on) {
  if (parameterTable_ == 0 || index >= rtm_get_nrows(parameterTable_)) return;
  int col = rtm_col_exists(parameterTable_, kViewParameterColumn)
                ? rtm_col_index(parameterTable_, kViewParameterColumn)
                : -1;
  if (col < 0) {
    // Without the column every parameter already reads as off, so there is nothing to store.
    if (!on) return;
    col = rtm_col_add(parameterTable_, 0, kViewParameterColumn);
    rtm_col_init_null(parameterTable_, col);
    // The existing rows get null, which IsViewParameter reads as off, before the one row is set.
    for (HRTMROW r = rtm_nth_row(parameterTable_, 0); r != 0; r = rtm_row_next(parameterTable_, r))
      rtm_set_null(parameterTable_, r, col);
  }
  rtm_row_set(parameterTable_, rtm_nth_row(parameterTable_, index), col,
              RtmValue::Number(on ? 1 : 0));
}

BOOL CReport::IsViewParameter(DWORD index) const {
  if (parameterTable_ == 0 || index >= rtm_get_nrows(parameterTable_) ||
      !rtm_col_exists(parameterTable_, kViewParameterColumn))
    return FALSE;
  const int col = rtm_col_index(parameterTable_, kViewParameterColumn);
  const HRTMROW row = rtm_nth_row(parameterTable_, index);
  return !rtm_is_null(col, row) && rtm_row_val(col, row).AsLong() != 0;
}

}  // namespace pm::reportnav::report
