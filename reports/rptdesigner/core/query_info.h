#pragma once
// The payload of a query-tree node, the step of a property path, and the
// operations between property trees and query trees.
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/mtree.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "rptdesigner_core_export.h"

class RPTDESIGNER_CORE_API CQueryInfo {
 public:
  CQueryInfo() = default;
  // Copies the name, the flag and the id; takes over the format.
  CQueryInfo(const CString& name, const ID_OBJECT* id, std::unique_ptr<CJXRFormat> format,
             int included = 1);
  // Copies name and flag and makes copies of the id and the format.
  CQueryInfo(const CQueryInfo& other);
  CQueryInfo& operator=(const CQueryInfo& other);

  const CString& GetName() const { return m_sName; }
  ID_OBJECT* GetId() const { return m_pId.get(); }
  void SetName(const CString& name) { m_sName = name; }
  // Holds a copy of the id from now on.
  void SetId(const ID_OBJECT* id) { m_pId = CloneId(id); }
  int GetIncluded() const { return m_nIncluded; }
  void SetIncluded(int included) { m_nIncluded = included; }
  CJXRFormat* GetFormat() const { return m_pFormat.get(); }
  // Takes over the format; the one held before is deleted.
  void SetFormat(std::unique_ptr<CJXRFormat> format) { m_pFormat = std::move(format); }

 private:
  CString m_sName;
  IdPtr m_pId;
  int m_nIncluded = 1;
  std::unique_ptr<CJXRFormat> m_pFormat;
};

using CQueryTree = CMTree<CQueryInfo>;
using CQueryNode = CMTreeNode<CQueryInfo>;

// One step of a property path: the node's name, flag 0 for a special node.
struct CInfoPath {
  CString m_sName;
  int m_nFlag = 1;
};

// The query tree of the nodes selected below a property node; null when
// nothing below it was taken. The property tree is not changed.
RPTDESIGNER_CORE_API std::unique_ptr<CQueryTree> BuildQueryTree(CJXRModelObjectProperty* node);

// Follows a property path (ids innermost first, the root last and not
// compared) from the root: each step moves to the first child with an equal
// id; a step without one leaves the position where it is.
RPTDESIGNER_CORE_API CQueryNode* FollowPath(CQueryNode* root, const CArray<ID_OBJECT*>& ids);
