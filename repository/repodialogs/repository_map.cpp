// The repository map: a cursor over the layer's "Library Trees" table.
//
// The tree cells are read, never trusted: a row key must name a row of the
// map's own table, cells of another kind than the column's read as absent,
// parents are followed only towards earlier rows and every walk stays
// within the table's rows, so a table with broken levels or parent numbers
// gives odd answers but never a read out of range or an endless walk.
#include "repository/repodialogs/repository_map.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/collections.h"
#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/long_id.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uikit/uibitmaps.h"

namespace {

// The position of each name is its column number: ReadConstants stores the table index of entry c
// in m_aColumns[c], and the readers look it up with enumerators such as kName. A name added,
// removed or moved here needs the same change in the Column enumeration, or cells are read from
// the wrong column.
const char* const kColumnNames[] = {
    "Id",           "Name",       "Class",      "Class Id",     "Level",        "Parent Row Number",
    "Container Id", "Accesses",   "Locked By",  "Entity Count", "Object Count", "Created",
    "Created By",   "Updated",    "Updated By", "Description",  "Is Archive",   "Model Type",
    "Origin Id",    "Context Id", "Version",    "Master Id",    "Is Template"};

// Texts of the information string.
constexpr UINT kIdsCreatedByOn = 20794;
constexpr UINT kIdsCreatedBy = 20795;
constexpr UINT kIdsCreatedOn = 20796;
constexpr UINT kIdsUpdatedByOn = 20797;
constexpr UINT kIdsUpdatedBy = 20798;
constexpr UINT kIdsUpdatedOn = 20799;
constexpr UINT kIdsNeverUpdated = 20800;
constexpr UINT kIdsEntities = 20801;
constexpr UINT kIdsObjects = 20802;
constexpr UINT kIdsAlreadyOpen = 20803;
constexpr UINT kIdsLockedBy = 20804;

// Libraries whose access count comes from their contents are looked into
// at most this deep (a library inside itself through broken cells would
// otherwise recurse without end).
constexpr std::size_t kAccessesDepth = 256;

// GetOriginId clears and fills this many bytes and FindModelObjectID compares this many, so
// buffers handed to either must hold at least 20 bytes.
constexpr std::size_t kOriginIdBytes = 20;

// An origin id kept as text: the server's storage form, the hex digits of
// its bytes (either case). A text that does not hold the 20 value bytes in
// full reads as no id, so an id is never partly taken.
bool OriginIdFromText(const char* text, BYTE* value) {
  QNOLongId id;
  id.ConvertFromStorageFormat(0, text);
  if (id.IsNull()) return false;
  id.GetValue(value);
  return true;
}

// Short and long cells are both read through AsLong and written through RtmValue::Number, so the
// callers treat the two kinds as one.
bool IsNumberType(int type) { return type == RTM_COL_SHORT || type == RTM_COL_LONG; }

// The line of a creation or an update: user and time, user only, time only.
void AddWhoWhen(std::string& out, const char* user, const std::string& when, UINT both,
                UINT userOnly, UINT timeOnly) {
  // An empty user still takes the first argument place, so that the time stays the second argument
  // in each of the three texts. The callers make sure that at least one of user and time is there.
  const char* const noUser = "";
  if (user != nullptr && when.empty()) {
    out += pm::platform::FormatMessageTextF(pm::repodialogs::RepoDialogsText(userOnly).c_str(),
                                            user, "");
  } else if (user == nullptr) {
    out += pm::platform::FormatMessageTextF(pm::repodialogs::RepoDialogsText(timeOnly).c_str(),
                                            noUser, when.c_str());
  } else {
    out += pm::platform::FormatMessageTextF(pm::repodialogs::RepoDialogsText(both).c_str(), user,
                                            when.c_str());
  }
}

// The application base's hooks: pictures by container type and the host's
// answer whether it has a unit open (when it offers that question).
CBitmap* HostIcon(QNContainerType type, bool folder) {
  // Without an application object there are no pictures; the callers get null and the size methods
  // turn that into 0.
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return nullptr;
  return folder ? app->RepositoryMapFolderIcon(type) : app->RepositoryMapIcon(type);
}

// The cast gives null both when there is no application and when the application does not
// implement CAppCallBack. HostHasOpen reports this as "the question cannot be asked", which
// differs from "not open".
CAppCallBack* HostCallBack() { return dynamic_cast<CAppCallBack*>(QNGetBaseApp()); }

// A missing time becomes the empty string, which AddWhoWhen takes as the sign to use the text with
// the user alone.
std::string TimeText(const struct tm* when) {
  if (when == nullptr) return std::string();
  char text[kKWPrintTimeSize] = {};
  KWPrintTime(text, when, 0);
  return text;
}

}  // namespace

// --- Construction and attachment -----------------------------------------------------------

CRepositoryMap::CRepositoryMap() : m_strQuery(kDefaultQuery) {
  // An index of -1 means "no such column". Present tests for it, so cells read as absent until
  // ReadConstants has looked the columns up in a table.
  std::fill(std::begin(m_aColumns), std::end(m_aColumns), -1);
  std::fill(std::begin(m_aTypes), std::end(m_aTypes), -1);
}

CRepositoryMap::~CRepositoryMap() { Detach(); }

// The delegated constructor sets the column arrays and the default query first, because CopyFrom
// begins with Detach and that needs initialized handles.
CRepositoryMap::CRepositoryMap(const CRepositoryMap& source) : CRepositoryMap() {
  m_strQuery = source.m_strQuery;
  CopyFrom(source);
  m_nSessionId = source.m_nSessionId;
}

// The test against self is needed: CopyFrom detaches first, which would delete the very table it
// is about to copy.
CRepositoryMap& CRepositoryMap::operator=(const CRepositoryMap& source) {
  if (this != &source) CopyFrom(source);
  return *this;
}

// Gives this map tables of its own, so each map can delete what it holds. Rows marked as removed
// stay marked in the copy.
void CRepositoryMap::CopyFrom(const CRepositoryMap& source) {
  Detach();
  m_hRepository = source.m_hRepository;
  if (source.m_hTable != 0) {
    m_hTable = rtm_append(0, source.m_hTable);
    ReadConstants();
    m_removed = source.m_removed;
    m_removed.resize(Rows(), false);
    // A row key contains the handle of its table, so the source's current row cannot be taken over
    // as it is. Its row number is kept and a key for the new table is built from it.
    if (source.m_nCurrent != 0) m_nCurrent = RowAt(rtm_get_nrow(source.m_nCurrent));
  }
  if (source.m_hSelection != 0) {
    m_hSelection = rtm_append(0, source.m_hSelection);
    m_nSelectionId = source.m_nSelectionId;
  }
}

// Answers 1 on success and 0 when the query gives no table. Anything attached before is released
// first, so a failure does not bring the former contents back.
int CRepositoryMap::Attach(DWORD repository) {
  Detach();
  // Repository 0 is a plain way to detach and counts as success.
  if (repository == 0) return 1;
  m_nSessionId = QNSessionId(repository);
  m_hRepository = repository;
  HRTM table = 0;
  {
    pm::platform::WaitCursor wait;
    CArray<CString> arguments;
    // The query name travels as the one argument of "Library Trees", so a name set with SetQuery
    // has its effect at the next Attach and leaves a loaded table alone.
    arguments.push_back(m_strQuery);
    table = QNQueryExecute(repository, "Library Trees", &arguments, nullptr, 20);
  }
  if (table == 0) {
    // A failed attach leaves the map detached.
    m_hRepository = 0;
    return 0;
  }
  AdoptTable(table);
  return 1;
}

// The map owns the table from here on and deletes it in Detach, on the next adoption or when a
// rebuild replaces it. Passing the handle it already holds does not delete it, but does reset the
// current row and the removal marks.
void CRepositoryMap::AdoptTable(HRTM table) {
  if (m_hTable != 0 && m_hTable != table) rtm_delete(m_hTable);
  m_hTable = table;
  m_nCurrent = 0;
  ReadConstants();
  m_removed.assign(Rows(), false);
}

// Releases both owned tables and can be called repeatedly, since the handles are set to 0. The
// column indexes are left as they were; that does no harm because Resolve and RowAt answer 0 while
// there is no table.
void CRepositoryMap::Detach() {
  if (m_hTable != 0) rtm_delete(m_hTable);
  if (m_hSelection != 0) rtm_delete(m_hSelection);
  m_hTable = 0;
  m_hSelection = 0;
  m_nSelectionId = -1;
  m_nCurrent = 0;
  m_hRepository = 0;
  m_nCount = 0;
  m_removed.clear();
}

void CRepositoryMap::SetQuery(const char* name) { m_strQuery = name != nullptr ? name : ""; }

// Has to run after a table is put in place and before its cells are read, since index and kind of
// a column belong to that table. The bitmaps are addresses of members of the application object:
// the map does not own them.
void CRepositoryMap::ReadConstants() {
  m_nCount = Rows();
  for (int c = 0; c < kColumnCount; ++c) {
    // A missing column is reported once here by the table layer.
    m_aColumns[c] = rtm_col_index(m_hTable, kColumnNames[c]);
    m_aTypes[c] = m_aColumns[c] >= 0 ? rtm_col_type(m_hTable, m_aColumns[c]) : -1;
  }
  CQNBaseApp* app = QNGetBaseApp();
  m_pLockedBitmap = app != nullptr ? &app->m_bmpLockedHere : nullptr;
  m_pLockedOtherBitmap = app != nullptr ? &app->m_bmpLockedElsewhere : nullptr;
  m_pInUseBitmap = app != nullptr ? &app->m_bmpInUse : nullptr;
}

// --- Rows and cells --------------------------------------------------------------------------

DWORD CRepositoryMap::Rows() const { return m_hTable != 0 ? rtm_get_nrows(m_hTable) : 0; }

// Builds a key with the row number in the upper 32 bits and the table handle in the lower 32. Row
// 5 of table 7 becomes 0x0000000500000007. Row 0 still gives a nonzero key because the handle is
// nonzero, so 0 is free to mean "no row".
HRTMROW CRepositoryMap::RowAt(DWORD number) const {
  if (m_hTable == 0 || number >= Rows()) return 0;
  return (static_cast<HRTMROW>(number) << 32) | m_hTable;
}

// Checks a caller's key before cells are read. 0 stands for the current row; a key whose lower
// half is not this table's handle, such as one kept from before a new Attach, or whose row number
// is past the end, gives 0. Removed rows still resolve, so a walk can go on from them.
HRTMROW CRepositoryMap::Resolve(HRTMROW row) const {
  if (m_hTable == 0) return 0;
  if (row == 0) row = m_nCurrent;
  if (row == 0 || static_cast<DWORD>(row) != m_hTable) return 0;
  return rtm_get_nrow(row) < Rows() ? row : 0;
}

// A number beyond the end of the marks counts as not removed, so the marks may be shorter than the
// table.
bool CRepositoryMap::Skipped(DWORD number) const {
  return number < m_removed.size() && m_removed[number];
}

bool CRepositoryMap::Present(Column column, HRTMROW row) const {
  return row != 0 && m_aColumns[column] >= 0 && !rtm_is_null(m_aColumns[column], row);
}

// An absent cell, a null cell and a cell of another kind all read as 0. Where 0 could be a real
// value, as in the search for an id, callers must test Present as well.
LONG CRepositoryMap::Number(Column column, HRTMROW row) const {
  if (!Present(column, row) || !IsNumberType(m_aTypes[column])) return 0;
  return rtm_row_val(m_aColumns[column], row).AsLong();
}

// The pointer leads into the table's own value, so it should not be kept past a change or deletion
// of the table.
const char* CRepositoryMap::Text(Column column, HRTMROW row) const {
  if (!Present(column, row) || m_aTypes[column] != RTM_COL_STRING) return nullptr;
  return rtm_row_val(m_aColumns[column], row).AsText();
}

const struct tm* CRepositoryMap::Time(Column column, HRTMROW row) const {
  if (!Present(column, row) || m_aTypes[column] != RTM_COL_TIME) return nullptr;
  const RtmTime* t = rtm_row_val(m_aColumns[column], row).AsTime();
  if (t == nullptr) return nullptr;
  // The result lives in one of two buffers of the map, one for creation and one for other times.
  // The next read of the same column overwrites it, for whichever row. InfoString holds both times
  // at once, which is why one buffer would not do.
  struct tm& out = column == kCreated ? m_created : m_updated;
  out = {};
  out.tm_sec = t->tm_sec;
  out.tm_min = t->tm_min;
  out.tm_hour = t->tm_hour;
  out.tm_mday = t->tm_mday;
  out.tm_mon = t->tm_mon;
  out.tm_year = t->tm_year;
  out.tm_wday = t->tm_wday;
  out.tm_yday = t->tm_yday;
  out.tm_isdst = t->tm_isdst;
  return &out;
}

// A row without a usable level reads as level 0, the same as the root, and so has no siblings in
// Over and Back.
WORD CRepositoryMap::LevelOf(HRTMROW row) const { return static_cast<WORD>(Number(kLevel, row)); }

// These readers pass the row through Resolve, so 0 reads the current row and a foreign key gives 0
// or null. Private helpers such as Number and LevelOf skip that step and expect a key that has
// been resolved or made by RowAt.
LONG CRepositoryMap::Id(HRTMROW row) const { return Number(kId, Resolve(row)); }
LONG CRepositoryMap::Container(HRTMROW row) const { return Number(kContainerId, Resolve(row)); }
LONG CRepositoryMap::Context(HRTMROW row) const { return Number(kContextId, Resolve(row)); }
LONG CRepositoryMap::ClassId(HRTMROW row) const { return Number(kClassId, Resolve(row)); }
LONG CRepositoryMap::MasterId(HRTMROW row) const { return Number(kMasterId, Resolve(row)); }
LONG CRepositoryMap::ModelType(HRTMROW row) const { return Number(kModelType, Resolve(row)); }
LONG CRepositoryMap::Version(HRTMROW row) const { return Number(kVersion, Resolve(row)); }
LONG CRepositoryMap::EntityCount(HRTMROW row) const { return Number(kEntityCount, Resolve(row)); }
LONG CRepositoryMap::ObjectCount(HRTMROW row) const { return Number(kObjectCount, Resolve(row)); }
LONG CRepositoryMap::IsArchive(HRTMROW row) const { return Number(kIsArchive, Resolve(row)); }
WORD CRepositoryMap::Level(HRTMROW row) const { return LevelOf(Resolve(row)); }
BOOL CRepositoryMap::IsTemplate(HRTMROW row) const {
  return Number(kIsTemplate, Resolve(row)) != 0;
}
const char* CRepositoryMap::Name(HRTMROW row) const { return Text(kName, Resolve(row)); }
const char* CRepositoryMap::Class(HRTMROW row) const { return Text(kClass, Resolve(row)); }
const char* CRepositoryMap::CreatedBy(HRTMROW row) const { return Text(kCreatedBy, Resolve(row)); }
const char* CRepositoryMap::UpdatedBy(HRTMROW row) const { return Text(kUpdatedBy, Resolve(row)); }
const char* CRepositoryMap::Description(HRTMROW row) const {
  const char* text = Text(kDescription, Resolve(row));
  // An empty description is answered as null, so callers have one case to test for "none".
  return text != nullptr && text[0] != '\0' ? text : nullptr;
}
const struct tm* CRepositoryMap::CreateTime(HRTMROW row) const {
  return Time(kCreated, Resolve(row));
}
const struct tm* CRepositoryMap::UpdateTime(HRTMROW row) const {
  return Time(kUpdated, Resolve(row));
}

// Clears all 20 bytes before anything can fail, so the caller's buffer is defined on each path
// with a non-null buffer.
void CRepositoryMap::GetOriginId(BYTE* buffer, HRTMROW row) const {
  if (buffer == nullptr) return;
  std::memset(buffer, 0, kOriginIdBytes);
  row = Resolve(row);
  if (!Present(kOriginId, row)) return;
  const RtmValue v = rtm_row_val(m_aColumns[kOriginId], row);
  if (m_aTypes[kOriginId] == RTM_COL_BYTES) {
    if (v.AsBytes() == nullptr) return;
    // A shorter value is padded by the zeros written above: 16 stored bytes leave the last 4 at
    // zero. A longer one is cut at 20.
    std::memcpy(buffer, v.AsBytes(), std::min<std::size_t>(v.low, kOriginIdBytes));
  } else if (m_aTypes[kOriginId] == RTM_COL_STRING) {
    BYTE value[kOriginIdBytes];
    if (OriginIdFromText(v.AsText(), value)) std::memcpy(buffer, value, kOriginIdBytes);
  }
}

// --- Finding and walking ----------------------------------------------------------------------

HRTMROW CRepositoryMap::Find(LONG id) {
  const DWORD rows = Rows();
  for (DWORD n = 0; n < rows; ++n) {
    if (Skipped(n)) continue;
    const HRTMROW row = RowAt(n);
    // Number gives 0 for a null cell, so without the Present test a search for id 0 would stop at
    // a row that has no id.
    if (Present(kId, row) && IsNumberType(m_aTypes[kId]) && Number(kId, row) == id)
      return m_nCurrent = row;
  }
  return 0;
}

// The column's kind is the same for all rows and decides once how ids are compared: as raw bytes
// or as text converted back to bytes. Any other kind cannot match.
HRTMROW CRepositoryMap::FindModelObjectID(const BYTE* originId) {
  if (originId == nullptr) return 0;
  const int type = m_aTypes[kOriginId];
  if (type != RTM_COL_BYTES && type != RTM_COL_STRING) return 0;
  const DWORD rows = Rows();
  for (DWORD n = 0; n < rows; ++n) {
    if (Skipped(n)) continue;
    const HRTMROW row = RowAt(n);
    if (!Present(kOriginId, row)) continue;
    const RtmValue v = rtm_row_val(m_aColumns[kOriginId], row);
    if (type == RTM_COL_BYTES) {
      // A cell with fewer than 20 bytes is no match, which also keeps memcmp inside the value.
      if (v.AsBytes() != nullptr && v.low >= kOriginIdBytes &&
          std::memcmp(v.AsBytes(), originId, kOriginIdBytes) == 0)
        return m_nCurrent = row;
      continue;
    }
    // The server keeps the id as the hex text of its bytes.
    BYTE value[kOriginIdBytes];
    if (OriginIdFromText(v.AsText(), value) && std::memcmp(value, originId, kOriginIdBytes) == 0)
      return m_nCurrent = row;
  }
  return 0;
}

// With container 0 the whole table is searched, otherwise the rows below the container's row. A
// negative level accepts any level. Names compare exactly in one case, container 0 with a negative
// level, and without regard to case in the others.
HRTMROW CRepositoryMap::Find(const char* name, LONG container, int level) {
  if (name == nullptr || m_hTable == 0) return 0;
  const DWORD rows = Rows();
  auto nameIs = [&](HRTMROW row, bool ignoreCase) {
    const char* own = Text(kName, row);
    if (own == nullptr) return false;
    return ignoreCase ? _mbsicmp(own, name) == 0 : std::strcmp(own, name) == 0;
  };
  if (container == 0) {
    for (DWORD n = 0; n < rows; ++n) {
      if (Skipped(n)) continue;
      const HRTMROW row = RowAt(n);
      if (level < 0 ? nameIs(row, false)
                    : LevelOf(row) == static_cast<WORD>(level) && nameIs(row, true))
        return m_nCurrent = row;
    }
    return 0;
  }
  // The container's row by id, then its subtree.
  DWORD first = rows;
  for (DWORD n = 0; n < rows; ++n) {
    const HRTMROW row = RowAt(n);
    if (!Skipped(n) && Present(kId, row) && Number(kId, row) == container) {
      first = n;
      break;
    }
  }
  if (first == rows) return 0;
  const WORD top = LevelOf(RowAt(first));
  for (DWORD n = first + 1; n < rows; ++n) {
    const HRTMROW row = RowAt(n);
    const WORD own = LevelOf(row);
    // The rows stand in tree order, so a subtree is the run of deeper rows after its top. With a
    // container at level 1 followed by levels 2, 3, 2, 1, three rows are searched and the last
    // ends the loop. The level is tested before the removal mark because a removed row still marks
    // where a subtree ends.
    if (own <= top) break;
    if (Skipped(n)) continue;
    if (level >= 0 && own != static_cast<WORD>(level)) continue;
    if (nameIs(row, true)) return m_nCurrent = row;
  }
  return 0;
}

// Finds the next sibling by level alone, without parent numbers. For levels 0, 1, 2, 2, 1 the
// answer for row 1 is row 4: the two deeper rows are passed over. A row nearer the root ends the
// search, since what follows belongs to another parent.
HRTMROW CRepositoryMap::Over(HRTMROW row) const {
  row = Resolve(row);
  if (row == 0) return 0;
  const WORD level = LevelOf(row);
  if (level == 0) return 0;
  const DWORD rows = Rows();
  for (DWORD n = rtm_get_nrow(row) + 1; n < rows; ++n) {
    const HRTMROW next = RowAt(n);
    const WORD own = LevelOf(next);
    if (own < level) return 0;
    if (own == level && !Skipped(n)) return next;
  }
  return 0;
}

// The mirror of Over, going up the table. Deeper rows met on the way are descendants of an earlier
// sibling and are passed over.
HRTMROW CRepositoryMap::Back(HRTMROW row) const {
  row = Resolve(row);
  if (row == 0) return 0;
  const WORD level = LevelOf(row);
  if (level == 0) return 0;
  // Row 0, the repository root, is never a sibling.
  for (DWORD n = rtm_get_nrow(row); n-- > 1;) {
    const HRTMROW before = RowAt(n);
    const WORD own = LevelOf(before);
    if (own < level) return 0;
    if (own == level && !Skipped(n)) return before;
  }
  return 0;
}

// The first child, if there is one, is the row directly after its parent. The loop goes further
// when that child has been removed.
HRTMROW CRepositoryMap::Down(HRTMROW row) const {
  row = Resolve(row);
  if (row == 0) return 0;
  const WORD level = LevelOf(row);
  const DWORD rows = Rows();
  DWORD n = rtm_get_nrow(row) + 1;
  while (n < rows) {
    const HRTMROW next = RowAt(n);
    const WORD own = LevelOf(next);
    if (own <= level) return 0;
    if (!Skipped(n)) return next;
    // A removed child is passed over with its own subtree.
    ++n;
    while (n < rows && LevelOf(RowAt(n)) > own) ++n;
  }
  return 0;
}

// The parent cell holds a row number of this table, not an object id. A row naming itself, as a
// root may, has no parent, and a number past the end becomes 0 in RowAt.
HRTMROW CRepositoryMap::Up(HRTMROW row) const {
  row = Resolve(row);
  if (row == 0 || !Present(kParentRow, row) || !IsNumberType(m_aTypes[kParentRow])) return 0;
  const DWORD parent = static_cast<DWORD>(Number(kParentRow, row));
  if (parent == rtm_get_nrow(row)) return 0;
  return RowAt(parent);
}

// The four Go methods move the current row when there is somewhere to go. On 0 the cursor stays,
// so a caller can try another direction from the same place.
HRTMROW CRepositoryMap::GoOver(HRTMROW row) {
  const HRTMROW found = Over(row);
  if (found != 0) m_nCurrent = found;
  return found;
}

HRTMROW CRepositoryMap::GoBack(HRTMROW row) {
  const HRTMROW found = Back(row);
  if (found != 0) m_nCurrent = found;
  return found;
}

HRTMROW CRepositoryMap::GoDown(HRTMROW row) {
  const HRTMROW found = Down(row);
  if (found != 0) m_nCurrent = found;
  return found;
}

HRTMROW CRepositoryMap::GoUp(HRTMROW row) {
  const HRTMROW found = Up(row);
  if (found != 0) m_nCurrent = found;
  return found;
}

// Start and Next visit the table in row order, whatever the levels. They leave out rows that are
// marked themselves; the descendants of a removed row are still visited unless they are marked
// too.
HRTMROW CRepositoryMap::Start() {
  const DWORD rows = Rows();
  for (DWORD n = 0; n < rows; ++n)
    if (!Skipped(n)) return m_nCurrent = RowAt(n);
  return 0;
}

HRTMROW CRepositoryMap::Next() {
  const HRTMROW current = Resolve(0);
  if (current == 0) return 0;
  const DWORD rows = Rows();
  for (DWORD n = rtm_get_nrow(current) + 1; n < rows; ++n)
    if (!Skipped(n)) return m_nCurrent = RowAt(n);
  return 0;
}

// --- Derived answers --------------------------------------------------------------------------

LONG CRepositoryMap::Library(HRTMROW row) const {
  row = Resolve(row);
  LONG library = 0;
  while (row != 0) {
    const char* cls = Text(kClass, row);
    if (cls != nullptr && std::strcmp(cls, "Library") == 0) library = Number(kId, row);
    if (!Present(kParentRow, row) || !IsNumberType(m_aTypes[kParentRow])) break;
    const DWORD parent = static_cast<DWORD>(Number(kParentRow, row));
    // Parents stand before their children; any other number ends the walk.
    if (parent >= rtm_get_nrow(row)) break;
    row = RowAt(parent);
  }
  return library;
}

// A holder in the table's cell wins. The layer is asked by object id when the cell holds none, so
// a lock missing from the loaded table can still show up.
LONG CRepositoryMap::LockedBy(HRTMROW row) const {
  row = Resolve(row);
  if (row == 0) return 0;
  const LONG holder = Number(kLockedBy, row);
  if (holder != 0) return holder;
  const LONG id = Number(kId, row);
  return id != 0 ? static_cast<LONG>(QNObjectLockedBy(static_cast<DWORD>(id), nullptr)) : 0;
}

bool CRepositoryMap::HostHasOpen(LONG id, LONG masterId, bool* hasCallback) const {
  CAppCallBack* callback = HostCallBack();
  // Set before the early return, so the caller can tell a host that answers "not open" from one
  // that cannot be asked.
  if (hasCallback != nullptr) *hasCallback = callback != nullptr;
  if (callback == nullptr || id == 0 || masterId == 0) return false;
  // A model's row counts as open while any window holds it or one of its
  // kept versions (it may not be deleted under them); a version's row while
  // a window holds that version.
  return callback->IsModelOpen(id, id == masterId ? 1 : 0);
}

// Answers a nonzero value when the row, or for a library something inside it, is in use. The row's
// own cell comes first; a library then takes the first nonzero answer among its members, which is
// not a sum, and an open model counts as 1.
WORD CRepositoryMap::AccessesOf(HRTMROW row, std::vector<DWORD>& path,
                                std::vector<std::size_t>& searched) {
  const WORD own = static_cast<WORD>(Number(kAccesses, row));
  if (own != 0) return own;
  const QNContainerType type = ContainerType(row);
  if (type == ctLibrary) {
    const DWORD self = rtm_get_nrow(row);
    // The path holds the libraries being searched at the moment. Meeting one of them again means
    // that a library contains itself, and the search turns back there.
    if (path.size() >= kAccessesDepth || std::find(path.begin(), path.end(), self) != path.end())
      return 0;
    // A library searched in vain from this depth or nearer the top finds
    // nothing now either: libraries that share an id (a damaged table) would
    // otherwise be searched once per path, exponentially often.
    if (searched.empty()) searched.assign(Rows(), SIZE_MAX);
    // The value is the depth at which the library was last searched in vain. After a vain search
    // at depth 3, a visit at depth 5 stops here, but one at depth 1 searches again, since the
    // depth limit then leaves room to look further down.
    if (self < searched.size() && searched[self] <= path.size()) return 0;
    path.push_back(self);
    const LONG id = Number(kId, row);
    const DWORD rows = Rows();
    WORD found = 0;
    for (DWORD n = 0; n < rows && found == 0; ++n) {
      if (n == self || Skipped(n)) continue;
      const HRTMROW member = RowAt(n);
      // Members are found by container id, not by level, so the rows of a library need not stand
      // together for this.
      if (Number(kContainerId, member) == id) found = AccessesOf(member, path, searched);
    }
    // Taken off before the depth is noted, so that searched holds the depth at which this library
    // was entered, as the test above expects.
    path.pop_back();
    if (found == 0 && self < searched.size()) searched[self] = path.size();
    return found;
  }
  // The test relies on the order of the QNContainerType values: one inserted between these two
  // ends is included and makes its rows ask the host.
  if (type >= ctModelType3 && type <= ctProcessModel &&
      HostHasOpen(Number(kId, row), Number(kMasterId, row), nullptr))
    return 1;
  return 0;
}

WORD CRepositoryMap::Accesses(HRTMROW row) {
  row = Resolve(row);
  if (row == 0) return 0;
  std::vector<DWORD> path;
  std::vector<std::size_t> searched;  // made when a library is searched
  return AccessesOf(row, path, searched);
}

// Sorts the row by its class name first and by other cells where the name is not enough. A row
// that does not resolve, or has no class text, is ctUnknown.
QNContainerType CRepositoryMap::ContainerType(HRTMROW row) const {
  row = Resolve(row);
  const char* cls = Text(kClass, row);
  if (cls == nullptr) return ctUnknown;
  if (std::strcmp(cls, QNClassNames::_Quillon().c_str()) == 0) return ctRepository;
  if (std::strcmp(cls, QNClassNames::_Library().c_str()) == 0) return ctLibrary;
  if (std::strcmp(cls, QNClassNames::_SubjectArea().c_str()) == 0) return ctSubjectArea;
  // Equal container and context tell a model in its own place from a unit shown inside another
  // context. With both at 12 and model type 2 the row is ctModelType2 or its template; with
  // container 30 and context 12 it is a context unit, and the model type is not looked at.
  const bool inOwnContainer = Number(kContainerId, row) == Number(kContextId, row);
  const bool archived = Number(kIsArchive, row) != 0;
  if (std::strcmp(cls, QNClassNames::_Model().c_str()) == 0) {
    if (!inOwnContainer) return archived ? ctContextUnitArchived : ctContextUnit;
    const LONG modelType = Number(kModelType, row);
    const bool isTemplate = Number(kIsTemplate, row) != 0;
    switch (modelType) {
      case 1:
        return isTemplate ? ctTemplateType1 : ctModelType1;
      case 2:
        return isTemplate ? ctTemplateType2 : ctModelType2;
      case 3:
        return isTemplate ? ctTemplateType3 : ctModelType3;
      default:
        return ctUnknown;
    }
  }
  if (std::strcmp(cls, "XVModel") == 0) {
    if (inOwnContainer) return ctProcessModel;
    return archived ? ctContextUnitArchived : ctContextUnit;
  }
  if (std::strcmp(cls, "DSM_Model") == 0) return ctDsmModel;
  if (std::strcmp(cls, "NSM_Model") == 0) return ctNsmModel;
  return ctUnknown;
}

// Replaces the contents of out and answers 0 with an empty text when there is no row. The parts
// are appended in a fixed order: name, creation, update, counts, open or locked, description.
int CRepositoryMap::InfoString(std::string& out, BOOL withDescription, HRTMROW row) {
  out.clear();
  row = Resolve(row);
  if (row == 0) return 0;
  const char* name = Text(kName, row);
  if (name != nullptr) out += name;

  // Creation line; a time with year field 0 counts as none.
  const struct tm* created = Time(kCreated, row);
  if (created != nullptr && created->tm_year == 0) created = nullptr;
  const char* createdBy = Text(kCreatedBy, row);
  if (created != nullptr || createdBy != nullptr)
    AddWhoWhen(out, createdBy, TimeText(created), kIdsCreatedByOn, kIdsCreatedBy, kIdsCreatedOn);

  const struct tm* updated = Time(kUpdated, row);
  if (updated != nullptr && updated->tm_year == 0) updated = nullptr;
  const char* updatedBy = Text(kUpdatedBy, row);
  if (updated != nullptr || updatedBy != nullptr) {
    AddWhoWhen(out, updatedBy, TimeText(updated), kIdsUpdatedByOn, kIdsUpdatedBy, kIdsUpdatedOn);
  } else if (created != nullptr) {
    // Said when a creation time is known but neither an update time nor an updating user is.
    // Without a creation time nothing is said about updates.
    out += pm::repodialogs::RepoDialogsText(kIdsNeverUpdated);
  }

  const bool hasEntities = Present(kEntityCount, row) && IsNumberType(m_aTypes[kEntityCount]);
  const bool hasObjects = Present(kObjectCount, row) && IsNumberType(m_aTypes[kObjectCount]);
  const LONG entities = Number(kEntityCount, row);
  const LONG objects = Number(kObjectCount, row);
  // One nonzero count is enough to show the line, and then each column that is present is printed:
  // 12 entities and 0 objects shows both numbers. Two zeros show nothing.
  if ((hasEntities && entities != 0) || (hasObjects && objects != 0)) {
    out += "\r\n";
    if (hasEntities)
      out += pm::repodialogs::RepoDialogsText(kIdsEntities) + std::to_string(entities);
    if (hasObjects) {
      if (hasEntities) out += "  ";
      out += pm::repodialogs::RepoDialogsText(kIdsObjects) + std::to_string(objects);
    }
  }

  const LONG id = Number(kId, row);
  const LONG masterId = Number(kMasterId, row);
  bool hasCallback = false;
  const bool open = HostHasOpen(id, masterId, &hasCallback);
  // When the host can answer for this row, its answer decides and the lock holder is not looked
  // up, even if the answer is "not open". The layer's lock, with the holder's name, is the
  // fallback.
  if (hasCallback && id != 0 && masterId != 0) {
    if (open) out += pm::repodialogs::RepoDialogsText(kIdsAlreadyOpen);
  } else {
    char user[kQNNameBuffer] = {};
    if (QNObjectLockedBy(static_cast<DWORD>(id), user) != 0)
      out += pm::platform::FormatMessageTextF(
          pm::repodialogs::RepoDialogsText(kIdsLockedBy).c_str(), user);
  }

  if (withDescription) {
    const char* description = Text(kDescription, row);
    if (description != nullptr && description[0] != '\0') {
      out += "\r\n\"";
      out += description;
      out += "\"";
    }
  }
  return 1;
}

// --- Pictures ---------------------------------------------------------------------------------

CBitmap* CRepositoryMap::Icon(HRTMROW row) const { return HostIcon(ContainerType(row), false); }

CBitmap* CRepositoryMap::FolderIcon(HRTMROW row) const {
  return HostIcon(ContainerType(row), true);
}

// A lock goes before use: the access count, which may search a whole library, is worked out when
// nobody holds the row. The session number read at Attach tells the user's own lock from that of
// another session.
CBitmap* CRepositoryMap::LockIcon(HRTMROW row) {
  row = Resolve(row);
  if (row == 0) return nullptr;
  const LONG holder = LockedBy(row);
  if (holder != 0)
    return static_cast<DWORD>(holder) == m_nSessionId ? m_pLockedBitmap : m_pLockedOtherBitmap;
  return Accesses(row) != 0 ? m_pInUseBitmap : nullptr;
}

namespace {
// Lets the size methods answer 0 for a row without a picture.
SIZE SizeOf(const CBitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSize() : SIZE{0, 0}; }
}  // namespace

int CRepositoryMap::IconWidth(HRTMROW row) const { return SizeOf(Icon(row)).cx; }
int CRepositoryMap::IconHeight(HRTMROW row) const { return SizeOf(Icon(row)).cy; }
int CRepositoryMap::FolderIconWidth(HRTMROW row) const { return SizeOf(FolderIcon(row)).cx; }
int CRepositoryMap::FolderIconHeight(HRTMROW row) const { return SizeOf(FolderIcon(row)).cy; }

// Compares by object id, so the selection may be a table with rows of its own. A row whose id
// reads as 0, such as a removed one or one just made by Add, does not count as selected.
BOOL CRepositoryMap::IsSelected(HRTMROW row) const {
  if (m_hSelection == 0 || m_nSelectionId < 0 ||
      !IsNumberType(rtm_col_type(m_hSelection, m_nSelectionId)))
    return FALSE;
  const LONG id = Id(row);
  if (id == 0) return FALSE;
  return rtm_find_row(m_hSelection, m_nSelectionId, RtmValue::Number(id)) != 0;
}

// --- Changing rows ----------------------------------------------------------------------------

void CRepositoryMap::SetName(const char* name, HRTMROW row) {
  row = Resolve(row);
  if (row == 0 || m_aTypes[kName] != RTM_COL_STRING) return;
  rtm_row_set(m_hTable, row, m_aColumns[kName], RtmValue::Text(name != nullptr ? name : ""));
}

void CRepositoryMap::SetVersion(HRTMROW row, LONG version) {
  row = Resolve(row);
  if (row == 0 || !IsNumberType(m_aTypes[kVersion])) return;
  rtm_row_set(m_hTable, row, m_aColumns[kVersion], RtmValue::Number(version));
}

// Writes the holder into the map's cell and takes no lock itself. Writing 0 does not settle that
// the row is free: LockedBy then asks the layer.
void CRepositoryMap::SetLockedBy(HRTMROW row, LONG session) {
  row = Resolve(row);
  if (row == 0 || !IsNumberType(m_aTypes[kLockedBy])) return;
  rtm_row_set(m_hTable, row, m_aColumns[kLockedBy], RtmValue::Number(session));
}

void CRepositoryMap::SetLockedBy(HRTMROW row) { SetLockedBy(row, static_cast<LONG>(m_nSessionId)); }

// Adds a row for an object to the map and answers its key without moving the current row. The
// first parameter is not used. Answers 0 when there is no table or no row could be added.
HRTMROW CRepositoryMap::Add(int, const char* name, SHORT classId, const char* className,
                            LONG container) {
  if (m_hTable == 0) return 0;
  // The container's row, found before the new row exists.
  HRTMROW parent = 0;
  const DWORD rows = Rows();
  for (DWORD n = 0; n < rows && parent == 0; ++n) {
    const HRTMROW row = RowAt(n);
    if (!Skipped(n) && Present(kId, row) && Number(kId, row) == container) parent = row;
  }
  const HRTMROW row = rtm_row_add(m_hTable);
  if (row == 0) return 0;
  auto setNumber = [&](Column column, LONG value) {
    if (IsNumberType(m_aTypes[column]))
      rtm_row_set(m_hTable, row, m_aColumns[column], RtmValue::Number(value));
  };
  auto setText = [&](Column column, const char* value) {
    if (m_aTypes[column] == RTM_COL_STRING)
      rtm_row_set(m_hTable, row, m_aColumns[column], RtmValue::Text(value != nullptr ? value : ""));
  };
  // The id starts at 0, so until it is filled in the row is not found by its object's id and does
  // not count as selected.
  setNumber(kId, 0);
  setNumber(kLockedBy, 0);
  setNumber(kContainerId, container);
  // Container and context get the same value, so ContainerType sees the new row as standing in its
  // own container.
  setNumber(kContextId, container);
  setText(kName, name);
  setNumber(kClassId, classId);
  setText(kClass, className);
  if (parent != 0) {
    // The parent is stored as a row number and the level follows from it: a container in row 4 at
    // level 2 gives parent 4 and level 3. Without a container row the level is 1 and the parent
    // cell is not set.
    setNumber(kParentRow, static_cast<LONG>(rtm_get_nrow(parent)));
    setNumber(kLevel, LevelOf(parent) + 1);
  } else {
    setNumber(kLevel, 1);
  }
  ++m_nCount;
  m_removed.resize(Rows(), false);
  return row;
}

HRTMROW CRepositoryMap::AddObjectToRepositoryMap(int unused, DWORD object, LONG container) {
  return Add(unused, QNObjectName(object), QNObjectClassId(object), QNObjectClass(object),
             container);
}

// The row is marked and keeps its place in the table. Taking it out would shift the rows after it,
// and both the keys callers hold and the parent numbers in the cells depend on those positions.
void CRepositoryMap::RemoveItem(HRTMROW row) {
  row = Resolve(row);
  if (row == 0) return;
  // With the id cleared, comparisons by id no longer match the row, including those that do not
  // look at the marks, such as IsSelected.
  if (m_aColumns[kId] >= 0) rtm_set_null(m_hTable, row, m_aColumns[kId]);
  const DWORD number = rtm_get_nrow(row);
  if (number >= m_removed.size()) m_removed.resize(number + 1, false);
  m_removed[number] = true;
}

BOOL CRepositoryMap::IsRemoved(HRTMROW row) const {
  row = Resolve(row);
  return row != 0 && Skipped(rtm_get_nrow(row));
}

int CRepositoryMap::RebuildRepository() {
  if (m_hTable == 0) return 0;
  int fresh = 0;
  if (QNUpdateLibraryTree(m_hRepository, static_cast<int>(m_hTable), &fresh) != 0) return 0;
  // No new handle, or the same one, means that the table in place goes on being used; its columns,
  // current row and marks are then kept.
  if (fresh != 0 && static_cast<HRTM>(fresh) != m_hTable) {
    const DWORD current = m_nCurrent != 0 ? rtm_get_nrow(m_nCurrent) : 0;
    // Has to be asked before the old table is deleted and the handle replaced, because Resolve
    // compares the current row's key with m_hTable.
    const bool hadCurrent = Resolve(0) != 0;
    rtm_delete(m_hTable);
    m_hTable = static_cast<HRTM>(fresh);
    // The same columns in the same order; their kinds are read again so
    // that no cell is read as what it is not.
    for (int c = 0; c < kColumnCount; ++c) {
      // Existence is asked first so that a missing column is not reported a second time;
      // ReadConstants has done that when the first table was adopted.
      m_aColumns[c] =
          rtm_col_exists(m_hTable, kColumnNames[c]) ? rtm_col_index(m_hTable, kColumnNames[c]) : -1;
      m_aTypes[c] = m_aColumns[c] >= 0 ? rtm_col_type(m_hTable, m_aColumns[c]) : -1;
    }
    // The rebuilt table has rows of its own; the current row moves to the
    // same row number in it instead of naming the deleted table.
    m_nCurrent = hadCurrent ? RowAt(current) : 0;
    // The marks belong to the row numbers of the old table and would hide unrelated rows in the
    // new one.
    m_removed.assign(Rows(), false);
  }
  return 1;
}

// The map takes ownership of the selection table and deletes it when another replaces it or in
// Detach. Passing 0 clears the selection. A table without an "Id" column is kept, but no row then
// counts as selected.
void CRepositoryMap::Select(HRTM selection) {
  if (m_hSelection != 0 && m_hSelection != selection) rtm_delete(m_hSelection);
  m_hSelection = selection;
  m_nSelectionId =
      selection != 0 && rtm_col_exists(selection, "Id") ? rtm_col_index(selection, "Id") : -1;
}

// Copies what the row knows about its object into the context. Nothing is changed when the context
// is null or the row does not resolve; otherwise every field here is written, with 0 or an empty
// name for absent cells.
void CRepositoryMap::InitializeFactoryContext(CQNFactoryContext* context, HRTMROW row) const {
  row = Resolve(row);
  if (context == nullptr || row == 0) return;
  const char* name = Text(kName, row);
  context->m_strName = name != nullptr ? name : "";
  context->m_nClass = static_cast<SHORT>(Number(kClassId, row));
  context->m_nId = static_cast<DWORD>(Number(kId, row));
  context->m_bArchive = Number(kIsArchive, row);
  context->m_nParentId = static_cast<DWORD>(Number(kContainerId, row));
  context->SetMasterId(static_cast<DWORD>(Number(kMasterId, row)));
  BYTE origin[kOriginIdBytes];
  // GetOriginId clears the buffer before reading, so a row without an origin id passes on zeros
  // and not uninitialized bytes.
  GetOriginId(origin, row);
  context->SetOriginId(origin);
}

// For callers that carry the context as an integer. The value must be the address of a living
// CQNFactoryContext, or 0, which the other overload ignores.
void CRepositoryMap::InitializeFactoryContext(std::uintptr_t context, HRTMROW row) const {
  InitializeFactoryContext(reinterpret_cast<CQNFactoryContext*>(context), row);
}

BOOL CRepositoryMap::ContainsArchives(HRTMROW) const { return FALSE; }
