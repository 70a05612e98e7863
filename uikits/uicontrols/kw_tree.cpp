/*
 * Keeps a tree of linked nodes and shows its open part as flat lines, one node pointer to a line,
 * through TreeLines: a plain vector before the window exists, the list box afterwards.
 * InsertOrAppend links nodes, and Update rebuilds the lines depth-first. Opening or closing a
 * branch inserts or deletes just its lines, and Renumber then restores the rule that a node's
 * m_nListIndex is its line, or -1 without one. The first Update turns the display on, after which
 * adding or removing a node rebuilds the lines, so large trees are best filled before it.
 */
#include "uikits/uicontrols/kw_tree.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::uicontrols {

TreeLines::~TreeLines() = default;

// Each node goes one line below the one before it, which keeps the order of the vector.
void TreeLines::InsertRun(int line, const std::vector<CKWTreeNode*>& nodes) {
  for (CKWTreeNode* n : nodes) Insert(line++, n);
}

void TreeLines::DeleteRun(int line, int count) {
  for (int i = line + count - 1; i >= line; --i) Delete(i);
}

namespace {

// Text width on a memory context, as the lines are drawn on one.
class Measurer {
 public:
  ~Measurer() {
    if (dc_) DeleteDC(dc_);
  }
  int Width(const std::string& text) {
    if (text.empty()) return 0;
    // The context is made at the first non-empty text, kept for later calls and deleted with the
    // measurer.
    if (dc_ == nullptr) dc_ = CreateCompatibleDC(nullptr);
    SIZE s{0, 0};
    GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &s);
    return s.cx;
  }

 private:
  HDC dc_ = nullptr;
};

// The lines of a created tree: its own list box.
class ListBoxLines : public TreeLines {
 public:
  explicit ListBoxLines(CKWTree* tree) : tree_(tree) {}
  // The list box's error value is negative and counts as no lines.
  int Count() const override { return std::max(0, tree_->GetCount()); }
  // The node pointer travels as the string argument, and Node() reads it back as the line's item
  // data.
  int Add(CKWTreeNode* node) override { return tree_->AddString(reinterpret_cast<LPCSTR>(node)); }
  int Insert(int line, CKWTreeNode* node) override {
    return tree_->InsertString(line, reinterpret_cast<LPCSTR>(node));
  }
  void Delete(int line) override { tree_->DeleteString(static_cast<UINT>(line)); }
  void InsertRun(int line, const std::vector<CKWTreeNode*>& nodes) override {
    auto* l = qobject_cast<QListWidget*>(tree_->GetWidget());
    // Without the Qt list, or with a line out of range, the nodes are inserted one by one.
    if (l == nullptr || line < 0 || line > l->count()) return TreeLines::InsertRun(line, nodes);
    // One insertion of blank lines, then each line's node as its data.
    QStringList blanks;
    for (size_t i = 0; i < nodes.size(); ++i) blanks.append(QString());
    // Between the insertion and the loop below the new lines carry no node, so the list widget's
    // signals stay blocked until both are done.
    const QSignalBlocker quiet(l);
    l->insertItems(line, blanks);
    for (size_t i = 0; i < nodes.size(); ++i) {
      tree_->SetItemData(line + static_cast<int>(i), reinterpret_cast<DWORD_PTR>(nodes[i]));
    }
  }
  void DeleteRun(int line, int count) override {
    auto* l = qobject_cast<QListWidget*>(tree_->GetWidget());
    if (l == nullptr || line < 0 || count <= 0 || line + count > l->count()) {
      return TreeLines::DeleteRun(line, count);
    }
    const QSignalBlocker quiet(l);
    l->model()->removeRows(line, count);
  }
  void Clear() override { tree_->ResetContent(); }
  CKWTreeNode* Node(int line) const override {
    if (line < 0 || line >= Count()) return nullptr;
    return reinterpret_cast<CKWTreeNode*>(tree_->GetItemData(line));
  }
  int CurSel() const override { return tree_->GetCurSel(); }
  void SetCurSel(int line) override { tree_->SetCurSel(line); }
  int Top() const override { return std::max(0, tree_->GetTopIndex()); }
  void SetTop(int line) override { tree_->SetTopIndex(line); }
  void SetHorizontalExtent(int) override {}
  int TextWidth(const std::string& text) const override { return measurer_.Width(text); }
  void SetRedraw(bool on) override {
    if (QWidget* w = tree_->GetWidget()) w->setUpdatesEnabled(on);
  }
  void Repaint() override {
    if (auto* l = qobject_cast<QListWidget*>(tree_->GetWidget())) l->viewport()->update();
  }

 private:
  CKWTree* tree_;
  // Mutable because the const TextWidth may have to create the measurer's context.
  mutable Measurer measurer_;
};

// Lines of a tree without a window: the tree works on them until it is created.
class DetachedLines : public TreeLines {
 public:
  int Count() const override { return static_cast<int>(lines_.size()); }
  int Add(CKWTreeNode* node) override {
    lines_.push_back(node);
    return Count() - 1;
  }
  // A line outside the range is moved to the nearest end, so the returned line can differ from the
  // one asked for.
  int Insert(int line, CKWTreeNode* node) override {
    line = std::clamp(line, 0, Count());
    lines_.insert(lines_.begin() + line, node);
    return line;
  }
  void Delete(int line) override { DeleteRun(line, 1); }
  void InsertRun(int line, const std::vector<CKWTreeNode*>& nodes) override {
    line = std::clamp(line, 0, Count());
    lines_.insert(lines_.begin() + line, nodes.begin(), nodes.end());
  }
  void DeleteRun(int line, int count) override {
    if (line < 0 || count <= 0 || line + count > Count()) return;
    lines_.erase(lines_.begin() + line, lines_.begin() + line + count);
    // A selection that now lies past the end is cleared.
    if (sel_ >= Count()) sel_ = -1;
  }
  void Clear() override {
    lines_.clear();
    sel_ = -1;
    top_ = 0;
  }
  CKWTreeNode* Node(int line) const override {
    return line >= 0 && line < Count() ? lines_[static_cast<size_t>(line)] : nullptr;
  }
  int CurSel() const override { return sel_; }
  // Any line out of range clears the selection, which is how -1 deselects.
  void SetCurSel(int line) override { sel_ = line >= 0 && line < Count() ? line : -1; }
  int Top() const override { return top_; }
  void SetTop(int line) override {
    if (line >= 0 && line < Count()) top_ = line;
  }
  void SetHorizontalExtent(int) override {}
  int TextWidth(const std::string& text) const override { return measurer_.Width(text); }
  void SetRedraw(bool) override {}
  void Repaint() override {}

 private:
  std::vector<CKWTreeNode*> lines_;
  int sel_ = -1;
  int top_ = 0;
  mutable Measurer measurer_;
};

// A node does not descend from itself, and a null node descends from nothing; HideBranch relies on
// this to find where a branch's lines end.
bool DescendsFrom(const CKWTreeNode* node, const CKWTreeNode* ancestor) {
  for (const CKWTreeNode* p = node ? node->m_pParent : nullptr; p; p = p->m_pParent) {
    if (p == ancestor) return true;
  }
  return false;
}

// Depth-first from `start`: start itself, then its children's subtrees.
template <class Match>
CKWTreeNode* SearchFrom(CKWTreeNode* start, bool recursive, Match match) {
  // The flat search looks at the children of start and not at start itself, while the recursive
  // one tests start first.
  if (!recursive) {
    for (CKWTreeNode* c = start->m_pFirstChild; c; c = c->m_pNext) {
      if (match(c)) return c;
    }
    return nullptr;
  }
  if (match(start)) return start;
  std::vector<CKWTreeNode*> stack;
  if (start->m_pFirstChild) stack.push_back(start->m_pFirstChild);
  while (!stack.empty()) {
    CKWTreeNode* n = stack.back();
    stack.pop_back();
    if (match(n)) return n;
    // The sibling is pushed before the child, so the child is popped first: with A over B and D,
    // and B over C, the order is A, B, C, D. The siblings of start are not searched.
    if (n->m_pNext) stack.push_back(n->m_pNext);
    if (n->m_pFirstChild) stack.push_back(n->m_pFirstChild);
  }
  return nullptr;
}

// Every node reachable from `start` (its siblings after it included).
template <class Visit>
void ForEachFrom(CKWTreeNode* start, Visit visit) {
  std::vector<CKWTreeNode*> stack;
  if (start) stack.push_back(start);
  while (!stack.empty()) {
    CKWTreeNode* n = stack.back();
    stack.pop_back();
    // Both links are read before the visit, so the visitor may change or unlink the node it is
    // given. Passing a first child covers all descendants of its parent.
    if (n->m_pNext) stack.push_back(n->m_pNext);
    if (n->m_pFirstChild) stack.push_back(n->m_pFirstChild);
    visit(n);
  }
}

HBITMAP LoadNamed(const char* name) { return name ? LoadBitmap(nullptr, name) : nullptr; }

}  // namespace
}  // namespace pm::uicontrols

using pm::uicontrols::ForEachFrom;

// Makes a loose node for the caller to hand to Add; ownedByTree decides whether the tree deletes
// it from then on.
CKWTreeNode::CKWTreeNode(const char* name, QWORD id, int ownedByTree)
    : m_strName(name ? name : ""), m_nId(id), m_bOwnedByTree(ownedByTree != 0) {}

// Sets the links of the new node alone; InsertOrAppend makes the neighbours point back at it.
CKWTreeNode::CKWTreeNode(CKWTree* tree, int level, const char* name, QWORD id, CKWTreeNode* parent,
                         CKWTreeNode* firstChild, CKWTreeNode* prev, CKWTreeNode* next, int owned)
    : m_strName(name ? name : ""),
      m_nLevel(level),
      m_nId(id),
      m_pTree(tree),
      m_pParent(parent),
      m_pFirstChild(firstChild),
      m_pPrev(prev),
      m_pNext(next),
      m_bOwnedByTree(owned != 0) {}

// Starts on detached lines, so that nodes can be added and the tree updated before Create.
CKWTree::CKWTree()
    : CKWToolTipList(pm::uicontrols::AppNameTips()),
      lines_(std::make_unique<pm::uicontrols::DetachedLines>()) {
  for (int i = 0; i < KW_TREE_LEVELS; ++i) InstallBitmap(i, "ClosedFolder");
  InstallOpenButtonBitmap(obbCollapsed, "CollapsedBranch");
  InstallOpenButtonBitmap(obbExpanded, "ExpandedBranch");
  InstallOpenButtonBitmap(obbEmpty, "EmptyBranch");
}

CKWTree::~CKWTree() {
  // Tree-owned nodes are deleted here, while the caller's nodes are cut loose and live on.
  DropStructure();
  for (int i = 0; i < KW_TREE_LEVELS; ++i) RemoveBitmap(i);
  for (int k = 0; k < 3; ++k) RemoveOpenButtonBitmap(static_cast<OBBIndex>(k));
}

BOOL CKWTree::Create(const RECT& rect, CWnd* parent, UINT id) {
  constexpr DWORD kStyle = 0x50000000 /* child, visible */ | 0x00800000 /* border */ | 0x00200000 |
                           0x00100000 /* scroll bars */ | WS_TABSTOP |
                           0x0100 /* no integral height */ | LBS_OWNERDRAWFIXED |
                           0x0001 /* notify */;
  if (!CControlWnd::Create("", kStyle, rect, parent, id)) return FALSE;
  // The detached lines are dropped, not copied. The nodes stay in the tree and get lines in the
  // list box with the next Update.
  lines_ = std::make_unique<pm::uicontrols::ListBoxLines>(this);
  return TRUE;
}

void CKWTree::SetLines(std::unique_ptr<pm::uicontrols::TreeLines> lines) {
  // A null argument is ignored, so lines_ can be used everywhere without a check.
  if (lines) lines_ = std::move(lines);
}

void CKWTree::UseWindowLines() { lines_ = std::make_unique<pm::uicontrols::ListBoxLines>(this); }

// --- Pictures ---

BOOL CKWTree::InstallBitmap(int level, const char* name) {
  if (level < 0 || level >= KW_TREE_LEVELS) return FALSE;
  // The old picture goes first, so a name that fails to load leaves the level without one, and
  // DrawFolder then reports it.
  RemoveBitmap(level);
  m_pLevelBitmap[static_cast<size_t>(level)] = pm::uicontrols::LoadNamed(name);
  return m_pLevelBitmap[static_cast<size_t>(level)] != nullptr;
}

BOOL CKWTree::InstallBitmap(int level, UINT id) {
  // The id travels inside the name pointer, which has room for its low 16 bits.
  return InstallBitmap(level, MAKEINTRESOURCE(static_cast<WORD>(id)));
}

void CKWTree::RemoveBitmap(int level) {
  if (level < 0 || level >= KW_TREE_LEVELS) return;
  // A reference to the slot, so that clearing it keeps a second call from deleting the same bitmap
  // twice.
  HBITMAP& b = m_pLevelBitmap[static_cast<size_t>(level)];
  if (b) DeleteObject(b);
  b = nullptr;
}

BOOL CKWTree::InstallOpenButtonBitmap(OBBIndex kind, const char* name) {
  if (kind < 0 || kind > 2) return FALSE;
  RemoveOpenButtonBitmap(kind);
  m_pOpenButtonBitmap[static_cast<size_t>(kind)] = pm::uicontrols::LoadNamed(name);
  return m_pOpenButtonBitmap[static_cast<size_t>(kind)] != nullptr;
}

void CKWTree::RemoveOpenButtonBitmap(OBBIndex kind) {
  if (kind < 0 || kind > 2) return;
  HBITMAP& b = m_pOpenButtonBitmap[static_cast<size_t>(kind)];
  if (b) DeleteObject(b);
  b = nullptr;
}

// --- Building ---

void CKWTree::EnsureHiddenRoot(int level) {
  // A first node below level 0 needs a parent, so an empty tree gets a root that shows no line.
  // Adding at level 1 then works, while level 2 still fails with error 2 until there is a node at
  // level 1.
  if (level > 0 && m_pLastAtLevel[0] == nullptr) {
    if (CKWTreeNode* root = InsertOrAppend(0, "<dummy>", nullptr, 0, nullptr, 0)) {
      root->m_bHidden = TRUE;
    }
  }
}

CKWTreeNode* CKWTree::Add(int level, const char* name, QWORD id, CKWTreeNode* after, DWORD flags) {
  // The arguments are checked before the root is made, so that a call refused for its name or
  // level does not leave a hidden root behind.
  if (name != nullptr && level >= 0 && level < KW_TREE_LEVELS) EnsureHiddenRoot(level);
  return InsertOrAppend(level, name, nullptr, id, after, flags);
}

BOOL CKWTree::Add(int level, CKWTreeNode* node, CKWTreeNode* after, DWORD flags) {
  if (node != nullptr && level >= 0 && level < KW_TREE_LEVELS) EnsureHiddenRoot(level);
  return InsertOrAppend(level, nullptr, node, 0, after, flags) != nullptr;
}

// Links a new node, or the caller's, into the tree. With `after` it is inserted beside or below
// that node, otherwise appended below the node appended last one level up. On failure it returns
// null and sets m_nLastError: 1 for a duplicate name, 2 for a bad level or place, 3 when both name
// and node are missing. These checks come before any link is changed.
CKWTreeNode* CKWTree::InsertOrAppend(int level, const char* name, CKWTreeNode* node, QWORD id,
                                     CKWTreeNode* after, DWORD flags) {
  m_nLastError = 0;
  if (name == nullptr && node == nullptr) {
    m_nLastError = 3;
    return nullptr;
  }
  if (level < 0 || level >= KW_TREE_LEVELS) {
    m_nLastError = 2;
    return nullptr;
  }
  CKWTreeNode* parent = nullptr;
  CKWTreeNode* prev = nullptr;
  CKWTreeNode* next = nullptr;
  const bool inserting = after != nullptr;
  if (inserting) {
    if (after->m_pTree != this) {
      // A node of another tree, or one this tree let go of, does not count as a place.
      m_nLastError = 2;
      return nullptr;
    }
    // On the same level the node goes directly behind `after`; one level deeper it becomes the
    // first child of `after`, ahead of the children already there.
    if (after->m_nLevel == level) {
      parent = after->m_pParent;
      prev = after;
      next = after->m_pNext;
    } else if (after->m_nLevel == level - 1) {
      parent = after;
      next = after->m_pFirstChild;
    } else {
      m_nLastError = 2;
      return nullptr;
    }
  } else if (level > 0) {
    // Appending at level 2, for example, goes below the node appended last at level 1.
    parent = m_pLastAtLevel[static_cast<size_t>(level - 1)];
    if (parent && parent->m_pFirstChild) {
      // The node appended last at this level, when it is this parent's; a
      // branch grown by insertions is walked to its real last child.
      CKWTreeNode* last = m_pLastAtLevel[static_cast<size_t>(level)];
      if (last == nullptr || last->m_pParent != parent) last = parent->m_pFirstChild;
      while (last->m_pNext) last = last->m_pNext;
      prev = last;
    }
  }
  if (level > 0 && parent == nullptr) {
    m_nLastError = 2;
    return nullptr;
  }
  if (flags & KW_TREE_NODUPLICATES) {
    const CKWTreeNode* scope = level == 0 ? m_pLastAtLevel[0] : parent;
    // Names are compared exactly, case included. The reference keeps the temporary string alive
    // until the loop ends.
    const std::string& wanted = node ? node->m_strName : std::string(name);
    for (const CKWTreeNode* c = scope ? scope->m_pFirstChild : nullptr; c; c = c->m_pNext) {
      if (c->m_strName == wanted) {
        m_nLastError = 1;
        return nullptr;
      }
    }
  }
  if (node) {
    node->m_nLevel = level;
    node->m_pParent = parent;
    node->m_pPrev = prev;
    node->m_pNext = next;
    // A node that is added again comes without the children it had before.
    node->m_pFirstChild = nullptr;
    node->m_pTree = this;
    node->m_nListIndex = -1;
    // A caller's node that the tree deletes is the tree's from now on.
    if (node->m_bOwnedByTree && owned_.find(node) == owned_.end()) {
      owned_.emplace(node, std::unique_ptr<CKWTreeNode>(node));
    }
  } else {
    auto made = std::unique_ptr<CKWTreeNode>(
        new CKWTreeNode(this, level, name, id, parent, nullptr, prev, next, 1));
    node = made.get();
    owned_.emplace(node, std::move(made));
  }
  if (prev) prev->m_pNext = node;
  if (next) next->m_pPrev = node;
  if (prev == nullptr && parent) parent->m_pFirstChild = node;
  if (inserting) {
    // The parent is opened so that the inserted node can show. An appended node starts closed,
    // except at level 0.
    if (parent) parent->m_bOpen = TRUE;
  } else {
    node->m_bOpen = level == 0;
    // Insertions leave this table alone, so the next append still goes by the node appended last.
    m_pLastAtLevel[static_cast<size_t>(level)] = node;
    if (m_pRoot == nullptr) m_pRoot = node;
  }
  ++m_nNodeCount;
  // With the display on, each new node costs a full rebuild. It is then selected and reported,
  // unless a closed branch above it leaves it without a line.
  if (m_bDisplayActive) {
    Update();
    if (node->m_nListIndex >= 0) {
      lines_->SetCurSel(node->m_nListIndex);
      NodeSelected(node->m_nListIndex, node, TRUE);
    }
  }
  return node;
}

void CKWTree::Drop(CKWTreeNode* node) {
  // The cache is keyed by address, so a stale entry could give its width to a later node allocated
  // at the same place.
  widths_.erase(node);
  for (auto& last : m_pLastAtLevel) {
    if (last == node) last = nullptr;
  }
  if (m_pRoot == node) m_pRoot = nullptr;
  auto it = owned_.find(node);
  if (it != owned_.end()) {
    // Deletes the node; the caller must not touch it after this.
    owned_.erase(it);
    return;
  }
  // The caller's node survives with its links cleared; without a tree it is refused as a place to
  // add after.
  node->m_pTree = nullptr;
  node->m_pParent = node->m_pFirstChild = node->m_pPrev = node->m_pNext = nullptr;
  node->m_nListIndex = -1;
}

// Unlinks the node and drops its descendants, but does not delete the node itself: one owned by
// the tree stays in owned_ until Reset or destruction. The return value is 0 on failure too, and
// m_nLastError tells the difference.
int CKWTree::Remove(CKWTreeNode* node) {
  if (node == nullptr) {
    m_nLastError = 4;
    return 0;
  }
  m_nLastError = 0;
  if (node->m_pParent && node->m_pParent->m_pFirstChild == node) {
    node->m_pParent->m_pFirstChild = node->m_pNext;
  }
  if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  if (node->m_nLevel >= 0 && node->m_nLevel < KW_TREE_LEVELS &&
      m_pLastAtLevel[static_cast<size_t>(node->m_nLevel)] == node) {
    // The sibling before it takes over as the last node of the level; for a first child that is
    // null.
    m_pLastAtLevel[static_cast<size_t>(node->m_nLevel)] = node->m_pPrev;
  }
  // The descendants go; lines that still show one of them go with them, so
  // that no line is left pointing at a deleted node.
  std::vector<CKWTreeNode*> dropped;
  // Collected before anything is dropped, because the walk follows links that Drop clears or
  // deletes.
  ForEachFrom(node->m_pFirstChild, [&](CKWTreeNode* n) { dropped.push_back(n); });
  std::vector<int> deadLines;
  for (CKWTreeNode* n : dropped) {
    // The stored index can be out of date, so the line must really show this node before it is
    // deleted.
    if (n->m_nListIndex >= 0 && lines_->Node(n->m_nListIndex) == n) {
      deadLines.push_back(n->m_nListIndex);
    }
  }
  // Sorted from the highest line down, so that deleting one does not move those still to come.
  std::sort(deadLines.rbegin(), deadLines.rend());
  for (int line : deadLines) lines_->Delete(line);
  for (CKWTreeNode* n : dropped) Drop(n);
  node->m_pFirstChild = nullptr;
  node->m_pPrev = node->m_pNext = nullptr;
  if (!deadLines.empty()) Renumber(0);
  --m_nNodeCount;
  // The line of the removed node itself disappears with this rebuild.
  if (m_bDisplayActive) Update();
  return 0;
}

void CKWTree::DropStructure() {
  widths_.clear();
  std::vector<CKWTreeNode*> all;
  ForEachFrom(m_pLastAtLevel[0], [&](CKWTreeNode* n) { all.push_back(n); });
  for (CKWTreeNode* n : all) Drop(n);
  // Tree-owned nodes that were removed or left unreachable go as well.
  owned_.clear();
}

void CKWTree::Reset(BOOL suspendRedraw) {
  // Must come before the table of last nodes is cleared, since the walk over the nodes starts from
  // its level 0 entry.
  DropStructure();
  m_pRoot = nullptr;
  m_pLastAtLevel.fill(nullptr);
  // Nodes added from now on do not rebuild the lines until the next Update.
  m_bDisplayActive = FALSE;
  m_nNodeCount = 0;
  m_nPressLine = -1;
  m_nLastTopLine = -1;
  m_bPressOnButton = FALSE;
  m_nLastError = 0;
  lastReportedSel_ = -1;
  lines_->Clear();
  if (suspendRedraw) {
    // Painting stays off while the tree is filled again; Update turns it back on.
    lines_->SetRedraw(false);
    m_bRedrawSuspended = TRUE;
  }
}

// Rebuilds every line from the nodes and turns the display on. The selection is lost, as the lines
// are cleared first.
void CKWTree::Update() {
  lines_->Clear();
  lastReportedSel_ = -1;
  CKWTreeNode* root = m_pLastAtLevel[0];
  if (m_nNodeCount != 0 && root != nullptr) {
    // Depth-first: a node, its children when it is open, then its next
    // sibling; nodes of closed branches get no line.
    struct Item {
      CKWTreeNode* node;
      bool listed;
    };
    // `listed` tells whether all ancestors are open. For an open root over a closed A with child
    // A1, and B, the lines are root, A and B, while A1 gets index -1.
    std::vector<Item> stack{{root, true}};
    while (!stack.empty()) {
      const Item it = stack.back();
      stack.pop_back();
      CKWTreeNode* n = it.node;
      if (n->m_pNext) stack.push_back({n->m_pNext, it.listed});
      // A hidden node gets no line itself, yet its children do as long as it is open.
      if (n->m_pFirstChild) stack.push_back({n->m_pFirstChild, it.listed && n->m_bOpen});
      if (!it.listed || n->m_bHidden) {
        n->m_nListIndex = -1;
        continue;
      }
      const int line = lines_->Add(n);
      n->m_nListIndex = line;
      NodeAdded(line, n);
    }
  }
  ComputeExtent();
  if (m_bRedrawSuspended) {
    lines_->SetRedraw(true);
    m_bRedrawSuspended = FALSE;
  }
  lines_->Repaint();
  m_bDisplayActive = TRUE;
}

void CKWTree::ComputeExtent() {
  int widest = 0;
  const int count = lines_->Count();
  for (int i = 0; i < count; ++i) {
    const CKWTreeNode* n = lines_->Node(i);
    if (n == nullptr) continue;
    // Each text is measured once and kept; SetName and Drop remove the entry. A node at level 2
    // with a text 80 wide needs 2 * 20 + 30 + 80 = 150 pixels.
    auto [it, made] = widths_.try_emplace(n, 0);
    if (made) it->second = lines_->TextWidth(n->m_strName);
    widest = std::max(widest, n->m_nLevel * 20 + 30 + it->second);
  }
  m_nHorizontalExtent = widest;
  lines_->SetHorizontalExtent(widest);
}

// Needed after each insertion or deletion of lines, since SelectNode, ScrollToNode and Remove go
// by m_nListIndex.
void CKWTree::Renumber(int from) {
  const int count = lines_->Count();
  for (int i = std::max(0, from); i < count; ++i) {
    if (CKWTreeNode* n = lines_->Node(i)) n->m_nListIndex = i;
  }
}

void CKWTree::SetName(CKWTreeNode* node, const char* name) {
  if (node == nullptr || name == nullptr) return;
  node->m_strName = name;
  // The cached width belongs to the old name and must go before Update computes the extent. That
  // Update also clears the selection, and turns the display on if it was off.
  widths_.erase(node);
  Update();
}

// --- Reading and moving ---

int CKWTree::LineOf(int line) { return line == KW_TREE_SELECTION ? lines_->CurSel() : line; }

// Takes KW_TREE_SELECTION for the selected line; without a selection, or out of range, the answer
// is null.
CKWTreeNode* CKWTree::GetNode(int line) {
  line = LineOf(line);
  if (line < 0) return nullptr;
  return lines_->Node(line);
}

// The pointer refers to the node's own string and holds until the node is renamed or deleted.
const char* CKWTree::GetName(int line) {
  CKWTreeNode* n = GetNode(line);
  return n ? n->m_strName.c_str() : nullptr;
}

CKWTreeNode* CKWTree::Find(const char* name, CKWTreeNode* start, BOOL recursive) {
  m_nLastError = 0;
  if (name == nullptr) {
    m_nLastError = 3;
    return nullptr;
  }
  // Without a start the search begins at the level 0 node. No match returns null with m_nLastError
  // left at 0.
  if (start == nullptr) start = m_pLastAtLevel[0];
  if (start == nullptr) return nullptr;
  return pm::uicontrols::SearchFrom(start, recursive != FALSE,
                                    [name](const CKWTreeNode* n) { return n->m_strName == name; });
}

// Finds a name by its first letter, ignoring case. `skip` is passed over, so that the node the
// caller is already on does not match.
CKWTreeNode* CKWTree::Find(char first, CKWTreeNode* skip, CKWTreeNode* start, BOOL recursive) {
  m_nLastError = 0;
  if (first == '\0') {
    m_nLastError = 3;
    return nullptr;
  }
  if (start == nullptr) start = m_pLastAtLevel[0];
  if (start == nullptr) return nullptr;
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  const int want = std::tolower(static_cast<unsigned char>(first));
  return pm::uicontrols::SearchFrom(start, recursive != FALSE, [&](const CKWTreeNode* n) {
    return n != skip && !n->m_strName.empty() &&
           std::tolower(static_cast<unsigned char>(n->m_strName[0])) == want;
  });
}

CKWTreeNode* CKWTree::Find(QWORD id, CKWTreeNode* start, BOOL recursive) {
  m_nLastError = 0;
  if (start == nullptr) start = m_pLastAtLevel[0];
  if (start == nullptr) return nullptr;
  return pm::uicontrols::SearchFrom(start, recursive != FALSE,
                                    [id](const CKWTreeNode* n) { return n->m_nId == id; });
}

void CKWTree::SelectNode(CKWTreeNode* node) {
  // A node without a line, or one whose index is out of date, is ignored rather than selecting
  // another node's line.
  if (node == nullptr || node->m_nListIndex < 0 || lines_->Node(node->m_nListIndex) != node) return;
  lines_->SetCurSel(node->m_nListIndex);
}

// A level above 0 scrolls to the ancestor at that level instead: for a node at level 4 and level
// 2, its grandparent. A node in a closed branch has no line, and nothing scrolls.
void CKWTree::ScrollToNode(CKWTreeNode* node, int level) {
  if (node == nullptr) return;
  if (level > 0) {
    while (node->m_pParent && node->m_nLevel > level) node = node->m_pParent;
  }
  if (node->m_nListIndex >= 0) lines_->SetTop(node->m_nListIndex);
}

// Opens the node itself as well as its ancestors. While redrawing is suspended the lines wait for
// the caller's Update.
void CKWTree::OpenToNode(CKWTreeNode* node) {
  for (CKWTreeNode* n = node; n; n = n->m_pParent) n->m_bOpen = TRUE;
  if (m_bDisplayActive && !m_bRedrawSuspended) Update();
}

void CKWTree::OpenAll(BOOL lock) {
  ForEachFrom(m_pLastAtLevel[0], [](CKWTreeNode* n) { n->m_bOpen = TRUE; });
  if (lock) {
    // The lock holds against the mouse handlers; a direct call of ToggleBranch still works.
    m_bLockedOpen = TRUE;
    m_bShowOpenButtons = FALSE;
  }
  if (m_bDisplayActive && !m_bRedrawSuspended) Update();
}

void CKWTree::ToggleBranch(int line) {
  line = LineOf(line);
  CKWTreeNode* node = GetNode(line);
  if (node == nullptr || node->m_pFirstChild == nullptr) return;
  const bool wasOpen = node->m_bOpen != FALSE;
  // The flag changes here; ShowBranch and HideBranch take care of the lines and of the flags below
  // the node.
  node->m_bOpen = !wasOpen;
  if (wasOpen) {
    HideBranch(line);
  } else {
    ShowBranch(line);
  }
}

void CKWTree::ShowBranch(int line) {
  line = LineOf(line);
  CKWTreeNode* node = GetNode(line);
  if (node == nullptr) return;
  StartShowBranch(line, node);
  std::vector<CKWTreeNode*> children;
  for (CKWTreeNode* c = node->m_pFirstChild; c; c = c->m_pNext) {
    if (c->m_bHidden) continue;
    // Just one level of lines is inserted, so the children must count as closed. A child left open
    // would have no lines below it, and its next toggle would close it instead of opening it.
    c->m_bOpen = FALSE;
    children.push_back(c);
  }
  // Inserted below the line, or appended when the line is the last one.
  const int at = line + 1;
  const bool inserting = at < lines_->Count();
  if (inserting) {
    lines_->InsertRun(at, children);
  } else {
    for (CKWTreeNode* c : children) lines_->Add(c);
  }
  Renumber(at);
  for (size_t i = 0; i < children.size(); ++i) {
    const int l = at + static_cast<int>(i);
    if (inserting) {
      NodeInserted(l, children[i]);
    } else {
      NodeAdded(l, children[i]);
    }
  }
  ComputeExtent();
  EndShowBranch(line, node);
}

void CKWTree::HideBranch(int line) {
  line = LineOf(line);
  CKWTreeNode* node = GetNode(line);
  if (node == nullptr) return;
  StartHideBranch(line, node);
  int end = line + 1;
  while (end < lines_->Count() && pm::uicontrols::DescendsFrom(lines_->Node(end), node)) ++end;
  std::vector<CKWTreeNode*> gone;
  // Kept aside because the lines cannot be asked for their nodes once they are deleted.
  for (int l = line + 1; l < end; ++l) gone.push_back(lines_->Node(l));
  lines_->DeleteRun(line + 1, end - line - 1);
  // Reported from the last line to the first, as they are taken away.
  for (int l = end - 1; l > line; --l) {
    CKWTreeNode* n = gone[static_cast<size_t>(l - line - 1)];
    if (n) {
      n->m_bOpen = FALSE;
      n->m_nListIndex = -1;
      // The line passed is the one the node had; it is already gone from the list.
      NodeDeleted(l, n);
    }
  }
  Renumber(line + 1);
  ComputeExtent();
  EndHideBranch(line, node);
}

// --- Lines and the mouse ---

int CKWTree::LineFromY(int y) const {
  if (m_nLineHeight <= 0) return -1;
  return lines_->Top() + y / m_nLineHeight;
}

// The reverse of LineFromY; lines above the top get a negative y.
int CKWTree::YFromLine(int line) const { return m_nLineHeight * (line - lines_->Top()); }

// A 9 by 9 box centred on the connector. At level 2 without a margin, for a line at y = 32 of
// height 16, it runs from 26, 36 to 35, 45, around the connector at x = 30.
RECT CKWTree::OpenButtonRect(const CKWTreeNode* node, int y) const {
  const int left = node->m_nLevel * 20 - 14 + m_nLeftMargin;
  const int top = y + m_nLineHeight / 2 - 4;
  return RECT{left, top, left + 9, top + 9};
}

bool CKWTree::HitsOpenButton(int line, POINT pt) {
  const CKWTreeNode* n = GetNode(line);
  if (n == nullptr || n->m_pFirstChild == nullptr || !m_bShowOpenButtons) return false;
  const RECT r = OpenButtonRect(n, YFromLine(line));
  // The frame does not count: a button from 26 to 35 answers to x from 27 to 33.
  return pt.x > r.left && pt.x < r.right - 1 && pt.y > r.top && pt.y < r.bottom - 1;
}

void CKWTree::OnLButtonDown(UINT flags, POINT pt) {
  const int line = pt.y < 0 ? -1 : LineFromY(pt.y);
  // Below the last line or above the first the list box does not see it.
  if (line < 0 || line >= lines_->Count()) return;
  // Remembered for the release, which toggles the branch when it hits the same button again, and
  // for the double click, which needs an earlier press.
  m_nPressLine = line;
  m_bPressOnButton = HitsOpenButton(line, pt);
  CKWToolTipList::OnLButtonDown(flags, pt);
}

void CKWTree::OnLButtonUp(UINT flags, POINT pt) {
  const int line = pt.y < 0 ? -1 : LineFromY(pt.y);
  if (line >= 0 && line == m_nPressLine && m_bPressOnButton && HitsOpenButton(line, pt) &&
      !m_bLockedOpen) {
    ToggleBranch(line);
  }
  // The list box sees the release after the branch has changed.
  CKWToolTipList::OnLButtonUp(flags, pt);
}

// Toggles wherever on the line the click falls, not just on the button. Default() is not called,
// so the list box does not get the double click.
void CKWTree::OnLButtonDblClk(UINT, POINT pt) {
  const int line = pt.y < 0 ? -1 : LineFromY(pt.y);
  if (!m_bLockedOpen && m_nPressLine >= 0 && line >= 0 && line < lines_->Count()) {
    ToggleBranch(line);
  }
}

void CKWTree::OnVScroll() {
  const int top = lines_->Top();
  // Reports a change of the top line once; after Reset the stored value is -1, so the next scroll
  // is reported.
  if (top != m_nLastTopLine) {
    m_nLastTopLine = top;
    Scrolled(top, GetNode(top));
  }
}

LRESULT CKWTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KWTREE_CLEARSEL) {
    lines_->SetCurSel(-1);
    return 0;
  }
  if (message == WM_KWTREE_SELECTED) {
    // The line may be KW_TREE_SELECTION. With nothing selected, NodeSelected gets line -1 and a
    // null node.
    const int line = LineOf(static_cast<int>(lParam));
    NodeSelected(line, GetNode(line), static_cast<BOOL>(wParam));
    return 0;
  }
  return CKWToolTipList::WindowProc(message, wParam, lParam);
}

void CKWTree::TTGetText(int line, std::string& text) {
  const CKWTreeNode* n = GetNode(line);
  text = n ? n->m_strName : std::string();
}

int CKWTree::TTExtraWidth(int line) {
  const CKWTreeNode* n = GetNode(line);
  // Follows the layout of DrawItem with connectors: 20 pixels for each level and 20 for the
  // folder, so the text at level 2 without a margin starts at 60.
  return (n ? n->m_nLevel * 20 : 0) + m_nLeftMargin + 20;
}

// --- Drawing ---

void CKWTree::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item == nullptr) return;
  // The list gets a height of at least 1, while HeightChanged is told the value as it was set.
  item->itemHeight = static_cast<UINT>(std::max(1, m_nLineHeight));
  HeightChanged(m_nLineHeight);
}

// Draws one 20 pixel column of the branch lines. With a next sibling the vertical runs to the
// bottom, and for a last child it stops at the middle. `own` marks the node's own column, which
// adds the stroke to the folder; an ancestor's column has the vertical at most.
void CKWTree::DrawConnector(HDC dc, const RECT& rect, BOOL lineAbove, BOOL hasNext, BOOL own) {
  if (rect.right - rect.left < 20) return;
  const int x = rect.left + 10;
  const int mid = (rect.top + rect.bottom) / 2;
  if (hasNext) {
    MoveToEx(dc, x, lineAbove ? rect.top : mid, nullptr);
    LineTo(dc, x, rect.bottom);
  } else if (lineAbove && own) {
    MoveToEx(dc, x, rect.top, nullptr);
    LineTo(dc, x, mid);
  }
  if (own) {
    MoveToEx(dc, x, mid, nullptr);
    LineTo(dc, rect.left + 30, mid);
  }
}

void CKWTree::DrawOpenButton(HDC dc, const RECT& r, OBBIndex kind) {
  if (kind == obbEmpty) return;
  FillRect(dc, &r, CKWStdBrush::Brush.m_pWindow);
  FrameRect(dc, &r, CKWStdBrush::Brush.m_pShadow);
  const int midY = (r.top + r.bottom) / 2;
  const int midX = (r.left + r.right) / 2;
  MoveToEx(dc, r.left + 2, midY, nullptr);
  LineTo(dc, r.right - 2, midY);
  // The horizontal stroke alone is the minus of an open branch; the vertical one makes it a plus.
  if (kind == obbCollapsed) {
    MoveToEx(dc, midX, r.top + 2, nullptr);
    LineTo(dc, midX, r.bottom - 2);
  }
}

void CKWTree::DrawFolder(CKWTreeNode* node, HDC dc, RECT& rect) {
  // The node's own picture comes before the one of its level.
  HBITMAP bitmap = node->GetBitmap();
  if (bitmap == nullptr && node->m_nLevel >= 0 && node->m_nLevel < KW_TREE_LEVELS) {
    bitmap = m_pLevelBitmap[static_cast<size_t>(node->m_nLevel)];
  }
  if (bitmap == nullptr) {
    // The string's "%d" takes the level; the text is never used as a format.
    const std::string format = pm::platform::LoadResourceString(nullptr, IDS_NULL_TREE_BITMAP)
                                   .value_or("Null tree bitmap for level %d");
    const std::string text = KWReplaceSubstring(format, "%d", std::to_string(node->m_nLevel));
    MessageBox(nullptr, text.c_str(), "CKWTree Class Diagnostic", MB_OK);
    return;
  }
  CKWTransBmp trans(bitmap);
  trans.DrawTrans(dc, rect.left, rect.top, 0xFFFFFFFF, m_nBitmapWidth, m_nBitmapHeight);
}

void CKWTree::DrawLabel(HDC dc, int, const RECT& rect, const char* name, BOOL focused,
                        BOOL selected) {
  if (selected && focused) {
    DrawFocusRect(dc, &rect);
  } else {
    // Paints the place of the focus rectangle in the window colour, so the text keeps the same
    // inset with and without focus.
    FrameRect(dc, &rect, CKWStdBrush::Brush.m_pWindow);
  }
  const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  CKWExtDC ext(dc);
  // DT_NOPREFIX shows an ampersand in a name as it is, instead of underlining the next letter.
  ext.ExtDrawText(name ? name : "", -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                  selected ? KWDT_HIGHLIGHT : 0);
}

void CKWTree::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr) return;
  const int line = static_cast<int>(item->itemID);
  CKWTreeNode* node = reinterpret_cast<CKWTreeNode*>(item->itemData);
  // The pointers are compared before the node is used, so a line that no longer shows this node is
  // not drawn from a stale pointer.
  if (node == nullptr || lines_->Node(line) != node) return;
  HDC dc = item->hDC;
  const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
  const BOOL focused = (item->itemState & ODS_FOCUS) != 0;
  RECT rect = item->rcItem;
  rect.left += m_nLeftMargin;
  node->m_nListIndex = line;
  const COLORREF oldBk = SetBkColor(dc, pm::uicontrols::KWSysColor(COLOR_WINDOW));
  FillRect(dc, &item->rcItem, CKWStdBrush::Brush.m_pWindow);

  if (m_bDrawConnectors && node->m_pParent) {
    std::vector<const CKWTreeNode*> ancestors;
    // Climbs from the parent and stops short of the topmost node, which has no column. The list is
    // then drawn backwards, from left to right: a node at level 3 has ancestor columns at 0 and 20
    // and its own at 40.
    for (const CKWTreeNode* a = node->m_pParent; a && a->m_pParent; a = a->m_pParent) {
      ancestors.push_back(a);
    }
    HGDIOBJ oldPen = SelectObject(dc, CKWStdPen::Pen.m_pShadow1);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
      const RECT column{rect.left, rect.top, rect.left + 20, rect.bottom};
      DrawConnector(dc, column, TRUE, (*it)->m_pNext != nullptr, FALSE);
      rect.left += 20;
    }
    // The first child of a hidden root has no line above it to connect to.
    const BOOL above = node->m_pPrev != nullptr || !node->m_pParent->m_bHidden;
    const RECT column{rect.left, rect.top, rect.left + 20, rect.bottom};
    DrawConnector(dc, column, above, node->m_pNext != nullptr, TRUE);
    SelectObject(dc, oldPen);
    if (m_bShowOpenButtons) {
      const OBBIndex kind = node->m_pFirstChild == nullptr ? obbEmpty
                            : node->m_bOpen                ? obbExpanded
                                                           : obbCollapsed;
      RECT button = OpenButtonRect(node, item->rcItem.top);
      // OpenButtonRect counts from the line's left edge, so the item's own offset is added.
      button.left += item->rcItem.left;
      button.right += item->rcItem.left;
      DrawOpenButton(dc, button, kind);
    }
    rect.left += 20;
  }
  if (rect.left < rect.right) {
    DrawFolder(node, dc, rect);
    rect.left += 20;
  }
  RECT client{};
  GetListClientRect(&client);
  // An empty client area, as without a list widget, falls back on the item's width.
  if (client.right <= 0) client.right = item->rcItem.right;
  RECT label = rect;
  // Without a right margin the label is as wide as its text plus 4. Otherwise it runs up to the
  // margin: a client width of 200 and a margin of 50 put its right edge at 149.
  if (m_nRightMargin == 0) {
    SIZE s{0, 0};
    GetTextExtentPoint32(dc, node->m_strName.data(), static_cast<int>(node->m_strName.size()), &s);
    label.right = label.left + s.cx + 4;
  } else {
    label.right = client.right - m_nRightMargin - 1;
  }
  if (label.right > label.left) {
    DrawLabel(dc, line, label, node->m_strName.c_str(), focused, selected);
  }
  if (m_nRightMargin == 0 && m_nLeftMargin > 0) {
    const RECT strip{item->rcItem.left, item->rcItem.top, label.right, item->rcItem.bottom};
    DrawMargin(dc, strip, node, focused, selected);
  } else if (m_nRightMargin > 0 && client.right - (label.right + 1) >= m_nRightMargin) {
    const RECT strip{label.right + 1, item->rcItem.top, client.right, item->rcItem.bottom};
    DrawMargin(dc, strip, node, focused, selected);
  }
  SetBkColor(dc, oldBk);
  // The platform's list draws every line entirely; a selection is noticed
  // as the selected line being drawn for the first time.
  if (selected && line != lastReportedSel_) {
    lastReportedSel_ = line;
    // Posted rather than called, so NodeSelected runs after the painting is over.
    PostMessage(WM_KWTREE_SELECTED, TRUE, line);
  } else if (!selected && line == lastReportedSel_) {
    // Forgotten once the line is drawn unselected, so that selecting it again is reported again.
    lastReportedSel_ = -1;
  }
}
