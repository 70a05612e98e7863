/*
 * Builds two trees for the document element: the property tree the user checks options in, and the
 * option tree that records the options a document element has. Nodes are recognised by the fixed
 * ids rather than by their translated names, so the id getters are the link between building a
 * tree and querying it. Both trees have the same shape, with the table of contents and the export
 * node under the root and the output types under the export node. The option tree holds just one
 * output type, which SetTreeOutputType rewrites in place. The preferred export format from the
 * preferences decides the initial type in both.
 */
#include "reports/rptdesigner/core/doc_property_tree.h"

#include <array>

#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/preferences.h"

using pm::rptdesigner::LoadDesignerString;
namespace ids = pm::rptdesigner;

namespace {

// The position here is the index the getters below pass to FixedId, so reordering this list
// without changing them would hand out wrong ids.
constexpr std::array<std::int32_t, 7> kFixed = {
    JXR_DOCUMENT_ID, JXR_DOC_PROPERTIES_ID, JXR_EXPORT_AS_ID,        JXR_HTML_TYPE_ID,
    JXR_RTF_TYPE_ID, JXR_TEXT_TYPE_ID,      JXR_TABLE_OF_CONTENTS_ID};

// Never destroyed: emptied by ResetDesignerState, also at the library's unload.
std::array<std::unique_ptr<ID_OBJECTLong>, 7>& Fixed() {
  static auto* fixed = new std::array<std::unique_ptr<ID_OBJECTLong>, 7>;
  return *fixed;
}

// Makes the id on the first request and returns the same object afterwards; the slot keeps
// ownership, so callers must not delete it.
ID_OBJECTLong* FixedId(std::size_t i) {
  auto& slot = Fixed()[i];
  if (!slot) slot = std::make_unique<ID_OBJECTLong>(kFixed[i]);
  return slot.get();
}

// The output type's node name, string and id; type 1 for anything unknown.
struct OutputType {
  int type;
  UINT name;
  std::int32_t id;
};
constexpr OutputType kTypes[] = {{1, ids::IDS_HTML, JXR_HTML_TYPE_ID},
                                 {2, ids::IDS_RTF, JXR_RTF_TYPE_ID},
                                 {3, ids::IDS_TEXT, JXR_TEXT_TYPE_ID}};

// Returns null for an unknown type, which lets BuildDocOptionTree fall back to the first entry
// while SetTreeOutputType leaves its tree alone.
const OutputType* FindType(int type) {
  for (const auto& t : kTypes) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

// Looks at direct children only and compares ids by value; children without an id are skipped.
const CQueryNode* ChildWithId(const CQueryNode* node, const ID_OBJECT& id) {
  if (node == nullptr) return nullptr;
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const ID_OBJECT* child = node->GetChild(i)->GetData().GetId();
    if (child != nullptr && id == *child) return node->GetChild(i);
  }
  return nullptr;
}

}  // namespace

ID_OBJECTLong* GetDocumentId() { return FixedId(0); }
ID_OBJECTLong* GetDocPropertiesId() { return FixedId(1); }
ID_OBJECTLong* GetExportAsId() { return FixedId(2); }
ID_OBJECTLong* GetHtmlTypeId() { return FixedId(3); }
ID_OBJECTLong* GetRtfTypeId() { return FixedId(4); }
ID_OBJECTLong* GetTextTypeId() { return FixedId(5); }
ID_OBJECTLong* GetTableOfContentsId() { return FixedId(6); }

// Pointers obtained from the getters dangle after this call. The slots are left null, so the next
// getter call makes a fresh id.
void pm::rptdesigner::ResetFixedIds() {
  for (auto& slot : Fixed()) slot.reset();
}

CJXRDocModelObjectProperty::CJXRDocModelObjectProperty(CMOPNode* node,
                                                       std::unique_ptr<CMOPTree> tree)
    : m_pNode(node), m_pTree(std::move(tree)) {}

CJXRDocModelObjectProperty::~CJXRDocModelObjectProperty() = default;

// Wraps the child nodes on the first call only, while the cursor is still -1; later calls just
// rewind and return the same wrappers. The child wrappers get no tree, so the root wrapper must
// outlive their use.
CJXRModelObjectProperty* CJXRDocModelObjectProperty::GetFirstChild() {
  if (m_nCursor == -1 && !IsLeaf()) {
    for (std::size_t i = 0; i < m_pNode->GetChildCount(); ++i) {
      m_children.push_back(
          std::make_unique<CJXRDocModelObjectProperty>(m_pNode->GetChild(i), nullptr));
    }
  }
  m_nCursor = 0;
  if (m_children.empty()) return nullptr;
  m_nCursor = 1;
  return m_children.front().get();
}

// Returns null until GetFirstChild has run. With three children, GetFirstChild leaves the cursor
// at 1, the next two calls return children 1 and 2, and at cursor 3 the result is null.
CJXRModelObjectProperty* CJXRDocModelObjectProperty::GetNextChild() {
  if (m_nCursor < 0 || static_cast<std::size_t>(m_nCursor) >= m_children.size()) return nullptr;
  return m_children[static_cast<std::size_t>(m_nCursor++)].get();
}

HICON CJXRDocModelObjectProperty::GetIcon() {
  const ID_OBJECT& id = *GetId();
  if (id == *GetDocPropertiesId()) return ids::LoadDesignerIcon(ids::IDI_DOC_PROPERTIES);
  if (id == *GetExportAsId()) return ids::LoadDesignerIcon(ids::IDI_EXPORT_AS);
  return nullptr;
}

PropertyPtr CreateDocPropertyTree() {
  const int p = GetJXRPreferences()->GetPreferredExportFormat();
  auto tree = std::make_unique<CMOPTree>();
  CMOPNode* root = tree->AddNode(
      CMOPInfo(LoadDesignerString(ids::IDS_DOC_PROPERTIES), *GetDocPropertiesId(), 0, 0));
  tree->AddNode(
      CMOPInfo(LoadDesignerString(ids::IDS_TABLE_OF_CONTENTS), *GetTableOfContentsId(), 1, 0),
      root);
  CMOPNode* exportAs =
      tree->AddNode(CMOPInfo(LoadDesignerString(ids::IDS_EXPORT_AS), *GetExportAsId(), 1, 1), root);
  for (const auto& t : kTypes) {
    // The last two arguments are the selected and exclusive flags. With a preferred format of 2
    // only the RTF node is selected.
    tree->AddNode(CMOPInfo(LoadDesignerString(t.name), ID_OBJECTLong(t.id), p == t.type ? 1 : 0, 1),
                  exportAs);
  }
  // Fetched before the tree is moved from, since the order in which call arguments are evaluated
  // is not fixed.
  CMOPNode* top = tree->GetRoot();
  return PropertyPtr(new CJXRDocModelObjectProperty(top, std::move(tree)));
}

std::unique_ptr<CQueryTree> BuildDocOptionTree() {
  const OutputType* type = FindType(GetJXRPreferences()->GetPreferredExportFormat());
  if (type == nullptr) type = &kTypes[0];
  auto tree = std::make_unique<CQueryTree>();
  CQueryNode* root = tree->AddNode(
      CQueryInfo(LoadDesignerString(ids::IDS_DOC_PROPERTIES), GetDocPropertiesId(), nullptr, 1));
  tree->AddNode(CQueryInfo(LoadDesignerString(ids::IDS_TABLE_OF_CONTENTS), GetTableOfContentsId(),
                           nullptr, 1),
                root);
  CQueryNode* exportAs = tree->AddNode(
      CQueryInfo(LoadDesignerString(ids::IDS_EXPORT_AS), GetExportAsId(), nullptr, 1), root);
  const ID_OBJECTLong typeId(type->id);
  tree->AddNode(CQueryInfo(LoadDesignerString(type->name), &typeId, nullptr, 1), exportAs);
  return tree;
}

int TreeHasTableOfContents(const CQueryTree* tree) {
  if (tree == nullptr) return 0;
  return ChildWithId(tree->GetRoot(), *GetTableOfContentsId()) != nullptr ? 1 : 0;
}

// Falls back to 1, HTML, when the tree, the export node, its child or a known id is absent. Only
// the first child of the export node counts.
int GetTreeOutputType(const CQueryTree* tree) {
  if (tree == nullptr) return 1;
  const CQueryNode* exportAs = ChildWithId(tree->GetRoot(), *GetExportAsId());
  if (exportAs == nullptr || exportAs->GetChildCount() == 0) return 1;
  const ID_OBJECT* id = exportAs->GetChild(0)->GetData().GetId();
  if (id == nullptr) return 1;
  for (const auto& t : kTypes) {
    if (*id == ID_OBJECTLong(t.id)) return t.type;
  }
  return 1;
}

// Changes name and id together so that the shown text and the type GetTreeOutputType reports stay
// in step. An unknown type or a tree without an export child is left as it is.
void SetTreeOutputType(CQueryTree* tree, int type) {
  const OutputType* t = FindType(type);
  if (tree == nullptr || t == nullptr) return;
  const CQueryNode* exportAs = ChildWithId(tree->GetRoot(), *GetExportAsId());
  if (exportAs == nullptr || exportAs->GetChildCount() == 0) return;
  CQueryInfo& child = exportAs->GetChild(0)->GetData();
  child.SetName(LoadDesignerString(t->name));
  const ID_OBJECTLong id(t->id);
  child.SetId(&id);
}
