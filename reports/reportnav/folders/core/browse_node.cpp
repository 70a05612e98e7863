/*
 * Keeps the folder tree of the browser and the flat list of rows that shows its open part. Nodes
 * are linked to parent and siblings and are reference counted, with one reference held by the
 * parent; level and path are derived from the parent and rebuilt on each attachment. Rows() holds
 * the shared row list, which opening, closing, attaching and removing nodes keep in tree order.
 * Renaming() holds the one node that a press or an in-place rename concerns. CreateSystemFolders
 * builds the fixed top of the tree and DestroySystemFolders releases it.
 */
#include "reports/reportnav/folders/core/browse_node.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/repository_nodes.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav {

namespace {

// Case-insensitive order of names in the user's character set.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast matters for letters above 127: toupper is undefined for negative values other than
    // EOF.
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one name is the start of the other, the shorter comes first: Sales before Sales Old.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

SystemFolders& Folders() {
  // Never deleted, so it can still be used while static objects are being destroyed.
  static auto* folders = new SystemFolders();
  return *folders;
}

std::string NodeMenuText(UINT id, const std::string& name) {
  std::string text = LoadBrowserString(id);
  // The search resumes behind the inserted name, so a name that itself contains %1 is not expanded
  // again and cannot keep the loop running.
  for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + name.size()))
    text.replace(at, 2, name);
  return text;
}

// --- construction, links, references ------------------------------------------

CBrowseNode::CBrowseNode(std::string name) : name_(std::move(name)) {}

CBrowseNode::~CBrowseNode() {
  SystemFolders& f = Folders();
  // The shared pointers to system folders must not outlive their node.
  for (CBrowseNode** ref : {&f.root, &f.display, &f.general, &f.globalReports, &f.diagramReports,
                            &f.otherReports, &f.repository, &f.newQueries, &f.logReports})
    if (*ref == this) *ref = nullptr;
  // The row goes while the children are still linked, because RemoveFromList walks them to take
  // their rows too.
  if (flags_ & kNodeShown) RemoveFromList();
  if (Renaming().candidate == this) Renaming().candidate = nullptr;
  if (Rows().root == this) Rows().root = nullptr;
  if (parent_ != nullptr) parent_->Redraw();
  ReleaseChildren();
  if (parent_ != nullptr) Unlink();
}

void CBrowseNode::ReleaseChildren() {
  while (firstChild_ != nullptr) {
    CBrowseNode* child = firstChild_;
    // Unlinked before its release, so a child that someone else still holds lives on without a
    // pointer to this parent.
    child->Unlink();
    child->Release();
  }
}

// Changes links only; the parent's reference stays counted, and the caller has to drop it.
void CBrowseNode::Unlink() {
  if (parent_ == nullptr) return;
  if (prev_ != nullptr)
    prev_->next_ = next_;
  else
    parent_->firstChild_ = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
  parent_ = nullptr;
}

// Needs parent_ to be set already. A null sibling means the first place.
void CBrowseNode::Link(CBrowseNode* after) {
  if (after == nullptr) {
    next_ = parent_->firstChild_;
    prev_ = nullptr;
    if (next_ != nullptr) next_->prev_ = this;
    parent_->firstChild_ = this;
  } else {
    prev_ = after;
    next_ = after->next_;
    if (next_ != nullptr) next_->prev_ = this;
    after->next_ = this;
  }
}

void CBrowseNode::Adopted() {
  SetTree(parent_->tree_);
  // The level is set before the path, which BuildPath derives from it.
  SetLevel(parent_->level_ + 1);
  BuildPath();
  // This is the parent's reference, dropped by Detach or ReleaseChildren.
  ++references_;
  // A shown neighbour means that the parent's children are on display, so the new node gets its
  // row now. An only child has no neighbour and gets no row here.
  if ((prev_ != nullptr && prev_->IsShown()) || (next_ != nullptr && next_->IsShown()))
    EnsureShown();
}

// Siblings are kept in order of category, then of sort group, and the mode decides the place
// within the group: in front, at the end or by name. Sorted, Beta goes between alpha and gamma.
// The node must not be linked elsewhere, as an old link is not undone here.
void CBrowseNode::AttachToParent(CBrowseNode* parent, int mode) {
  if (parent == nullptr) return;
  // Comes before the search for a place, since a changed name can sort differently.
  MakeUniqueName(parent);
  parent_ = parent;
  const WORD group = GetSortGroup();
  CBrowseNode* after = nullptr;
  CBrowseNode* child = parent->firstChild_;
  while (child != nullptr) {
    if (child->category_ > category_) break;
    if (child->category_ == category_ && child->GetSortGroup() >= group) break;
    after = child;
    child = child->next_;
  }
  if (mode != kAttachFirst) {
    while (child != nullptr && child->category_ == category_ && child->GetSortGroup() == group) {
      if (mode == kAttachSorted && CompareNoCase(child->name_, name_) >= 0) break;
      after = child;
      child = child->next_;
    }
  }
  Link(after);
  Adopted();
}

// Takes the place directly behind the sibling, without the ordering and the unique name that
// AttachToParent ensures.
void CBrowseNode::InsertAfter(CBrowseNode* sibling) {
  if (sibling == nullptr || sibling->parent_ == nullptr) return;
  parent_ = sibling->parent_;
  Link(sibling);
  Adopted();
}

void CBrowseNode::Detach() {
  // Release may delete this node, so the parent is saved first and no member is used afterwards.
  CBrowseNode* parent = parent_;
  Unlink();
  Release();
  // An automatic folder goes with its last child, and so on upwards.
  while (parent != nullptr && (parent->flags_ & kNodeAutomatic) && parent->firstChild_ == nullptr) {
    // Read before the release below, which may delete the folder.
    CBrowseNode* above = parent->parent_;
    if (parent->IsShown()) parent->RemoveFromList();
    parent->Unlink();
    parent->Release();
    parent = above;
  }
}

void CBrowseNode::Release() {
  if (--references_ > 0) return;
  ReleaseChildren();
  delete this;
}

void CBrowseNode::MoveTo(CBrowseNode* target, bool sorted) {
  if (target == nullptr) return;
  const bool wasOpen = IsOpen();
  const bool wasShown = IsShown();
  // Closed and taken off the list at the old place, because rows are found by position and level,
  // and both are about to change.
  if (wasOpen) Close();
  if (wasShown) RemoveFromList();
  // With one reference held by the parent the count goes 1 to 2 here, back to 1 after the
  // unlinking, to 2 when the new parent adopts the node and to 1 at the final Release. It never
  // reaches 0 on the way.
  AddRef();
  // Only unlinks: the extra reference keeps the node.
  CBrowseNode* parent = parent_;
  Unlink();
  --references_;
  if (sorted)
    AttachToParent(target, kAttachSorted);
  else
    InsertAfter(target);
  // Checked after the node is attached again, so a folder that it left and re-entered does not
  // count as empty.
  while (parent != nullptr && (parent->flags_ & kNodeAutomatic) && parent->firstChild_ == nullptr &&
         parent != target) {
    CBrowseNode* above = parent->parent_;
    if (parent->IsShown()) parent->RemoveFromList();
    parent->Unlink();
    parent->Release();
    parent = above;
  }
  Release();
  // The row comes back before Open, which would otherwise only set the flag.
  if (wasShown) EnsureShown();
  if (wasOpen) Open();
}

// Walks in display order: first child, else next sibling, else the next sibling of the nearest
// ancestor that has one. It does not stop at the end of a subtree, so callers compare levels.
CBrowseNode* CBrowseNode::GetNextNode() const {
  if (firstChild_ != nullptr) return firstChild_;
  for (const CBrowseNode* n = this; n != nullptr; n = n->parent_)
    if (n->next_ != nullptr) return n->next_;
  return nullptr;
}

int CBrowseNode::ChildCount() const {
  int n = 0;
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) ++n;
  return n;
}

void CBrowseNode::MakeUniqueName(CBrowseNode* parent) {
  const std::string arrived = name_;
  int number = 1;
  bool clash = true;
  // Each new suffix is put on the name as it arrived, and the siblings are searched again from the
  // start. With Sales and Sales[2] present, a new Sales tries Sales[2] and ends as Sales[3].
  while (clash) {
    clash = false;
    for (CBrowseNode* c = parent->firstChild_; c != nullptr; c = c->next_) {
      if (c != this && c->name_ == name_) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "[%d]", ++number);
        name_ = arrived + suffix;
        clash = true;
        break;
      }
    }
  }
}

CBrowseNode* CBrowseNode::CommonAncestor(CBrowseNode* a, CBrowseNode* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  if (a == b) return a;
  while (a != nullptr && b != nullptr && a->level_ > b->level_) a = a->parent_;
  while (a != nullptr && b != nullptr && b->level_ > a->level_) b = b->parent_;
  // Both nodes are on the same level by now, so climbing in step meets at the common ancestor, or
  // ends at null when they are in different trees. A node counts as its own ancestor here.
  while (a != nullptr && b != nullptr && a != b) {
    a = a->parent_;
    b = b->parent_;
  }
  return a == b ? a : nullptr;
}

// The search begins at the parent; the node's own group does not count.
CBrowseNode* CBrowseNode::FindAncestorWithGroup(WORD group) const {
  for (CBrowseNode* n = parent_; n != nullptr; n = n->parent_)
    if (n->GetSortGroup() == group) return n;
  return nullptr;
}

// Tests this node as well. IsSameNode decides rather than the address, which lets a clone find the
// node it was made from.
CBrowseNode* CBrowseNode::FindInSubtree(CBrowseNode* node) {
  for (CBrowseNode* n = this; n != nullptr; n = n->GetNextNode()) {
    if (n != this && n->level_ <= level_) break;
    if (n->IsSameNode(node)) return n;
  }
  return nullptr;
}

bool CBrowseNode::FindObjectInSubtree(DWORD id, CBrowseNode*& out) {
  out = nullptr;
  // An id of 0 stands for no object and never matches.
  if (id == 0) return false;
  for (CBrowseNode* n = GetNextNode(); n != nullptr && n->level_ > level_; n = n->GetNextNode()) {
    if (n->GetObjectId() == id) {
      out = n;
      return true;
    }
  }
  return false;
}

// Where Clone gives null, that node is left out with its whole subtree. The copy returns
// unattached, and its children are sorted by name again.
CBrowseNode* CBrowseNode::DeepClone() {
  CBrowseNode* copy = Clone();
  if (copy == nullptr) return nullptr;
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) {
    if (CBrowseNode* child = c->DeepClone()) child->AttachToParent(copy, kAttachSorted);
  }
  return copy;
}

CBrowseNode* CBrowseNode::CopyInto(CBrowseNode* target, CBrowseNode* node) {
  if (target == nullptr || node == nullptr) return nullptr;
  CBrowseNode* copy = node->DeepClone();
  if (copy != nullptr) copy->AttachToParent(target, kAttachSorted);
  return copy;
}

void CBrowseNode::SetTree(CFolderTree* tree) {
  tree_ = tree;
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) c->SetTree(tree);
}

// Levels must stay exact through the subtree: tree walks and row removal find the end of a branch
// by comparing them.
void CBrowseNode::SetLevel(DWORD level) {
  level_ = level;
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) c->SetLevel(level + 1);
}

// --- base operations -----------------------------------------------------------

CBrowseNode* CBrowseNode::Clone() { return new CBrowseNode(name_); }

int CBrowseNode::Populate() {
  // An answer of 0 would tell ToggleOpen that the node could not be filled and has to stay closed.
  flags_ |= kNodePopulated;
  return 1;
}

// Drops the mark but keeps the children; the next opening calls Populate again.
void CBrowseNode::Depopulate() { flags_ = static_cast<WORD>(flags_ & ~kNodePopulated); }

bool CBrowseNode::HasChildren() { return firstChild_ != nullptr; }

// Returns 1 for a click on the open button and 0 otherwise. Outside the button, a click may arm a
// rename or a drag. An x of -1 means that the part is not drawn, so it cannot be hit.
int CBrowseNode::ToggleOpen(int, UINT, int x, int y) {
  flags_ = static_cast<WORD>(flags_ & ~kNodePressed);
  if (buttonX < 0 || x < buttonX || x > buttonX + buttonWidth) {
    // A label click starts a rename only on a row that was selected before the click, so the first
    // click just selects.
    if (labelX >= 0 && x >= labelX && x <= labelX + labelWidth && Renaming().rowWasSelected &&
        CanRename()) {
      ArmRename();
      FolderList().startRenameTimer();
    }
    if (bitmapX >= 0 && x >= bitmapX && x <= labelX + labelWidth && (CanMove() || CanCopy()))
      BeginPress(x, y);
    return 0;
  }
  if (IsOpen()) {
    Close();
    Depopulate();
  } else {
    if (!IsPopulated() && Populate() == 0) return 1;
    Open();
  }
  return 1;
}

int CBrowseNode::OnDoubleClick(int row, UINT keys, int x, int y) {
  // The second click of a fast pair on the button counts as another toggle, so quick clicks open
  // and close the node.
  if (buttonX >= 0 && x >= buttonX && x <= buttonX + buttonWidth)
    return ToggleOpen(row, keys, x, y);
  return 0;
}

int CBrowseNode::ShowContextMenu(int, UINT, int x, int y) {
  // The press ends first, so that moving the mouse after the menu cannot start a drag.
  EndPress();
  Select(true);
  std::vector<NodeMenuItem> menu;
  if (BuildContextMenu(menu)) FolderList().showContextMenu(this, menu, x, y);
  return 1;
}

bool CBrowseNode::BuildContextMenu(std::vector<NodeMenuItem>& menu) {
  if (CanRename()) menu.push_back({queryframe::ID_RENAME, NodeMenuText(kStrRenameNode, GetName())});
  return !menu.empty();
}

int CBrowseNode::OnDragDrop(DropOffer& offer, const DragItem& item) {
  // Plain folders and imported files; the display folder is the boundary:
  // nodes of two top-level folders meet nowhere below it.
  CBrowseNode* dragged = item.node;
  if (dragged != nullptr && CommonAncestor(dragged, this) == Folders().display) return 0;
  switch (item.kind) {
    case kDragFolderNode:
      // A folder cannot go into itself or below itself, which would cut the branch off from the
      // tree.
      if (dragged == nullptr || !dragged->CanMove() || dragged == this || IsBelow(dragged))
        return 0;
      offer.Offer("DropNodeOnFolder");
      return 0;
    // The offers go from the richest form to the plainest: a report can also be dropped as output
    // or archive, output also as archive, and an archived item only as that.
    case kDragReportNode:
      if (dragged == nullptr || dragged->Parent() == this) return 0;
      offer.Offer("DropReportOnFolder");
      offer.Offer("DropOutputOnFolder");
      offer.Offer("DropArchiveOnFolder");
      return 1;
    case kDragOutput:
      offer.Offer("DropOutputOnFolder");
      offer.Offer("DropArchiveOnFolder");
      return 1;
    case kDragArchived:
      offer.Offer("DropArchiveOnFolder");
      return 1;
    default:
      return 0;
  }
}

bool CBrowseNode::BeginDrag(const RECT& source, HWND window) {
  // A drag needs the press that ToggleOpen noted on the bitmap or label.
  if (!(flags_ & kNodePressed)) return false;
  const WORD marks = kNodeLabelClicked | kNodeRenamePending;
  // A server report answers true without starting a broker drag here and keeps its pressed mark.
  if (GetSortGroup() == kGroupServerReport) {
    flags_ = static_cast<WORD>(flags_ & ~marks);
    return true;
  }
  flags_ = static_cast<WORD>(flags_ & ~(kNodePressed | marks));
  DragItem item;
  CreateDragObject(item);
  DraggedItems().push_back(item);
  Renaming().candidate = nullptr;
  // The broker gets the means to clear the dragged items before the drag begins.
  controls::Broker().SetItemsReset([] { DraggedItems().clear(); });
  controls::Broker().StartDrag(nullptr, source, window, 0);
  return true;
}

void CBrowseNode::SetDropHighlight(bool on) {
  // Returns when the mark would not change, which saves a redraw for each mouse move over the same
  // row.
  if (!IsShown() || ((flags_ & kNodeDropHighlight) != 0) == on) return;
  if (on)
    flags_ |= kNodeDropHighlight;
  else
    flags_ = static_cast<WORD>(flags_ & ~kNodeDropHighlight);
  Redraw();
}

// Counts proper ancestors only: a node is not below itself.
bool CBrowseNode::IsBelow(const CBrowseNode* other) const {
  for (const CBrowseNode* n = parent_; n != nullptr; n = n->parent_)
    if (n == other) return true;
  return false;
}

int CBrowseNode::CreateDragObject(DragItem& out) {
  out = DragItem();
  out.kind = kDragFolderNode;
  out.node = this;
  return 1;
}

void CBrowseNode::BuildPath() {
  path_.clear();
  // Nodes on level 1 start a path of their own, so the root never appears in one. A node A of
  // group 1 on level 1 has the path 1^A, and B of group 4 below it has 1^A^4^B.
  if (level_ > 1 && parent_ != nullptr) path_ = parent_->path_;
  AppendPathComponent(path_);
  // The paths below contain this one, so they are rebuilt with it.
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) c->BuildPath();
}

// This hook and the three after it can refuse by answering 0. For renaming and deletion, bit 1 in
// flags keeps the step out of the folder script; the base versions allow the step and leave it to
// be recorded.
int CBrowseNode::OnRename(const std::string&, DWORD& flags) {
  flags = 0;
  return 1;
}
int CBrowseNode::OnMove(CBrowseNode*, DWORD& flags) {
  flags = 0;
  return 1;
}
int CBrowseNode::OnCopy(CBrowseNode*, DWORD& flags) {
  flags = 0;
  return 1;
}
int CBrowseNode::OnDelete(DWORD& flags) {
  flags = 0;
  return 1;
}

void CBrowseNode::SetName(const std::string& name) {
  name_ = name;
  flags_ |= kNodeRenamed;
  // Does not test for a sibling of the same name; CommitRename does that before it calls here.
  BuildPath();
  Redraw();
}

int CBrowseNode::WriteArchiveRecord(HRTM&) { return 0; }

int CBrowseNode::Remove() {
  if (GetSortGroup() == kGroupFolder) {
    DWORD flags = 0;
    // A refusal leaves the node in place, with its rows untouched. Only plain folders are asked
    // and recorded here.
    if (!OnDelete(flags)) return 0;
    if (!(flags & 1) && FolderScript() != nullptr)
      FolderScript()->RecordNode(FOLDER_OP_DELETE, this);
  }
  if (IsShown()) RemoveFromList();
  // Comes last because it may delete this node, which the script record above still needs.
  Detach();
  return 1;
}

bool CBrowseNode::CanDelete() { return !(flags_ & kNodeSystem) && firstChild_ == nullptr; }

int CBrowseNode::Delete() { return CanDelete() ? 1 : 0; }

// --- paths -----------------------------------------------------------------------

void CBrowseNode::AppendPathComponent(std::string& path, const std::string* name) {
  if (!path.empty()) path += '^';
  path += std::to_string(GetSortGroup());
  path += '^';
  // A caller can pass another name to get the path the node would have under it, without renaming.
  path += name != nullptr ? *name : GetName();
}

// Group 0 accepts any group. Names must match exactly, upper and lower case included, although
// sorting ignores case.
CBrowseNode* CBrowseNode::FindChild(const std::string& name, WORD group) const {
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_)
    if (c->name_ == name && (group == 0 || c->GetSortGroup() == group)) return c;
  return nullptr;
}

// Follows number and name pairs downwards from the start node, or from the root. For 1^A^4^B it
// looks for A of group 1 and then for B of group 4 below A. The result is null unless the whole
// path is found.
bool CBrowseNode::FindByPath(const std::string& path, CBrowseNode*& out, CBrowseNode* start) {
  out = nullptr;
  CBrowseNode* current = start != nullptr ? start : Folders().root;
  if (path.empty() || current == nullptr) return false;
  size_t at = 0;
  while (at <= path.size()) {
    if (at >= path.size() || path[at] < '0' || path[at] > '9') return false;
    WORD group = 0;
    while (at < path.size() && path[at] >= '0' && path[at] <= '9') {
      group = static_cast<WORD>(group * 10 + (path[at] - '0'));
      ++at;
    }
    const size_t caret = path.find('^', at);
    if (caret == std::string::npos) return false;
    const size_t end = path.find('^', caret + 1);
    const std::string name =
        path.substr(caret + 1, end == std::string::npos ? std::string::npos : end - caret - 1);
    CBrowseNode* child = current->FindChild(name, group);
    if (child == nullptr) {
      // A child may be missing only because the node was never filled, so it is filled once and
      // searched again. If that does not help, the populated mark is taken back.
      if (current->IsPopulated()) return false;
      current->Populate();
      child = current->FindChild(name, group);
      if (child == nullptr) {
        current->Depopulate();
        return false;
      }
    }
    current = child;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  out = current;
  return true;
}

bool CBrowseNode::FindParentByPath(const std::string& path, CBrowseNode*& out) {
  out = nullptr;
  const size_t last = path.rfind('^');
  if (last == std::string::npos || last == 0) return false;
  // Two carets from the end mark the parent's path: 1^A^4^B is cut to 1^A. A path of one pair has
  // no second caret and gives false.
  const size_t before = path.rfind('^', last - 1);
  if (before == std::string::npos || before == 0) return false;
  return FindByPath(path.substr(0, before), out);
}

bool CBrowseNode::GetPathName(const std::string& path, std::string& out) {
  const size_t last = path.rfind('^');
  if (last == std::string::npos) return false;
  out = path.substr(last + 1);
  return true;
}

bool CBrowseNode::GetPathParentName(const std::string& path, std::string& out) {
  const size_t c1 = path.rfind('^');
  if (c1 == std::string::npos || c1 == 0) return false;
  const size_t c2 = path.rfind('^', c1 - 1);
  if (c2 == std::string::npos || c2 == 0) return false;
  const size_t c3 = path.rfind('^', c2 - 1);
  if (c3 == std::string::npos) return false;
  // The parent's name lies between the third and second caret from the end, which is A for
  // 1^A^4^B.
  out = path.substr(c3 + 1, c2 - c3 - 1);
  return true;
}

bool CBrowseNode::GetPathSortGroup(const std::string& path, WORD& out) {
  out = 0;
  const size_t c1 = path.rfind('^');
  if (c1 == std::string::npos) return false;
  const size_t c2 = c1 == 0 ? std::string::npos : path.rfind('^', c1 - 1);
  // The number may stand at the very start, as in 1^A, where no earlier caret exists.
  const size_t from = c2 == std::string::npos ? 0 : c2 + 1;
  out = static_cast<WORD>(std::atoi(path.substr(from, c1 - from).c_str()));
  return out != 0;
}

// Reads one number and name pair and moves the cursor behind it, so repeated calls go through a
// path. On failure the cursor and both results stay as they were. At the end of the string the
// next call gives false.
bool CBrowseNode::ParsePathComponent(WORD& group, std::string& name, const char*& cursor) {
  if (cursor == nullptr) return false;
  const char* p = cursor;
  if (*p < '0' || *p > '9') return false;
  WORD g = 0;
  while (*p >= '0' && *p <= '9') g = static_cast<WORD>(g * 10 + (*p++ - '0'));
  if (*p != '^') return false;
  ++p;
  const char* start = p;
  while (*p != '\0' && *p != '^') ++p;
  if (p == start) return false;
  group = g;
  name.assign(start, p);
  cursor = *p == '^' ? p + 1 : p;
  return true;
}

// Finds or makes the folders of a path and reports where its last name belongs, without creating
// that last node. Group numbers are optional: for Sales^4^Orders it makes Sales if needed and
// returns it as parent, with the name Orders and group 4.
bool CBrowseNode::CreateFolderPath(const std::string& path, CBrowseNode*& parent, std::string& name,
                                   WORD& group) {
  parent = nullptr;
  name.clear();
  group = 0;
  if (path.empty()) return false;
  CBrowseNode* current = this;
  bool numberExpected = true;
  size_t at = 0;
  for (;;) {
    const size_t caret = path.find('^', at);
    const bool last = caret == std::string::npos;
    const std::string text = path.substr(at, last ? std::string::npos : caret - at);
    // A number up to 10 is a group only where one may stand. Right after a group the text is a
    // name, so 4^7 means a node named 7 in group 4, while 2024 is a name anywhere.
    if (numberExpected && AllDigits(text) && text.size() <= 2 && std::atoi(text.c_str()) <= 10) {
      group = static_cast<WORD>(std::atoi(text.c_str()));
      numberExpected = false;
      if (last) return false;  // a path cannot end in a number
    } else {
      if (numberExpected && AllDigits(text)) group = 0;  // above 10: a name
      numberExpected = true;
      CBrowseNode* child = current->FindChild(text);
      if (last) {
        if (child != nullptr) return false;  // the place is taken
        parent = current;
        name = text;
        return true;
      }
      if (child == nullptr) {
        child = new CBrowseNode(text);
        // Marks the folder to go again when its last child is detached or moved away.
        child->flags_ |= kNodeAutomatic;
        child->AttachToParent(current, kAttachLast);
        // The first child of the display folder has no shown neighbour, so attaching alone would
        // give it no row.
        if (current == Folders().display) child->EnsureShown();
      }
      current = child;
    }
    at = caret + 1;
  }
}

// --- rows ---------------------------------------------------------------------------

FolderRows& Rows() {
  static auto* rows = new FolderRows();
  return *rows;
}

int FolderRows::FindRow(const CBrowseNode* node) const {
  if (node == nullptr) return -1;
  // The stored index is only a hint and is checked against the list, since another row set may
  // have been swapped in. If it fails, the whole list is searched.
  const LONG hint = node->listIndex;
  if (hint >= 0 && static_cast<size_t>(hint) < rows.size() && rows[hint] == node) return hint;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == node) return static_cast<int>(i);
  return -1;
}

bool FolderRows::IsSelected(const CBrowseNode* node) const {
  for (const CBrowseNode* n : selected)
    if (n == node) return true;
  return false;
}

void FolderRows::Clear() {
  while (!rows.empty()) rows.back()->RemoveFromList();
  // Reset after the rows are gone. Removing them one by one also clears each node's shown mark,
  // which dropping the vector would leave set.
  root = nullptr;
  selected.clear();
  top = 0;
  pendingTop = -1;
}

namespace {

// The node at the top of what the list shows: its children are the first rows.
CBrowseNode* ListTop() {
  return Rows().root != nullptr ? Rows().root->Parent() : Folders().display;
}

void ReindexFrom(size_t from) {
  std::vector<CBrowseNode*>& rows = Rows().rows;
  // Rows from an insertion or removal onwards have shifted, so their stored indexes are renewed.
  for (size_t i = from; i < rows.size(); ++i) rows[i]->listIndex = static_cast<LONG>(i);
}

}  // namespace

// Returns the last row filled, by this node or by its open descendants, so a caller can continue
// right behind it. An index out of range is moved to the nearest end.
int CBrowseNode::InsertIntoList(int index) {
  FolderRows& list = Rows();
  index = std::max(0, std::min(index, static_cast<int>(list.rows.size())));
  list.rows.insert(list.rows.begin() + index, this);
  ReindexFrom(static_cast<size_t>(index));
  // Set before the children follow, so the node already counts as shown when they get their rows.
  flags_ |= kNodeShown;
  FolderList().rowAdded(this);
  int last = index;
  if (IsOpen()) last = ShowChildren(index, false);
  return last;
}

// The index is this node's own row, or -1 for a top node without one, whose children then start at
// row 0. From row 3, two closed children take rows 4 and 5, and 5 is returned.
int CBrowseNode::ShowChildren(int index, bool scroll) {
  Redraw();
  int last = index;
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_) {
    if (c->IsShown()) {
      last = std::max(last, Rows().FindRow(c));
      continue;
    }
    last = c->InsertIntoList(last + 1);
  }
  FolderRows& list = Rows();
  // Scrolls just far enough to bring the last child into view: with top 0, 10 visible rows and
  // last 12, the new top is 3.
  if (scroll && last >= list.top + list.visibleRows)
    list.pendingTop = std::max(0, last + 1 - list.visibleRows);
  return last;
}

void CBrowseNode::Open() {
  if (IsOpen()) return;
  // A node without a row only keeps the mark; InsertIntoList adds its children when the row comes.
  flags_ |= kNodeOpen;
  if (IsShown()) {
    ShowChildren(Rows().FindRow(this), true);
  } else if (this == ListTop()) {
    ShowChildren(-1, true);
  }
}

void CBrowseNode::Close() {
  if (!IsOpen()) return;
  flags_ = static_cast<WORD>(flags_ & ~kNodeOpen);
  Redraw();
  FolderRows& list = Rows();
  const int row = list.FindRow(this);
  if (row < 0) return;
  // Each removal pulls the next row up, so the same position is tested until a row on this level
  // or above follows. Folders inside keep their open marks and come back open.
  while (static_cast<size_t>(row + 1) < list.rows.size() && list.rows[row + 1]->level_ > level_)
    list.rows[row + 1]->RemoveFromList();
}

// Gives the node a row at its place in the tree and returns the index, or -1 if it cannot have
// one. Shown siblings are used as anchors first; without one, the ancestors are opened.
int CBrowseNode::EnsureShown() {
  FolderRows& list = Rows();
  CBrowseNode* top = ListTop();
  if (this == top || this == Folders().root || this == Folders().display) return -1;
  // A node outside the displayed branch shows the branch of the common
  // ancestor, or the whole tree when that is the display folder.
  if (list.root != nullptr && this != list.root && !IsBelow(list.root)) {
    CBrowseNode* common = CommonAncestor(list.root, this);
    // Clear also resets the list's root, so the common ancestor is worked out before it and the
    // new root set after.
    list.Clear();
    list.root = common == nullptr || common == Folders().display || common == Folders().root
                    ? nullptr
                    : common;
    CBrowseNode* shownTop = ListTop();
    if (shownTop != nullptr) shownTop->ShowChildren(-1, false);
    top = shownTop;
  }
  if (IsShown()) return list.FindRow(this);
  if (parent_ == nullptr) return -1;
  for (CBrowseNode* later = next_; later != nullptr; later = later->next_) {
    if (later->IsShown()) {
      // Taking the row of the next shown sibling pushes that sibling down.
      InsertIntoList(list.FindRow(later));
      return list.FindRow(this);
    }
  }
  for (CBrowseNode* earlier = prev_; earlier != nullptr; earlier = earlier->prev_) {
    if (!earlier->IsShown()) continue;
    int last = list.FindRow(earlier);
    // Skips the open branch of the earlier sibling: if it is in row 2 and its descendants in rows
    // 3 and 4, the node goes to row 5.
    while (static_cast<size_t>(last + 1) < list.rows.size() &&
           list.rows[last + 1]->level_ > earlier->level_)
      ++last;
    InsertIntoList(last + 1);
    return list.FindRow(this);
  }
  CBrowseNode* ancestor = parent_;
  while (ancestor != nullptr && !ancestor->IsShown() && ancestor != top &&
         ancestor != Folders().display) {
    // Ancestors without a row are filled and marked open on the way up; the one ShowChildren call
    // below then adds the whole opened chain of rows.
    if (!ancestor->IsPopulated()) ancestor->Populate();
    ancestor->flags_ |= kNodeOpen;
    ancestor = ancestor->parent_;
  }
  if (ancestor == nullptr) return -1;
  ancestor->flags_ |= kNodeOpen;
  ancestor->ShowChildren(ancestor->IsShown() ? list.FindRow(ancestor) : -1, true);
  return list.FindRow(this);
}

void CBrowseNode::RemoveFromList() {
  // Press and rename marks end while the row still exists.
  EndPress();
  CancelMarks();
  FolderRows& list = Rows();
  // Rows of descendants never outlive their node's row.
  for (CBrowseNode* c = firstChild_; c != nullptr; c = c->next_)
    if (c->IsShown()) c->RemoveFromList();
  if (IsShown()) {
    const int row = list.FindRow(this);
    if (row >= 0) {
      list.rows.erase(list.rows.begin() + row);
      ReindexFrom(static_cast<size_t>(row));
    }
    flags_ = static_cast<WORD>(flags_ & ~kNodeShown);
    for (auto it = list.selected.begin(); it != list.selected.end(); ++it)
      if (*it == this) {
        list.selected.erase(it);
        break;
      }
    FolderList().rowRemoved(this);
  }
  // Emptied hit areas keep an old position from matching a later click.
  rowRect = RECT{};
  listIndex = -1;
  buttonX = bitmapX = labelX = -1;
  buttonWidth = bitmapWidth = labelWidth = 0;
}

void CBrowseNode::Select(bool exclusive) {
  FolderRows& list = Rows();
  if (exclusive) list.selected.clear();
  // The row has to exist before the list control is told to select it.
  EnsureShown();
  if (!list.IsSelected(this)) list.selected.push_back(this);
  FolderList().selectNode(this, exclusive);
  FolderFrame().showDescription(this);
}

void CBrowseNode::Redraw() {
  if (IsShown()) FolderList().rowRedraw(this);
}

// --- presses and in-place renaming ------------------------------------------------

void CBrowseNode::BeginPress(LONG x, LONG y) {
  flags_ |= kNodePressed;
  // Only one node at a time can be the candidate; the press point is kept beside it.
  Renaming().candidate = this;
  Renaming().press = POINT{x, y};
}

void CBrowseNode::EndPress() {
  if (!(flags_ & kNodePressed)) return;
  flags_ = static_cast<WORD>(flags_ & ~kNodePressed);
  // The node remains the candidate while a rename is still under way.
  if (!(flags_ & (kNodeLabelClicked | kNodeRenamePending | kNodeEditing)) &&
      Renaming().candidate == this)
    Renaming().candidate = nullptr;
}

void CBrowseNode::ArmRename() {
  flags_ |= kNodeLabelClicked;
  CBrowseNode* other = Renaming().candidate;
  // An earlier candidate loses its marks first, so two nodes cannot wait for a rename together.
  if (other != nullptr && other != this) other->CancelMarks();
  Renaming().candidate = this;
}

int CBrowseNode::MarkRenamePending() {
  if (!(flags_ & kNodeLabelClicked)) return 0;
  // The pending mark takes the place of the click mark, and because of it EndPress keeps this node
  // as the candidate.
  flags_ = static_cast<WORD>((flags_ & ~kNodeLabelClicked) | kNodeRenamePending);
  EndPress();
  Redraw();
  return 1;
}

void CBrowseNode::CancelMarks() {
  const WORD marks = kNodeLabelClicked | kNodeRenamePending | kNodeEditing | kNodeCommitting;
  if (!(flags_ & marks)) return;
  // The marks go before the edit ends, so a call that comes back in here finds none and returns.
  flags_ = static_cast<WORD>(flags_ & ~marks);
  if (!(flags_ & kNodePressed) && Renaming().candidate == this) Renaming().candidate = nullptr;
  FolderList().endEdit(this);
}

// Returns 0 only when OnRename refuses. An empty, unchanged or already used name leaves the node
// as it is and still returns 1. The committing mark turns away a second call while the first is
// running.
int CBrowseNode::CommitRename(const std::string& text) {
  if (!(flags_ & kNodeEditing) || (flags_ & kNodeCommitting)) return 1;
  flags_ |= kNodeCommitting;
  int answer = 1;
  CBrowseNode* sibling = nullptr;
  std::string siblingPath = parent_ != nullptr && level_ > 1 ? parent_->Path() : std::string();
  // Builds the path the node would have under the new name; if that path is found, the name is
  // taken.
  AppendPathComponent(siblingPath, &text);
  if (text.empty() || text == GetName() || FindByPath(siblingPath, sibling)) {
    answer = 1;
  } else {
    DWORD flags = 0;
    if (!OnRename(text, flags)) {
      answer = 0;
    } else {
      // SetName rebuilds the path, so the old one is kept for the script.
      const std::string before = path_;
      SetName(text);
      flags_ |= kNodeRenamed;
      Select(true);
      if (!(flags & 1) && FolderScript() != nullptr)
        FolderScript()->RecordPaths(FOLDER_OP_RENAME, before, path_);
    }
  }
  CancelMarks();
  return answer;
}

// --- repository parameters and list queries -----------------------------------

HRTM CBrowseNode::BuildParameterTable(const char* name, DWORD id) {
  const HRTM table = rtm_create("browse node parameters", 4, 3);
  rtm_col_add(table, RTM_COL_STRING, "Parameter Name");
  rtm_col_add(table, RTM_COL_STRING, "Parameter Value");
  rtm_col_add(table, RTM_COL_LONG, "View Parameter");
  rtm_col_init_null(table, 2);
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text(name));
  char value[24];
  std::snprintf(value, sizeof value, "%ld", static_cast<long>(id));
  rtm_row_set(table, row, 1, RtmValue::Text(value));
  rtm_row_set(table, row, 2, RtmValue::Number(0));
  // The parent's table already holds the ids of its own containers, so its
  // rows follow and no id comes twice.
  if (const HRTM above = parent_ != nullptr ? parent_->GetParameterTable() : 0) {
    for (DWORD i = 0; i < rtm_get_nrows(above); ++i)
      rtm_row_copy(table, above, rtm_nth_row(above, i));
  }
  return table;
}

HRTM CBrowseNode::RunListQuery(const char* query) {
  FolderFrameHost& frame = FolderFrame();
  SystemFolders& folders = Folders();
  // The query reads its parameters from the frame, so they are set before it runs and cleared
  // after it. Both busy marks enclose the call.
  frame.setQueryParameters(GetParameterTable());
  frame.setBusy(true);
  folders.busy = true;
  const HRTM result = Repository().queryExecute(Browser().session.session, query, nullptr,
                                                frame.queryCallback(), 100);
  frame.setBusy(false);
  frame.clearQueryParameters();
  folders.busy = false;
  return result;
}

void CBrowseNode::AddGroupReports(UINT stringId) {
  CBrowseNode* general = Folders().general;
  if (general == nullptr) return;
  CBrowseNode* folder = general->FindChild(LoadBrowserString(stringId), kGroupFolder);
  if (folder == nullptr) return;
  std::vector<CBrowseNode*> reports;
  // Collected before the copying, so that copies attached below the same folder cannot turn up in
  // the walk.
  for (CBrowseNode* n = folder->GetNextNode(); n != nullptr && n->level_ > folder->level_;
       n = n->GetNextNode()) {
    if (n->GetSortGroup() == kGroupReport) reports.push_back(n);
  }
  for (CBrowseNode* r : reports) CopyInto(this, r);
}

// --- system folders --------------------------------------------------------------------

namespace {

CBrowseNode* MakeSystemFolder(UINT id, CBrowseNode* parent, bool system) {
  auto* node = new CBrowseNode(LoadBrowserString(id));
  if (system) node->SetFlags(kNodeSystem);
  if (parent != nullptr)
    node->AttachToParent(parent, kAttachLast);
  else
    node->AddRef();
  return node;
}

}  // namespace

CBrowseNode* EnsureNewQueriesFolder() {
  SystemFolders& f = Folders();
  // Returns the existing folder on later calls, and null while there is no display folder.
  if (f.newQueries != nullptr || f.display == nullptr) return f.newQueries;
  auto* node = new CBrowseNode(LoadBrowserString(kStrNewQueries));
  node->SetFlags(kNodeSystem);
  // Set before attaching, because the category decides the place among the siblings.
  node->SetCategory(1);
  node->AttachToParent(f.general != nullptr ? f.general : f.display, kAttachLast);
  f.newQueries = node;
  if (f.general != nullptr && f.logReports == nullptr)
    f.logReports = MakeSystemFolder(kStrLogReportsFolder, f.general, true);
  return node;
}

void CreateSystemFolders() {
  SystemFolders& f = Folders();
  // A later call keeps the existing tree but can still add the new queries folder below.
  if (f.root == nullptr) {
    f.root = MakeSystemFolder(kStrRoot, nullptr, true);
    f.display = MakeSystemFolder(kStrDisplay, f.root, true);
    // The display folder gets no row itself, so it is marked open and filled from the start and
    // its children can be listed.
    f.display->SetFlags(kNodeOpen | kNodePopulated);
    const LONG_PTR session = Browser().session.session;
    if (Repository().queryList(session) != 0) {
      f.general = MakeSystemFolder(kStrGeneral, f.display, true);
      f.globalReports = MakeSystemFolder(kStrGlobalReports, f.general, true);
      f.diagramReports = MakeSystemFolder(kStrDiagramReports, f.general, true);
      // Not marked as a system folder, so CanDelete allows its deletion once it is empty.
      f.otherReports = MakeSystemFolder(kStrOtherReports, f.general, false);
      if (session != 0) {
        auto* repository = new CQuillonBrowseNode();
        repository->AttachToParent(f.display, kAttachLast);
        f.repository = repository;
      }
    }
    FolderServers().createServerNodes();
  }
  if (Browser().flags & KWBR_SYSTEM_FOLDERS) EnsureNewQueriesFolder();
}

void DestroySystemFolders() {
  SystemFolders& f = Folders();
  CBrowseNode* root = f.root;
  // The shared pointers are cleared before the release, so code that runs while the nodes are
  // destroyed finds null and no dying folder. Nodes still shown take their own rows off the list.
  f = SystemFolders();
  FolderRows& rows = Rows();
  rows.selected.clear();
  rows.top = 0;
  rows.pendingTop = -1;
  if (root != nullptr) root->Release();
}

}  // namespace pm::reportnav
