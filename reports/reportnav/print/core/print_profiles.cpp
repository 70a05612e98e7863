// Print profiles: the shared profile table, the choice of a job's row, and
// reading and writing its settings by column name.
#include <cstring>

#include "platform/core/lfile.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::print {

using report::CReport;

// The setting columns and their types. CreateDefaultProfiles adds them in this order, LoadProfile
// adds those a stored table lacks, and HasUsableColumns checks the types. A stored table may hold
// them in another order, so cells are reached through ProfileColumnIndex and not by position here.
const ProfileColumn kProfileColumns[kProfileColumnCount] = {
    {kProfileName, RTM_COL_STRING},           {kProfilePrinter, RTM_COL_STRING},
    {kProfileOptions, RTM_COL_LONG},          {kProfileReportPosition, RTM_COL_SHORT},
    {kProfileNormalFont, RTM_COL_STRING},     {kProfileTitleFont, RTM_COL_STRING},
    {kProfileHeadingFont, RTM_COL_STRING},    {kProfileLeftMargin, RTM_COL_LONG},
    {kProfileRightMargin, RTM_COL_LONG},      {kProfileTopMargin, RTM_COL_LONG},
    {kProfileBottomMargin, RTM_COL_LONG},     {kProfileTitlePosition, RTM_COL_SHORT},
    {kProfileTitleTemplate, RTM_COL_STRING},  {kProfileHeaderPosition, RTM_COL_SHORT},
    {kProfileHeaderTemplate, RTM_COL_STRING}, {kProfileFooterPosition, RTM_COL_SHORT},
    {kProfileFooterTemplate, RTM_COL_STRING}, {kProfileHeaderFooterFont, RTM_COL_STRING},
    {kProfilePageNoPosition, RTM_COL_SHORT},  {kProfilePageNoTemplate, RTM_COL_STRING},
    {kProfileBorderPen, RTM_COL_SHORT},       {kProfileHorizontalPen, RTM_COL_SHORT},
    {kProfileVerticalPen, RTM_COL_SHORT},     {kProfileExportTarget, RTM_COL_STRING},
};

namespace {

constexpr UINT kStrUnsupportedProperty = 6188;
// Written into a fresh default row, and also what EnsureExportTarget falls back to when the
// profile has no name or an empty one.
constexpr const char* kDefaultExportTarget = "HTML";
// Where a stored table without a "Name" column goes, so that it is never
// taken for (or written back as) the profile table.
constexpr const char* kUnusableTableName = "$$$kwbrowse print profiles$$$ unusable";

// The faces of the default fonts, as the system's code pages hold them.
constexpr const char* kJapaneseFace =
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr const char* kKoreanFace = "\xb1\xc3\xbc\xad\xc3\xbc";

// The row name under which a report definition keeps its own settings: its path, or its title when
// the path is empty. An empty key means that the definition can have no row of its own.
std::string DefinitionKey(const CReportDef* def) {
  if (def == nullptr) return std::string();
  return !def->Path().empty() ? def->Path() : def->GetTitle();
}

bool IsText(HRTM table, int column) { return rtm_col_type(table, column) == RTM_COL_STRING; }

// Same stored value: texts by their characters, numbers by their low word.
bool SameValue(HRTM table, int column, const RtmValue& a, const RtmValue& b) {
  if (IsText(table, column)) {
    // A null text counts as an empty one, so replacing null by "" is no change.
    const char* x = a.AsText() != nullptr ? a.AsText() : "";
    const char* y = b.AsText() != nullptr ? b.AsText() : "";
    return std::strcmp(x, y) == 0;
  }
  return a.low == b.low;
}

// Writes the built-in settings into a row. The loaded strings stay in locals because the values
// carry only character pointers, which must be valid while each cell is set. The printer column is
// not written, so it keeps whatever the caller put there.
void FillDefaultRow(HRTM table, HRTMROW row) {
  const std::vector<std::string> fonts = DefaultProfileFonts(SystemPrimaryLanguage());
  const std::string title = LoadBrowserString(kStrTitleTemplate);
  const std::string header = LoadBrowserString(kStrHeaderTemplate);
  const std::string footer = LoadBrowserString(kStrFooterTemplate);
  const std::string pageNo = LoadBrowserString(kStrPageNoTemplate);
  auto set = [&](const char* name, RtmValue value) {
    const int column = ProfileColumnIndex(table, name);
    // A column the table lacks is skipped, since a table found in memory may not have them all.
    if (column >= 0) rtm_row_set(table, row, column, value);
  };
  set(kProfileName, RtmValue::Text(kDefaultProfile));
  set(kProfileOptions, RtmValue::Number(static_cast<LONG>(kDefaultOptions)));
  set(kProfileReportPosition, RtmValue::Number(kPosCentre));
  set(kProfileNormalFont, RtmValue::Text(fonts[0].c_str()));
  set(kProfileTitleFont, RtmValue::Text(fonts[1].c_str()));
  set(kProfileHeadingFont, RtmValue::Text(fonts[2].c_str()));
  set(kProfileLeftMargin, RtmValue::Number(2540));
  set(kProfileRightMargin, RtmValue::Number(2540));
  set(kProfileTopMargin, RtmValue::Number(2540));
  set(kProfileBottomMargin, RtmValue::Number(2540));
  set(kProfileTitlePosition, RtmValue::Number(kPosCentre));
  set(kProfileTitleTemplate, RtmValue::Text(title.c_str()));
  set(kProfileHeaderPosition, RtmValue::Number(kPosCentre));
  set(kProfileHeaderTemplate, RtmValue::Text(header.c_str()));
  set(kProfileFooterPosition, RtmValue::Number(kPosLeft));
  set(kProfileFooterTemplate, RtmValue::Text(footer.c_str()));
  set(kProfileHeaderFooterFont, RtmValue::Text(fonts[3].c_str()));
  set(kProfilePageNoPosition, RtmValue::Number(kPosCentre | kPosBottom));
  set(kProfilePageNoTemplate, RtmValue::Text(pageNo.c_str()));
  set(kProfileBorderPen, RtmValue::Number(kPenHeavy));
  set(kProfileHorizontalPen, RtmValue::Number(kPenLight));
  set(kProfileVerticalPen, RtmValue::Number(kPenLight));
  set(kProfileExportTarget, RtmValue::Text(kDefaultExportTarget));
}

// Every setting column holds texts where texts belong and numbers where
// numbers do; a table that does not does not count as a profile table.
bool HasUsableColumns(HRTM table) {
  for (const ProfileColumn& wanted : kProfileColumns) {
    const int column = ProfileColumnIndex(table, wanted.name);
    // A missing column is no fault here; only a column that exists with the wrong kind of type
    // rules the table out.
    if (column < 0) continue;
    const int type = rtm_col_type(table, column);
    const bool text = type == RTM_COL_STRING;
    // Short and long are interchangeable: a margin column stored as short still passes, while one
    // stored as text does not.
    const bool number = type == RTM_COL_SHORT || type == RTM_COL_LONG;
    if (wanted.type == RTM_COL_STRING ? !text : !number) return false;
  }
  return true;
}

// Reads the profile file; the table read, or 0.
HRTM ReadProfileFile() {
  std::string path;
  BuildDataFilePath(kProfilesExtension, path);
  const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return 0;
  // Seeking to the end gives the file's size, and the second seek goes back to the start for the
  // read. An empty file is not read at all and answers 0, as a failed read does.
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  HRTM table = 0;
  if (size > 0 && !rtm_read(file, &table, 0, nullptr, nullptr)) table = 0;
  _lclose(file);
  return table;
}

}  // namespace

// Answers -1 for no table, no name or an unknown column, so callers need only test for a negative
// index.
int ProfileColumnIndex(HRTM table, const char* name) {
  if (table == 0 || name == nullptr || !rtm_col_exists(table, name)) return -1;
  return rtm_col_index(table, name);
}

// The order is fixed, as FillDefaultRow takes the entries by index: normal, title, heading, header
// and footer. Each is a face followed by its size and an optional style, parted by '^'.
std::vector<std::string> DefaultProfileFonts(int primaryLanguage) {
  // The low ten bits of a Windows language identifier are the primary language, so a full
  // identifier works too: 0x0411 & 0x3FF is 0x11, Japanese, and 0x0412 gives 0x12, Korean.
  const int language = primaryLanguage & 0x3FF;
  if (language == 0x11) {
    const std::string face = kJapaneseFace;
    return {face + "^100", face + "^100^Bold", face + "^100^Bold", face + "^90^Italic"};
  }
  const std::string face = language == 0x12 ? kKoreanFace : "Arial";
  return {face + "^80", face + "^120^Bold", face + "^80^Bold", face + "^70^Italic"};
}

// Finds the profile table, in memory first and then in the file, and picks the job's row: the
// definition's own row, else that of the nearest named folder above the report, else the default
// row. On false, profileTable_ and both rows are 0.
bool CPrintJob::LoadProfile() {
  HRTM table = rtm_find(kPrintProfilesTable);
  currentRow_ = 0;
  defaultRow_ = 0;
  profileTable_ = 0;
  if (table == 0) {
    table = ReadProfileFile();
    if (table != 0) {
      // The types are checked before the table gets the profile table's name, so an unusable one
      // from the file is not found under that name by a later load.
      if (ProfileColumnIndex(table, kProfileName) < 0 || !HasUsableColumns(table)) {
        rtm_rename(table, kUnusableTableName);
        return false;
      }
      // The file's table is the profile table whatever name it was stored under.
      rtm_rename(table, kPrintProfilesTable);
      // Columns an older file lacks ("Export Target") join with null cells.
      for (const ProfileColumn& wanted : kProfileColumns) {
        if (ProfileColumnIndex(table, wanted.name) >= 0) continue;
        const int column = rtm_col_add(table, wanted.type, wanted.name);
        if (column < 0) continue;
        rtm_col_init_null(table, column);
        // Rows that already exist need the null as well: GetProfileValue passes over a null cell
        // to the default row, and a caller's fallback applies when that is null too.
        for (HRTMROW row = rtm_row_next(table, 0); row != 0; row = rtm_row_next(table, row))
          rtm_set_null(table, row, column);
      }
    }
  }
  if (table == 0) return false;
  const int name = ProfileColumnIndex(table, kProfileName);
  // A table found in memory comes here without the column repair above, so setting columns may
  // still be missing. Only the name column is required, because rows are found by it.
  if (name < 0 || !HasUsableColumns(table)) {
    rtm_rename(table, kUnusableTableName);
    return false;
  }
  profileTable_ = table;
  // May be 0. A missing default row is made only further down, when no other row was found, so a
  // job with its own row can run with defaultRow_ at 0.
  defaultRow_ = rtm_find_row(table, name, RtmValue::Text(kDefaultProfile));
  if (CReportDef* def = report_ != nullptr ? report_->ReportDef() : nullptr) {
    const std::string key = DefinitionKey(def);
    if (!key.empty()) {
      currentRow_ = rtm_find_row(table, name, RtmValue::Text(key.c_str()));
      if (currentRow_ != 0) {
        // Marks the row as the job's own, so that StoreProfileValue writes straight into it.
        // Folder and default rows are shared and do not get this mark.
        SetState(kStateOwnsProfileRow, true);
        return true;
      }
    }
  }
  if (void* node = report_ != nullptr ? report_->Node() : nullptr) {
    report::ResultNodeHost& nodes = report::ResultNodes();
    // Goes from the nearest folder outwards. For root / A / B / report, B is tried, then A; the
    // root has no parent and ends the walk. A report directly under the root tries no folder.
    for (void* folder = nodes.nodeParent(node); folder != nullptr;) {
      void* above = nodes.nodeParent(folder);
      if (above == nullptr) break;  // the tree's root has no profile of its own
      const std::string folderName = nodes.nodeName(folder);
      if (!folderName.empty()) {
        currentRow_ = rtm_find_row(table, name, RtmValue::Text(folderName.c_str()));
        if (currentRow_ != 0) return true;
      }
      folder = above;
    }
  }
  if (defaultRow_ == 0) {
    // A table that lost its default row keeps its other rows and gains a
    // fresh default row.
    defaultRow_ = rtm_row_add(table);
    if (defaultRow_ == 0) {
      profileTable_ = 0;
      return false;
    }
    // Everything but the name starts as null, so that a column FillDefaultRow leaves alone, such
    // as the printer, reads as not set. The name is set by FillDefaultRow.
    for (int column = 0; column < rtm_get_ncols(table); ++column)
      if (column != name) rtm_set_null(table, defaultRow_, column);
    FillDefaultRow(table, defaultRow_);
  }
  currentRow_ = defaultRow_;
  return true;
}

// Builds a new profile table in memory with a single default row, which becomes the job's current
// row as well. If the table cannot be made, the job has none; if only the row fails, the table
// stays but both rows are 0.
void CPrintJob::CreateDefaultProfiles() {
  const HRTM table = rtm_create(kPrintProfilesTable, 20, 25);
  profileTable_ = table;
  currentRow_ = defaultRow_ = 0;
  if (table == 0) return;
  for (const ProfileColumn& column : kProfileColumns) {
    const int index = rtm_col_add(table, column.type, column.name);
    // The name column is left out because every row is found by its name; the other columns may
    // hold null, meaning not set.
    if (index >= 0 && std::strcmp(column.name, kProfileName) != 0) rtm_col_init_null(table, index);
  }
  const HRTMROW row = rtm_row_add(table);
  if (row == 0) return;
  FillDefaultRow(table, row);
  currentRow_ = defaultRow_ = row;
}

// Reads a setting from the current row, or from the default row when the first has null there. On
// false the caller's value is untouched. A text may point into the table, so copy it before
// anything is written to the table.
bool CPrintJob::GetProfileValue(const char* column, RtmValue& value) const {
  if (profileTable_ == 0 || column == nullptr) return false;
  const int index = ProfileColumnIndex(profileTable_, column);
  if (index < 0) return false;
  for (HRTMROW row : {currentRow_, defaultRow_}) {
    if (row != 0 && !rtm_is_null(index, row)) {
      value = rtm_row_val(index, row);
      return true;
    }
  }
  return false;
}

// The fallback covers a missing or null setting, not an empty one: a stored "" comes back as "".
std::string CPrintJob::ProfileText(const char* column, const std::string& fallback) const {
  RtmValue value;
  if (GetProfileValue(column, value) && value.AsText() != nullptr) return value.AsText();
  return fallback;
}

// Applies a setting to the job and, if it differs from the one in effect, stores it. The
// comparison comes first because applying can itself write to the table. Without a table or a
// current row the job still takes the value, but nothing is stored.
bool CPrintJob::SetProfileValue(const char* column, RtmValue value) {
  if (column == nullptr) return false;
  const int index = profileTable_ != 0 ? ProfileColumnIndex(profileTable_, column) : -1;
  // Changed when the column exists and the value differs from the one the
  // job reads now (the current row's, else the default row's); a value the
  // job reads from no row is a change too, so that it is kept.
  bool changed = false;
  if (index >= 0 && currentRow_ != 0) {
    RtmValue effective;
    changed =
        !GetProfileValue(column, effective) || !SameValue(profileTable_, index, effective, value);
  }
  // A text read from the table may be the cell itself; keep a copy, since
  // the copy rule below may move the table's storage.
  std::string text;
  if (index >= 0 && IsText(profileTable_, index)) {
    text = value.AsText() != nullptr ? value.AsText() : "";
    value = RtmValue::Text(text.c_str());
  }
  // A column the job does not accept ends here, before the table is touched.
  if (!ApplyProfileValue(column, value)) return false;
  if (changed) StoreProfileValue(index, value);
  return true;
}

// Writes one cell, copying on first write: a job that reads a shared row first gets a row of its
// own, named by its definition's key. Without a key the value goes into the row the job reads.
// Only rows are added, so the column index stays valid.
void CPrintJob::StoreProfileValue(int index, RtmValue value) {
  if (profileTable_ == 0 || currentRow_ == 0) return;
  CReportDef* def = report_ != nullptr ? report_->ReportDef() : nullptr;
  if (!(state_ & kStateOwnsProfileRow) && def != nullptr && !DefinitionKey(def).empty()) {
    const HRTMROW row = rtm_row_add(profileTable_);
    if (row == 0) return;
    const int name = ProfileColumnIndex(profileTable_, kProfileName);
    const std::string key = DefinitionKey(def);
    for (int column = 0; column < rtm_get_ncols(profileTable_); ++column) {
      if (column == name) continue;
      // Nulls are copied as nulls, so the new row keeps following the default row for settings
      // that were never given.
      if (rtm_is_null(column, currentRow_)) {
        rtm_set_null(profileTable_, row, column);
        continue;
      }
      const RtmValue cell = rtm_row_val(column, currentRow_);
      if (IsText(profileTable_, column)) {
        const std::string copy = cell.AsText() != nullptr ? cell.AsText() : "";
        rtm_row_set(profileTable_, row, column, RtmValue::Text(copy.c_str()));
      } else {
        rtm_row_set(profileTable_, row, column, cell);
      }
    }
    // The key as the row's name lets LoadProfile find this row for the same definition the next
    // time.
    rtm_row_set(profileTable_, row, name, RtmValue::Text(key.c_str()));
    currentRow_ = row;
    SetState(kStateOwnsProfileRow, true);
    // Each sub-job holds its own currentRow_ and would otherwise go on reading the shared row.
    for (auto& sub : subJobs_) sub->currentRow_ = row;
  }
  rtm_row_set(profileTable_, currentRow_, index, value);
}

// Carries one setting into the job's fields, fonts or printer mode and leaves the storing to
// SetProfileValue. False means that no branch knows the column.
bool CPrintJob::ApplyProfileValue(const std::string& column, RtmValue value) {
  const LONG number = value.AsLong();
  const std::string text = value.AsText() != nullptr ? value.AsText() : "";
  if (column == kProfileOptions) {
    options_ = static_cast<DWORD>(number);
    if (Root()->hasMode_) {
      platform::PrinterMode& mode = Root()->printer_.mode;
      // The printer mode belongs to the root job, so a sub-job changes it there. The orientation
      // member of a Windows device mode counts only when its bit is set in fields.
      mode.fields |= platform::DM_ORIENTATION;
      mode.orientation =
          (options_ & kOptLandscape) ? platform::DMORIENT_LANDSCAPE : platform::DMORIENT_PORTRAIT;
    }
  } else if (column == kProfileReportPosition) {
    reportPos_ = static_cast<WORD>(number);
  } else if (column == kProfileTitlePosition) {
    titlePos_ = static_cast<WORD>(number);
  } else if (column == kProfilePageNoPosition) {
    pageNoPos_ = static_cast<WORD>(number);
  } else if (column == kProfileHeaderPosition) {
    headerPos_ = static_cast<WORD>(number);
  } else if (column == kProfileFooterPosition) {
    footerPos_ = static_cast<WORD>(number);
  } else if (column == kProfileTitleTemplate) {
    titleTemplate_ = text;
  } else if (column == kProfileHeaderTemplate) {
    headerTemplate_ = text;
  } else if (column == kProfileFooterTemplate) {
    footerTemplate_ = text;
  } else if (column == kProfilePageNoTemplate) {
    pageNoTemplate_ = text;
  } else if (column == kProfileExportTarget) {
    exportTargetName_ = text;
  } else if (column == kProfileLeftMargin) {
    // The margins are kept in the order left, right, top, bottom.
    margins_[0] = number;
  } else if (column == kProfileRightMargin) {
    margins_[1] = number;
  } else if (column == kProfileTopMargin) {
    margins_[2] = number;
  } else if (column == kProfileBottomMargin) {
    margins_[3] = number;
  } else if (column == kProfileNormalFont) {
    ApplyFont(normalFont_, text);
    // The bold font is derived from the normal one, not stored: "Arial^80" becomes "Arial^80^"
    // followed by the loaded style word.
    ApplyFont(boldFont_, text + "^" + LoadBrowserString(kStrBold));
    if (dc_ != nullptr && normalFont_ != nullptr && boldFont_ != nullptr) {
      SelectObject(dc_, boldFont_);
      // The normal font must be the one selected now, as the measures below are taken from the
      // context. With a height of 16, an external leading of 1 and two spaces 8 wide, the text
      // height is 16, the line height 17, the cell margin 8 and the indent step 32.
      SelectObject(dc_, normalFont_);
      currentFont_ = normalFont_;
      TEXTMETRIC tm{};
      GetTextMetrics(dc_, &tm);
      normalTextHeight_ = tm.tmHeight;
      normalLineHeight_ = tm.tmHeight + tm.tmExternalLeading;
      SIZE size{};
      GetTextExtentPoint32(dc_, "  ", 2, &size);
      cellMargin_ = size.cx;
      indentStep_ = 4 * cellMargin_;
    }
  } else if (column == kProfileHeadingFont) {
    ApplyFont(headingFont_, text);
  } else if (column == kProfileTitleFont) {
    ApplyFont(titleFont_, text);
  } else if (column == kProfileHeaderFooterFont) {
    ApplyFont(headerFooterFont_, text);
  } else if (column == kProfileBorderPen || column == kProfileHorizontalPen ||
             column == kProfileVerticalPen) {
    const int which = column == kProfileBorderPen ? 0 : column == kProfileHorizontalPen ? 1 : 2;
    const DWORD bit = which == 0   ? kOptBorder
                      : which == 1 ? kOptHorizontalRules
                                   : kOptVerticalRules;
    // A number outside the range from kPenOmit to kPenHeavy leaves the weight as it was.
    if (number >= kPenOmit && number <= kPenHeavy) weights_[which] = static_cast<WORD>(number);
    // The option bit follows the weight: off for kPenOmit, on for the others. SetOption goes
    // through SetProfileValue again for the options column, so the options may be stored, and a
    // row of the job's own made, before the pen value is. The options branch sets no further
    // column, which ends the nesting.
    SetOption(bit, weights_[which] != kPenOmit);
  } else {
    auto* message =
        new CMessage(kStrUnsupportedProperty, kMessageWarning, kStyleOk, column.c_str());
    message->Log();
    message->Display();
    // False keeps SetProfileValue from storing a value under a column the job cannot use.
    return false;
  }
  return true;
}

void CPrintJob::ApplyFont(HFONT& font, const std::string& spec) {
  // The old font may be selected into the context; put a stock font there first.
  if (dc_ != nullptr && font != nullptr && font == currentFont_) {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    // Cleared so that currentFont_ does not go on naming a handle that is about to be replaced.
    currentFont_ = nullptr;
  }
  CreateFontFromSpec(&font, spec.c_str(), dc_);
}

// Sets or clears option bits: with options_ at 5, switching bit 2 on gives 7 and switching bit 4
// off gives 1. options_ itself changes in ApplyProfileValue, and an unchanged result returns early
// without a write.
void CPrintJob::SetOption(DWORD bits, bool on) {
  const DWORD options = on ? options_ | bits : options_ & ~bits;
  if (options == options_) return;
  SetProfileValue(kProfileOptions, RtmValue::Number(static_cast<LONG>(options)));
}

bool CPrintJob::GetPrinterName(std::string& name) const {
  name.clear();
  RtmValue value;
  if (!GetProfileValue(kProfilePrinter, value) || value.AsText() == nullptr) return false;
  const std::string printer = value.AsText();
  // The name is the second of the parts that '^' separates: "a^b^c" and "a^b" both give "b". A
  // text without '^', or with nothing in that part as in "a^^c", answers false.
  const size_t first = printer.find('^');
  if (first == std::string::npos) return false;
  const size_t second = printer.find('^', first + 1);
  name = printer.substr(first + 1,
                        second == std::string::npos ? std::string::npos : second - first - 1);
  return !name.empty();
}

// Keeps a target that is already set, else looks one up by the name in the profile. A name that no
// target bears is not replaced by the default one; the answer is then false, as it is with the
// NoPrintTargets host.
bool CPrintJob::EnsureExportTarget() {
  if (GetExportTarget() != nullptr) return true;
  const std::string name = ProfileText(kProfileExportTarget, kDefaultExportTarget);
  CExportTarget* target =
      PrintTargets().findExportTarget(name.empty() ? kDefaultExportTarget : name);
  if (target != nullptr) SetExportTarget(target);
  return GetExportTarget() != nullptr;
}

void CPrintJob::SetExportTarget(CExportTarget* target) {
  // The target is kept by the topmost job alone, so a sub-job passes the call up and the whole job
  // tree sends to the same target.
  if (parent_ != nullptr) {
    parent_->SetExportTarget(target);
    return;
  }
  exportTarget_ = target;
  // Null takes the target away but leaves the stored name, by which EnsureExportTarget can look it
  // up again.
  if (target != nullptr) {
    const std::string name = PrintTargets().exportTargetName(target);
    SetProfileValue(kProfileExportTarget, RtmValue::Text(name.c_str()));
  }
}

CExportTarget* CPrintJob::GetExportTarget() const { return Root()->exportTarget_; }

KWBRRC CPrintJob::SendTargetEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
  CExportTarget* target = GetExportTarget();
  if (target == nullptr) return KWBR_FAILED;
  return PrintTargets().targetEvent(target, code, a, b, c);
}

// Hands the whole row to the host in one call; the host decides whether to split it into events.
// As with SendTargetEvent, having no target is a failure.
KWBRRC CPrintJob::SendTargetRow(const ExportCell* cells, size_t count) {
  CExportTarget* target = GetExportTarget();
  if (target == nullptr) return KWBR_FAILED;
  return PrintTargets().targetRow(target, cells, count);
}

}  // namespace pm::reportnav::print
