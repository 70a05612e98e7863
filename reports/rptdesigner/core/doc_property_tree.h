#pragma once
// The document element's own property tree (table of contents, output
// type), the option tree a new document element gets, and the fixed ids of
// their nodes.
#include <memory>
#include <vector>

#include "platform/core/mtree.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/query_info.h"
#include "rptdesigner_core_export.h"

// The fixed ids, process-wide, made on first use.
RPTDESIGNER_CORE_API ID_OBJECTLong* GetDocumentId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetDocPropertiesId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetExportAsId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetHtmlTypeId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetRtfTypeId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetTextTypeId();
RPTDESIGNER_CORE_API ID_OBJECTLong* GetTableOfContentsId();

// Payload of a node of the document property tree.
class RPTDESIGNER_CORE_API CMOPInfo {
 public:
  CMOPInfo(const CString& name, const ID_OBJECTLong& id, int selected, int exclusive)
      : m_sName(name), m_id(id), m_nSelected(selected), m_nExclusive(exclusive) {}

  const CString& GetName() const { return m_sName; }
  ID_OBJECTLong* GetId() { return &m_id; }
  int GetSelected() const { return m_nSelected; }
  void SetSelected(int selected) { m_nSelected = selected; }
  int GetExclusive() const { return m_nExclusive; }

 private:
  CString m_sName;
  ID_OBJECTLong m_id;
  int m_nSelected = 0;
  int m_nExclusive = 0;
};

using CMOPTree = CMTree<CMOPInfo>;
using CMOPNode = CMTreeNode<CMOPInfo>;

// The designer's own property node over a node of the document property
// tree; the wrapper of the root owns the tree.
class RPTDESIGNER_CORE_API CJXRDocModelObjectProperty : public CJXRModelObjectProperty {
 public:
  CJXRDocModelObjectProperty(CMOPNode* node, std::unique_ptr<CMOPTree> tree);
  ~CJXRDocModelObjectProperty() override;

  CJXRModelObjectProperty* GetFirstChild() override;
  CJXRModelObjectProperty* GetNextChild() override;
  HICON GetIcon() override;
  HICON GetSelectedIcon() override { return nullptr; }
  CString GetName() override { return m_pNode->GetData().GetName(); }
  ID_OBJECT* GetId() override { return m_pNode->GetData().GetId(); }
  void Select() override { m_pNode->GetData().SetSelected(1); }
  void Deselect() override { m_pNode->GetData().SetSelected(0); }
  BOOL IsLeaf() override { return m_pNode->GetChildCount() == 0; }
  BOOL IsSpecialNode() override { return FALSE; }
  BOOL IsExclusiveOption() override { return m_pNode->GetData().GetExclusive(); }
  BOOL IsSelected() override { return m_pNode->GetData().GetSelected(); }
  void Release() override { delete this; }

 private:
  CMOPNode* m_pNode;
  std::unique_ptr<CMOPTree> m_pTree;
  std::vector<std::unique_ptr<CJXRDocModelObjectProperty>> m_children;
  int m_nCursor = -1;
};

// A new document property tree, the preferred export format checked.
RPTDESIGNER_CORE_API PropertyPtr CreateDocPropertyTree();
// The option tree of a new document element.
RPTDESIGNER_CORE_API std::unique_ptr<CQueryTree> BuildDocOptionTree();
RPTDESIGNER_CORE_API int TreeHasTableOfContents(const CQueryTree* tree);
RPTDESIGNER_CORE_API int GetTreeOutputType(const CQueryTree* tree);
RPTDESIGNER_CORE_API void SetTreeOutputType(CQueryTree* tree, int type);

namespace pm::rptdesigner {
void ResetFixedIds();
}
