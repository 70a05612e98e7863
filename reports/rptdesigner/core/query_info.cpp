/*
 * Turns the selection in a property tree into a query tree and applies a query tree back to a
 * property tree. BuildQueryTree gives each taken node its own copy of the id and a format of its
 * own, so the result does not lean on the property tree's ids. ApplyQueryTree and FollowPath then
 * find nodes by comparing ids by value, not by name or position.
 */
#include "reports/rptdesigner/core/query_info.h"

#include <utility>

CQueryInfo::CQueryInfo(const CString& name, const ID_OBJECT* id, std::unique_ptr<CJXRFormat> format,
                       int included)
    : m_sName(name), m_pId(CloneId(id)), m_nIncluded(included), m_pFormat(std::move(format)) {}

CQueryInfo::CQueryInfo(const CQueryInfo& other)
    : m_sName(other.m_sName),
      m_pId(CloneId(other.m_pId.get())),
      m_nIncluded(other.m_nIncluded),
      m_pFormat(other.m_pFormat ? other.m_pFormat->Clone() : nullptr) {}

CQueryInfo& CQueryInfo::operator=(const CQueryInfo& other) {
  if (this == &other) return *this;
  m_sName = other.m_sName;
  m_nIncluded = other.m_nIncluded;
  m_pId = CloneId(other.m_pId.get());
  m_pFormat = other.m_pFormat ? other.m_pFormat->Clone() : nullptr;
  return *this;
}

namespace {

// Looks at direct children only; that is enough because BuildQueryTree has already settled their
// flags from the levels below.
bool AnyChildIncluded(const CQueryNode& node) {
  for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
    if (node.GetChild(i)->GetData().GetIncluded() != 0) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<CQueryTree> BuildQueryTree(CJXRModelObjectProperty* node) {
  if (node == nullptr) return nullptr;
  const CString name = node->GetName();
  std::unique_ptr<CQueryTree> tree;
  // Makes the root when the first child is taken, so a node with nothing taken below it yields
  // null. The flag counts only at that creation: a special child that comes first makes the root
  // with 0, a later group leaves it at 0, and a later leaf raises it to 1.
  auto root = [&](int included) -> CQueryNode* {
    if (!tree) {
      tree = std::make_unique<CQueryTree>();
      tree->AddNode(
          CQueryInfo(name, node->GetId(), std::make_unique<CJXRTabFormat>(name), included));
    }
    return tree->GetRoot();
  };
  // Hangs the root of a sub-tree under our root.
  auto attach = [&](std::unique_ptr<CQueryTree> sub, int included) {
    CQueryNode* parent = root(included);
    tree->AddSubtree(sub->DetachRoot(), parent);
  };
  for (CJXRModelObjectProperty* child = node->GetFirstChild(); child != nullptr;
       child = node->GetNextChild()) {
    if (!child->IsSelected()) continue;
    if (child->IsSpecialNode()) {
      std::unique_ptr<CQueryTree> sub = BuildQueryTree(child);
      if (!sub) continue;
      sub->GetRoot()->GetData().SetIncluded(0);
      attach(std::move(sub), 0);
    } else if (child->IsLeaf()) {
      CQueryNode* parent = root(1);
      const CString childName = child->GetName();
      tree->AddNode(
          CQueryInfo(childName, child->GetId(), std::make_unique<CJXRColFormat>(childName), 1),
          parent);
      parent->GetData().SetIncluded(1);
    } else {
      std::unique_ptr<CQueryTree> sub = BuildQueryTree(child);
      if (!sub) continue;
      // A group whose children all carry flag 0, such as one with only special sub-trees below it,
      // is not included itself.
      if (!AnyChildIncluded(*sub->GetRoot())) sub->GetRoot()->GetData().SetIncluded(0);
      attach(std::move(sub), 1);
    }
  }
  return tree;
}

void CJXRReportRunner::ApplyQueryTree(const CQueryNode* query, CJXRModelObjectProperty* property) {
  if (query == nullptr || property == nullptr) return;
  property->Select();
  for (CJXRModelObjectProperty* child = property->GetFirstChild(); child != nullptr;
       child = property->GetNextChild()) {
    // Clears the old choice first, so that the children selected below are the ones the query
    // names.
    child->Deselect();
  }
  for (std::size_t i = 0; i < query->GetChildCount(); ++i) {
    const CQueryNode* q = query->GetChild(i);
    const ID_OBJECT* qid = q->GetData().GetId();
    if (qid == nullptr) continue;
    CJXRModelObjectProperty* match = nullptr;
    for (CJXRModelObjectProperty* child = property->GetFirstChild(); child != nullptr;
         child = property->GetNextChild()) {
      const ID_OBJECT* id = child->GetId();
      if (id != nullptr && *qid == *id) {
        match = child;
        break;
      }
    }
    if (match == nullptr) continue;
    // The recursive call selects the match and resets its children; a query node without children
    // gets its match selected with no reset below it.
    if (q->GetChildCount() > 0) {
      ApplyQueryTree(q, match);
    } else {
      match->Select();
    }
  }
}

CQueryNode* FollowPath(CQueryNode* root, const CArray<ID_OBJECT*>& ids) {
  CQueryNode* at = root;
  if (at == nullptr) return nullptr;
  // With the ids leaf, group, root the size is 3, so steps 1 and 0 look up the group and then the
  // leaf. With one id or none the loop does not run and the root is returned.
  for (int step = ids.GetSize() - 2; step >= 0; --step) {
    const ID_OBJECT* id = ids[static_cast<std::size_t>(step)];
    if (id == nullptr) continue;
    for (std::size_t i = 0; i < at->GetChildCount(); ++i) {
      const ID_OBJECT* childId = at->GetChild(i)->GetData().GetId();
      if (childId != nullptr && *childId == *id) {
        at = at->GetChild(i);
        break;
      }
    }
  }
  return at;
}
