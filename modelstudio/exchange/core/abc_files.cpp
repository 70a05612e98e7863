/*
 * Writes the activity tree of a model as tab-separated text, reads such a tree back as new
 * activities and decompositions, and loads cost lines into activities. A text UDP, the ABC Ref.
 * ID, ties file lines to activities: export fills it in where it is lacking, structure import
 * stores it and cost import searches by it. Input passes through ReadTextLines and split_fields,
 * output through WriteTextParts. File choosers and diagram windows are reached through s_host. The
 * model comes from the globals gp_cm or g_cww, except where it is a parameter, so these must be
 * set before an import or export.
 */
#include "modelstudio/exchange/core/abc_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

namespace pm::exchange {
namespace {

constexpr const char* kCouldNotCreateId = "Could not create ABC Ref. ID";
constexpr const char* kNoActivities = "No activities specified.";
constexpr const char* kSameId =
    "Activities:  %s\n\nand:  %s\n\nhave the same ABC Ref UDP.  No file will be created.";
constexpr const char* kHeaderWriteFailed =
    "Error writing header information to\n%s.\n\nExport aborted.";
constexpr const char* kHeaderError = "File header error.";
constexpr const char* kNotTextUdp =
    "The ABC Ref. ID UDP in this model is not a text type UDP.\n\nCannot import structure.";
constexpr const char* kBadStructureLine =
    "Incorrect data in line %d.\n\nDatabase may be CORRUPTED.  You should close this model "
    "without saving.";
constexpr const char* kBadCostLine = "Incorrect data in line %d. Line Ignored.";
constexpr const char* kNoActivityForLine = "No activity for data in line %d. Line Ignored.";
constexpr const char* kRenameActivity =
    "Activity %s\n\nhas been renamed \n\nFrom:  %s\n\nTo:  %s\n\n Do you want to rename the "
    "activity in the model?";
constexpr const char* kRenameId =
    "The ABC Ref. ID of Activity:\n\n%s\n\nhas been renamed \n\nFrom:  %s\n\nTo:  %s\n\n Do you "
    "want to rename the ABC Ref. ID in the model?";

// Structure levels are kept in 8 bits by the format.
constexpr int kMaxLevel = 255;
// Bounds the recursion of CollectTree, which opens no decomposition from a row at this level or
// deeper. Export also skips rows above it.
constexpr int kMaxWrittenLevel = 32760;

NoCostWindows s_noWindows;
// Never null: SetAbcHost puts s_noWindows back when given null, so callers use it without a check.
AbcHost* s_host = &s_noWindows;

// Fills the %s marks in order with a, b and then c. The inserted names are not scanned, so a
// percent sign in an activity name stays plain text, and names of any length fit.
std::string Format(const char* pattern, const std::string& a, const std::string& b = {},
                   const std::string& c = {}) {
  std::string out;
  int n = 0;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += n == 0 ? a : n == 1 ? b : c;
      ++n;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string FormatLine(const char* pattern, int line) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", line);
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      out += number;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Accepts out-of-range indexes and a null model, so loops over slots can ask before they touch the
// record.
bool LiveOwn(const sModel* m, int a) {
  return m && m->acts && a >= 0 && a < m->actslots && m->acts[a].inuse && m->acts[a].kind == 0;
}

// The index must be valid. An activity without a name is shown by a resource text that carries its
// slot number.
std::string ActivityName(sModel* m, int a) {
  if (m->acts[a].name && *m->acts[a].name) return detail::WithoutCr(m->acts[a].name);
  return LoadMsgStr1d(pm::uiresources::kStrUntitledObject, a);
}

bool StartsWith(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  if (!text) return false;
  for (; *prefix; ++prefix, ++text) {
    if (!*text) return false;
    // The casts matter for accented characters: tolower() is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(*text)) !=
        std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

// The first field of a header line, split as the data lines are.
std::string FirstField(const std::string& line, int which = 0) {
  // split_fields writes zeros into its input, so it works on a copy, and the field is returned as
  // a string of its own before that copy goes. For "VERSION", a tab and "2.02", which 0 gives
  // "VERSION" and 1 gives "2.02"; a field that is not there gives an empty string.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  char* fields[6] = {};
  split_fields(0, buffer.data(), fields);
  return fields[which] ? fields[which] : "";
}

// Sets the activity's ABC Ref. ID text.
void SetRefId(sModel* m, int activity, int udf, const char* id) {
  // Stores a heap copy of the text, so the caller's buffer may go afterwards; a null id is stored
  // as empty text.
  sIudf value{};
  value.udf = udf;
  value.val.text = pm::procdata::DupText(id ? id : "");
  add_audf(m, activity, &value, 0);
}

// The ABC Ref. ID UDP, made when missing: a text UDP in the category "ABC".
// -1 when it could not be made.
int MakeAbcUdf(sModel* m) {
  // insert_udf takes no model parameter, so gp_cm is switched to m for the call and put back on
  // the single way out.
  sModel* saved = gp_cm;
  gp_cm = m;
  const int category = AddUDPCategory(m, LoadMsgStr(pm::uiresources::kStrABC));
  int udf = -1;
  if (category >= 0) {
    // Sized after AddUDPCategory, so that a category just added has its bit within the vector.
    RWBitVec bits(static_cast<std::size_t>(std::max(m->udpcatslots, 0)));
    bits.setBit(static_cast<std::size_t>(category));
    udf = insert_udf(-1, LoadMsgStr(pm::uiresources::kStrABCRefID), XVUdpDataType::kText, 2, &bits,
                     nullptr, nullptr);
  }
  gp_cm = saved;
  return udf;
}

// One row of the activity tree list.
struct TreeRow {
  // Points into the model's own UDP text, so rows stay valid only while the reference IDs are left
  // alone. Export assigns the IDs before it collects rows for that reason.
  const char* id;
  int level;
  int activity;
};

// Lists a diagram's boxes in order, each followed directly by the boxes of its decomposition one
// level deeper. With a top level of 1, a box A decomposed into B and C gives A 1, B 2, C 2. Later
// steps depend on this order: a subtree is the run of deeper rows after its first row.
void CollectTree(sModel* m, CActidToDgridIdx& index, int dgrid, int level, std::vector<int>& path,
                 std::vector<TreeRow>& rows, int udf) {
  const int boxes = pm::procdata::HierarchyBoxCount(m, dgrid);
  for (int b = 0; b < boxes; ++b) {
    const int a = pm::procdata::HierarchyBoxActid(m, dgrid, b);
    if (a < 0 || a >= m->actslots) continue;
    rows.push_back({abc_ref_id(m, a, udf), level, a});
    // A decomposition showing an activity on the path would list forever.
    if (std::find(path.begin(), path.end(), a) != path.end()) continue;
    // The row is already listed at this point, so an activity that repeats on the path still gets
    // its line and is merely not opened again. A negative result means that there is no
    // decomposition.
    const int child = index.GetDgridFromActid(a);
    if (child < 0 || level >= kMaxWrittenLevel) continue;
    path.push_back(a);
    CollectTree(m, index, child, level + 1, path, rows, udf);
    path.pop_back();
  }
}

// The field must be null or non-empty, since its second character is read. split_fields keeps to
// that, as a field starts at a character that is neither space nor tab.
bool IsRowTypeLetter(const char* field) {
  return field && field[1] == '\0' &&
         (field[0] == 'C' || field[0] == 'A' || field[0] == 'c' || field[0] == 'a');
}

// Restores g_activid on every way out.
struct ActividGuard {
  int saved = g_activid;
  ~ActividGuard() { g_activid = saved; }
};

}  // namespace

// The host is not owned: it must stay alive until another one, or null, is set.
void SetAbcHost(AbcHost* host) { s_host = host ? host : &s_noWindows; }
AbcHost& CurrentAbcHost() { return *s_host; }

namespace detail {

std::string WithoutCr(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p)
    if (*p != '\r') out += *p;
  return out;
}

// Blank lines are kept, so an index plus one is the line number shown in messages. A line end at
// the close of the file adds no extra line: "a", a blank line and "b" give three entries with or
// without it. Returns false when the file cannot be opened.
bool ReadTextLines(const char* path, std::vector<std::string>& lines) {
  lines.clear();
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string data;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    data.append(buffer, read);
  CloseHandle(file);
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// Leaves *amount untouched when it returns false. With a comma as decimal sign and a point for
// thousands, "1.234,50" becomes "1234.50" and is read as 1234.5.
bool ReadCostAmount(const char* field, double* amount) {
  if (!field || !amount) return false;
  // The whole field must be the number: first as the user's international
  // format writes it, then as a plain decimal number.
  const auto whole = [](const std::string& text, double* value) {
    // from_chars ignores the locale and takes no leading plus, so the plus is stepped over first.
    // Asking that parsing stops exactly at the end is what refuses "12abc".
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (p != end && *p == '+') ++p;
    const auto r = std::from_chars(p, end, *value);
    return r.ec == std::errc() && r.ptr == end && r.ptr != p;
  };
  const char decimal = g_intl.sdecimal && *g_intl.sdecimal ? *g_intl.sdecimal : '.';
  const char thousand = g_intl.sthousand && *g_intl.sthousand ? *g_intl.sthousand : ',';
  std::string local;
  for (const char* p = field; *p; ++p) {
    if (*p == decimal)
      local += '.';
    else if (*p != thousand)
      local += *p;
  }
  double value = 0;
  if (!whole(local, &value) && !whole(field, &value)) return false;
  // from_chars reads "nan" and "inf" as numbers, so they have to be refused here.
  if (!std::isfinite(value) || value < 0) return false;
  *amount = value + 0.0;  // "-0" is 0
  return true;
}

// Returns 0 when the file is in place under its name, 1 when the temporary file cannot be created,
// 2 when a part below headerParts fails and 3 when a later part or the final rename fails.
// failedPart is set just for a failed write.
int WriteTextParts(const std::string& path, const std::vector<std::string>& parts,
                   std::size_t headerParts, std::size_t* failedPart) {
  std::string temp = path;
  // The temporary name differs in its last character: "tree.TXT" is written as "tree.TX$" and
  // "tree.abc" as "tree.abT". The path must not be empty, because back() needs a character.
  temp.back() = temp.back() == 'T' ? '$' : 'T';
  HANDLE file = CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(parts[i].size());
    // A short write counts as a failure as well, and the partial temporary file is removed before
    // returning.
    if (!WriteFile(file, parts[i].data(), size, &written, nullptr) || written != size) {
      CloseHandle(file);
      DeleteFile(temp.c_str());
      if (failedPart) *failedPart = i;
      return i < headerParts ? 2 : 3;
    }
  }
  // The data is pushed out before the rename, so the final name is given to a file whose contents
  // have been written.
  FlushFileBuffers(file);
  CloseHandle(file);
  return RenameTempFile(temp.c_str(), path.c_str()) ? 0 : 3;
}

}  // namespace detail

// Splits in place: the fields point into line, which must outlive them, and trailing spaces are
// cut off. In mode 0 a tab where a field should start ends the split; in other modes it counts as
// an empty field whose pointer stays null. "12", two tabs and "Plan" give 1 in mode 0, but 3 with
// fields[1] null in mode 1. The result can exceed 6, though no more than six pointers are stored.
int split_fields(int mode, char* line, char* fields[6]) {
  for (int i = 0; i < 6; ++i) fields[i] = nullptr;
  if (!line) return 0;
  std::size_t length = std::strlen(line);
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) line[--length] = 0;
  int count = 0;
  char* p = line;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    if (*p == '\t') {
      if (mode == 0) break;
      ++count;
      ++p;
      continue;
    }
    char* start = p;
    while (*p && *p != '\t') ++p;
    // Noted before the terminator is written. Without trailing spaces end is the tab itself, and
    // once that is zeroed *p would look like the end of the line.
    const bool last = *p == '\0';
    char* end = p;
    while (end > start && end[-1] == ' ') --end;
    if (!last) ++p;
    *end = '\0';
    if (count < 6) fields[count] = start;
    ++count;
    if (last) break;
  }
  return count;
}

int find_abc_udf(sModel* model) {
  return find_udf_by_name(model, LoadMsgStr(pm::uiresources::kStrABCRefID));
}

// The text belongs to the model and must not be freed. Null covers an unknown UDP, an index out of
// range and an activity without a value.
const char* abc_ref_id(sModel* model, int activity, int udf) {
  if (udf < 0 || !model || activity < 0 || activity >= model->actslots) return nullptr;
  const int record = find_audf(model, activity, udf);
  return record < 0 ? nullptr : model->acts[activity].udis[record].val.text;
}

// Returns 0 when the file was written, and also when there is no model; 1 stands for a cancelled
// or failed export. startPage picks the activity whose subtree is written, topLevel is the level
// given to the context diagram's boxes, and option decides the last column.
int export_abc_structure(HWND parent, int replace, int option, int topLevel, int startPage) {
  sModel* m = gp_cm;
  if (!m) return 0;
  ActividGuard activid;
  int udf = find_abc_udf(m);
  const bool created = udf < 0;
  if (created) {
    udf = MakeAbcUdf(m);
    if (udf < 0) {
      pm::platform::WarningBox(kCouldNotCreateId);
      return 1;
    }
  }
  // The UDP made here goes again unless the whole file is written.
  bool complete = false;
  // Holds complete by reference, so it sees the value at the moment of leaving. It is declared
  // after activid and so destroyed first, which means g_activid is restored after del_udf2 has
  // run.
  struct UdfGuard {
    sModel* m;
    int udf;
    bool created;
    const bool& complete;
    ~UdfGuard() {
      if (created && !complete) del_udf2(m, 1, udf);
    }
  } udfGuard{m, udf, created, complete};

  pm::platform::BeginWaitCursor();
  char number[16];
  // An activity without an ID gets its slot number plus one, so slot 0 becomes "1". IDs already
  // present are kept.
  for (int a = m->actslots - 1; a >= 0; --a) {
    if (!LiveOwn(m, a) || abc_ref_id(m, a, udf)) continue;
    std::snprintf(number, sizeof number, "%d", a + 1);
    SetRefId(m, a, udf, number);
  }
  std::vector<TreeRow> rows;
  {
    CActidToDgridIdx index(m);
    std::vector<int> path;
    if (index.GetCid() >= 0) CollectTree(m, index, index.GetCid(), topLevel, path, rows, udf);
  }
  // A page out of range gives -1, which matches no row and ends in the message that there are no
  // activities.
  const int startActivity =
      startPage >= 0 && startPage < m->dgrslots ? m->dgrs[startPage].actid : -1;
  std::size_t first = rows.size();
  for (std::size_t i = 0; i < rows.size() && first == rows.size(); ++i)
    if (startActivity >= 0 && rows[i].activity == startActivity) first = i;
  pm::platform::EndWaitCursor();
  if (first == rows.size()) {
    pm::platform::WarningBox(kNoActivities);
    return 1;
  }
  // IDs made in this run come from slot numbers and cannot repeat, so the check is for a UDP that
  // was there before. It covers the whole tree, not just the subtree to be written. Sorting brings
  // equal IDs together, so comparing neighbours is enough.
  if (!created) {
    std::vector<TreeRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TreeRow& a, const TreeRow& b) { return bstrcmp(a.id, b.id) < 0; });
    bool pair = false;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      if (!sorted[i].id || bstrcmp(sorted[i - 1].id, sorted[i].id) != 0) continue;
      // An activity that appears in several places of the tree shares its ID with itself, which is
      // no clash.
      if (sorted[i - 1].activity == sorted[i].activity) continue;
      pair = true;
      const std::string text = Format(kSameId, ActivityName(m, sorted[i - 1].activity),
                                      ActivityName(m, sorted[i].activity));
      // Cancel just ends the series of messages; once a pair was found, nothing is exported either
      // way.
      if (AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) break;
    }
    if (pair) return 1;
  }
  const std::string path = s_host->saveFile(parent, m, pm::uiresources::kStrExportNodeTreeFrom,
                                            pm::uiresources::kStrAllFiles);
  if (path.empty()) return 1;

  std::vector<std::string> parts;
  // This part and the next form the header of five lines, hence the 2 passed to WriteTextParts
  // below. The importer checks the same five lines.
  parts.push_back("EasyABC\r\nVERSION\t2.02\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\n");
  parts.push_back(replace ? "REPLACE\r\n" : "APPEND\r\n");
  // The subtree ends at the first row that is not deeper than its start. With levels 1 2 3 2 1 and
  // a start at the second row, rows two and three are written.
  std::size_t last = first + 1;
  while (last < rows.size() && rows[last].level > rows[first].level) ++last;
  const std::string error = LoadMsgStr(pm::uiresources::kStrERROR);
  for (std::size_t i = first; i < last; ++i) {
    const TreeRow& r = rows[i];
    if (r.level > kMaxWrittenLevel) continue;
    std::string type;
    if (option == 3) {
      type = m->acts[r.activity].defn ? m->acts[r.activity].defn : "";
    } else if (option == 1) {
      type = "C";
    } else if (option == 2) {
      type = "A";
    } else {
      // A row is "C" when the next written row is deeper, so it has children in the file, and "A"
      // otherwise. The last row is therefore "A".
      type = (i + 1 < last && rows[i + 1].level > r.level) ? "C" : "A";
    }
    std::snprintf(number, sizeof number, "%d", r.level);
    parts.push_back((r.id ? std::string(r.id) : error) + "\t" + number + "\t" +
                    ActivityName(m, r.activity) + "\t" + type + "\r\n");
  }
  std::size_t failed = 0;
  switch (detail::WriteTextParts(path, parts, 2, &failed)) {
    case 0:
      // Set before returning, so that the guard keeps a UDP made during this export.
      complete = true;
      return 0;
    case 1:
      pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableOpen, path.c_str()));
      return 1;
    case 2:
      pm::platform::WarningBox(Format(kHeaderWriteFailed, path));
      return 1;
    default:
      pm::platform::WarningBox(
          LoadMsgStr1(pm::uiresources::kStrUnableWriteExportAborted, path.c_str()));
      return 1;
  }
}

// Hands the new diagram's settings to the host through globals, so they all have to be filled
// before openDecompositionWindow is called. Returns the host's result, or -1 without touching the
// globals when the window, page or box does not fit.
int open_new_decomposition(int box, int boxes) {
  _sCww* ww = g_cww;
  sModel* m = ww ? ww->model : gp_cm;
  if (!ww || !m || !ww->page || box < 0 || box >= ww->page->ndabs || ww->dgrid < 0) return -1;
  const sDiagr& d = m->dgrs[ww->dgrid];
  const sDab& b = ww->page->dabs[box];
  g_newdiagboxes = boxes;
  g_parentid = b.actid;
  g_parentdiagid = ww->dgrid;
  g_newdiagfeoflg = 0;
  gp_pww = ww;
  g_parentbox = box;
  // On an IDEF0 page with flag 0x002 clear, the position of the box counts, otherwise its stored
  // number. Box position 1 on a non-context page numbered "1" gives "1.2"; a context page uses the
  // number without adding one.
  const int n = (d.meth == kMethIdef0 && (m->mflags & 0x002) == 0) ? box : b.boxnum;
  char number[32];
  std::snprintf(number, sizeof number, ".%d", d.kind == kDiagContext ? n : n + 1);
  // The global owns its string, so the previous one is freed before a new copy is stored.
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  gs_newdiagno = pm::procdata::DupText((std::string(d.dgrno ? d.dgrno : "") + number).c_str());
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  const char* name = b.actid >= 0 && b.actid < m->actslots ? m->acts[b.actid].name : nullptr;
  gs_newdiagname = pm::procdata::DupText(detail::WithoutCr(name).c_str());
  g_newdiagtype = 1;
  // The child diagram takes the notation of the page it decomposes.
  g_extype = static_cast<BYTE>(d.meth <= kMethIdef3 ? d.meth : kMethIdef0);
  const int made = s_host->openDecompositionWindow(m);
  // The notation applies to this one window and is cleared again, whether or not it opened.
  g_extype = 0;
  return made;
}

namespace {

// activity and parent are activity indexes, not row positions. The first row's parent is the
// activity of the page, or -1. box stays -1 until BuildDecompositions has placed the row.
struct ImportRow {
  int activity;
  int parent;
  int level;
  int box;
};

// A child follows its parent in the file, so earlier rows need not be searched.
int CountChildren(const std::vector<ImportRow>& rows, std::size_t r) {
  int n = 0;
  for (std::size_t i = r + 1; i < rows.size(); ++i)
    if (rows[i].parent == rows[r].activity) ++n;
  return n;
}

// Places the rows' activities into new decompositions below the first row.
void BuildDecompositions(sModel* m, std::vector<ImportRow>& rows, int box) {
  // With a host that opens no decompositions the imported activities stay in the model without
  // boxes.
  if (rows.empty() || !g_cww || !s_host->opensDecompositions()) return;
  rows[0].box = box;
  // One open diagram and the level of the rows shown in it. The bottom entry is the page the
  // import started from and is not popped.
  struct Level {
    int dgrid;
    int level;
  };
  std::vector<Level> stack{{g_cww->dgrid, rows[0].level}};
  pm::shell::BoxTextWrapHost& wrap = pm::shell::CurrentBoxTextWrapHost();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Going back up, the diagram holding this row has to be current again, because
    // open_new_decomposition works on the current window. With levels 1 2 3 2, the fourth row pops
    // the level 3 diagram and activates the level 2 one.
    if (r > 0 && rows[r].level < rows[r - 1].level) {
      while (stack.size() > 1 && stack.back().level > rows[r].level) stack.pop_back();
      s_host->activateDiagram(m, stack.back().dgrid);
    }
    const int children = CountChildren(rows, r);
    if (children == 0) continue;
    const int made = open_new_decomposition(rows[r].box, children);
    if (made < 0 || made >= m->dgrslots || !m->dgrs[made].page) return;
    // Taken from the first child, because a file may skip levels: below a row at 2 the children
    // can stand at 4, and the stack must hold 4 to be unwound correctly.
    int childLevel = rows[r].level + 1;
    for (std::size_t i = r + 1; i < rows.size(); ++i)
      if (rows[i].parent == rows[r].activity) {
        childLevel = rows[i].level;
        break;
      }
    stack.push_back({made, childLevel});
    sPage* page = m->dgrs[made].page;
    int k = 0;
    for (std::size_t i = r + 1; i < rows.size(); ++i) {
      if (rows[i].parent != rows[r].activity) continue;
      // Remembered for the moment when this row is itself decomposed and its box has to be named.
      rows[i].box = k;
      if (k < page->ndabs && page->dabs) {
        sDab& dab = page->dabs[k];
        // The box may have come with an activity of its own; it is deleted before the imported one
        // takes its place, since nothing in this box would refer to it any more.
        if (dab.actid >= 0 && dab.actid != rows[i].activity) app_del_activ(m, dab.actid);
        sActiv& a = m->acts[rows[i].activity];
        if (a.name) {
          // A null result keeps the name as it is; otherwise the activity takes over the wrapped
          // string and the old one is freed.
          if (char* wrapped = wrap.wrapTextToBox(a.name, dab.rect, dab.fnt)) {
            farzfree(a.name);
            a.name = wrapped;
          }
        }
        dab.actid = rows[i].activity;
      }
      ++k;
    }
  }
}

}  // namespace

// The first data line describes the activity already in the given box; each later line becomes a
// new activity below or beside it. Returns without a message when there is no current page or the
// box holds no valid activity.
void import_abc_structure(HWND parent, int box) {
  sModel* m = g_cww ? g_cww->model : gp_cm;
  if (!m || !g_cww || !g_cww->page || box < 0 || box >= g_cww->page->ndabs) return;
  const int first = g_cww->page->dabs[box].actid;
  if (first < 0 || first >= m->actslots) return;
  const BYTE boxtype = m->acts[first].boxtype;
  int udf = find_abc_udf(m);
  // Both reading and writing of the ID use the text member of the value, so a UDP of another type
  // cannot serve.
  if (udf >= 0 && m->udfs[udf].type != XVUdpDataType::kText) {
    pm::platform::WarningBox(kNotTextUdp);
    return;
  }
  if (udf < 0) {
    udf = MakeAbcUdf(m);
    if (udf < 0) {
      pm::platform::WarningBox(kCouldNotCreateId);
      return;
    }
  }
  const std::string path = s_host->openFile(parent, pm::uiresources::kStrImportNodeTree);
  if (path.empty()) return;
  std::vector<std::string> lines;
  if (!detail::ReadTextLines(path.c_str(), lines)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrOpenFile, path.c_str()));
    return;
  }
  const bool easy = !lines.empty() && StartsWithNoCase(lines[0].c_str(), "EasyABC");
  const bool plus = !lines.empty() && StartsWithNoCase(lines[0].c_str(), "ABCPlus");
  // The EasyABC header has a fifth line, REPLACE or APPEND; ABCPlus data starts one line earlier.
  const std::size_t header = easy ? 5 : 4;
  bool good = (easy || plus) && lines.size() >= header &&
              StartsWith(FirstField(lines[1]).c_str(), "VERSION") &&
              StartsWith(lines[2].c_str(), "ACTIVITY") &&
              StartsWith(lines[3].c_str(), "STRUCTURES_BY_LEVEL");
  if (good && easy) {
    const std::string option = FirstField(lines[4]);
    good = StartsWith(option.c_str(), "REPLACE") || StartsWith(option.c_str(), "APPEND");
  }
  if (!good) {
    pm::platform::WarningBox(kHeaderError);
    return;
  }
  // Done before the lines are read, because a bad line ends the import with earlier activities
  // already in the model.
  dirty_mod(m);
  pm::shell::ModelExplorerHost& explorer = pm::shell::CurrentModelExplorerHost();
  // No return may be added between here and resumeUpdates(); the loop below leaves through break
  // or failed for that reason.
  explorer.suspendUpdates();
  CsActivIndex index(m);
  const int firstParent = g_cww->dgrid >= 0 ? m->dgrs[g_cww->dgrid].actid : -1;
  std::vector<ImportRow> rows;
  rows.reserve(5000);
  bool failed = false;
  for (std::size_t l = header; l < lines.size() && !failed; ++l) {
    const int lineNo = static_cast<int>(l) + 1;
    std::vector<char> buffer(lines[l].begin(), lines[l].end());
    buffer.push_back('\0');
    char* f[6] = {};
    const int count = split_fields(0, buffer.data(), f);
    char* end = nullptr;
    const long level = count >= 3 ? std::strtol(f[1], &end, 10) : 0;
    // Needs an ID, a level from 1 to 255 and a name. A failure keeps the diagrams from being
    // built, but the activities read so far remain.
    if (count < 3 || end == f[1] || level < 1 || level > kMaxLevel) {
      pm::platform::WarningBox(FormatLine(kBadStructureLine, lineNo));
      failed = true;
      break;
    }
    std::string name = f[2];
    LONG position = 0;
    // Puts "~" in front until the name is free: if "Plan" and "~Plan" exist, the line becomes
    // "~~Plan". On the first line, the activity being renamed does not clash with its own name.
    for (;;) {
      const LONG found = index.FindID(name.c_str(), position);
      if (found < 0 || (rows.empty() && found == first)) break;
      name.insert(0, "~");
    }
    // The fourth field may be the C or A column that export writes; other text there is taken as
    // the definition.
    const char* definition = count >= 4 && !IsRowTypeLetter(f[3]) ? f[3] : nullptr;
    // The first line always renames the chosen activity, but an ID or definition it already has is
    // kept.
    if (rows.empty()) {
      sActiv& a = m->acts[first];
      farzfree(a.name);
      a.name = pm::procdata::DupText(name.c_str());
      if (!abc_ref_id(m, first, udf)) SetRefId(m, first, udf, f[0]);
      if (!a.defn && definition) a.defn = pm::procdata::DupText(definition);
      rows.push_back({first, firstParent, static_cast<int>(level), -1});
      continue;
    }
    const ImportRow& previous = rows.back();
    // The same level means the same parent as the row before, a deeper level makes this a child of
    // that row, and a shallower one takes the parent of the nearest earlier row at that level.
    // With levels 1 2 3 2, the fourth row joins the second under the first. A shallower level not
    // seen before, as in 1 3 2, is refused.
    int parentAct = previous.parent;
    if (level > previous.level) {
      parentAct = previous.activity;
    } else if (level < previous.level) {
      const auto same = std::find_if(rows.rbegin(), rows.rend(),
                                     [level](const ImportRow& r) { return r.level == level; });
      if (same == rows.rend()) {
        pm::platform::WarningBox(FormatLine(kBadStructureLine, lineNo));
        failed = true;
        break;
      }
      parentAct = same->parent;
    }
    const int a = new_activ(m);
    if (a < 0) break;
    m->acts[a].name = pm::procdata::DupText(name.c_str());
    if (definition) m->acts[a].defn = pm::procdata::DupText(definition);
    m->acts[a].boxtype = boxtype;
    // Lets the name check above see this activity, so two equal names within one file are told
    // apart too.
    index.AddIdx(-1, a);
    SetRefId(m, a, udf, f[0]);
    rows.push_back({a, parentAct, static_cast<int>(level), -1});
  }
  if (!failed) BuildDecompositions(m, rows, box);
  s_host->repaint();
  explorer.resumeUpdates();
  pm::shell::CurrentExplorerCommandHost().refreshTrees();
}

// Searches by reference ID first and by name second. Returns -1 when neither matches and option is
// 0, or when no activity can be made. Differences in name or ID are changed only after the user
// agrees, and a refusal still returns the activity found.
int find_or_add_abc_activity(HWND, sModel* model, const char* id, const char* name, int option,
                             int udf) {
  ActividGuard activid;
  for (int a = 0; a < model->actslots; ++a) {
    if (!LiveOwn(model, a) || !model->acts[a].udis) continue;
    const char* present = abc_ref_id(model, a, udf);
    if (!present || bstrcmp(present, id) != 0) continue;
    const std::string current = detail::WithoutCr(model->acts[a].name);
    // A file name that is the beginning of the model's name also counts as equal: "Ship" matches
    // "Ship goods" and raises no question.
    const bool same = skipwhitecmpi(current.c_str(), name) == 0 ||
                      (name && *name && StartsWithNoCase(current.c_str(), name));
    if (!same) {
      const std::string text = Format(kRenameActivity, id ? id : "", current, name ? name : "");
      if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // Through the rename that retitles its diagrams and explorer items.
        char* renamed = pm::procdata::DupText(name);
        // When the host returns false, the name is stored here and the old one freed; when it
        // returns true, this code no longer touches renamed.
        if (!pm::shell::CurrentActivityNameHost().setActivityName(model, a, renamed)) {
          farzfree(model->acts[a].name);
          model->acts[a].name = renamed;
        }
        dirty_mod(model);
      }
    }
    return a;
  }
  int a = find_actid_by_name(model, name, 0);
  if (a < 0) {
    if (option == 0) return -1;
    a = new_activ(model);
    if (a < 0) return -1;
    model->acts[a].name = pm::procdata::DupText(name);
    dirty_mod(model);
  }
  // The activity was found by name or is new. Without an ID it takes the one from the file
  // silently; with a different one the user is asked.
  const char* present = abc_ref_id(model, a, udf);
  if (!present) {
    SetRefId(model, a, udf, id);
    dirty_mod(model);
  } else if (bstrcmp(present, id) != 0) {
    const std::string text = Format(kRenameId, ActivityName(model, a), present, id ? id : "");
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      SetRefId(model, a, udf, id);
      dirty_mod(model);
    }
  }
  return a;
}

// Works through the file with one current activity: an activity line sets it, and the cost lines
// after it belong to it until the next activity line. newActivities lets unknown activities be
// created, and allCosts takes in the lines marked C as well as those marked A.
void import_abc_costs(HWND parent, int udf, int replace, int newActivities, int allCosts) {
  const std::string path = s_host->openFile(parent, pm::uiresources::kStrImportABCCostFile);
  if (path.empty()) return;
  std::vector<std::string> lines;
  if (!detail::ReadTextLines(path.c_str(), lines)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrOpenFile, path.c_str()));
    return;
  }
  const bool good = lines.size() >= 5 && StartsWithNoCase(lines[0].c_str(), "EasyABC") &&
                    StartsWith(FirstField(lines[1]).c_str(), "VERSION") &&
                    StartsWith(lines[2].c_str(), "ACTIVITY") &&
                    StartsWith(lines[3].c_str(), "ALL_COSTS_ACTUAL") &&
                    StartsWith(FirstField(lines[4]).c_str(), "PERIOD") &&
                    StartsWith(FirstField(lines[4], 1).c_str(), "CONSTANTS");
  if (!good) {
    pm::platform::WarningBox(kHeaderError);
    return;
  }
  sModel* m = g_cww && g_cww->model ? g_cww->model : gp_cm;
  if (!m) return;
  // Replace empties an activity's cost list only when the first valid cost
  // line for it is read, so a refused line, or a file without one valid
  // line, takes no cost away. The model is marked changed by what is stored.
  std::vector<char> replaced(static_cast<std::size_t>(std::max(m->actslots, 0)), 0);
  // Negative while cost lines have no activity to go to: at the start, after a skipped C line, or
  // when the activity was not found or made.
  int current = -1;
  for (std::size_t l = 5; l < lines.size(); ++l) {
    const int lineNo = static_cast<int>(l) + 1;
    std::vector<char> buffer(lines[l].begin(), lines[l].end());
    buffer.push_back('\0');
    char* f[6] = {};
    const int count = split_fields(0, buffer.data(), f);
    if (count < 4) {
      if (AfxMessageBox(FormatLine(kBadCostLine, lineNo).c_str(),
                        MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        break;
      continue;
    }
    if (std::strcmp(f[2], "A") == 0 || std::strcmp(f[2], "C") == 0) {
      if (f[2][0] == 'A' || allCosts)
        current = find_or_add_abc_activity(parent, m, f[0], f[1], newActivities, udf);
      else
        current = -1;
      // Activities made during the import can lie beyond the slots counted at the start, so the
      // flags grow with them.
      if (current >= static_cast<int>(replaced.size())) replaced.resize(current + 1, 0);
      continue;
    }
    if (current < 0) {
      if (!replace) continue;
      if (AfxMessageBox(FormatLine(kNoActivityForLine, lineNo).c_str(),
                        MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        break;
      continue;
    }
    // "12abc", "nan", "inf", a number out of range or a negative amount is
    // no cost: the line is refused like any other bad line, before its cost
    // centre is made.
    double amount = 0;
    if (!detail::ReadCostAmount(f[3], &amount)) {
      if (AfxMessageBox(FormatLine(kBadCostLine, lineNo).c_str(),
                        MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        break;
      continue;
    }
    const int ccent = find_or_add_ccent(m, f[1]);
    if (ccent < 0) continue;
    if (replace) {
      sActiv& a = m->acts[current];
      if (!replaced[static_cast<std::size_t>(current)]) {
        replaced[static_cast<std::size_t>(current)] = 1;
        // Each cost entry holds a qnid that has to be released before the list is freed.
        for (int k = 0; a.costs && k < a.ncosts; ++k) release_qnid(&a.costs[k].qnid);
        a.ncosts = 0;
        a.costs = static_cast<sAcost*>(farzfree(a.costs));
      }
      // Its own cost for the centre, so that lines for one activity add up;
      // the rolled-up figure would take in the children's costs.
      for (int k = 0; a.costs && k < a.ncosts; ++k)
        if (a.costs[k].ccent == ccent) {
          // For lines of 10 and 5 for one centre, the first empties the list and stores 10, the
          // second finds that 10 and stores 15.
          amount += a.costs[k].cost;
          break;
        }
    }
    // Lines that add up past the largest amount leave the cost as it was.
    if (std::isfinite(amount)) set_actcost(m, current, ccent, amount);
  }
}

}  // namespace pm::exchange
