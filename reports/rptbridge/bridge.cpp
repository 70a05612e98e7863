/*
 * Implements the designer's model-object interface on top of function pointers that the host
 * registers through the setters at the end. The designer asks one static interface object for
 * categories, then for the objects of a category, then for a property tree whose nodes it ticks.
 * It hands the top property back, and the host builds results from that same tree, which are then
 * read through record sets and records. The callback table and the display strings are
 * process-wide state, so setters must run before the calls that rely on them. Objects from the
 * Create calls belong to the caller; ids, child properties and records stay with the object that
 * returned them.
 */
#include "reports/rptbridge/bridge.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/core/resources.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/geometry/report_history.h"
#include "reports/rptbridge/bridge_icons.h"
#include "reports/rptbridge/pictures/pictures.h"

namespace pm::rptbridge {
namespace {

// The callback table: null at load, each slot written only by its setter.
struct Callbacks {
  // Returns a heap tree for an object id; the bridge takes it over and deletes it.
  CreateArdelMOPFn createArdelMOP = nullptr;
  // Receives a tree's root with its ticks and returns a result set, which the outer record set
  // deletes.
  BuildReportResultsFn buildReportResults = nullptr;
  // Writes the row count through its argument; the returned rows are borrowed and not freed here.
  GetModelObjectsFn getModelObjects = nullptr;
  GetCurrentDiagAsMetaFileFn currentDiagAsMetaFile = nullptr;
  GetCurrentDiagAsBitmapFn currentDiagAsBitmap = nullptr;
  // The seven iterators follow the order of kPictureKinds, and CurrentPictureCalls copies them by
  // position.
  DiagIterFn activityIter = nullptr;
  DiagIterFn arrowIter = nullptr;
  DiagIterFn dataStoreIter = nullptr;
  DiagIterFn externalIter = nullptr;
  DiagIterFn referentIter = nullptr;
  DiagIterFn junctionIter = nullptr;
  DiagIterFn roleIter = nullptr;
  GetDgrSelListFn getDgrSelList = nullptr;
  FreeDgrSelListFn freeDgrSelList = nullptr;
  GetBitmapForDiagramFn bitmapForDiagram = nullptr;
  GetEnhMetaFileForDiagramFn enhMetaFileForDiagram = nullptr;
  SetDiagramToCurrentFn setDiagramToCurrent = nullptr;
  GetCurrentDiagramNameFn currentDiagramName = nullptr;
  GetJXRDispStrsFn getDispStrs = nullptr;
  // A result above 0 is the id found; 0 or less counts as not found.
  LocateUDPFn locateUDP = nullptr;
  // Returns 0 when the host has no icon for the id.
  FindAppropriateIconFn findAppropriateIcon = nullptr;
};

// A function-local static is built on first use, so a setter works even if it is called while
// other static objects are still being initialised.
Callbacks& Table() {
  static Callbacks table;
  return table;
}

// Borrowed from the host and never freed here; the picture row also keeps a pointer into it.
const char** g_dispStrs = nullptr;

// Fetches the host's display strings again while none are held.
void EnsureDisplayStrings() {
  // A null first entry counts as not loaded, so a host that fills its array late is asked again.
  // Once the first entry is set, the array is kept until ResetBridge.
  if ((g_dispStrs == nullptr || g_dispStrs[0] == nullptr) && Table().getDispStrs != nullptr) {
    g_dispStrs = Table().getDispStrs();
  }
}

// The fixed ids, one object each for the library's life.
ID_OBJECTLong& FixedId(std::int32_t value) {
  // Map nodes don't move when others are inserted, so references handed out earlier stay valid.
  static std::map<std::int32_t, ID_OBJECTLong> ids;
  auto it = ids.find(value);
  if (it == ids.end()) it = ids.emplace(value, ID_OBJECTLong(value)).first;
  return it->second;
}

// The cast is to the designer's class, which also matches the bridge's derived id. An id of
// another class reads as 0, the same as a real 0.
std::int32_t ValueOf(const ID_OBJECT& id) {
  const auto* long_id = dynamic_cast<const ::ID_OBJECTLong*>(&id);
  return long_id != nullptr ? long_id->GetValue() : 0;
}

void SetNumber(ID_OBJECT& id, std::int32_t value) {
  // The derived bridge id has to be tested first, because it would match the second cast too, and
  // then keep a stale name and kind.
  if (auto* bridge_id = dynamic_cast<ID_OBJECTLong*>(&id)) {
    bridge_id->SetNumber(value);
  } else if (auto* long_id = dynamic_cast<::ID_OBJECTLong*>(&id)) {
    long_id->SetValue(value);
  }
}

// The id of a result column: its header read as a leading decimal number.
std::unique_ptr<ID_OBJECTLong> ColumnIdOf(const CReportResultColumn* column) {
  std::int32_t value = 0;
  // A label such as "52 Name" gives 52; one without a leading number gives 0, as does a null
  // column.
  if (column != nullptr) value = static_cast<std::int32_t>(std::atol(column->GetLabel().c_str()));
  return std::make_unique<ID_OBJECTLong>(value);
}

// Builds the ids of all columns on the first request and returns a borrowed pointer that lives as
// long as the caller's vector. Null results or a column out of range give null.
ID_OBJECT* ColumnIdAt(std::vector<std::unique_ptr<ID_OBJECTLong>>& ids,
                      const CReportResultSet* results, int column) {
  if (results == nullptr) return nullptr;
  if (ids.empty()) {
    for (int i = 0; i < results->GetColumnCount(); ++i)
      ids.push_back(ColumnIdOf(results->GetColumn(i)));
  }
  if (column < 0 || column >= static_cast<int>(ids.size())) return nullptr;
  return ids[static_cast<std::size_t>(column)].get();
}

// The tree of the picture object: "Picture", its type node and the two
// choices of which diagrams are shown (the current one preset).
CArdelTree* NewPictureTree() {
  auto* tree = new CArdelTree();
  // Added without a parent, so this node becomes the root.
  CArdelTreeNode* root =
      tree->AddNode(STreeNodeInfo(DisplayString(kDispPicture), JXR_PICTURE_ID, 0, 0));
  // Must stay the root's first child, since TypeNode takes child 0.
  CArdelTreeNode* type =
      tree->AddNode(STreeNodeInfo(DisplayString(kDispPictureType), kPictureTypeId, 0, 0), root);
  STreeNodeInfo current(DisplayString(kDispCurrent), kCurrentDiagramId, 0, 1);
  // The flag changes the icon and what IsExclusiveOption reports. Select and Deselect touch just
  // their own node, so the bridge doesn't untick the other choice by itself.
  current.SetExclusive();
  tree->AddNode(current, type);
  STreeNodeInfo runTime(DisplayString(kDispRunTime), kRunTimeDiagramsId, 0, 0);
  runTime.SetExclusive();
  tree->AddNode(runTime, type);
  return tree;
}

}  // namespace

// Returns a copy, so the result outlives a change of the host's array. The position must lie
// within that array, as only null entries are checked.
std::string DisplayString(int position) {
  EnsureDisplayStrings();
  if (g_dispStrs == nullptr || g_dispStrs[position] == nullptr) return {};
  return g_dispStrs[position];
}

// Puts the library back to its state at load, except for the fixed ids, which stay.
void ResetBridge() {
  Table() = Callbacks();
  g_dispStrs = nullptr;
}

// --- Ids ---------------------------------------------------------------------

ID_OBJECT& ID_OBJECTLong::operator=(const ID_OBJECT& other) {
  // Tested first because a bridge id is also a designer id, and the second branch would drop its
  // name and kind.
  if (const auto* bridge_id = dynamic_cast<const ID_OBJECTLong*>(&other)) {
    *this = *bridge_id;
  } else if (const auto* long_id = dynamic_cast<const ::ID_OBJECTLong*>(&other)) {
    SetNumber(long_id->GetValue());
  }
  // An id of any other class leaves this one unchanged.
  return *this;
}

// Clearing the kind matters beyond tidiness: a kind other than 0 makes a later load look the id up
// by name instead of keeping the number.
void ID_OBJECTLong::SetNumber(std::int32_t value) {
  SetValue(value);
  m_name.clear();
  m_kind = 0;
}

CArchive& ID_OBJECTLong::Serialize(CArchive& ar) {
  if (ar.IsLoading()) {
    std::int32_t value = 0;
    std::int32_t kind = 0;
    CString name;
    // Everything is read into locals first, so a failed read leaves the id as it was.
    if (!ar.ReadInt(value) || !ar.ReadString(name) || !ar.ReadInt(kind)) return ar;
    // Must be set before the lookup, which gets a pointer to this member.
    m_name = name;
    m_kind = kind;
    if (kind != 0) {
      // For example, value 40 with kind 0 stays 40. With kind 3 the host is asked: an answer of 57
      // replaces the 40, while -1, or no callback, gives JXR_INVALID_ID.
      const int found = Table().locateUDP != nullptr ? Table().locateUDP(&m_name, kind, value) : -1;
      value = found > 0 ? found : JXR_INVALID_ID;
    }
    SetValue(value);
  } else {
    // The order value, name, kind must match the reads above.
    ar.WriteInt(GetValue());
    ar.WriteString(m_name);
    ar.WriteInt(m_kind);
  }
  return ar;
}

// The copy includes name and kind and is freed through Release; null when the object can't be
// allocated.
ID_OBJECT* ID_OBJECTLong::Clone() const { return new (std::nothrow) ID_OBJECTLong(*this); }

// Valid just for ids made with new, so not for the fixed ids or those cached by properties and
// records.
void ID_OBJECTLong::Release() { delete this; }

// --- Categories and objects --------------------------------------------------

BOOL CJXRArdelModelCategories::GetFirst(CString& name, ID_OBJECT& id) {
  EnsureDisplayStrings();
  m_cursor = 0;
  return GetNext(name, id);
}

BOOL CJXRArdelModelCategories::GetNext(CString& name, ID_OBJECT& id) {
  // The cursor starts at -1, so GetNext before GetFirst fails. Cursor 0 gives id 1 (model), 1
  // gives id 2 (graphical), and 2 ends the walk.
  if (m_cursor < 0 || m_cursor > 1) return FALSE;
  name = DisplayString(m_cursor == 0 ? kDispModel : kDispGraphical);
  SetNumber(id, m_cursor + 1);
  ++m_cursor;
  return TRUE;
}

// Expects an id from CJXRArdelModelCategories: 1 lists the host's objects, 2 the single picture
// row. Any other value leaves the list empty.
CJXRArdelModelObjects::CJXRArdelModelObjects(const ID_OBJECT& category) {
  EnsureDisplayStrings();
  const std::int32_t value = ValueOf(category);
  if (value == 1) {
    int count = 0;
    if (Table().getModelObjects != nullptr) m_rows = Table().getModelObjects(&count);
    // The callback may have written a count even though it returned no rows.
    if (m_rows == nullptr) count = 0;
    m_count = count;
  } else if (value == 2) {
    // The row's text points into the host's display strings.
    m_picture.text = g_dispStrs != nullptr ? const_cast<char*>(g_dispStrs[kDispPicture]) : nullptr;
    m_picture.type = JXR_PICTURE_ID;
    // Points into this same object, so a plain copy of the object would still refer to the
    // original's row.
    m_rows = &m_picture;
    m_count = 1;
  }
}

BOOL CJXRArdelModelObjects::GetFirst(CString& name, ID_OBJECT& id) {
  if (m_rows == nullptr || m_count <= 0) return FALSE;
  m_cursor = 0;
  return GetNext(name, id);
}

BOOL CJXRArdelModelObjects::GetNext(CString& name, ID_OBJECT& id) {
  if (m_cursor < 0 || m_cursor >= m_count) return FALSE;
  const SReportObjectType& row = m_rows[m_cursor];
  name = row.text != nullptr ? row.text : "";
  SetNumber(id, row.type);
  ++m_cursor;
  return TRUE;
}

// The host's icon wins; the fallbacks apply to ids 1 and 2, and other ids get null.
HICON CJXRArdelModelObjects::GetIcon(const ID_OBJECT& id) {
  const std::int32_t value = ValueOf(id);
  const int icon = Table().findAppropriateIcon != nullptr ? Table().findAppropriateIcon(value) : 0;
  if (icon != 0) return LoadChainIcon(icon);
  if (value == 1) return LoadChainIcon(kModelCategoryIcon);
  if (value == 2) return LoadChainIcon(kGraphicalCategoryIcon);
  return nullptr;
}

// --- Properties --------------------------------------------------------------

CJXRArdelModelObjectProperty::CJXRArdelModelObjectProperty(CArdelTreeNode* node,
                                                           CArdelTree* ownedTree)
    : m_node(node), m_ownedTree(ownedTree) {}

// Children hold raw pointers to nodes of the tree, so they go before it. The tree pointer is null
// in child properties, which makes the delete do nothing there.
CJXRArdelModelObjectProperty::~CJXRArdelModelObjectProperty() {
  m_children.clear();
  m_id.reset();
  delete m_ownedTree;
}

// Children are built once, while the cursor is still negative, and kept, so a second walk returns
// the same pointers.
CJXRModelObjectProperty* CJXRArdelModelObjectProperty::GetFirstChild() {
  if (m_cursor < 0) {
    // A leaf keeps its cursor at -1, so HasChildren stays false.
    if (m_node->GetChildCount() == 0) return nullptr;
    for (std::size_t i = 0; i < m_node->GetChildCount(); ++i) {
      // The null tree marks the child as not owning it; CreateRecordSet builds no results from
      // such a property.
      m_children.push_back(
          std::make_unique<CJXRArdelModelObjectProperty>(m_node->GetChild(i), nullptr));
    }
  }
  m_cursor = 0;
  return GetNextChild();
}

CJXRModelObjectProperty* CJXRArdelModelObjectProperty::GetNextChild() {
  if (m_cursor < 0 || m_cursor >= static_cast<int>(m_children.size())) return nullptr;
  return m_children[static_cast<std::size_t>(m_cursor++)].get();
}

HICON CJXRArdelModelObjectProperty::GetIcon() {
  const STreeNodeInfo& info = m_node->GetData();
  // An exclusive node shows this icon even when it has one of its own.
  if (info.m_bExclusive) return LoadChainIcon(kExclusiveIcon);
  return info.m_nIcon != 0 ? LoadChainIcon(info.m_nIcon) : nullptr;
}

CString CJXRArdelModelObjectProperty::GetName() { return m_node->GetData().m_strName; }

ID_OBJECT* CJXRArdelModelObjectProperty::GetId() {
  // Made on first request and cached, so later changes to the node's data don't reach the id.
  if (!m_id) {
    const STreeNodeInfo& info = m_node->GetData();
    m_id = std::make_unique<ID_OBJECTLong>(info.m_nId, info.m_strName, info.m_nKind);
  }
  return m_id.get();
}

// Delegates so that the tree exists before the base is constructed, which needs both the tree and
// its root.
CJXRTopPictModelObjectProperty::CJXRTopPictModelObjectProperty()
    : CJXRTopPictModelObjectProperty(NewPictureTree()) {}

CJXRTopPictModelObjectProperty::CJXRTopPictModelObjectProperty(CArdelTree* tree)
    : CJXRArdelModelObjectProperty(tree->GetRoot(), tree) {
  // Each kind adds exactly one entry, with or without a host tree, so an index into m_kinds is
  // also an index into kPictureKinds.
  for (std::int32_t type : kPictureKinds) {
    const ::ID_OBJECTLong id(type);
    CArdelTree* kind = Table().createArdelMOP != nullptr ? Table().createArdelMOP(&id) : nullptr;
    if (kind == nullptr || kind->GetRoot() == nullptr) {
      // No tree from the host: the kind's root alone, so that the picture
      // tree keeps its shape (and the kind has nothing to show).
      delete kind;
      kind = new CArdelTree();
      kind->AddNode(STreeNodeInfo({}, type, 0, 0));
    }
    // Set on the host's tree and on the stand-alone root alike.
    kind->GetRoot()->GetData().m_bSelected = 1;
    m_kinds.push_back(std::make_unique<CJXRArdelModelObjectProperty>(kind->GetRoot(), kind));
  }
}

CJXRTopPictModelObjectProperty::~CJXRTopPictModelObjectProperty() {
  m_kinds.clear();
  // This property refers to the tree that the base destructor deletes next, so it has to go first.
  m_type.reset();
}

CJXRModelObjectProperty* CJXRTopPictModelObjectProperty::TypeNode() {
  if (!m_type && GetNode()->GetChildCount() > 0)
    m_type = std::make_unique<CJXRArdelModelObjectProperty>(GetNode()->GetChild(0), nullptr);
  return m_type.get();
}

CJXRArdelModelObjectProperty* CJXRTopPictModelObjectProperty::KindNode(int k) {
  return k >= 0 && k < static_cast<int>(m_kinds.size()) ? m_kinds[static_cast<std::size_t>(k)].get()
                                                        : nullptr;
}

CJXRModelObjectProperty* CJXRTopPictModelObjectProperty::GetFirstChild() {
  m_next = 0;
  return GetNextChild();
}

// Position 0 is the type node and 1 to 7 are the kinds, shifted by one: position 3 returns
// m_kinds[2], type code 56. Position 8 ends the walk.
CJXRModelObjectProperty* CJXRTopPictModelObjectProperty::GetNextChild() {
  if (m_next < 0 || m_next > static_cast<int>(m_kinds.size())) return nullptr;
  const int k = m_next++;
  return k == 0 ? TypeNode() : m_kinds[static_cast<std::size_t>(k - 1)].get();
}

HICON CJXRTopPictModelObjectProperty::GetIcon() { return LoadChainIcon(kGraphicalCategoryIcon); }

// Copies the slots as they are now, so a setter called later doesn't alter a set already taken.
PictureCalls CurrentPictureCalls() {
  PictureCalls c;
  c.currentDiagAsMetaFile = Table().currentDiagAsMetaFile;
  c.currentDiagAsBitmap = Table().currentDiagAsBitmap;
  // Positions 0 to 6 must keep the order of kPictureKinds.
  c.iterators[0] = Table().activityIter;
  c.iterators[1] = Table().arrowIter;
  c.iterators[2] = Table().dataStoreIter;
  c.iterators[3] = Table().externalIter;
  c.iterators[4] = Table().referentIter;
  c.iterators[5] = Table().junctionIter;
  c.iterators[6] = Table().roleIter;
  c.getDgrSelList = Table().getDgrSelList;
  c.freeDgrSelList = Table().freeDgrSelList;
  c.bitmapForDiagram = Table().bitmapForDiagram;
  c.enhMetaFileForDiagram = Table().enhMetaFileForDiagram;
  c.setDiagramToCurrent = Table().setDiagramToCurrent;
  c.currentDiagramName = Table().currentDiagramName;
  return c;
}

// --- Record sets -------------------------------------------------------------

int ColumnTypeOf(const CReportResultSet* results, int column) {
  // Covers null results too, so callers can pass an unchecked set and column.
  if (results == nullptr || column < 0 || column >= results->GetColumnCount()) {
    return JXR_COLUMN_NONE;
  }
  switch (results->GetColumnType(column)) {
    case 0:
      return JXR_COLUMN_INT;
    case 1:
      return JXR_COLUMN_INT2;
    // Who owns the text makes no difference to the designer, so both become one type.
    case CReportResultColumn::kOwnedText:
    case CReportResultColumn::kModelText:
      return JXR_COLUMN_TEXT;
    case CReportResultColumn::kNestedSet:
      return JXR_COLUMN_RECORDSET;
    default:
      return JXR_COLUMN_NONE;
  }
}

// The owner flag decides whether the destructor deletes the results: true for the set from
// CreateRecordSet, false for nested ones.
CJXRArdelRecordSet::CJXRArdelRecordSet(CReportResultSet* results, bool owner)
    : m_results(results), m_owner(owner) {}

CJXRArdelRecordSet::~CJXRArdelRecordSet() {
  // Records point at rows of the results, so they are dropped before the results are deleted.
  m_records.clear();
  m_columnIds.clear();
  if (m_owner) delete m_results;
}

int CJXRArdelRecordSet::GetColumnCount() {
  return m_results != nullptr ? m_results->GetColumnCount() : 0;
}

int CJXRArdelRecordSet::GetColumnType(int column) { return ColumnTypeOf(m_results, column); }

ID_OBJECT* CJXRArdelRecordSet::GetColumnId(int column) {
  return ColumnIdAt(m_columnIds, m_results, column);
}

// Rewinds both the record cursor and the results' own row cursor. On an empty set it returns null
// and the cursor stays at 0.
CJXRRecord* CJXRArdelRecordSet::GetFirstRecord() {
  m_cursor = 0;
  if (m_results == nullptr) return nullptr;
  CJXRRecord* record = nullptr;
  auto it = m_records.find(0);
  if (it != m_records.end()) {
    record = it->second.get();
    m_results->GetFirstRow();  // the row cursor moves with the record cursor
  } else {
    CReportResultRow* row = m_results->GetFirstRow();
    if (row == nullptr) return nullptr;
    // Kept under its row index, so a repeated walk returns the same record object.
    record = (m_records[0] = std::make_unique<CJXRArdelRecord>(row, m_results)).get();
  }
  m_cursor = 1;
  return record;
}

// The cursor holds the index of the record to return next, and must stay in step with the results'
// row cursor.
CJXRRecord* CJXRArdelRecordSet::GetNextRecord() {
  if (m_results == nullptr) return nullptr;
  auto it = m_records.find(m_cursor);
  if (it != m_records.end()) {
    // Needed even when the record is cached. Say records 0 and 1 were read, then the set was
    // rewound: without this step, the first read of record 2 would fetch row 1 again.
    m_results->GetNextRow();
    ++m_cursor;
    return it->second.get();
  }
  CReportResultRow* row = m_results->GetNextRow();
  // The cursor doesn't move past the end.
  if (row == nullptr) return nullptr;
  CJXRRecord* record =
      (m_records[m_cursor] = std::make_unique<CJXRArdelRecord>(row, m_results)).get();
  ++m_cursor;
  return record;
}

// Both pointers are borrowed, so the record must not outlive the results.
CJXRArdelRecord::CJXRArdelRecord(CReportResultRow* row, CReportResultSet* results)
    : m_row(row), m_results(results) {}

CJXRArdelRecord::~CJXRArdelRecord() = default;

CString CJXRArdelRecord::GetValueAsString(int column) {
  // Also guards the row, column and cell used below.
  if (IsNull(column)) return {};
  const CReportResultCell* cell = m_row->GetCell(column);
  switch (m_results->GetColumnType(column)) {
    case 0:
    case 1: {
      // The longest 32-bit number, -2147483648, takes 11 characters plus the terminator.
      char text[16];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(cell->GetValue()));
      return text;
    }
    case CReportResultColumn::kOwnedText:
    case CReportResultColumn::kModelText:
      return cell->GetText() != nullptr ? cell->GetText() : "";
    default:
      // A nested set has no text form; GetValue returns it instead.
      return {};
  }
}

// Text and nested sets are returned as borrowed pointers; a null cell gives a value that was left
// as constructed.
JXRValue CJXRArdelRecord::GetValue(int column) {
  JXRValue value;
  if (IsNull(column)) return value;
  CReportResultCell* cell = m_row->GetCell(column);
  switch (m_results->GetColumnType(column)) {
    case 0:
    case 1:
      value.nValue = cell->GetValue();
      break;
    case CReportResultColumn::kOwnedText:
    case CReportResultColumn::kModelText:
      value.pszText = cell->GetText();
      break;
    case CReportResultColumn::kNestedSet: {
      auto& nested = m_nested[column];
      // One wrapper per column, so repeated calls return the same set, including its cursor
      // position. It is built with false because this record doesn't own the cell's set.
      if (!nested) nested = std::make_unique<CJXRArdelRecordSet>(cell->GetSet(), false);
      value.pRecordSet = nested.get();
      break;
    }
    default:
      break;
  }
  return value;
}

// Null depends on the column type: text and nested sets are null when their pointer is, but a
// number is null just when its cell is missing, so 0 is a real value.
BOOL CJXRArdelRecord::IsNull(int column) {
  if (m_results == nullptr || m_row == nullptr || column < 0 || column >= m_row->GetCellCount()) {
    return TRUE;
  }
  const CReportResultCell* cell = m_row->GetCell(column);
  if (cell == nullptr) return TRUE;
  switch (m_results->GetColumnType(column)) {
    case CReportResultColumn::kOwnedText:
    case CReportResultColumn::kModelText:
      return cell->GetText() == nullptr;
    case CReportResultColumn::kNestedSet:
      return cell->GetSet() == nullptr;
    default:
      return FALSE;
  }
}

int CJXRArdelRecord::GetColumnCount() {
  return m_results != nullptr ? m_results->GetColumnCount() : 0;
}

int CJXRArdelRecord::GetColumnType(int column) { return ColumnTypeOf(m_results, column); }

// Each record keeps its own column ids, apart from those of the record set.
ID_OBJECT* CJXRArdelRecord::GetColumnId(int column) {
  return ColumnIdAt(m_columnIds, m_results, column);
}

// --- The interface -----------------------------------------------------------

CJXRModelCategories* CJXRModelObjectInterfaceArdel::CreateModelCategories() {
  return new (std::nothrow) CJXRArdelModelCategories();
}

// The category is read during construction, so the caller's id needn't outlive the call.
CJXRModelObjects* CJXRModelObjectInterfaceArdel::CreateModelObjects(const ID_OBJECT& category) {
  return new (std::nothrow) CJXRArdelModelObjects(category);
}

CJXRModelObjectProperty* CJXRModelObjectInterfaceArdel::CreateModelObjectProperty(
    const ID_OBJECT& object) {
  EnsureDisplayStrings();
  // The picture is handled before the host is asked, because its tree is built here.
  if (ValueOf(object) == JXR_PICTURE_ID) return new (std::nothrow) CJXRTopPictModelObjectProperty();
  CArdelTree* tree = Table().createArdelMOP != nullptr ? Table().createArdelMOP(&object) : nullptr;
  if (tree == nullptr || tree->GetRoot() == nullptr) {
    // No tree from the host: a root alone, so the designer has nothing to
    // tick rather than a null property.
    delete tree;
    tree = new CArdelTree();
    tree->AddNode(STreeNodeInfo({}, ValueOf(object), 0, 0));
  }
  // The top property now owns the tree and deletes it when released.
  return new (std::nothrow) CJXRArdelModelObjectProperty(tree->GetRoot(), tree);
}

// Expects the top property, whose tree carries the designer's ticks. The second argument is
// ignored.
CJXRRecordSet* CJXRModelObjectInterfaceArdel::CreateRecordSet(CJXRModelObjectProperty* sectionRoot,
                                                              int) {
  CReportResultSet* results = nullptr;
  auto* property = dynamic_cast<CJXRArdelModelObjectProperty*>(sectionRoot);
  if (property != nullptr && property->GetOwnedTree() != nullptr &&
      Table().buildReportResults != nullptr) {
    results = Table().buildReportResults(property->GetOwnedTree()->GetRoot());
  }
  // With no results, the caller still gets a record set, one with no columns and no records.
  return new (std::nothrow) CJXRArdelRecordSet(results, true);
}

// Shared by all callers and not allocated for them, so it must be neither changed nor released.
ID_OBJECT* CJXRModelObjectInterfaceArdel::GetInvalidId() { return &FixedId(JXR_INVALID_ID); }

ID_OBJECT* CJXRModelObjectInterfaceArdel::GetNullId() { return &FixedId(JXR_NULL_ID); }

ID_OBJECT* CJXRModelObjectInterfaceArdel::CreateId() { return new (std::nothrow) ID_OBJECTLong(); }

// The path runs from the chosen node up to the root. For [-12, -11, -1000] the checks go from the
// end: picture, type node, current diagram, so TRUE. [51, -1000] fails at the second step. In
// longer paths, entries before the last three are not looked at.
BOOL CJXRModelObjectInterfaceArdel::IsPicturePath(CArray<ID_OBJECT*>* path) {
  if (path == nullptr || path->empty()) return FALSE;
  const int n = path->GetSize();
  auto value = [&](int i) {
    const ID_OBJECT* id = (*path)[static_cast<std::size_t>(i)];
    // A null entry reads as 0, which matches none of the ids tested.
    return id != nullptr ? ValueOf(*id) : 0;
  };
  if (value(n - 1) != JXR_PICTURE_ID) return FALSE;
  if (n == 1) return TRUE;
  if (value(n - 2) != kPictureTypeId) return FALSE;
  if (n == 2) return TRUE;
  const std::int32_t choice = value(n - 3);
  return choice == kCurrentDiagramId || choice == kRunTimeDiagramsId;
}

SPictureList* CJXRModelObjectInterfaceArdel::BuildPictures(CJXRModelObjectProperty* pictureRoot,
                                                           int pictureKind, CString& outputFolder) {
  // The callbacks are passed along, so the picture code needs no access to the table.
  return build_pictures(this, pictureRoot, pictureKind, outputFolder, CurrentPictureCalls());
}

CString CJXRModelObjectInterfaceArdel::GetModelName() {
  // Gives an empty name when either pointer is null.
  return gp_cm != nullptr && gp_cm->name != nullptr ? gp_cm->name : "";
}

void CJXRModelObjectInterfaceArdel::AddReportToHistory(const CString& path) {
  JXRHistory_AddReportToHistory(path);
}

void CJXRModelObjectInterfaceArdel::ChangeFolderHistory(const CString& folder) {
  JXRHistory_ChangeFolderHistory(folder);
}

CString CJXRModelObjectInterfaceArdel::GetFolderHistory() { return JXRHistory_GetFolderHistory(); }

}  // namespace pm::rptbridge

// --- Exports -------------------------------------------------------------------

namespace {
// Holds no data members of its own in this class; what it returns depends on the shared callback
// table.
pm::rptbridge::CJXRModelObjectInterfaceArdel g_interface;
}  // namespace

// Can be called before any setter has run. The object is static, so the caller must not delete it.
CJXRModelObjectInterface* GetMOInterface() { return &g_interface; }

// A setter replaces the slot without any check and returns 0; passing null switches that callback
// off again. The table has internal linkage, so the setters have to be defined in this source
// file.
#define PM_RPTBRIDGE_SETTER(setter, slot, type) \
  int setter(pm::rptbridge::type f) {           \
    pm::rptbridge::Table().slot = f;            \
    return 0;                                   \
  }

// A new callback needs a slot in Callbacks, a declaration in the header for its C linkage, and a
// line here; one used for pictures also needs a line in CurrentPictureCalls.
PM_RPTBRIDGE_SETTER(SetCreateArdelMOPFnPtr, createArdelMOP, CreateArdelMOPFn)
PM_RPTBRIDGE_SETTER(SetBuildReportResultsFnPtr, buildReportResults, BuildReportResultsFn)
PM_RPTBRIDGE_SETTER(SetModelObjectsPtr, getModelObjects, GetModelObjectsFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagAsMetaFile, currentDiagAsMetaFile, GetCurrentDiagAsMetaFileFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagAsBitmap, currentDiagAsBitmap, GetCurrentDiagAsBitmapFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagActivityIter, activityIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagArrowIter, arrowIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagDataStoreIter, dataStoreIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagExternalIter, externalIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagReferentIter, referentIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagJunctionIter, junctionIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagRoleIter, roleIter, DiagIterFn)
PM_RPTBRIDGE_SETTER(SetGetDgrSelList, getDgrSelList, GetDgrSelListFn)
PM_RPTBRIDGE_SETTER(SetFreeDgrSelList, freeDgrSelList, FreeDgrSelListFn)
PM_RPTBRIDGE_SETTER(SetGetBitmapForDiagram, bitmapForDiagram, GetBitmapForDiagramFn)
PM_RPTBRIDGE_SETTER(SetGetEnhMetaFileForDiagram, enhMetaFileForDiagram, GetEnhMetaFileForDiagramFn)
PM_RPTBRIDGE_SETTER(SetSetDiagramToCurrent, setDiagramToCurrent, SetDiagramToCurrentFn)
PM_RPTBRIDGE_SETTER(SetGetCurrentDiagramName, currentDiagramName, GetCurrentDiagramNameFn)
PM_RPTBRIDGE_SETTER(SetGetJXRDispStrs, getDispStrs, GetJXRDispStrsFn)
PM_RPTBRIDGE_SETTER(SetLocateUDP, locateUDP, LocateUDPFn)
PM_RPTBRIDGE_SETTER(SetFindAppropriateIcon, findAppropriateIcon, FindAppropriateIconFn)
