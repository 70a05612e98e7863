#pragma once
// An owner-drawn tree list: one list line per visible node, indented by
// level, with connector lines, an open/close button, a picture per level and
// the node's name. The tree keeps its own nodes and rebuilds the lines from
// them; opening and closing a branch inserts or deletes only the lines of
// the branch's children. Derived trees hook in through the notifications
// and drawing operations.
//
// The tree talks to its lines through TreeLines, so that its logic runs
// without a window as well (SetLines); a created tree uses its list box.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "uicontrols_export.h"
#include "uikits/uicontrols/kw_tooltiplist.h"

class CKWTree;

class UICONTROLS_API CKWTreeNode {
 public:
  CKWTreeNode(const char* name, QWORD id, int ownedByTree);
  virtual ~CKWTreeNode() = default;
  CKWTreeNode(const CKWTreeNode&) = delete;
  CKWTreeNode& operator=(const CKWTreeNode&) = delete;

  static const char* GetRuntimeClassName() { return "CKWTreeNode"; }
  // The picture for this node, or null for the level's picture.
  virtual HBITMAP GetBitmap() { return nullptr; }

  std::string m_strName;
  int m_nLevel = 0;
  int m_nListIndex = -1;
  BOOL m_bOpen = FALSE;
  QWORD m_nId = 0;
  CKWTree* m_pTree = nullptr;
  CKWTreeNode* m_pParent = nullptr;
  CKWTreeNode* m_pFirstChild = nullptr;
  CKWTreeNode* m_pPrev = nullptr;
  CKWTreeNode* m_pNext = nullptr;
  BOOL m_bOwnedByTree = FALSE;
  BOOL m_bHidden = FALSE;

 private:
  friend class CKWTree;
  CKWTreeNode(CKWTree* tree, int level, const char* name, QWORD id, CKWTreeNode* parent,
              CKWTreeNode* firstChild, CKWTreeNode* prev, CKWTreeNode* next, int owned);
};

enum OBBIndex { obbCollapsed = 0, obbExpanded = 1, obbEmpty = 2 };

inline constexpr int KW_TREE_LEVELS = 32;
inline constexpr int KW_TREE_SELECTION = -9999;
inline constexpr DWORD KW_TREE_NODUPLICATES = 0x1;
inline constexpr UINT WM_KWTREE_CLEARSEL = 0x0400 + 0x300;
inline constexpr UINT WM_KWTREE_SELECTED = 0x0400 + 0x301;
inline constexpr UINT IDS_NULL_TREE_BITMAP = 19035;

namespace pm::uicontrols {
// The lines of a tree: each line's data is the node it shows.
class UICONTROLS_API TreeLines {
 public:
  virtual ~TreeLines();
  virtual int Count() const = 0;
  virtual int Add(CKWTreeNode* node) = 0;               // answers the line
  virtual int Insert(int line, CKWTreeNode* node) = 0;  // answers the line
  virtual void Delete(int line) = 0;
  // Runs of lines at once (branches of thousands of children); the defaults
  // go line by line.
  virtual void InsertRun(int line, const std::vector<CKWTreeNode*>& nodes);
  virtual void DeleteRun(int line, int count);
  virtual void Clear() = 0;
  virtual CKWTreeNode* Node(int line) const = 0;  // null for a line out of range
  virtual int CurSel() const = 0;                 // -1 none
  virtual void SetCurSel(int line) = 0;
  virtual int Top() const = 0;
  virtual void SetTop(int line) = 0;
  virtual void SetHorizontalExtent(int width) = 0;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void Repaint() = 0;
};
}  // namespace pm::uicontrols

class UICONTROLS_API CKWTree : public CKWToolTipList {
 public:
  CKWTree();
  ~CKWTree() override;

  static const char* GetRuntimeClassName() { return "CKWTree"; }

  virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  virtual void Reset(BOOL suspendRedraw = FALSE);
  virtual void Update();

  // Notifications; the base does nothing.
  virtual void NodeInserted(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void NodeAdded(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void NodeDeleted(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void NodeSelected(int line, CKWTreeNode* node, BOOL selected) {
    (void)line, (void)node, (void)selected;
  }
  virtual void Scrolled(int topLine, CKWTreeNode* node) { (void)topLine, (void)node; }
  virtual void StartShowBranch(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void EndShowBranch(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void StartHideBranch(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void EndHideBranch(int line, CKWTreeNode* node) { (void)line, (void)node; }
  virtual void HeightChanged(int height) { (void)height; }
  // Drawing operations.
  virtual void DrawFolder(CKWTreeNode* node, HDC dc, RECT& rect);
  virtual void DrawConnector(HDC dc, const RECT& rect, BOOL lineAbove, BOOL hasNext, BOOL own);
  virtual void DrawOpenButton(HDC dc, const RECT& rect, OBBIndex kind);
  virtual void DrawLabel(HDC dc, int line, const RECT& rect, const char* name, BOOL focused,
                         BOOL selected);
  virtual void DrawMargin(HDC dc, const RECT& rect, CKWTreeNode* node, BOOL focused,
                          BOOL selected) {
    (void)dc, (void)rect, (void)node, (void)focused, (void)selected;
  }

  void TTGetText(int line, std::string& text) override;
  int TTExtraWidth(int line) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;

  // Pictures.
  BOOL InstallBitmap(int level, const char* name);
  BOOL InstallBitmap(int level, UINT id);
  void RemoveBitmap(int level);
  BOOL InstallOpenButtonBitmap(OBBIndex kind, const char* name);
  void RemoveOpenButtonBitmap(OBBIndex kind);

  void SetDrawConnectors(BOOL on) { m_bDrawConnectors = on; }
  void ShowOpenButtons(BOOL on) { m_bShowOpenButtons = on; }
  void SetLineHeight(int height) { m_nLineHeight = height; }
  int GetLineHeight() const { return m_nLineHeight; }
  void SetLeftMargin(int margin) { m_nLeftMargin = margin; }
  int GetLeftMargin() const { return m_nLeftMargin; }
  void SetRightMargin(int margin) { m_nRightMargin = margin; }
  void SuspendDisplayUpdate(BOOL suspend) { m_bDisplayActive = !suspend; }

  // Building.
  CKWTreeNode* Add(int level, const char* name, QWORD id, CKWTreeNode* after = nullptr,
                   DWORD flags = 0);
  BOOL Add(int level, CKWTreeNode* node, CKWTreeNode* after = nullptr, DWORD flags = 0);
  int Remove(CKWTreeNode* node);
  void SetName(CKWTreeNode* node, const char* name);

  // Reading and moving.
  CKWTreeNode* GetRoot() const { return m_pRoot; }
  CKWTreeNode* GetNode(int line);
  const char* GetName(int line);
  CKWTreeNode* Find(const char* name, CKWTreeNode* start = nullptr, BOOL recursive = TRUE);
  CKWTreeNode* Find(char first, CKWTreeNode* skip, CKWTreeNode* start = nullptr,
                    BOOL recursive = TRUE);
  CKWTreeNode* Find(QWORD id, CKWTreeNode* start = nullptr, BOOL recursive = TRUE);
  void SelectNode(CKWTreeNode* node);
  void ScrollToNode(CKWTreeNode* node, int level = 0);
  void OpenToNode(CKWTreeNode* node);
  void OpenAll(BOOL lock = FALSE);
  void ToggleBranch(int line);
  void ShowBranch(int line);
  void HideBranch(int line);

  // Line arithmetic: line = top line + y / line height.
  int LineFromY(int y) const;
  int YFromLine(int line) const;
  // The open button of a line in item coordinates (top of the line at y).
  RECT OpenButtonRect(const CKWTreeNode* node, int y) const;
  int GetLastError() const { return m_nLastError; }
  int GetNodeCount() const { return m_nNodeCount; }
  int GetLineCount() const { return lines_ ? lines_->Count() : 0; }
  int GetHorizontalExtent() const { return m_nHorizontalExtent; }

  // The lines the tree fills (tests give it lines without a window).
  void SetLines(std::unique_ptr<pm::uicontrols::TreeLines> lines);
  // After the tree took over a list box of a dialog: the tree fills that
  // list from now on (call before building).
  void UseWindowLines();
  pm::uicontrols::TreeLines& Lines() { return *lines_; }

  // Mouse, scroll and the private messages.
  void OnLButtonDown(UINT flags, POINT pt) override;
  void OnLButtonUp(UINT flags, POINT pt) override;
  void OnLButtonDblClk(UINT flags, POINT pt) override;
  void OnVScroll() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL m_bDrawConnectors = TRUE;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  CKWTreeNode* m_pRoot = nullptr;
  std::array<CKWTreeNode*, KW_TREE_LEVELS> m_pLastAtLevel{};
  std::array<HBITMAP, KW_TREE_LEVELS> m_pLevelBitmap{};
  std::array<HBITMAP, 3> m_pOpenButtonBitmap{};
  BOOL m_bDisplayActive = FALSE;
  int m_nNodeCount = 0;
  int m_nPressLine = -1;
  int m_nLastTopLine = -1;
  BOOL m_bPressOnButton = FALSE;
  int m_nLineHeight = 18;
  int m_nRightMargin = 0;
  int m_nLeftMargin = 0;
  int m_nLastError = 0;
  BOOL m_bRedrawSuspended = FALSE;
  BOOL m_bShowOpenButtons = TRUE;
  BOOL m_bLockedOpen = FALSE;

 protected:
  bool HitsOpenButton(int line, POINT pt);

 private:
  CKWTreeNode* InsertOrAppend(int level, const char* name, CKWTreeNode* node, QWORD id,
                              CKWTreeNode* after, DWORD flags);
  void EnsureHiddenRoot(int level);
  void DropStructure();
  void Drop(CKWTreeNode* node);
  void ComputeExtent();
  void Renumber(int from);
  int LineOf(int line);

  std::unique_ptr<pm::uicontrols::TreeLines> lines_;
  std::unordered_map<CKWTreeNode*, std::unique_ptr<CKWTreeNode>> owned_;
  int m_nHorizontalExtent = 0;
  int lastReportedSel_ = -1;
  // Text widths of the names, measured once per name.
  std::unordered_map<const CKWTreeNode*, int> widths_;
};
