#pragma once
// The report designer interface: the seven abstract classes through which
// the designer reads a model, the designer's own id class, the picture list
// of a run and the one holder of the host's interface. The report designer
// bridge implements the abstract classes for process models.
//
// Ownership across the interface: what a Create operation or Clone answers
// belongs to the caller. Categories, object iterators, property trees and
// ids are freed with their Release; record sets with their destructor;
// records belong to their set; child property nodes to their parent; the id
// a node or record answers to the node or record; the shared ids of
// GetInvalidId and GetNullId and the interface itself to the implementation.
#include <cstdint>
#include <memory>

#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "rptdesigner_core_export.h"

// Id values with a meaning of their own.
inline constexpr std::int32_t JXR_PICTURE_ID = -1000;          // the picture object
inline constexpr std::int32_t JXR_NULL_ID = -1;                // null id, end of id lists
inline constexpr std::int32_t JXR_INVALID_ID = -1000000;       // unresolved template element
inline constexpr std::int32_t JXR_DOCUMENT_ID = -10000;        // the designer's own ids:
inline constexpr std::int32_t JXR_DOC_PROPERTIES_ID = -10001;  // -10000 to -10006
inline constexpr std::int32_t JXR_EXPORT_AS_ID = -10002;
inline constexpr std::int32_t JXR_HTML_TYPE_ID = -10003;
inline constexpr std::int32_t JXR_RTF_TYPE_ID = -10004;
inline constexpr std::int32_t JXR_TEXT_TYPE_ID = -10005;
inline constexpr std::int32_t JXR_TABLE_OF_CONTENTS_ID = -10006;

// Column types of records and record sets.
inline constexpr int JXR_COLUMN_INT = 0;
inline constexpr int JXR_COLUMN_INT2 = 1;
inline constexpr int JXR_COLUMN_TEXT = 2;
inline constexpr int JXR_COLUMN_RECORDSET = 5;
inline constexpr int JXR_COLUMN_NONE = 6;

class CJXRRecordSet;

// The id of a model element. Every id class carries a 32-bit value and
// compares and assigns by it. The comparisons answer bool, so that C++20's
// rewritten comparisons of mixed id classes stay well-formed.
class RPTDESIGNER_CORE_API ID_OBJECT {
 public:
  virtual ~ID_OBJECT();
  virtual ID_OBJECT& operator=(const ID_OBJECT& other) = 0;
  virtual bool operator!=(const ID_OBJECT& other) const = 0;
  virtual bool operator==(const ID_OBJECT& other) const = 0;
  virtual CArchive& Serialize(CArchive& ar) = 0;
  virtual ID_OBJECT* Clone() const = 0;
  virtual void Release() = 0;

 protected:
  ID_OBJECT() = default;
  ID_OBJECT(const ID_OBJECT&) = default;
};

// The designer's own id: exactly the 32-bit value. An id of another class
// that does not derive from this one counts as different and assigns
// nothing.
class RPTDESIGNER_CORE_API ID_OBJECTLong : public ID_OBJECT {
 public:
  ID_OBJECTLong() = default;
  explicit ID_OBJECTLong(std::int32_t value) : m_lValue(value) {}
  ID_OBJECTLong(const ID_OBJECTLong& other) : ID_OBJECT(other), m_lValue(other.m_lValue) {}
  ID_OBJECTLong& operator=(const ID_OBJECTLong& other) {
    m_lValue = other.m_lValue;
    return *this;
  }

  ID_OBJECT& operator=(const ID_OBJECT& other) override;
  bool operator!=(const ID_OBJECT& other) const override;
  bool operator==(const ID_OBJECT& other) const override;
  // Loads or stores the value as 4 little-endian bytes.
  CArchive& Serialize(CArchive& ar) override;
  ID_OBJECT* Clone() const override;
  void Release() override;

  std::int32_t GetValue() const { return m_lValue; }
  void SetValue(std::int32_t value) { m_lValue = value; }

 private:
  std::int32_t m_lValue = 0;
};

// The shared end marker (-1) of id lists in template files.
RPTDESIGNER_CORE_API const ID_OBJECTLong& GetEndMarkerId();

// Frees an id through its Release.
struct IdReleaser {
  void operator()(ID_OBJECT* id) const {
    if (id != nullptr) id->Release();
  }
};
using IdPtr = std::unique_ptr<ID_OBJECT, IdReleaser>;
// A copy of an id owned by the caller; null for null.
inline IdPtr CloneId(const ID_OBJECT* id) { return IdPtr(id != nullptr ? id->Clone() : nullptr); }

// One value of a record: one member per meaning of the column type. A
// nested record set stays owned by its record.
struct JXRValue {
  std::int32_t nValue = 0;              // integer columns
  const char* pszText = nullptr;        // text columns
  CJXRRecordSet* pRecordSet = nullptr;  // nested record set columns
};

// One row of a record set.
class RPTDESIGNER_CORE_API CJXRRecord {
 public:
  virtual CString GetValueAsString(int column) = 0;
  virtual JXRValue GetValue(int column) = 0;
  virtual BOOL IsNull(int column) = 0;
  virtual int GetColumnCount() = 0;
  virtual int GetColumnType(int column) = 0;
  virtual ID_OBJECT* GetColumnId(int column) = 0;
  virtual ~CJXRRecord();
};

// The rows of one section or nested table.
class RPTDESIGNER_CORE_API CJXRRecordSet {
 public:
  virtual int GetColumnCount() = 0;
  virtual int GetColumnType(int column) = 0;
  virtual ID_OBJECT* GetColumnId(int column) = 0;
  virtual ~CJXRRecordSet();
  virtual CJXRRecord* GetFirstRecord() = 0;
  virtual CJXRRecord* GetNextRecord() = 0;
};

// Iterator over the categories of "Available Sections".
class RPTDESIGNER_CORE_API CJXRModelCategories {
 public:
  virtual BOOL GetFirst(CString& name, ID_OBJECT& id) = 0;
  virtual BOOL GetNext(CString& name, ID_OBJECT& id) = 0;
  virtual HICON GetIcon(const ID_OBJECT& id) = 0;
  virtual HICON GetSelectedIcon(const ID_OBJECT& id) = 0;
  virtual ~CJXRModelCategories();
  virtual void Release() = 0;
};

// Iterator over the objects of one category.
class RPTDESIGNER_CORE_API CJXRModelObjects {
 public:
  virtual BOOL GetFirst(CString& name, ID_OBJECT& id) = 0;
  virtual BOOL GetNext(CString& name, ID_OBJECT& id) = 0;
  virtual HICON GetIcon(const ID_OBJECT& id) = 0;
  virtual HICON GetSelectedIcon(const ID_OBJECT& id) = 0;
  virtual ~CJXRModelObjects();
  virtual void Release() = 0;
};

// One node of the property tree of an object.
class RPTDESIGNER_CORE_API CJXRModelObjectProperty {
 public:
  virtual CJXRModelObjectProperty* GetFirstChild() = 0;
  virtual CJXRModelObjectProperty* GetNextChild() = 0;
  virtual HICON GetIcon() = 0;
  virtual HICON GetSelectedIcon() = 0;
  virtual CString GetName() = 0;
  virtual ID_OBJECT* GetId() = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;
  virtual BOOL IsLeaf() = 0;
  virtual BOOL IsSpecialNode() = 0;
  virtual BOOL IsExclusiveOption() = 0;
  virtual BOOL IsSelected() = 0;
  virtual ~CJXRModelObjectProperty();
  virtual void Release() = 0;
};

// Frees a property tree through its root's Release.
struct PropertyReleaser {
  void operator()(CJXRModelObjectProperty* p) const {
    if (p != nullptr) p->Release();
  }
};
using PropertyPtr = std::unique_ptr<CJXRModelObjectProperty, PropertyReleaser>;

// Pictures of a run (built by the implementation, freed by the designer).
// One hot spot: the object's name, a second text, its category's id (not
// the spot's) and the spot's rectangle in image pixels.
struct SPictureDetails {
  CString sName;
  CString sText;
  ID_OBJECT* pCategoryId = nullptr;
  RECT rect{};
};

// A picture owns its hot spots (made with new).
struct RPTDESIGNER_CORE_API SConcretePicture {
  virtual ~SConcretePicture();
  CArray<SPictureDetails*> m_details;
};

// An enhanced metafile; it owns its bytes (made with new[]).
struct RPTDESIGNER_CORE_API SEMFPicture : SConcretePicture {
  ~SEMFPicture() override;
  BYTE* pBytes = nullptr;
  DWORD nBytes = 0;
  int nScale = 100;
};

struct RPTDESIGNER_CORE_API SJPEGPicture : SConcretePicture {
  CString sFileName;
};

// A diagram's picture with the record sets and category ids of its hot
// spots' details (made with new, freed with the picture, as are the hot
// spots' category ids).
struct SDiagramPicture {
  int nKind = 0;  // 1 enhanced metafile, 2 JPEG
  SConcretePicture* pPicture = nullptr;
  CString sName;
  CArray<CJXRRecordSet*> recordSets;
  CArray<ID_OBJECT*> categoryIds;
};

// The implementation makes the list with new, its pointer array with new[]
// and each diagram record with new; the designer frees them (and each
// picture) with delete, so both sides use the one allocator.
struct SPictureList {
  SDiagramPicture** ppPictures = nullptr;
  DWORD nCount = 0;
};

// The model as the designer sees it; belongs to the implementation.
class RPTDESIGNER_CORE_API CJXRModelObjectInterface {
 public:
  virtual CJXRModelCategories* CreateModelCategories() = 0;
  virtual CJXRModelObjects* CreateModelObjects(const ID_OBJECT& category) = 0;
  virtual CJXRModelObjectProperty* CreateModelObjectProperty(const ID_OBJECT& object) = 0;
  virtual CJXRRecordSet* CreateRecordSet(CJXRModelObjectProperty* sectionRoot, int outputType) = 0;
  virtual ID_OBJECT* GetInvalidId() = 0;
  virtual ID_OBJECT* GetNullId() = 0;
  virtual ID_OBJECT* CreateId() = 0;
  virtual BOOL IsPicturePath(CArray<ID_OBJECT*>* path) = 0;
  virtual SPictureList* BuildPictures(CJXRModelObjectProperty* pictureRoot, int pictureKind,
                                      CString& outputFolder) = 0;
  virtual CMapStringToString* GetAlienReportMap() = 0;
  virtual CString GetModelName() = 0;
  virtual void AddReportToHistory(const CString& path) = 0;
  virtual void ChangeFolderHistory(const CString& folder) = 0;
  virtual CString GetFolderHistory() = 0;

 protected:
  CJXRModelObjectInterface() = default;
  ~CJXRModelObjectInterface() = default;
};

// One section of a foreign report, as a conversion library's
// GetAlienReportsAsMOP hands it over (in a CPtrArray it allocates): the
// model object's property tree with the shown properties selected, its id
// and the section's name. The designer takes over the entry and what it
// points to.
struct SAlienReport {
  CJXRModelObjectProperty* pProperty = nullptr;
  ID_OBJECT* pId = nullptr;
  CString sName;
};
using JXRAlienReportsFunction = CPtrArray* (*)(CString& path);

using JXRInterfaceFunction = CJXRModelObjectInterface* (*)();

template <typename T>
class CMTreeNode;
class CQueryInfo;
class CJXRErrorsBase;

// The designer's one holder of the host's interface.
class RPTDESIGNER_CORE_API CJXRReportRunner {
 public:
  // Calls the host's function and keeps its answer (also a null one);
  // FALSE for a null function (nothing stored) or a null answer.
  BOOL SetInterface(JXRInterfaceFunction function);
  CJXRModelObjectInterface* GetInterface() const { return m_pInterface; }
  // Marks on a fresh property tree the selection a stored query tree records.
  void ApplyQueryTree(const CMTreeNode<CQueryInfo>* query, CJXRModelObjectProperty* property);
  // Runs the open template into its output and opens it; nonzero when an
  // output was generated and opened.
  int Run();
  // Adds an error line for every diagram of the list without a picture;
  // TRUE when at least one diagram has one.
  BOOL ReportMissingPictures(const SPictureList* list, CJXRErrorsBase* errors, int section);

 private:
  CJXRModelObjectInterface* m_pInterface = nullptr;
};

RPTDESIGNER_CORE_API CJXRReportRunner* GetJXRReportRunner();

// Puts every process-wide object of the designer back as at load (tests).
RPTDESIGNER_CORE_API void ResetDesignerState();
