/*
 * Changes to elements go to the template first, and the list entries and the sheet are then
 * brought in line with it. Adding an element, moving a node and updating a query redraw one
 * element through RedisplayElement, while moving an element rebuilds the whole list.
 * DisplayElement finds an element's entries by counting element entries, so the list has to keep
 * the template's order. List and sheet are borrowed pointers set by Init, and either may be null.
 */
#include "reports/rptdesigner/core/layout_manager.h"

#include "reports/rptdesigner/core/doc_property_tree.h"

CJXRLayoutList::~CJXRLayoutList() = default;
CJXRPropertySheet::~CJXRPropertySheet() = default;

namespace {

CJXRModelObjectInterface* Interface() { return GetJXRReportRunner()->GetInterface(); }

// Without a model interface no path counts as a picture.
BOOL IsPicture(CIdPath* path) {
  CJXRModelObjectInterface* mo = Interface();
  return mo != nullptr && mo->IsPicturePath(path);
}

// An id of another class, or a null id, fails the cast and is not the document's.
bool IsDocumentId(const ID_OBJECT* id) {
  const auto* v = dynamic_cast<const ID_OBJECTLong*>(id);
  return v != nullptr && v->GetValue() == JXR_DOCUMENT_ID;
}

}  // namespace

// Never destroyed: cleared by ResetDesignerState, also at the library's unload.
CJXRLayoutManager& CJXRLayoutManager::Instance() {
  static auto* instance = new CJXRLayoutManager;
  return *instance;
}

void CJXRLayoutManager::Init(CJXRLayoutList* list, CJXRPropertySheet* sheet) {
  m_pList = list;
  m_pSheet = sheet;
}

void CJXRLayoutManager::Clear() {
  m_pList = nullptr;
  m_pSheet = nullptr;
}

void CJXRLayoutManager::SetRedraw(BOOL redraw) {
  if (m_pList != nullptr) m_pList->SetRedraw(redraw);
}

// A null path asks about the element itself, any other path about a node in it. The picture test
// comes first, so a picture is reported as such even where the index or the leaf test would give
// another kind.
int CJXRLayoutManager::GetElementKind(int index, const CIdPath* path) const {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  if (e == nullptr) return JXR_KIND_NONE;
  if (path == nullptr) {
    CIdPath own;
    own.Add(e->GetId());
    if (IsPicture(&own)) return JXR_KIND_PICTURE;
    return index == 0 ? JXR_KIND_DOCUMENT : JXR_KIND_SECTION;
  }
  if (IsPicture(const_cast<CIdPath*>(path))) return JXR_KIND_PICTURE;
  if (e->IsLeafPath(path)) return index == 0 ? JXR_KIND_DOC_LEAF : JXR_KIND_COLUMN;
  return index == 0 ? JXR_KIND_DOC_NODE : JXR_KIND_TABLE;
}

// An index without an element gives the end marker's id instead of null.
const ID_OBJECT* CJXRLayoutManager::GetElementId(int index) const {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  return e != nullptr ? e->GetId() : &GetEndMarkerId();
}

CQueryTree* CJXRLayoutManager::GetElementTree(int index) const {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  return e != nullptr ? e->GetTree() : nullptr;
}

CJXRFormat* CJXRLayoutManager::GetFormat(int index, const CIdPath* path) const {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  if (e == nullptr) return nullptr;
  return path == nullptr ? e->GetFormat() : e->GetColumnFormat(path);
}

// For the document id the name is not used; the index comes from the template, which decides where
// the new element goes.
int CJXRLayoutManager::AddElement(const ID_OBJECT& id, const CString& name) {
  CJXRTemplate* t = GetJXRTemplate();
  const int index = IsDocumentId(&id) ? t->AddDocumentElement() : t->AddSection(id, name);
  RedisplayElement(index);
  return index;
}

void CJXRLayoutManager::ShowProperties(int index, const CIdPath* path) {
  if (m_pSheet != nullptr && m_pSheet->HasWindow()) m_pSheet->ShowElement(index, path);
}

void CJXRLayoutManager::MoveElement(int from, int to) {
  // Moving one element shifts the indexes of those between the two places, so single entries
  // cannot be patched. On the emptied list DisplayElement finds no entry for index i and appends,
  // which gives the template's order again.
  CJXRTemplate* t = GetJXRTemplate();
  t->MoveElement(from, to);
  if (m_pList == nullptr) return;
  SetRedraw(FALSE);
  m_pList->RemoveAllEntries();
  for (int i = 0; i < t->GetElementCount(); ++i) DisplayElement(i);
  SetRedraw(TRUE);
}

void CJXRLayoutManager::MoveNode(int index, const CIdPath* path, const CIdPath* target) {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  if (e == nullptr) return;
  e->MoveNode(path, target);
  RedisplayElement(index);
}

// Redraw is switched here and not in DisplayElement, so that MoveElement can draw many elements
// inside a single off and on pair.
void CJXRLayoutManager::RedisplayElement(int index) {
  SetRedraw(FALSE);
  DisplayElement(index);
  SetRedraw(TRUE);
}

void CJXRLayoutManager::UpdateQuery(int index, CIdPath*& path, const CStepPath* steps,
                                    BOOL noRedisplay) {
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  if (e == nullptr) return;
  const ID_OBJECT* before = path != nullptr && path->GetSize() > 0 ? path->GetAt(0) : nullptr;
  e->AddPath(path, steps);
  if (!noRedisplay) RedisplayElement(index);
  if (steps != nullptr) return;
  const ID_OBJECT* after = path != nullptr && path->GetSize() > 0 ? path->GetAt(0) : nullptr;
  // Reached only without steps. The sheet moves when the first id of the path differs by value
  // from the one before the update, or when either is missing.
  if (after == nullptr || before == nullptr || !(*after == *before)) ShowProperties(index, path);
}

void CJXRLayoutManager::DeleteEntry(int index, CIdPath*& path) {
  CJXRTemplate* t = GetJXRTemplate();
  if (path != nullptr) {
    // The sheet hears of the node before the template removes it, while the path still names
    // something.
    if (m_pSheet != nullptr && m_pSheet->HasWindow()) m_pSheet->DropNode(path);
    t->RemovePath(index, path);
    ShowProperties(index, path);
    return;
  }
  // With no path the whole element goes and the sheet turns to the one before it. Neither branch
  // removes list entries.
  t->RemoveElement(index);
  ShowProperties(index - 1, nullptr);
}

// Replaces entries in place. With entry kinds 1, 2, 3, 4, 5 and index 1, the second element entry
// is at position 3; positions 3 and 4 are removed and the new entries start at 3. When there is no
// such entry, the new ones go to the end.
void CJXRLayoutManager::DisplayElement(int index) {
  if (m_pList == nullptr) return;
  CJXRElement* e = GetJXRTemplate()->GetElement(index);
  // The list position of the element: its index-th element entry.
  int position = m_pList->GetEntryCount();
  int seen = 0;
  for (int p = 0; p < m_pList->GetEntryCount(); ++p) {
    const int kind = m_pList->GetEntryKind(p);
    if (kind != JXR_KIND_DOCUMENT && kind != JXR_KIND_SECTION) continue;
    if (seen++ == index) {
      position = p;
      m_pList->RemoveElementEntries(p);
      break;
    }
  }
  // The old entries are gone by now, so an index whose element no longer exists just loses its
  // lines.
  if (e == nullptr || dynamic_cast<const ID_OBJECTLong*>(e->GetId()) == nullptr) return;
  const bool document = IsDocumentId(e->GetId());
  m_pList->InsertEntry(position++, document ? JXR_KIND_DOCUMENT : JXR_KIND_SECTION,
                       e->GetFormat()->GetLabel(), e->GetId(), 1);
  CQueryTree* tree = e->GetTree();
  if (tree == nullptr || tree->GetRoot() == nullptr) return;
  const CQueryNode* root = tree->GetRoot();
  const CQueryInfo& info = root->GetData();
  // A root that is not included hides its whole tree; the element line above stays.
  if (info.GetIncluded() == 0) return;
  CIdPath path;
  path.Add(info.GetId());
  const BOOL picture = IsPicture(&path);
  CString text = info.GetName();
  if (!document && !picture && info.GetFormat() != nullptr) text = info.GetFormat()->GetLabel();
  m_pList->InsertEntry(position++, document ? JXR_KIND_DOC_NODE : JXR_KIND_TABLE, text,
                       info.GetId(), 2);
  InsertChildren(root, position, document, 3, picture, path);
}

// Inserts each parent before its children. The position is a reference, so after a subtree the
// next sibling continues behind its last entry.
void CJXRLayoutManager::InsertChildren(const CQueryNode* node, int& position, bool document,
                                       int level, BOOL picture, CIdPath& path) {
  for (std::size_t c = 0; c < node->GetChildCount(); ++c) {
    const CQueryNode* child = node->GetChild(c);
    const CQueryInfo& info = child->GetData();
    // Skipping a child skips everything under it too.
    if (info.GetIncluded() == 0) continue;
    // Counts children whether included or not, so a node whose children are all left out still
    // shows as a table or document node.
    const bool inner = child->GetChildCount() != 0;
    int kind = 0;
    CString text = info.GetName();
    bool extended = false;
    if (document) {
      kind = inner ? JXR_KIND_DOC_NODE : JXR_KIND_DOC_LEAF;
    } else {
      if (picture) {
        // Paths run innermost first, so a child's id goes in front of its parent's.
        path.insert(path.begin(), info.GetId());
        extended = true;
        picture = IsPicture(&path);
      }
      kind = inner ? JXR_KIND_TABLE : JXR_KIND_COLUMN;
      if (!picture && info.GetFormat() != nullptr) text = info.GetFormat()->GetLabel();
    }
    m_pList->InsertEntry(position++, kind, text, info.GetId(), level);
    if (inner) InsertChildren(child, position, document, level + 1, picture, path);
    // The path object is shared by the whole walk; the id must come off again before the next
    // sibling or the caller uses it.
    if (extended) path.erase(path.begin());
  }
}
