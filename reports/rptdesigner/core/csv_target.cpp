/*
 * Turns a report's record sets into one delimited text file. Generate opens the output and hands
 * over to WriteSections, which writes for each record set section a header line from AppendHeader,
 * the rows from Flatten and a gap. AppendHeader and Flatten walk the same query tree and must pick
 * the same columns in the same order, or titles and cells drift apart. Both end every cell with
 * the delimiter, so nested tables join by plain concatenation, and FinishLine drops the last one.
 * A failed write sets m_bWriteFailed, which blocks further writes until the next Generate.
 */
#include "reports/rptdesigner/core/csv_target.h"

#include <algorithm>

#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/template.h"

namespace {

using pm::rptdesigner::FindColumn;

CString Repeat(const CString& s, int times) {
  CString out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

}  // namespace

CGenCSVTarget::CGenCSVTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress)
    : CGenTarget(std::move(data), progress) {
  // The cast gives null for a missing format and for one of another type alike; m_export then
  // keeps its default values.
  const auto* doc =
      dynamic_cast<const CJXRDocFormat*>(CJXRLayoutManager::Instance().GetFormat(0, nullptr));
  if (doc != nullptr) m_export = doc->GetExportSettings();
}

// After a finished Generate both outputs are already closed and this does nothing; it matters when
// a run is left early, for instance by an exception.
CGenCSVTarget::~CGenCSVTarget() { CloseFiles(); }

CString CGenCSVTarget::GetOutputPath() const {
  const CString name = m_pData != nullptr ? m_pData->GetName() : CString();
  return pm::rptdesigner::JoinPath(GetJXRTemplate()->GetOutputFolder(),
                                   name + (IsBinary() ? ".csv" : ".txt"));
}

// Qualifier 0 is the double quote, 1 the single quote, and any other number means none, which
// returns the value unchanged. Quotes are added only where needed: with qualifier 0 and a comma,
// Paris stays as it is, New York becomes "New York" because of its space, and a"b becomes "a""b".
CString CGenCSVTarget::Quote(const CString& value) const {
  const char* qualifiers[] = {"\"", "'", ""};
  const int q = m_export.m_nTextQualifier;
  const CString qualifier = q >= 0 && q <= 2 ? qualifiers[q] : "";
  if (qualifier.empty()) return value;
  CString doubled;
  bool replaced = false;
  for (char c : value) {
    doubled += c;
    if (c == qualifier[0]) {
      doubled += c;
      replaced = true;
    }
  }
  // A value that holds the qualifier needs the outer pair even without a delimiter or blank in it,
  // since a reader undoes the doubling only inside quotes.
  if (replaced) return qualifier + doubled + qualifier;
  const CString& delimiter = m_export.m_sDelimiter;
  if ((!delimiter.empty() && value.find(delimiter) != CString::npos) ||
      value.find_first_of("\n\t\r ") != CString::npos) {
    return qualifier + value + qualifier;
  }
  return value;
}

// Titles are the table's name, a space and the column's name, so table Orders with column Id gives
// "Orders Id" plus the delimiter. Fetching the first record moves the set's current position;
// Flatten starts again from the first record itself, so the order of the two calls does not
// matter.
void CGenCSVTarget::AppendHeader(const CQueryNode* table, CJXRRecordSet* set, CString& line) const {
  if (table == nullptr || set == nullptr) return;
  const CJXRFormat* tableFormat = table->GetData().GetFormat();
  CString prefix;
  if (tableFormat != nullptr && tableFormat->GetName() != nullptr &&
      !tableFormat->GetName()->empty()) {
    prefix = *tableFormat->GetName() + " ";
  }
  for (std::size_t i = 0; i < table->GetChildCount(); ++i) {
    const CQueryNode* child = table->GetChild(i);
    const CQueryInfo& info = child->GetData();
    if (info.GetIncluded() == 0) continue;
    const int j = FindColumn(set, info.GetId());
    if (j < 0) continue;
    if (set->GetColumnType(j) == JXR_COLUMN_RECORDSET) {
      // The columns of a nested table are known only through a record's value, so the first record
      // stands for all of them; a set without records adds no nested titles.
      CJXRRecord* first = set->GetFirstRecord();
      if (first != nullptr) AppendHeader(child, first->GetValue(j).pRecordSet, line);
      continue;
    }
    CString title = prefix;
    if (info.GetFormat() != nullptr && info.GetFormat()->GetName() != nullptr) {
      title += *info.GetFormat()->GetName();
    }
    line += Quote(title) + m_export.m_sDelimiter;
  }
}

// Works depth first: nested tables are flattened to finished lines, then laid beside the record's
// plain cells. A record with plain cell A and nested tables of 3 and 1 lines gives 3 lines; on the
// second and third, the shorter table is filled with delimiters, and A is repeated or left blank
// depending on m_bDuplicates.
CSVRows CGenCSVTarget::Flatten(const CQueryNode* table, CJXRRecordSet* set) const {
  CSVRows result;
  if (table == nullptr || set == nullptr) return result;
  const CString& delimiter = m_export.m_sDelimiter;
  const int columns = set->GetColumnCount();
  struct Item {
    bool nested = false;
    CString value;
    CSVRows rows;
  };
  for (CJXRRecord* record = set->GetFirstRecord(); record != nullptr;
       record = set->GetNextRecord()) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < table->GetChildCount(); ++i) {
      const CQueryNode* child = table->GetChild(i);
      if (child->GetData().GetIncluded() == 0) continue;
      const int j = FindColumn(record, columns, child->GetData().GetId());
      if (j < 0) continue;
      Item item;
      const int type = record->GetColumnType(j);
      if (type == JXR_COLUMN_RECORDSET) {
        item.nested = true;
        CJXRRecordSet* nested = record->GetValue(j).pRecordSet;
        item.rows = Flatten(child, nested);
        // A nested table without any record takes as many cells as its
        // header has, so the columns after it stay under their titles.
        if (item.rows.nCellCount < 0) {
          CString header;
          AppendHeader(child, nested, header);
          int cells = 0;
          if (!delimiter.empty()) {
            for (std::size_t p = header.find(delimiter); p != CString::npos;
                 p = header.find(delimiter, p + delimiter.size())) {
              ++cells;
            }
          }
          item.rows.nCellCount = cells;
        }
      } else if (type >= 0 && type <= 4) {
        item.value = record->GetValueAsString(j);
      }
      items.push_back(std::move(item));
    }
    // Stays -1 when the record has no nested column, which then gives exactly one line; otherwise
    // it is the line count of the longest nested table.
    int m = -1;
    for (const Item& item : items) {
      if (item.nested) m = std::max(m, static_cast<int>(item.rows.lines.size()));
    }
    if (m == -1) {
      CString line;
      for (const Item& item : items) line += Quote(item.value) + delimiter;
      result.lines.Add(line);
    } else {
      for (int r = 0; r < m; ++r) {
        CString line;
        for (const Item& item : items) {
          if (item.nested) {
            // Nested lines are already quoted and end with a delimiter, so they must not go
            // through Quote again.
            line += r < static_cast<int>(item.rows.lines.size())
                        ? item.rows.lines[static_cast<std::size_t>(r)]
                        : Repeat(delimiter, item.rows.nCellCount);
          } else if (r == 0 || m_export.m_bDuplicates != 0) {
            line += Quote(item.value) + delimiter;
          } else {
            line += delimiter;
          }
        }
        result.lines.Add(line);
      }
    }
    // The first record fixes the width for the whole table: one plain cell beside a nested table
    // of 3 cells counts as 4. The calling level uses it to fill lines this table does not reach.
    if (result.nCellCount == -1) {
      int cells = 0;
      for (const Item& item : items) cells += item.nested ? item.rows.nCellCount : 1;
      result.nCellCount = cells;
    }
  }
  return result;
}

// Removes one delimiter only, so "x,," becomes "x," and an empty last cell survives. It has to go
// before the line end is added, as the comparison looks at the very end of the text. In binary
// mode a CR inside a value is dropped too, while its LF stays.
CString CGenCSVTarget::FinishLine(const CString& line, bool binary) const {
  const CString& delimiter = m_export.m_sDelimiter;
  CString out = line;
  if (!delimiter.empty() && out.size() >= delimiter.size() &&
      out.compare(out.size() - delimiter.size(), delimiter.size(), delimiter) == 0) {
    out.resize(out.size() - delimiter.size());
  }
  if (!binary) return out + "\n";
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
  return out + "\r\n";
}

bool CGenCSVTarget::OpenFile(const CString& path) {
  if (IsBinary()) {
    HANDLE h = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // INVALID_HANDLE_VALUE is not null, so it must not reach m_hBinary, where the other methods
    // take any non-null value for an open file.
    if (h == INVALID_HANDLE_VALUE) return false;
    m_hBinary = h;
    return true;
  }
  m_pOutput = pm::platform::TextStream::Open(path, pm::platform::TextStream::Mode::kWrite);
  return m_pOutput != nullptr;
}

bool CGenCSVTarget::WriteBytes(const CString& bytes) {
  if (m_bWriteFailed) return false;
  bool ok = false;
  if (m_hBinary != nullptr) {
    DWORD written = 0;
    // A write that succeeds but stores fewer bytes than asked counts as failed.
    ok = WriteFile(m_hBinary, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
  } else if (m_pOutput != nullptr) {
    ok = m_pOutput->Write(bytes);
  }
  if (!ok) m_bWriteFailed = true;
  return ok;
}

bool CGenCSVTarget::CloseFiles() {
  bool ok = true;
  if (m_hBinary != nullptr) {
    ok = CloseHandle(m_hBinary) != FALSE;
    m_hBinary = nullptr;
  }
  if (m_pOutput != nullptr) {
    // Close stands before ok so that it runs even when closing the handle has failed.
    ok = m_pOutput->Close() && ok;
    m_pOutput.reset();
  }
  return ok;
}

int CGenCSVTarget::WriteSections() {
  CJXRTemplate* t = GetJXRTemplate();
  const bool binary = IsBinary();
  for (int i = 0; i < m_pData->GetSectionCount(); ++i) {
    if (!StepProgress(pm::rptdesigner::kGeneratingSection + m_pData->GetFileTitle(i))) return 0;
    if (m_pData->GetSectionKind(i) != JXR_SECTION_RECORDSET) continue;
    CJXRRecordSet* set = m_pData->GetRecordSet(i);
    // Section i belongs to template element i + 1. Without an element or tree the root is null,
    // which gives an empty header line and no rows.
    const CJXRElement* element = t->GetElement(i + 1);
    const CQueryNode* root = element != nullptr && element->GetTree() != nullptr
                                 ? element->GetTree()->GetRoot()
                                 : nullptr;
    CString header;
    AppendHeader(root, set, header);
    if (!WriteBytes(FinishLine(header, binary))) return 0;
    const CSVRows rows = Flatten(root, set);
    for (const CString& line : rows.lines) {
      if (!WriteBytes(FinishLine(line, binary))) return 0;
    }
    // The last line has its own line end already, so this leaves two blank lines after the
    // section.
    if (!WriteBytes(binary ? "\r\n\r\n" : "\n\n")) return 0;
  }
  return 1;
}

int CGenCSVTarget::Generate() {
  if (m_pData == nullptr) return 0;
  if (!pm::rptdesigner::MakeOutputFolder(GetJXRTemplate()->GetOutputFolder())) return 0;
  const CString path = GetOutputPath();
  while (!OpenFile(path)) {
    CloseFiles();
    const CString text =
        pm::rptdesigner::FormatMessageText(pm::rptdesigner::kCannotOpenForReader, path, "TEXT");
    if (AfxMessageBox(text.c_str(), MB_RETRYCANCEL) != IDRETRY) return 0;
  }
  // Must be cleared before writing, or a failure in an earlier run would refuse every write of
  // this one.
  m_bWriteFailed = false;
  const int written = WriteSections();
  // Closing comes before the check because buffered text may fail to reach the disk only then. A
  // cancel sets no failure flag, so it normally returns 0 without the message.
  const bool closed = CloseFiles();
  // A short file (a full disk, a failed close) does not count as a report.
  if (m_bWriteFailed || !closed) {
    const CString text =
        pm::rptdesigner::FormatMessageText(pm::rptdesigner::kCannotOpenForReader, path, "TEXT");
    AfxMessageBox(text.c_str(), MB_OK);
    return 0;
  }
  return written;
}

int CGenCSVTarget::Show() {
  if (!pm::rptdesigner::OpenDocument(GetOutputPath())) {
    AfxMessageBox(pm::rptdesigner::kCannotRunTextReader, MB_OK);
    return 0;
  }
  return 1;
}
