/*
 * Keeps the open report template in memory, edits it, and reads and writes its file. Elements
 * stand in order: index 0 is the document and the later ones are sections, and that index decides
 * which id and format classes a record is read with. Edits such as adding, moving or removing an
 * element clear the saved flag, and a completed Save sets it again. A save builds the file image
 * in memory before it touches the disk, and a load reads the whole file before parsing it. All
 * elements share one tree encoding, which reading a tree also sets, so a template can be written
 * back in the order it was read in.
 */
#include "reports/rptdesigner/core/template.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/binio.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/layout_manager.h"

using pm::rptdesigner::LoadDesignerString;
using pm::rptdesigner::ShowDesignerMessage;

namespace {

constexpr UINT IDS_INVALID_SECTION = 32801;
constexpr UINT IDS_NOT_OPENED = 32870;
constexpr UINT IDS_NOT_SAVED = 32871;

// Shared by all elements. Serialize sets it from a positive encoding argument or from the tree
// kind it reads, and StoreTree obeys it, so a file read in level order is saved in level order
// when the caller passes JXR_ENCODING_KEEP.
int g_treeEncoding = JXR_ENCODING_PREORDER;

CJXRModelObjectInterface* Interface() { return GetJXRReportRunner()->GetInterface(); }

// An empty id of the class element `index` uses: the designer's own for the
// document, the interface's for sections (null without an interface).
IdPtr NewId(int index) {
  if (index == 0) return IdPtr(new ID_OBJECTLong());
  CJXRModelObjectInterface* mo = Interface();
  return IdPtr(mo != nullptr ? mo->CreateId() : nullptr);
}

// The id that closes a tree or a level in the file: the interface's null id for sections, the
// designer's own marker for the document or when there is no interface. Writer and reader must ask
// with the same index, since the reader compares parent ids with it.
const ID_OBJECT& EndMarker(int index) {
  if (index != 0) {
    if (CJXRModelObjectInterface* mo = Interface()) return *mo->GetNullId();
  }
  return GetEndMarkerId();
}

// An id of the document is never invalid; without an interface a section id is not taken as
// invalid either.
bool IsInvalid(const ID_OBJECT& id, int index) {
  if (index == 0) return false;
  CJXRModelObjectInterface* mo = Interface();
  return mo != nullptr && id == *mo->GetInvalidId();
}

// Call it straight after the call that failed: it reads GetLastError, and another call in between
// could replace the code.
void ShowOsError(UINT caption) {
  const std::string text = ErrorText(GetLastError());
  MessageBox(nullptr, text.c_str(), LoadDesignerString(caption).c_str(), MB_ICONINFORMATION);
}

// Kind 0 stands for no format; no body follows it, and ReadFormat stops there.
std::int32_t FormatKindOf(const CJXRFormat* f) { return f != nullptr ? f->GetKind() : 0; }

void StoreFormat(CArchive& ar, CJXRFormat* f) {
  ar.WriteInt(FormatKindOf(f));
  if (f != nullptr) f->Serialize(ar);
}

// A root record has neither parent id nor leaf flag, so LoadTree reads it on its own and not
// through ReadNodeRest.
void StoreRoot(CArchive& ar, CQueryNode* root) {
  CQueryInfo& info = root->GetData();
  info.GetId()->Serialize(ar);
  ar.WriteInt(info.GetIncluded());
  ar.WriteString(info.GetName());
  StoreFormat(ar, info.GetFormat());
}

// The order of the fields is the file format, and ReadNodeRest must follow it. The parent id comes
// first because the loader needs it to place the node, and because the end marker stands in that
// same position.
void StoreNode(CArchive& ar, CQueryNode* node) {
  node->GetParent()->GetData().GetId()->Serialize(ar);
  CQueryInfo& info = node->GetData();
  info.GetId()->Serialize(ar);
  ar.WriteInt(info.GetIncluded());
  ar.WriteString(info.GetName());
  ar.WriteInt(node->GetChildCount() == 0 ? 1 : 0);
  StoreFormat(ar, info.GetFormat());
}

// The format of a record read: kind 0 none; a root's is always a table; a
// node's 3 a table, any other nonzero kind a column.
bool ReadFormat(CArchive& ar, bool root, std::unique_ptr<CJXRFormat>& out) {
  std::int32_t kind = 0;
  if (!ar.ReadInt(kind)) return false;
  if (kind == 0) return true;
  if (root || kind == JXR_FORMAT_TABLE) {
    out = std::make_unique<CJXRTabFormat>();
  } else {
    out = std::make_unique<CJXRColFormat>();
  }
  out->Serialize(ar);
  return ar.ok();
}

// A node of a tree being read. A node dropped for its invalid id keeps a
// placeholder (node null) so that its children's records are read and
// dropped with it.
struct OpenNode {
  CQueryNode* node = nullptr;
  IdPtr placeholder;
  // Needs either node or placeholder to be set; child records are matched to their parent through
  // this id, whether the parent was kept or dropped.
  const ID_OBJECT& id() const { return node != nullptr ? *node->GetData().GetId() : *placeholder; }
};

// The rest of a node record after its parent id; builds the node under the
// parent unless the parent or the node itself is dropped. Answers whether the
// node has children (leaf flag 0) through `open`, empty for a leaf.
bool ReadNodeRest(CArchive& ar, int index, const ID_OBJECT& end, CQueryTree& tree,
                  CQueryNode* parent, OpenNode& open, bool& hasChildren) {
  IdPtr id = NewId(index);
  if (id == nullptr) return false;
  id->Serialize(ar);
  std::int32_t included = 0;
  std::int32_t leaf = 0;
  CString name;
  std::unique_ptr<CJXRFormat> format;
  // The whole record is read before anything is decided about the node, so that a dropped node
  // still leaves the archive at the start of the next record.
  if (!ar.ReadInt(included) || !ar.ReadString(name) || !ar.ReadInt(leaf) ||
      !ReadFormat(ar, false, format)) {
    return false;
  }
  hasChildren = leaf == 0;
  // Children would name the end marker as their parent: no writer makes
  // such a node, so the file is damaged.
  if (hasChildren && *id == end) return false;
  // Dropping a node counts as success. Its children later arrive here with a null parent and are
  // dropped by the same test, down to the last descendant.
  if (parent == nullptr || IsInvalid(*id, index)) {
    open.node = nullptr;
    open.placeholder = std::move(id);
    return true;
  }
  open.node = tree.AddNode(CQueryInfo(name, id.get(), std::move(format), included), parent);
  return true;
}

}  // namespace

int GetCurrentTreeEncoding() { return g_treeEncoding; }
// Stored unchecked; StoreTree writes pre-order for anything other than JXR_ENCODING_LEVEL.
void SetCurrentTreeEncoding(int encoding) { g_treeEncoding = encoding; }

// --- Element ----------------------------------------------------------------

CJXRElement::CJXRElement(const ID_OBJECT* id, std::unique_ptr<CQueryTree> tree,
                         std::unique_ptr<CJXRFormat> format)
    : m_pId(CloneId(id)), m_pTree(std::move(tree)), m_pFormat(std::move(format)) {}

CJXRElement::~CJXRElement() { Destroy(); }

// Afterwards the element has no tree, so IsValid answers false, and it has no id or format to
// serialize.
void CJXRElement::Destroy() {
  m_pTree.reset();
  m_pFormat.reset();
  m_pId.reset();
}

// Walks from the root down, while the path is stored leaf first: with three ids, index 2 is the
// root, 1 the table below it and 0 the leaf. Nodes already present are found by id and reused, and
// only the missing ones are created.
void CJXRElement::AddPath(CIdPath*& ids, const CStepPath* steps) {
  GetJXRTemplate()->SetSaved(0);
  if (steps == nullptr) {
    if (m_pTree != nullptr) RemovePath(ids);
    return;
  }
  const int n = ids->GetSize();
  // Node i takes its name and flag from step i, so a path with fewer steps than ids cannot be
  // built and is ignored, as is an empty one.
  if (n == 0 || steps->GetSize() < n) return;
  // Only a missing tree gets its root from the path. An existing root is used without comparing
  // its id, so the path must belong to this tree.
  if (m_pTree == nullptr) {
    const CInfoPath& s = steps->GetAt(n - 1);
    m_pTree = std::make_unique<CQueryTree>();
    m_pTree->AddNode(CQueryInfo(s.m_sName, ids->GetAt(n - 1),
                                std::make_unique<CJXRTabFormat>(s.m_sName), s.m_nFlag));
  }
  CQueryNode* current = m_pTree->GetRoot();
  for (int i = n - 2; i >= 0; --i) {
    CQueryNode* next = nullptr;
    for (std::size_t c = 0; c < current->GetChildCount(); ++c) {
      if (*current->GetChild(c)->GetData().GetId() == *ids->GetAt(i)) {
        next = current->GetChild(c);
        break;
      }
    }
    if (next == nullptr) {
      const CInfoPath& s = steps->GetAt(i);
      std::unique_ptr<CJXRFormat> format;
      // Index 0 is the leaf end of the path and becomes a column; the nodes above it become
      // tables.
      if (i == 0) {
        format = std::make_unique<CJXRColFormat>(s.m_sName);
      } else {
        format = std::make_unique<CJXRTabFormat>(s.m_sName);
      }
      next = m_pTree->AddNode(CQueryInfo(s.m_sName, ids->GetAt(i), std::move(format), s.m_nFlag),
                              current);
      // A new included child pulls its direct parent in with it. A child that was already there
      // changes no flag.
      if (s.m_nFlag != 0) current->GetData().SetIncluded(1);
    }
    current = next;
  }
}

// Deletes the node, then climbs and deletes each parent left without an included child, dropping
// the first id of the path at every step. For a path of leaf, table and root, where the leaf was
// the table's only included child and the root has another, leaf and table both go and the path
// holds just the root.
void CJXRElement::RemovePath(CIdPath*& ids) {
  if (ids == nullptr || m_pTree == nullptr) return;
  // Deletes the caller's array together with the tree and nulls the caller's pointer, so that no
  // dangling one is left behind.
  auto dropTree = [&] {
    m_pTree.reset();
    delete ids;
    ids = nullptr;
  };
  const int n = ids->GetSize();
  // A path that is empty or names only the root takes the whole tree.
  if (n <= 1) {
    dropTree();
    return;
  }
  CQueryNode* node = m_pTree->GetRoot();
  for (int i = n - 2; i >= 0 && node != nullptr; --i) {
    CQueryNode* next = nullptr;
    for (std::size_t c = 0; c < node->GetChildCount(); ++c) {
      if (*node->GetChild(c)->GetData().GetId() == *ids->GetAt(i)) {
        next = node->GetChild(c);
        break;
      }
    }
    node = next;
  }
  // A path that leads to no node leaves both the tree and the ids as they were.
  if (node == nullptr) return;
  // Must be fetched before the delete, which destroys the node.
  CQueryNode* parent = node->GetParent();
  m_pTree->DeleteSubtree(node);
  ids->erase(ids->begin());
  // Children with included flag 0 do not hold a table in place: if only such children remain, they
  // go with it.
  while (CountIncludedChildren(parent) == 0) {
    if (parent == m_pTree->GetRoot()) {
      dropTree();
      return;
    }
    CQueryNode* up = parent->GetParent();
    m_pTree->DeleteSubtree(parent);
    ids->erase(ids->begin());
    parent = up;
  }
}

// Works among siblings only: the first id of beforeIds is looked up under the node's own parent.
// When it is not found there, the node goes to the end, just as with null.
bool CJXRElement::MoveNode(const CIdPath* ids, const CIdPath* beforeIds) {
  if (m_pTree == nullptr || ids == nullptr) return false;
  CQueryNode* node = FollowPath(m_pTree->GetRoot(), *ids);
  if (node == nullptr || node->GetParent() == nullptr) return false;
  GetJXRTemplate()->SetSaved(0);
  CQueryNode* parent = node->GetParent();
  const std::size_t count = parent->GetChildCount();
  std::size_t i = 0;
  while (i < count && parent->GetChild(i) != node) ++i;
  std::size_t k = count;
  if (beforeIds != nullptr && beforeIds->GetSize() > 0) {
    for (std::size_t c = 0; c < count; ++c) {
      if (*parent->GetChild(c)->GetData().GetId() == *beforeIds->GetAt(0)) {
        k = c;
        break;
      }
    }
  }
  if (k != i) {
    std::unique_ptr<CQueryNode> taken = parent->DetachChild(node);
    if (k == count) {
      parent->AddChild(std::move(taken));
    } else {
      // k was counted with the node still in place, so a target behind it has moved down by one.
      // In A B C D, moving A (i = 0) before D (k = 3) inserts at 2 and gives B C A D; moving D (i
      // = 3) before B (k = 1) inserts at 1 and gives A D B C.
      parent->InsertChild(k < i ? k : k - 1, std::move(taken));
    }
  }
  return true;
}

CJXRFormat* CJXRElement::GetColumnFormat(const CIdPath* ids) {
  if (m_pTree == nullptr || ids == nullptr) return nullptr;
  CQueryNode* node = FollowPath(m_pTree->GetRoot(), *ids);
  if (node == nullptr) return nullptr;
  CQueryInfo& info = node->GetData();
  // A childless node without a format gets a column format under its own name on first request. A
  // node with children is left as it is and may answer null.
  if (info.GetFormat() == nullptr && node->GetChildCount() == 0) {
    info.SetFormat(std::make_unique<CJXRColFormat>(info.GetName()));
  }
  return info.GetFormat();
}

// Goes by the children a node has now, not by its format; a path that leads nowhere is no leaf.
BOOL CJXRElement::IsLeafPath(const CIdPath* ids) const {
  if (m_pTree == nullptr || ids == nullptr) return FALSE;
  const CQueryNode* node = FollowPath(m_pTree->GetRoot(), *ids);
  return node != nullptr && node->GetChildCount() == 0;
}

// Looks at direct children only and not at deeper levels; RemovePath prunes by this count.
int CJXRElement::CountIncludedChildren(const CQueryNode* node) {
  int n = 0;
  for (std::size_t c = 0; c < node->GetChildCount(); ++c) {
    if (node->GetChild(c)->GetData().GetIncluded() != 0) ++n;
  }
  return n;
}

// Covers the element's own format and the format of each tree node that has one.
void CJXRElement::ApplyPreferences(int scope) {
  if (m_pFormat != nullptr) m_pFormat->ApplyPreferences(scope);
  if (m_pTree == nullptr || m_pTree->GetRoot() == nullptr) return;
  std::vector<CQueryNode*> stack{m_pTree->GetRoot()};
  while (!stack.empty()) {
    CQueryNode* node = stack.back();
    stack.pop_back();
    if (CJXRFormat* f = node->GetData().GetFormat()) f->ApplyPreferences(scope);
    for (std::size_t c = node->GetChildCount(); c-- > 0;) stack.push_back(node->GetChild(c));
  }
}

// --- Element file form ---------------------------------------------------------

bool CJXRElement::Serialize(CArchive& ar, int index, int encoding) {
  // A record is id, format, tree kind and then the tree, if there is one. Storing needs id and
  // format to be set. An element without a tree is written with JXR_TREE_NONE and comes back as
  // one for which IsValid is false.
  if (ar.IsStoring()) {
    m_pId->Serialize(ar);
    m_pFormat->Serialize(ar);
    if (m_pTree == nullptr || m_pTree->GetRoot() == nullptr) {
      ar.WriteInt(JXR_TREE_NONE);
      return ar.ok();
    }
    if (encoding > 0) g_treeEncoding = encoding;
    return StoreTree(ar, index);
  }
  // The record does not say which classes it uses: index alone selects them, so an element must be
  // read with the position it was written at. A section cannot be read without an interface, since
  // NewId then gives null.
  m_pId = NewId(index);
  if (m_pId == nullptr) return false;
  m_pId->Serialize(ar);
  if (index == 0) {
    m_pFormat = std::make_unique<CJXRDocFormat>();
  } else {
    m_pFormat = std::make_unique<CJXRRepFormat>();
  }
  m_pFormat->Serialize(ar);
  std::int32_t kind = 0;
  if (!ar.ReadInt(kind)) return false;
  // Any other kind, JXR_TREE_NONE among them, ends the record here: the read succeeds and the
  // element stays without a tree.
  if (kind != JXR_TREE_LEVEL && kind != JXR_TREE_PREORDER) return true;
  g_treeEncoding = kind == JXR_TREE_LEVEL ? JXR_ENCODING_LEVEL : JXR_ENCODING_PREORDER;
  return LoadTree(ar, index, kind);
}

// For a root R with children A and B, where A has a child C, and with | as the end marker, level
// order gives R | A B | C | and pre-order gives R | A C B |. Each node record carries its parent's
// id, which is what lets LoadTree rebuild the shape from either sequence.
bool CJXRElement::StoreTree(CArchive& ar, int index) {
  const ID_OBJECT& end = EndMarker(index);
  CQueryNode* root = m_pTree->GetRoot();
  if (g_treeEncoding == JXR_ENCODING_LEVEL) {
    ar.WriteInt(JXR_TREE_LEVEL);
    StoreRoot(ar, root);
    const_cast<ID_OBJECT&>(end).Serialize(ar);
    std::vector<CQueryNode*> level;
    for (std::size_t c = 0; c < root->GetChildCount(); ++c) level.push_back(root->GetChild(c));
    for (;;) {
      std::vector<CQueryNode*> next;
      for (CQueryNode* node : level) {
        StoreNode(ar, node);
        for (std::size_t c = 0; c < node->GetChildCount(); ++c) next.push_back(node->GetChild(c));
      }
      const_cast<ID_OBJECT&>(end).Serialize(ar);
      // Tested only after the marker is out, so a root without children still gets an empty level,
      // which LoadTree expects because it reads at least one.
      if (next.empty()) break;
      level = std::move(next);
    }
    return ar.ok();
  }
  ar.WriteInt(JXR_TREE_PREORDER);
  StoreRoot(ar, root);
  const_cast<ID_OBJECT&>(end).Serialize(ar);
  // Depth first without recursion: children are pushed in reverse order.
  std::vector<CQueryNode*> stack;
  for (std::size_t c = root->GetChildCount(); c-- > 0;) stack.push_back(root->GetChild(c));
  while (!stack.empty()) {
    CQueryNode* node = stack.back();
    stack.pop_back();
    StoreNode(ar, node);
    for (std::size_t c = node->GetChildCount(); c-- > 0;) stack.push_back(node->GetChild(c));
  }
  const_cast<ID_OBJECT&>(end).Serialize(ar);
  return ar.ok();
}

// Builds the tree aside and hands it to m_pTree at the very end, so a record that fails halfway
// leaves no partial tree in the element.
bool CJXRElement::LoadTree(CArchive& ar, int index, std::int32_t kind) {
  const ID_OBJECT& end = EndMarker(index);
  auto tree = std::make_unique<CQueryTree>();
  {
    IdPtr id = NewId(index);
    if (id == nullptr) return false;
    id->Serialize(ar);
    std::int32_t included = 0;
    CString name;
    std::unique_ptr<CJXRFormat> format;
    if (!ar.ReadInt(included) || !ar.ReadString(name) || !ReadFormat(ar, true, format)) {
      return false;
    }
    tree->AddNode(CQueryInfo(name, id.get(), std::move(format), included));
    // Read only to step over the marker behind the root; its value is not compared.
    IdPtr marker = NewId(index);
    marker->Serialize(ar);
    if (!ar.ok()) return false;
  }
  IdPtr parentId = NewId(index);
  if (kind == JXR_TREE_LEVEL) {
    std::vector<OpenNode> level(1);
    level[0].node = tree->GetRoot();
    while (!level.empty()) {
      std::vector<OpenNode> next;
      std::size_t found = level.size();
      for (;;) {
        parentId->Serialize(ar);
        if (!ar.ok()) return false;
        if (*parentId == end) break;
        // At the start of a level found stands past the end, which forces a search. Siblings
        // follow one another in the file, so later records reuse the parent found until a
        // different id turns up.
        if (found == level.size() || !(*parentId == level[found].id())) {
          found = 0;
          while (found < level.size() && !(*parentId == level[found].id())) ++found;
          // A parent that is not on the level above: the file is damaged.
          if (found == level.size()) return false;
        }
        OpenNode child;
        bool hasChildren = false;
        if (!ReadNodeRest(ar, index, end, *tree, level[found].node, child, hasChildren))
          return false;
        // Leaves are not kept, since no record can name them as parent. The list therefore runs
        // empty after the last level, and that ends the outer loop.
        if (hasChildren) next.push_back(std::move(child));
      }
      level = std::move(next);
    }
  } else {
    // The open nodes are the current node and its ancestors; a record names
    // one of them as its parent, the end marker none.
    std::vector<OpenNode> open(1);
    open[0].node = tree->GetRoot();
    for (;;) {
      parentId->Serialize(ar);
      if (!ar.ok()) return false;
      std::size_t k = open.size();
      while (k-- > 0 && !(*parentId == open[k].id())) {
      }
      // The search runs from the deepest open node up to the root. When none matches, the last k--
      // has wrapped 0 round to the largest size_t, which is the value tested here; only then may
      // the id be the end marker.
      if (k == static_cast<std::size_t>(-1)) {
        if (*parentId == end) break;
        return false;
      }
      // Closes everything below the parent named: with the root, A and C open, a record that names
      // the root cuts the list back to one entry.
      open.resize(k + 1);
      OpenNode child;
      bool hasChildren = false;
      if (!ReadNodeRest(ar, index, end, *tree, open.back().node, child, hasChildren)) return false;
      if (hasChildren) open.push_back(std::move(child));
    }
  }
  m_pTree = std::move(tree);
  return true;
}

// --- Template -------------------------------------------------------------------

namespace {
// Never destroyed: emptied by ResetDesignerState, also at the library's unload.
std::unique_ptr<CJXRTemplate>& TemplateSlot() {
  static auto* slot = new std::unique_ptr<CJXRTemplate>;
  return *slot;
}
}  // namespace

// Creates an empty template on first use and again after ResetTemplate, so the answer is never
// null; a pointer kept across a reset dangles.
CJXRTemplate* GetJXRTemplate() {
  auto& slot = TemplateSlot();
  if (slot == nullptr) slot = std::make_unique<CJXRTemplate>();
  return slot.get();
}

namespace pm::rptdesigner {
void ResetTemplate() {
  TemplateSlot().reset();
  // Put back too, or the next template would be saved in the order of the last file read.
  g_treeEncoding = JXR_ENCODING_PREORDER;
}
}  // namespace pm::rptdesigner

// Folder, extension and version stay. An emptied template counts as saved.
void CJXRTemplate::Clear() {
  m_elements.clear();
  m_nSaved = 1;
  m_sName.clear();
}

void CJXRTemplate::SetNameAndExtension(const CString& name, const CString& extension) {
  m_sName = name;
  m_sExtension = extension;
}

// Adds no separator after the folder: "/reports/", "T" and "jxr" give "/reports/T.jxr".
CString CJXRTemplate::GetFilePath() const { return m_sFolder + m_sName + "." + m_sExtension; }

CJXRElement* CJXRTemplate::GetElement(int index) const {
  if (index < 0 || index >= GetElementCount()) return nullptr;
  return m_elements[static_cast<std::size_t>(index)].get();
}

namespace {
// Null for a template without elements; the getters below then answer an empty string or 0, and
// SetOutputFolder does nothing.
CJXRDocFormat* DocFormat(const CJXRTemplate& t) {
  CJXRElement* e = t.GetElement(0);
  return e != nullptr ? dynamic_cast<CJXRDocFormat*>(e->GetFormat()) : nullptr;
}
}  // namespace

CString CJXRTemplate::GetOutputFolder() const {
  CJXRDocFormat* doc = DocFormat(*this);
  if (doc == nullptr) return CString();
  // The default is worked out on each call, so it follows a change of the template's name or
  // folder.
  if (doc->IsDefaultOutputFolder()) return m_sFolder + m_sName;
  return doc->GetOutputFolder();
}

void CJXRTemplate::SetOutputFolder(const CString& folder) {
  if (CJXRDocFormat* doc = DocFormat(*this)) doc->SetOutputFolder(folder);
}

int CJXRTemplate::GetMaxColumnWidth() const {
  CJXRDocFormat* doc = DocFormat(*this);
  return doc != nullptr ? doc->GetMaxColumnWidth() : 0;
}

BYTE CJXRTemplate::GetDuplicatesFlag() const {
  CJXRDocFormat* doc = DocFormat(*this);
  return doc != nullptr ? doc->GetExportSettings().m_bDuplicates : 0;
}

int CJXRTemplate::GetOutputType() const {
  CJXRElement* e = GetElement(0);
  return e != nullptr ? GetTreeOutputType(e->GetTree()) : 0;
}

BOOL CJXRTemplate::HasTableOfContents() const {
  CJXRElement* e = GetElement(0);
  return e != nullptr && TreeHasTableOfContents(e->GetTree());
}

void CJXRTemplate::SetOutputType(int type) {
  CJXRElement* e = GetElement(0);
  if (e == nullptr) return;
  SetTreeOutputType(e->GetTree(), type);
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  // The display is refreshed only when the layout manager is ready; the type itself is set in
  // either case.
  if (lm.IsReady()) {
    lm.SetRedraw(FALSE);
    lm.DisplayElement(0);
    lm.SetRedraw(TRUE);
  }
  m_nSaved = 0;
}

// Leaves m_nSaved alone because loading appends through here as well; AddDocumentElement and
// AddSection clear it themselves.
int CJXRTemplate::AppendElement(std::unique_ptr<CJXRElement> element) {
  m_elements.push_back(std::move(element));
  return GetElementCount() - 1;
}

// Has to come before any AddSection: the element is appended, while the rest of the class looks
// for the document at index 0.
int CJXRTemplate::AddDocumentElement() {
  auto format = std::make_unique<CJXRDocFormat>("Document " + m_sName);
  m_nSaved = 0;
  return AppendElement(
      std::make_unique<CJXRElement>(GetDocumentId(), BuildDocOptionTree(), std::move(format)));
}

// Without an interface the section is still appended, but without a tree, so its IsValid is false.
int CJXRTemplate::AddSection(const ID_OBJECT& id, const CString& name) {
  auto format = std::make_unique<CJXRRepFormat>(name);
  std::unique_ptr<CQueryTree> tree;
  if (CJXRModelObjectInterface* mo = Interface()) {
    PropertyPtr property(mo->CreateModelObjectProperty(id));
    tree = BuildQueryTree(property.get());
  }
  m_nSaved = 0;
  return AppendElement(std::make_unique<CJXRElement>(&id, std::move(tree), std::move(format)));
}

void CJXRTemplate::RemoveElement(int index) {
  if (index < 0 || index >= GetElementCount()) return;
  m_elements.erase(m_elements.begin() + index);
  m_nSaved = 0;
}

// to may equal the count, which means the end. With D A B C, moving 1 to 3 gives target 2 and D B
// A C; moving 1 to 4 gives target 3 and D B C A.
void CJXRTemplate::MoveElement(int from, int to) {
  const int count = GetElementCount();
  if (from < 0 || from >= count || to < 0 || to > count) return;
  // Moving down, the element ends just before the one that stood at `to`.
  const int target = to > from ? to - 1 : to;
  std::unique_ptr<CJXRElement> e = std::move(m_elements[static_cast<std::size_t>(from)]);
  m_elements.erase(m_elements.begin() + from);
  m_elements.insert(m_elements.begin() + target, std::move(e));
  m_nSaved = 0;
}

void CJXRTemplate::RemovePath(int index, CIdPath*& ids) {
  if (CJXRElement* e = GetElement(index)) e->RemovePath(ids);
  m_nSaved = 0;
}

void CJXRTemplate::ApplyPreferences(int scope) {
  // For the document only the element's own format takes the preferences, not the formats in its
  // option tree; sections pass them on to their trees.
  if (CJXRElement* e = GetElement(0)) e->GetFormat()->ApplyPreferences(scope);
  for (int i = 1; i < GetElementCount(); ++i)
    m_elements[static_cast<std::size_t>(i)]->ApplyPreferences(scope);
}

// --- Template file ----------------------------------------------------------------

bool CJXRTemplate::SerializeElements(CArchive& ar, int encoding) {
  if (ar.IsStoring()) {
    ar.WriteInt(GetElementCount());
    for (int i = 0; i < GetElementCount(); ++i) {
      if (!m_elements[static_cast<std::size_t>(i)]->Serialize(ar, i, encoding)) return false;
    }
    return ar.ok();
  }
  std::int32_t count = 0;
  if (!ar.ReadInt(count)) return false;
  // Every element takes more than one byte: a larger count is a lie.
  if (count < 0 || static_cast<std::uint64_t>(count) > ar.Remaining()) return false;
  CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
  lm.SetRedraw(FALSE);
  bool shown = false;
  bool ok = true;
  for (std::int32_t j = 0; j < count; ++j) {
    auto element = std::make_unique<CJXRElement>();
    // j is the position in the file, not in m_elements. If section 1 is skipped as invalid,
    // section 2 is still read with index 2 although it is then appended at 1.
    if (!element->Serialize(ar, j, JXR_ENCODING_KEEP)) {
      // Leaves by break and not by return, so that redraw is switched on again below.
      ok = false;
      break;
    }
    // The document always has its option tree: a file whose first element
    // has none is damaged, and its sections would take the document's place.
    if (j == 0 && !element->IsValid()) {
      ok = false;
      break;
    }
    if (element->IsValid()) {
      const int at = AppendElement(std::move(element));
      if (lm.IsReady()) lm.DisplayElement(at);
    } else if (!shown) {
      // One box per load, however many sections are skipped.
      shown = true;
      ShowDesignerMessage(IDS_INVALID_SECTION);
    }
  }
  lm.SetRedraw(TRUE);
  return ok;
}

BOOL CJXRTemplate::Save(int encoding) {
  if (encoding > 0) g_treeEncoding = encoding;
  CArchive ar;
  // The file gets the writer's version, whichever version was loaded; m_nVersion does not change.
  WORD version = JXR_TEMPLATE_VERSION;
  ar.Write(&version, sizeof version);
  const bool built = SerializeElements(ar, encoding);
  // The old file stays until the new one is complete on disk.
  pm::platform::AtomicFile file;
  if (!file.Open(GetFilePath())) {
    ShowOsError(IDS_NOT_SAVED);
    return FALSE;
  }
  pm::platform::BinaryWriter out(file.handle());
  out.WriteBytes(ar.bytes().data(), ar.bytes().size());
  // The order matters: a failed build or flush stops the chain before Commit, so an incomplete
  // file never replaces the old one.
  if (!built || !out.Flush() || !file.Commit()) {
    file.Abandon();
    ShowDesignerMessage(IDS_NOT_SAVED);
    return FALSE;
  }
  // Reached only after the commit, so a failed save leaves the flag as it was.
  m_nSaved = 1;
  return TRUE;
}

namespace {
// The whole file, read into memory; false (with the box shown) when it
// cannot be opened or read.
bool ReadTemplateFile(const std::string& path, std::string& bytes, bool& opened) {
  opened = false;
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowOsError(IDS_NOT_OPENED);
    return false;
  }
  opened = true;
  bool read = false;
  {
    // The inner block ends the archive before the handle it reads from is closed.
    CArchive ar(file, CArchive::load);
    bytes.resize(static_cast<std::size_t>(ar.Remaining()));
    read = ar.Read(bytes.data(), bytes.size());
  }
  CloseHandle(file);
  if (!read) ShowDesignerMessage(IDS_NOT_OPENED);
  return read;
}

bool ReadVersion(CArchive& ar, WORD& version) {
  if (!ar.Read(&version, sizeof version)) return false;
  // Set before any element is read, so the schema is in place for the records that follow the
  // version word.
  ar.SetObjectSchema(version);
  return true;
}
}  // namespace

// Another extension goes to the import. Elements are appended to those already held, so the
// template has to be empty beforehand.
BOOL CJXRTemplate::Load() {
  if (m_sExtension != "jxr") return ImportForeignReports();
  std::string bytes;
  bool opened = false;
  if (!ReadTemplateFile(GetFilePath(), bytes, opened)) return FALSE;
  CArchive ar(bytes.data(), bytes.size());
  if (!ReadVersion(ar, m_nVersion) || !SerializeElements(ar, JXR_ENCODING_KEEP)) {
    ShowDesignerMessage(IDS_NOT_OPENED);
    return FALSE;
  }
  return TRUE;
}

// Parses only the version, the count and the first element, into a local element that ends with
// the call; the elements of this template stay as they are, while m_nVersion takes the version of
// the file read.
BOOL CJXRTemplate::ReadSummary(const CString& fileName, int& outputType, CString& definition) {
  std::string bytes;
  bool opened = false;
  if (!ReadTemplateFile(m_sFolder + fileName, bytes, opened)) return FALSE;
  CArchive ar(bytes.data(), bytes.size());
  std::int32_t count = 0;
  CJXRElement element;
  // The count is read just to reach the document record behind it.
  if (!ReadVersion(ar, m_nVersion) || !ar.ReadInt(count) || !element.Serialize(ar, 0, 0)) {
    ShowDesignerMessage(IDS_NOT_OPENED);
    return FALSE;
  }
  // A document element without an option tree reports no output type.
  outputType = element.GetTree() != nullptr ? GetTreeOutputType(element.GetTree()) : 0;
  if (auto* doc = dynamic_cast<CJXRDocFormat*>(element.GetFormat())) {
    definition = doc->GetDefinition();
  }
  return TRUE;
}
