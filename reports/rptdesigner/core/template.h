#pragma once
// The open report template: its elements (the document, then the sections
// in report order), the operations that edit them, and the template file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/query_info.h"
#include "rptdesigner_core_export.h"

// A path names a query-tree node leaf first, up to and including the root.
// The array is the caller's (heap-allocated); the ids in it are not owned.
using CIdPath = CArray<ID_OBJECT*>;
using CStepPath = CArray<CInfoPath>;

// Tree encodings of the template file.
inline constexpr int JXR_ENCODING_KEEP = 0;
inline constexpr int JXR_ENCODING_PREORDER = 1;
inline constexpr int JXR_ENCODING_LEVEL = 2;
// Tree kinds of an element record.
inline constexpr std::int32_t JXR_TREE_LEVEL = 0;
inline constexpr std::int32_t JXR_TREE_NONE = 1;
inline constexpr std::int32_t JXR_TREE_PREORDER = 2;
// The version word the writer writes.
inline constexpr WORD JXR_TEMPLATE_VERSION = 5;

class RPTDESIGNER_CORE_API CJXRElement {
 public:
  // Copies the id, takes over the tree and the format.
  CJXRElement(const ID_OBJECT* id, std::unique_ptr<CQueryTree> tree,
              std::unique_ptr<CJXRFormat> format);
  CJXRElement() = default;
  ~CJXRElement();
  CJXRElement(const CJXRElement&) = delete;
  CJXRElement& operator=(const CJXRElement&) = delete;

  ID_OBJECT* GetId() const { return m_pId.get(); }
  CQueryTree* GetTree() const { return m_pTree.get(); }
  CJXRFormat* GetFormat() const { return m_pFormat.get(); }
  BOOL IsValid() const { return m_pTree != nullptr; }
  void Destroy();

  // Adds the nodes of a path that are missing; with steps null it removes
  // the path instead.
  void AddPath(CIdPath*& ids, const CStepPath* steps);
  // Removes the node the path names and prunes the tables left without an
  // included child; the path then names the node that stays (null when the
  // tree went).
  void RemovePath(CIdPath*& ids);
  // Moves a node before the sibling beforeIds names (null: to the end);
  // false when nothing moved because the node has no parent.
  bool MoveNode(const CIdPath* ids, const CIdPath* beforeIds);
  CJXRFormat* GetColumnFormat(const CIdPath* ids);
  BOOL IsLeafPath(const CIdPath* ids) const;
  static int CountIncludedChildren(const CQueryNode* node);
  void ApplyPreferences(int scope);

  // Writes the element, or reads it into this empty element; false on a
  // read or write error.
  bool Serialize(CArchive& ar, int index, int encoding);

 private:
  bool StoreTree(CArchive& ar, int index);
  bool LoadTree(CArchive& ar, int index, std::int32_t kind);

  IdPtr m_pId;
  std::unique_ptr<CQueryTree> m_pTree;
  std::unique_ptr<CJXRFormat> m_pFormat;
};

class RPTDESIGNER_CORE_API CJXRTemplate {
 public:
  CJXRTemplate() = default;
  CJXRTemplate(const CJXRTemplate&) = delete;
  CJXRTemplate& operator=(const CJXRTemplate&) = delete;

  void Clear();
  void SetNameAndExtension(const CString& name, const CString& extension);
  const CString& GetName() const { return m_sName; }
  const CString& GetExtension() const { return m_sExtension; }
  // The reports folder, ending with a path separator.
  void SetReportsFolder(const CString& folder) { m_sFolder = folder; }
  const CString& GetReportsFolder() const { return m_sFolder; }
  // reports folder + name + "." + extension
  CString GetFilePath() const;
  int IsSaved() const { return m_nSaved; }
  void SetSaved(int saved) { m_nSaved = saved; }
  WORD GetVersion() const { return m_nVersion; }

  int GetElementCount() const { return static_cast<int>(m_elements.size()); }
  CJXRElement* GetElement(int index) const;
  CString GetOutputFolder() const;
  void SetOutputFolder(const CString& folder);
  int GetMaxColumnWidth() const;
  BYTE GetDuplicatesFlag() const;
  int GetOutputType() const;
  BOOL HasTableOfContents() const;
  void SetOutputType(int type);

  int AddDocumentElement();
  int AddSection(const ID_OBJECT& id, const CString& name);
  // Appends an element built elsewhere (import); answers its index.
  int AppendElement(std::unique_ptr<CJXRElement> element);
  void RemoveElement(int index);
  void MoveElement(int from, int to);
  void RemovePath(int index, CIdPath*& ids);
  void ApplyPreferences(int scope);

  BOOL Save(int encoding);
  BOOL Load();
  BOOL ReadSummary(const CString& fileName, int& outputType, CString& definition);
  // Both directions; false on a read or write error.
  bool SerializeElements(CArchive& ar, int encoding);
  BOOL ImportForeignReports();

 private:
  std::vector<std::unique_ptr<CJXRElement>> m_elements;
  int m_nSaved = 1;
  CString m_sName;
  CString m_sExtension;
  CString m_sFolder;
  WORD m_nVersion = 0;
};

RPTDESIGNER_CORE_API CJXRTemplate* GetJXRTemplate();
// The process-wide tree encoding of the template file (1 pre-order, 2 level
// order); it starts at 1.
RPTDESIGNER_CORE_API int GetCurrentTreeEncoding();
RPTDESIGNER_CORE_API void SetCurrentTreeEncoding(int encoding);

namespace pm::rptdesigner {
void ResetTemplate();
}
