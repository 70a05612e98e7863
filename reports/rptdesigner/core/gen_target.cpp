/*
 * Holds what the output generators have in common and chooses the generator for an output type.
 * MakeTarget hands the report data to a new target, which then sends its text through Put and
 * reports its advance through StepProgress. Put either collects text in a capture buffer or writes
 * it to the output file, and remembers a failed write. The remaining helpers find columns by id,
 * measure nested record sets and deal with paths and folders.
 */
#include "reports/rptdesigner/core/gen_target.h"

#include <algorithm>
#include <map>

#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "reports/rptdesigner/core/csv_target.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/generators/html_target.h"
#include "reports/rptdesigner/core/generators/rtf_target.h"
#include "reports/rptdesigner/core/macros.h"

namespace pm::rptdesigner {

// Fills the first %s or %d with a and each later one with b, so "%s of %d" with 3 and 10 gives "3
// of 10". Both markers take text, and any other percent sign is copied as it stands.
CString FormatMessageText(const char* format, const CString& a, const CString& b) {
  CString out;
  int used = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      out += used == 0 ? a : b;
      ++used;
      // Steps over the letter of the marker; the loop itself steps over the percent sign.
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

CString JoinPath(const CString& folder, const CString& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  // A backslash is used only if the folder already has one and has no forward slash. "C:\out" is
  // joined with a backslash, while "out" and "a/b" get a forward slash.
  const bool windows = folder.find('\\') != CString::npos && folder.find('/') == CString::npos;
  return folder + (windows ? "\\" : "/") + name;
}

BOOL OpenDocument(const CString& path) {
  // The opener wants the host's form of the path.
  const CString host = pm::platform::FromHostPath(pm::platform::ResolvePath(path));
  HINSTANCE r = ShellExecute(nullptr, "open", host.c_str(), nullptr, nullptr, 1);
  // ShellExecute reports success by a value above 32; the handle is not a real instance and is
  // only compared.
  return reinterpret_cast<ULONG_PTR>(r) > 32 ? TRUE : FALSE;
}

// Returns the index of the first column whose id equals the given one by value, or -1 when there
// is none or an argument is null.
int FindColumn(CJXRRecordSet* set, const ID_OBJECT* id) {
  if (set == nullptr || id == nullptr) return -1;
  const int columns = set->GetColumnCount();
  for (int j = 0; j < columns; ++j) {
    const ID_OBJECT* c = set->GetColumnId(j);
    if (c != nullptr && *c == *id) return j;
  }
  return -1;
}

// The same search on a single record, for which the caller supplies the column count.
int FindColumn(CJXRRecord* record, int columns, const ID_OBJECT* id) {
  if (record == nullptr || id == nullptr) return -1;
  for (int j = 0; j < columns; ++j) {
    const ID_OBJECT* c = record->GetColumnId(j);
    if (c != nullptr && *c == *id) return j;
  }
  return -1;
}

// Gives an empty string when the node, its format or the format's name is missing, so callers need
// no null checks.
CString FormatName(const CQueryNode* node) {
  if (node == nullptr) return CString();
  const CJXRFormat* format = node->GetData().GetFormat();
  return format != nullptr && format->GetName() != nullptr ? *format->GetName() : CString();
}

bool WriteImage(UINT bitmap, const CString& path) {
  return DesignerWindows().writeImage(bitmap, path);
}

namespace {
template <typename Target>
std::unique_ptr<CGenTarget> Make(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress) {
  return std::make_unique<Target>(std::move(data), progress);
}

// Built on first use and then shared by the whole process, so a maker replaced through
// SetTargetMaker stays in force until it is set back.
std::map<int, TargetMaker>& Makers() {
  static std::map<int, TargetMaker> makers{{JXR_OUTPUT_HTML, &Make<CGenHTMLTarget>},
                                           {JXR_OUTPUT_RTF, &Make<CGenRTFTarget>}};
  return makers;
}
}  // namespace

// Returns the maker that was registered before, which may be empty, so that the caller can restore
// it by passing it in again.
TargetMaker SetTargetMaker(int outputType, TargetMaker maker) {
  TargetMaker previous = std::move(Makers()[outputType]);
  Makers()[outputType] = std::move(maker);
  return previous;
}

// The data comes by reference so that it is moved only when there is a maker to take it; on a null
// result the caller still owns it.
std::unique_ptr<CGenTarget> MakeTarget(int outputType, std::unique_ptr<CGenData>& data,
                                       CJXRRunProgressBase* progress) {
  // Text output is decided before the table is consulted, so an entry registered for this type has
  // no effect here.
  if (outputType == JXR_OUTPUT_TEXT)
    return std::make_unique<CGenCSVTarget>(std::move(data), progress);
  auto it = Makers().find(outputType);
  if (it == Makers().end() || !it->second) return nullptr;
  return it->second(std::move(data), progress);
}

}  // namespace pm::rptdesigner

// Takes over the data but only borrows the progress object, which may be null and otherwise has to
// outlive the target.
CGenTarget::CGenTarget(std::unique_ptr<CGenData> data, CJXRRunProgressBase* progress)
    : m_pData(std::move(data)), m_pProgress(progress) {}

CGenTarget::~CGenTarget() = default;

void CGenTarget::ExpandMacros(CString& text) { ExpandTextMacros(text); }

// Returns false once the run is cancelled, which tells the generator to stop; without a progress
// object it returns true.
bool CGenTarget::StepProgress(const CString& text) {
  if (m_pProgress == nullptr) return true;
  m_pProgress->StepText(text);
  // Messages are handled before the state is read, so a cancel that arrives during this step is
  // noticed at once.
  m_pProgress->PumpMessages();
  return m_pProgress->GetState() != JXR_RUN_CANCELLED;
}

// An active capture takes the text and the file sees nothing of it. Without a capture or an output
// the text is dropped.
void CGenTarget::Put(const CString& text) {
  if (m_pCapture != nullptr) {
    *m_pCapture += text;
    return;
  }
  if (m_pOutput == nullptr || m_bWriteFailed) return;
  // The first failure sticks: later calls write nothing, so the file does not continue after a
  // gap, and the flag tells that the output is incomplete.
  if (!m_pOutput->Write(text)) m_bWriteFailed = true;
}

void CGenTarget::ReplaceChar(CString& text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
}

// Empty text counts as blank too, since there is no character to fail the test.
BOOL CGenTarget::IsBlank(const CString& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  });
}

// Computes the number of columns needed to show a record set with its nested sets indented by one
// column per level. With 3 plain columns and a nested set of 5 plain ones the result is max(3, 1 +
// 5) = 6.
int CGenTarget::GetHierarchyWidth(CJXRRecordSet* set) {
  if (set == nullptr) return 0;
  const int columns = set->GetColumnCount();
  int width = 0;
  for (int j = 0; j < columns; ++j) {
    if (set->GetColumnType(j) != JXR_COLUMN_RECORDSET) ++width;
  }
  for (int j = 0; j < columns; ++j) {
    if (set->GetColumnType(j) != JXR_COLUMN_RECORDSET) continue;
    // Only the first record is sampled for the nested set. If there is none or its value is null,
    // that column adds nothing to the width.
    CJXRRecord* first = set->GetFirstRecord();
    if (first == nullptr || first->IsNull(j)) continue;
    CJXRRecordSet* nested = first->GetValue(j).pRecordSet;
    if (nested == nullptr) continue;
    width = std::max(width, 1 + GetHierarchyWidth(nested));
  }
  return width;
}

// Picks the column that names a record: the first included leaf called "Name", or else the first
// leaf of any name. If the set lacks that column, the leaves after it are tried in order. Returns
// -1 when none matches.
int CGenTarget::FindNameColumn(const CQueryNode* node, CJXRRecordSet* set) {
  if (node == nullptr || set == nullptr) return -1;
  const std::size_t n = node->GetChildCount();
  auto isLeaf = [&](std::size_t i) { return node->GetChild(i)->GetChildCount() == 0; };
  // The value n means that no candidate has been found yet, and it also ends both search loops as
  // soon as one is.
  std::size_t candidate = n;
  for (std::size_t i = 0; i < n && candidate == n; ++i) {
    const CQueryInfo& q = node->GetChild(i)->GetData();
    if (isLeaf(i) && q.GetIncluded() != 0 && q.GetName() == "Name") candidate = i;
  }
  for (std::size_t i = 0; i < n && candidate == n; ++i) {
    if (isLeaf(i)) candidate = i;
  }
  const int columns = set->GetColumnCount();
  while (candidate < n) {
    const ID_OBJECT* id = node->GetChild(candidate)->GetData().GetId();
    for (int j = 0; j < columns && id != nullptr; ++j) {
      const ID_OBJECT* column = set->GetColumnId(j);
      if (column != nullptr && *column == *id) return j;
    }
    std::size_t next = candidate + 1;
    while (next < n && !isLeaf(next)) ++next;
    // Becomes n when no leaf is left, which ends the loop.
    candidate = next;
  }
  return -1;
}

// Succeeds at once if the folder exists. A plain file of the same name does not count as a folder,
// so creation is still tried and its failure is shown to the user.
BOOL pm::rptdesigner::MakeOutputFolder(const CString& folder) {
  const DWORD attributes = GetFileAttributes(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return TRUE;
  }
  if (CreateDirectory(folder.c_str(), nullptr)) return TRUE;
  AfxMessageBox((CString(pm::rptdesigner::kCannotCreateDirectory) + folder).c_str(), MB_OK);
  return FALSE;
}
