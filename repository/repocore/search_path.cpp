/*
 * Walks a chain of steps, one per row of a path table, and reports the values that the last step
 * receives. Build picks the step type from the row; RunSearchPath gives the start object to the
 * first step and then lets each step hand its value on with PassTo. Object steps look the next
 * item up in their object's information table, list steps hand on one row at a time, and
 * property-list steps pick a row by item code. After a walk the deepest list step that can still
 * move advances, and the steps behind it are fed again.
 */
#include "repository/repocore/search_path.h"

#include <cstring>

#include "repository/repocore/base_object.h"
#include "repository/repocore/qn_object.h"

namespace {

// Cells are read by column name and only when the column is of the kind
// asked for, so that a table of another shape reads as null cells (and
// never shows the column lookup's warning box).
int Column(HRTM table, const char* name) {
  if (table == 0 || !rtm_col_exists(table, name)) return -1;
  return rtm_col_index(table, name);
}

bool IsNumberColumn(HRTM table, int col) {
  int type = rtm_col_type(table, col);
  return type == RTM_COL_SHORT || type == RTM_COL_LONG;
}

// A non-null number cell; false otherwise.
bool Number(HRTM table, HRTMROW row, const char* name, LONG& out) {
  int col = Column(table, name);
  if (col < 0 || row == 0 || !IsNumberColumn(table, col) || rtm_is_null(col, row)) return false;
  out = rtm_row_val(col, row).AsLong();
  return true;
}

// A missing cell and a stored 0 look the same here, which suits item ids and codes, where 0 means
// none given.
LONG NumberOrZero(HRTM table, HRTMROW row, const char* name) {
  LONG value = 0;
  return Number(table, row, name, value) ? value : 0;
}

// A non-null text cell, or null.
const char* Text(HRTM table, HRTMROW row, const char* name) {
  int col = Column(table, name);
  if (col < 0 || row == 0 || rtm_col_type(table, col) != RTM_COL_STRING || rtm_is_null(col, row))
    return nullptr;
  return rtm_row_val(col, row).AsText();
}

// A non-null, non-zero table cell (nested table or number), or 0.
HRTM Table(HRTM table, HRTMROW row, const char* name) {
  int col = Column(table, name);
  if (col < 0 || row == 0 || rtm_is_null(col, row)) return 0;
  int type = rtm_col_type(table, col);
  if (type != RTM_COL_RTM && !IsNumberColumn(table, col)) return 0;
  return rtm_row_val(col, row).low;
}

// A missing column counts as null. Unlike the readers above, this does not test the row, so the
// caller must pass a valid one.
bool IsNull(HRTM table, HRTMROW row, const char* name) {
  int col = Column(table, name);
  return col < 0 || rtm_is_null(col, row);
}

// Requiring at least one row lets a list step stand on row 0 straight after SetList.
bool NamedWithRows(HRTM table, const char* name) {
  if (table == 0) return false;
  const char* own = rtm_name(table);
  return own != nullptr && std::strcmp(own, name) == 0 && rtm_get_nrows(table) > 0;
}

// The first row whose "Item ID" (when given) and "Item Code" (when not 0)
// match, or 0.
HRTMROW FindItem(HRTM table, bool byId, LONG id, LONG code) {
  DWORD rows = rtm_get_nrows(table);
  for (DWORD i = 0; i < rows; ++i) {
    HRTMROW row = rtm_nth_row(table, i);
    LONG value = 0;
    if (byId && !(Number(table, row, "Item ID", value) && value == id)) continue;
    if (code != 0 && !(Number(table, row, "Item Code", value) && value == code)) continue;
    return row;
  }
  return 0;
}

// The object of a handle without the warning box of an unknown handle.
CQNObject* ObjectOf(DWORD handle) {
  if (handle == 0) return nullptr;
  // The flag is static and shared by other lookups, so its former value is put back rather than a
  // fixed one.
  const bool validate = CQNObject::m_bValidateObjects;
  CQNObject::m_bValidateObjects = false;
  CQNObject* object = CQNObject::Deref(handle, kAnyClass);
  CQNObject::m_bValidateObjects = validate;
  return object;
}

}  // namespace

// --- CSearchPathNode ---

CSearchPathNode::CSearchPathNode(HRTM pathTable, HRTMROW row) : m_hPath(pathTable), m_hRow(row) {
  m_nItemId = NumberOrZero(pathTable, row, "Item ID");
  m_nItemCode = NumberOrZero(pathTable, row, "Item Code");
  m_nLevel = NumberOrZero(pathTable, row, "Level");
}

CSearchPathNode::~CSearchPathNode() = default;

// Besides keeping the value, writes it into the caller's path table when that has a numeric
// "Results Col"; the table must therefore outlive the step.
void CSearchPathNode::SetResult(unsigned long value) {
  m_nResult = value;
  int col = Column(m_hPath, "Results Col");
  if (col >= 0 && m_hRow != 0 && IsNumberColumn(m_hPath, col)) {
    rtm_row_set(m_hPath, m_hRow, col, RtmValue::Number(static_cast<LONG>(value)));
  }
}

// The first filled column decides, in the order object, list, string, text. A null row, as
// FindItem gives when nothing matches, is refused, so callers can pass its result on unchecked.
bool CSearchPathNode::Accept(HRTM table, HRTMROW row) {
  if (table == 0 || row == 0) return false;
  LONG handle = 0;
  // A number here settles the matter even if its handle is 0 or unknown: SetObject then gets null
  // and the other columns are not tried.
  if (Number(table, row, "Object Value", handle)) {
    return SetObject(ObjectOf(static_cast<DWORD>(handle)));
  }
  if (HRTM list = Table(table, row, "List Value"); list != 0) return SetList(list);
  if (const char* text = Text(table, row, "String Value")) return SetText(text);
  if (const char* text = Text(table, row, "Text Value")) return SetText(text);
  return false;
}

std::unique_ptr<CSearchPathNode> CSearchPathNode::Build(HRTM pathTable, long n) {
  if (pathTable == 0 || n < 0 || static_cast<DWORD>(n) >= rtm_get_nrows(pathTable)) return nullptr;
  HRTMROW row = rtm_nth_row(pathTable, static_cast<DWORD>(n));
  // A non-null cell is enough; its value is not read, so even a 0 marks an object.
  const bool isObject = !IsNull(pathTable, row, "Is Object");
  const char* rtmName = Text(pathTable, row, "RTM Name");
  const bool nameNull = IsNull(pathTable, row, "RTM Name");
  if (!isObject && nameNull) return std::make_unique<CScalarSearchPathNode>(pathTable, row);
  auto is = [&](const char* name) { return rtmName != nullptr && std::strcmp(rtmName, name) == 0; };
  // The object test comes first: a row with "Is Object" filled and the name "object list" becomes
  // an object step, not a list step.
  if (isObject || is("object info")) return std::make_unique<CObjectSearchPathNode>(pathTable, row);
  if (is("object list")) return std::make_unique<CListSearchPathNode>(pathTable, row);
  if (is("prop list")) return std::make_unique<CPropListSearchPathNode>(pathTable, row);
  if (is("list list")) return std::make_unique<CListListSearchPathNode>(pathTable, row);
  // An unknown table name yields no step, which makes RunSearchPath give up with -1.
  return nullptr;
}

// --- Object step ---

CObjectSearchPathNode::CObjectSearchPathNode(HRTM pathTable, HRTMROW row)
    : CSearchPathNode(pathTable, row), m_bRtmName(!IsNull(pathTable, row, "RTM Name")) {}

CObjectSearchPathNode::~CObjectSearchPathNode() { Reset(); }

// The step owns its information table and frees it here, so each new object and the destructor
// release the old one.
void CObjectSearchPathNode::Reset() {
  m_pObject = nullptr;
  if (m_hInfo != 0) rtm_delete(m_hInfo);
  m_hInfo = 0;
}

// Answers true even for null or an object of another class. The step then counts as reached, but
// GetValue and PassTo both fail on it.
bool CObjectSearchPathNode::SetObject(CQNObject* object) {
  Reset();
  m_pObject = dynamic_cast<CQNBaseObject*>(object);
  return true;
}

void CObjectSearchPathNode::SetInfoTable(HRTM table) {
  // Being given the table it already holds must not free it.
  if (m_hInfo != 0 && m_hInfo != table) rtm_delete(m_hInfo);
  m_hInfo = table;
}

// Needs the information table, so SetInfoTable must follow each SetObject; the next step's item
// id, and its code if not 0, select the row.
bool CObjectSearchPathNode::PassTo(CSearchPathNode* next) {
  if (!m_bRtmName || m_pObject == nullptr || next == nullptr || next->GetItemId() == 0 ||
      m_hInfo == 0)
    return false;
  HRTMROW row = FindItem(m_hInfo, true, next->GetItemId(), next->GetItemCode());
  return next->Accept(m_hInfo, row);
}

bool CObjectSearchPathNode::GetValue(unsigned long& out) {
  if (m_pObject == nullptr) return false;
  out = m_pObject->GetHandle();
  return true;
}

CQNObject* CObjectSearchPathNode::GetCurrentObject() { return m_pObject; }

// --- List step ---

CListSearchPathNode::CListSearchPathNode(HRTM pathTable, HRTMROW row, const char* tableName)
    : CSearchPathNode(pathTable, row), m_strTableName(tableName) {}

void CListSearchPathNode::Reset() {
  m_hList = 0;
  m_nPosition = -1;
}

bool CListSearchPathNode::SetList(HRTM table) {
  Reset();
  if (!NamedWithRows(table, m_strTableName.c_str())) return false;
  m_hList = table;
  return Advance();
}

bool CListSearchPathNode::Advance() {
  // The cast to long keeps the subtraction signed, so 0 rows give -1 instead of wrapping. With 3
  // rows the position runs 0, 1, 2; the next call forgets the list and answers false until a new
  // SetList.
  if (m_hList != 0 && m_nPosition < static_cast<long>(rtm_get_nrows(m_hList)) - 1) {
    ++m_nPosition;
    return true;
  }
  Reset();
  return false;
}

// Leaves the position alone, since RunSearchPath does the advancing. A row without a usable object
// answers false, and the driver goes on to the next row.
bool CListSearchPathNode::PassTo(CSearchPathNode* next) {
  if (m_hList == 0 || m_nPosition < 0 || next == nullptr) return false;
  HRTMROW row = rtm_nth_row(m_hList, static_cast<DWORD>(m_nPosition));
  LONG handle = 0;
  if (!Number(m_hList, row, "Object", handle) || handle == 0) return false;
  CQNObject* object = ObjectOf(static_cast<DWORD>(handle));
  return object != nullptr && next->SetObject(object);
}

bool CListListSearchPathNode::PassTo(CSearchPathNode* next) {
  if (m_hList == 0 || m_nPosition < 0 || next == nullptr) return false;
  HRTMROW row = rtm_nth_row(m_hList, static_cast<DWORD>(m_nPosition));
  HRTM list = Table(m_hList, row, "List");
  return list != 0 && next->SetList(list);
}

// --- Property-list step ---

bool CPropListSearchPathNode::SetList(HRTM table) {
  Reset();
  if (!NamedWithRows(table, "prop list")) return false;
  m_hProps = table;
  return true;
}

// Only the first row with the next step's item code is used; a next step without a code cannot be
// fed.
bool CPropListSearchPathNode::PassTo(CSearchPathNode* next) {
  if (m_hProps == 0 || next == nullptr || next->GetItemCode() == 0) return false;
  return next->Accept(m_hProps, FindItem(m_hProps, false, 0, next->GetItemCode()));
}

// --- Scalar step ---

bool CScalarSearchPathNode::SetText(const char* text) {
  m_strText = text != nullptr ? text : "";
  return true;
}

bool CScalarSearchPathNode::GetValue(unsigned long& out) {
  // The value is the address of the step's own text. It holds only until the next SetText or the
  // end of the step, so a callback must use or copy it before returning.
  out = reinterpret_cast<unsigned long>(m_strText.c_str());
  return true;
}

// --- Driving a path ---

namespace pm::repocore {
namespace {

// An object step reads the information table of the object it was given.
void Prepare(CSearchPathNode& step) {
  auto* object = dynamic_cast<CObjectSearchPathNode*>(&step);
  if (object == nullptr || !object->HasRtmName() || object->GetCurrentObject() == nullptr) return;
  object->SetInfoTable(object->GetCurrentObject()->GetInfoList(1));
}

}  // namespace

// Returns the number of values found, 0 when the path is empty or its first step refuses the start
// object, and -1 without a table or when a row yields no step. All steps are built before the
// first walk, so -1 means that found was never called.
long RunSearchPath(HRTM pathTable, CQNObject* start,
                   const std::function<void(CSearchPathNode& last)>& found, long maxValues) {
  if (pathTable == 0) return -1;
  std::vector<std::unique_ptr<CSearchPathNode>> steps;
  const long rows = static_cast<long>(rtm_get_nrows(pathTable));
  for (long n = 0; n < rows; ++n) {
    steps.push_back(CSearchPathNode::Build(pathTable, n));
    if (!steps.back()) return -1;
  }
  if (steps.empty() || !steps[0]->SetObject(start)) return 0;
  Prepare(*steps[0]);
  const long last = rows - 1;
  long values = 0;
  long walks = 0;
  long from = 0;
  // maxValues bounds the walks, including those that stop before the last step, so fewer values
  // may come back even when more exist.
  while (walks++ < maxValues) {
    long reached = from;
    while (reached < last && steps[reached]->PassTo(steps[reached + 1].get())) {
      ++reached;
      // SetObject has just dropped the former information table, so the step needs its new one
      // before it can pass anything on.
      Prepare(*steps[reached]);
    }
    if (reached == last) {
      ++values;
      if (found) found(*steps[last]);
    }
    // The deepest list step reached takes its next value; the steps after
    // it are fed again from it.
    from = -1;
    // Starts at reached because later steps were not fed in this walk and may still hold an
    // earlier one's list. For object, list of 3, object, the list step advances twice and the path
    // gives 3 values; the third try fails, from stays -1 and the loop ends.
    for (long m = reached; m >= 0; --m) {
      if (dynamic_cast<CListSearchPathNode*>(steps[m].get()) != nullptr && steps[m]->Advance()) {
        from = m;
        break;
      }
    }
    if (from < 0) break;
  }
  return values;
}

}  // namespace pm::repocore
