#pragma once
// The report designer bridge: the process-model implementation of the
// designer's model-object interface. Everything it shows comes from the
// callbacks the main program hands over through the 22 exports; a callback
// that was never set means "nothing" (no tree, no results, no icon).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/rptbridge/bridge_callbacks.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "rptbridge_export.h"

#define RPTBRIDGE_ENTRY extern "C" __attribute__((visibility("default")))

RPTBRIDGE_ENTRY CJXRModelObjectInterface* GetMOInterface();
RPTBRIDGE_ENTRY int SetCreateArdelMOPFnPtr(pm::rptbridge::CreateArdelMOPFn f);
RPTBRIDGE_ENTRY int SetBuildReportResultsFnPtr(pm::rptbridge::BuildReportResultsFn f);
RPTBRIDGE_ENTRY int SetModelObjectsPtr(pm::rptbridge::GetModelObjectsFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagAsMetaFile(pm::rptbridge::GetCurrentDiagAsMetaFileFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagAsBitmap(pm::rptbridge::GetCurrentDiagAsBitmapFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagActivityIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagArrowIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagDataStoreIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagExternalIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagReferentIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagJunctionIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagRoleIter(pm::rptbridge::DiagIterFn f);
RPTBRIDGE_ENTRY int SetGetDgrSelList(pm::rptbridge::GetDgrSelListFn f);
RPTBRIDGE_ENTRY int SetFreeDgrSelList(pm::rptbridge::FreeDgrSelListFn f);
RPTBRIDGE_ENTRY int SetGetBitmapForDiagram(pm::rptbridge::GetBitmapForDiagramFn f);
RPTBRIDGE_ENTRY int SetGetEnhMetaFileForDiagram(pm::rptbridge::GetEnhMetaFileForDiagramFn f);
RPTBRIDGE_ENTRY int SetSetDiagramToCurrent(pm::rptbridge::SetDiagramToCurrentFn f);
RPTBRIDGE_ENTRY int SetGetCurrentDiagramName(pm::rptbridge::GetCurrentDiagramNameFn f);
RPTBRIDGE_ENTRY int SetGetJXRDispStrs(pm::rptbridge::GetJXRDispStrsFn f);
RPTBRIDGE_ENTRY int SetLocateUDP(pm::rptbridge::LocateUDPFn f);
RPTBRIDGE_ENTRY int SetFindAppropriateIcon(pm::rptbridge::FindAppropriateIconFn f);

namespace pm::rptbridge {

// Fixed ids of the picture tree.
inline constexpr std::int32_t kPictureTypeId = -11;
inline constexpr std::int32_t kCurrentDiagramId = -12;
inline constexpr std::int32_t kRunTimeDiagramsId = -13;
// Icon of an exclusive-option node; the fallback icons of the categories.
inline constexpr int kExclusiveIcon = 23084;
inline constexpr int kModelCategoryIcon = 23061;
inline constexpr int kGraphicalCategoryIcon = 23078;

// The bridge's id: the designer's 32-bit id plus the element's name and,
// for a user-defined property, its UDP value type (kind).
class RPTBRIDGE_API ID_OBJECTLong : public ::ID_OBJECTLong {
 public:
  ID_OBJECTLong() = default;
  explicit ID_OBJECTLong(std::int32_t value, std::string name = {}, std::int32_t kind = 0)
      : ::ID_OBJECTLong(value), m_name(std::move(name)), m_kind(kind) {}
  ID_OBJECTLong(const ID_OBJECTLong&) = default;
  ID_OBJECTLong& operator=(const ID_OBJECTLong& other) = default;

  // Name and kind come only from another bridge id; from the designer's
  // own ids the value alone, with an empty name and kind 0.
  ID_OBJECT& operator=(const ID_OBJECT& other) override;
  // Stores value, name and kind; a loaded UDP id (kind not 0) is looked up
  // again by name and kind (-1000000 when its definition is gone).
  CArchive& Serialize(CArchive& ar) override;
  ID_OBJECT* Clone() const override;
  void Release() override;

  // A plain number: that value, empty name, kind 0.
  void SetNumber(std::int32_t value);
  const std::string& GetName() const { return m_name; }
  std::int32_t GetKind() const { return m_kind; }

 private:
  std::string m_name;
  std::int32_t m_kind = 0;
};

class RPTBRIDGE_API CJXRArdelModelCategories : public CJXRModelCategories {
 public:
  BOOL GetFirst(CString& name, ID_OBJECT& id) override;
  BOOL GetNext(CString& name, ID_OBJECT& id) override;
  HICON GetIcon(const ID_OBJECT&) override { return nullptr; }
  HICON GetSelectedIcon(const ID_OBJECT&) override { return nullptr; }
  void Release() override { delete this; }

 private:
  int m_cursor = -1;
};

class RPTBRIDGE_API CJXRArdelModelObjects : public CJXRModelObjects {
 public:
  explicit CJXRArdelModelObjects(const ID_OBJECT& category);
  BOOL GetFirst(CString& name, ID_OBJECT& id) override;
  BOOL GetNext(CString& name, ID_OBJECT& id) override;
  HICON GetIcon(const ID_OBJECT& id) override;
  HICON GetSelectedIcon(const ID_OBJECT&) override { return nullptr; }
  void Release() override { delete this; }

 private:
  const SReportObjectType* m_rows = nullptr;
  int m_count = -1;
  int m_cursor = -1;
  SReportObjectType m_picture;  // the graphical category's one row
};

// A property over one node of the host's tree; the top property owns the
// tree, every property its child properties and its id.
class RPTBRIDGE_API CJXRArdelModelObjectProperty : public CJXRModelObjectProperty {
 public:
  CJXRArdelModelObjectProperty(CArdelTreeNode* node, CArdelTree* ownedTree);
  ~CJXRArdelModelObjectProperty() override;
  CJXRModelObjectProperty* GetFirstChild() override;
  CJXRModelObjectProperty* GetNextChild() override;
  HICON GetIcon() override;
  HICON GetSelectedIcon() override { return nullptr; }
  CString GetName() override;
  ID_OBJECT* GetId() override;
  void Select() override { m_node->GetData().m_bSelected = 1; }
  void Deselect() override { m_node->GetData().m_bSelected = 0; }
  BOOL IsLeaf() override { return m_node->GetChildCount() == 0; }
  BOOL IsSpecialNode() override { return FALSE; }
  BOOL IsExclusiveOption() override { return m_node->GetData().m_bExclusive; }
  BOOL IsSelected() override { return m_node->GetData().m_bSelected; }
  void Release() override { delete this; }

  CArdelTreeNode* GetNode() const { return m_node; }
  CArdelTree* GetOwnedTree() const { return m_ownedTree; }
  // Whether the child properties were built (tests).
  bool HasChildren() const { return m_cursor >= 0; }

 private:
  CArdelTreeNode* m_node;
  std::vector<std::unique_ptr<CJXRArdelModelObjectProperty>> m_children;
  int m_cursor = -1;
  CArdelTree* m_ownedTree;
  std::unique_ptr<ID_OBJECTLong> m_id;
};

// The object kinds of the picture tree, in its order: their type codes.
inline constexpr std::int32_t kPictureKinds[7] = {51, 52, 56, 58, 61, 59, 67};

// The top of the picture tree: "Picture" (-1000), always selected, with
// eight children: its type node (-11) with the choice of the current
// diagram (-12) or of diagrams chosen at run time (-13), then one node per
// object kind over the host's tree of that kind (root preset selected):
// activity, arrow, data store, external reference, referent, junction,
// diagram role.
class RPTBRIDGE_API CJXRTopPictModelObjectProperty : public CJXRArdelModelObjectProperty {
 public:
  CJXRTopPictModelObjectProperty();
  ~CJXRTopPictModelObjectProperty() override;
  CJXRModelObjectProperty* GetFirstChild() override;
  CJXRModelObjectProperty* GetNextChild() override;
  HICON GetIcon() override;
  void Select() override {}
  void Deselect() override {}
  BOOL IsLeaf() override { return FALSE; }
  BOOL IsExclusiveOption() override { return FALSE; }
  BOOL IsSelected() override { return TRUE; }

  // The type node, and the node of kind k (0 to 6, the order above).
  CJXRModelObjectProperty* TypeNode();
  CJXRArdelModelObjectProperty* KindNode(int k);

 private:
  explicit CJXRTopPictModelObjectProperty(CArdelTree* tree);
  std::unique_ptr<CJXRArdelModelObjectProperty> m_type;
  std::vector<std::unique_ptr<CJXRArdelModelObjectProperty>> m_kinds;
  int m_next = -1;
};

// Records are made lazily, one per row, and kept for the set's life.
class RPTBRIDGE_API CJXRArdelRecordSet : public CJXRRecordSet {
 public:
  CJXRArdelRecordSet(CReportResultSet* results, bool owner);
  ~CJXRArdelRecordSet() override;
  int GetColumnCount() override;
  int GetColumnType(int column) override;
  ID_OBJECT* GetColumnId(int column) override;
  CJXRRecord* GetFirstRecord() override;
  CJXRRecord* GetNextRecord() override;

 private:
  CReportResultSet* m_results;
  bool m_owner;
  int m_cursor = 0;
  std::map<int, std::unique_ptr<CJXRRecord>> m_records;
  std::vector<std::unique_ptr<ID_OBJECTLong>> m_columnIds;
};

class RPTBRIDGE_API CJXRArdelRecord : public CJXRRecord {
 public:
  CJXRArdelRecord(CReportResultRow* row, CReportResultSet* results);
  ~CJXRArdelRecord() override;
  CString GetValueAsString(int column) override;
  JXRValue GetValue(int column) override;
  BOOL IsNull(int column) override;
  int GetColumnCount() override;
  int GetColumnType(int column) override;
  ID_OBJECT* GetColumnId(int column) override;

 private:
  CReportResultRow* m_row;
  CReportResultSet* m_results;
  std::map<int, std::unique_ptr<CJXRArdelRecordSet>> m_nested;
  std::vector<std::unique_ptr<ID_OBJECTLong>> m_columnIds;
};

class RPTBRIDGE_API CJXRModelObjectInterfaceArdel : public CJXRModelObjectInterface {
 public:
  CJXRModelCategories* CreateModelCategories() override;
  CJXRModelObjects* CreateModelObjects(const ID_OBJECT& category) override;
  CJXRModelObjectProperty* CreateModelObjectProperty(const ID_OBJECT& object) override;
  CJXRRecordSet* CreateRecordSet(CJXRModelObjectProperty* sectionRoot, int outputType) override;
  ID_OBJECT* GetInvalidId() override;
  ID_OBJECT* GetNullId() override;
  ID_OBJECT* CreateId() override;
  BOOL IsPicturePath(CArray<ID_OBJECT*>* path) override;
  SPictureList* BuildPictures(CJXRModelObjectProperty* pictureRoot, int pictureKind,
                              CString& outputFolder) override;
  CMapStringToString* GetAlienReportMap() override { return nullptr; }
  CString GetModelName() override;
  void AddReportToHistory(const CString& path) override;
  void ChangeFolderHistory(const CString& folder) override;
  CString GetFolderHistory() override;
};

// The column type the designer sees for a result column's value type.
RPTBRIDGE_API int ColumnTypeOf(const CReportResultSet* results, int column);
// The display string at a position, fetched again while the host's array
// is null or starts with null; "" when the host gives none.
RPTBRIDGE_API std::string DisplayString(int position);
// Clears the callback table and the display strings (tests).
RPTBRIDGE_API void ResetBridge();

}  // namespace pm::rptbridge
