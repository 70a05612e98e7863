// Page templates: the field table, the expansion of a template and the
// value of each field.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/liveness_lock.h"
#include "platform/core/services.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::print {

// The codes must agree with the kField constants below, which GetFieldValue switches on. Each name
// includes its percent sign, because ExpandTemplate compares it that way.
const TemplateField kTemplateFields[kTemplateFieldCount] = {
    {1, "%PageNo", "&Page Number"},
    {2, "%Time", "Current Ti&me"},
    {3, "%Date", "Current &Date"},
    {4, "%Title", "&Title"},
    {5, "%TitleDetails", "Title with Det&ails"},
    {6, "%Folder", "Report F&older"},
    {7, "%FirstRow", "&First Row on Page"},
    {8, "%LastRow", "&Last Row on Page"},
    {9, "%Object", "&Object"},
    {10, "%User", "&User"},
};

namespace {

constexpr WORD kFieldPageNo = 1;
constexpr WORD kFieldTime = 2;
constexpr WORD kFieldDate = 3;
constexpr WORD kFieldTitle = 4;
constexpr WORD kFieldTitleDetails = 5;
constexpr WORD kFieldFolder = 6;
constexpr WORD kFieldFirstRow = 7;
constexpr WORD kFieldLastRow = 8;
constexpr WORD kFieldObject = 9;
constexpr WORD kFieldUser = 10;

// Letters, digits, '_' and every byte from 0x80 (multi-byte characters).
bool IsNameByte(unsigned char c) {
  // The argument must be unsigned: as a signed char, a byte from 0x80 up would be negative and
  // fail the last test.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

RtmTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return RtmTime{local.tm_sec,  local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                 local.tm_year, local.tm_wday, local.tm_yday, local.tm_isdst};
}

}  // namespace

// Replaces each field name by its value: on page 3 "Page %PageNo" becomes "Page 3". Only an empty
// template gives false. Names are case-sensitive and are read as far as name bytes go, so
// %TitleDetails is not taken for %Title.
bool CPrintJob::ExpandTemplate(const std::string& text, std::string& out) {
  out.clear();
  if (text.empty()) return false;
  size_t at = 0;
  for (;;) {
    const size_t percent = text.find('%', at);
    if (percent == std::string::npos) {
      out.append(text, at, std::string::npos);
      return true;
    }
    out.append(text, at, percent - at);
    size_t end = percent + 1;
    while (end < text.size() && IsNameByte(static_cast<unsigned char>(text[end]))) ++end;
    const std::string name = text.substr(percent, end - percent);
    const TemplateField* field = nullptr;
    for (const TemplateField& f : kTemplateFields)
      if (name == f.name) field = &f;
    // An unknown name ends the expansion, and the rest is copied as it stands. In "50% of %PageNo"
    // the lone percent sign matches no field, so %PageNo stays unexpanded too.
    if (field == nullptr) {
      out.append(text, percent, std::string::npos);
      return true;
    }
    std::string value;
    GetFieldValue(field->code, value);
    out += value;
    // Goes on after the name in the template, so a percent sign inside a value is not expanded
    // again.
    at = end;
  }
}

// False only for an unknown code. A known field with nothing to show returns true and leaves the
// text empty.
bool CPrintJob::GetFieldValue(WORD code, std::string& out) {
  out.clear();
  char buffer[64];
  switch (code) {
    case kFieldPageNo:
      // The third page of part 2 prints as "3.2". Wrapped parts use the plain number.
      if (partNumber_ != 0 && !(options_ & kOptWrapParts)) {
        std::snprintf(buffer, sizeof buffer, "%d.%d", PageNumber(), static_cast<int>(partNumber_));
      } else {
        std::snprintf(buffer, sizeof buffer, "%d", PageNumber());
      }
      out = buffer;
      return true;
    case kFieldTime: {
      const RtmTime now = Now();
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(now.tm_hour),
                    static_cast<int>(now.tm_min), static_cast<int>(now.tm_sec));
      out = buffer;
      return true;
    }
    case kFieldDate: {
      char date[128];
      const int n = FormatLongDateTime(date, sizeof date, Now());
      out.assign(date, static_cast<size_t>(n));
      // Cutting at the last space relies on the time being the last word of the text.
      const size_t time = out.rfind(' ');  // the long form without its time
      if (time != std::string::npos) out.erase(time);
      return true;
    }
    case kFieldTitle:
      if (report_ != nullptr) report_->GetCaption(out, 0);
      return true;
    case kFieldTitleDetails:
      // The two masks differ only in bit 0x20, which is added when just the selected rows are
      // printed.
      if (report_ != nullptr) report_->GetCaption(out, (options_ & kOptSelectedOnly) ? 0x7F : 0x5F);
      return true;
    case kFieldFolder:
      if (void* node = report_ != nullptr ? report_->Node() : nullptr) {
        if (void* folder = report::ResultNodes().nodeParent(node))
          out = report::ResultNodes().nodeName(folder);
      }
      return true;
    case kFieldFirstRow:
    case kFieldLastRow: {
      const LONG row = code == kFieldFirstRow ? FirstRowOnPage() : LastRowOnPage();
      // Row 0 stands for no row and prints as empty text.
      if (row != 0) out = std::to_string(row);
      return true;
    }
    case kFieldObject:
      if (report_ != nullptr && report_->RowSet() != nullptr)
        out = report_->RowSet()->CaptionText();
      return true;
    case kFieldUser:
      out = platform::ProcessUserName();
      return true;
    default:
      return false;
  }
}

// Takes a row of kTemplateFields, not a field code. Only the object field depends on the report;
// it needs a row set with a caption.
bool CPrintJob::IsFieldAvailable(int row) const {
  if (row < 0 || row >= kTemplateFieldCount) return false;
  if (kTemplateFields[row].code != kFieldObject) return true;
  return report_ != nullptr && report_->RowSet() != nullptr &&
         !report_->RowSet()->CaptionText().empty();
}

std::string CPrintJob::GetTitleText() {
  if (!ExpandTemplate(titleTemplate_, expandedTitle_)) expandedTitle_.clear();
  return expandedTitle_;
}

// Parts of a spanned parent count their own pages; any other job shares the number kept by the
// root. SetPageNumber makes the same choice, and the two must stay in step.
int CPrintJob::PageNumber() const {
  if (parent_ != nullptr && (parent_->state_ & kStateSpannedParent)) return pageNumber_;
  return Root()->pageNumber_;
}

void CPrintJob::SetPageNumber(int page) {
  if (parent_ != nullptr && (parent_->state_ & kStateSpannedParent)) {
    pageNumber_ = page;
  } else {
    Root()->pageNumber_ = page;
  }
}

void CPrintJob::SetRowsOnPage(LONG first, LONG last) {
  // The row range is kept once, at the root, whichever sub-job prints the page.
  CPrintJob* root = Root();
  root->firstRowOnPage_ = first;
  root->lastRowOnPage_ = last;
}

void CopyTextToClipboard(const std::string& text) {
  // Empty text leaves what the clipboard holds untouched.
  if (text.empty()) return;
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  platform::SetClipboardText(text);
  // An open clipboard blocks other programs, so it is closed as soon as the text is set.
  CloseClipboard();
}

}  // namespace pm::reportnav::print
