#pragma once
// The standard object tree: a repository shown as a tree (the repository
// root, its libraries and the units in them), one list line per visible
// node, a folder picture per node and the lock picture in the left margin.
// It takes over the list box 30017 of the library, version and security
// managers and carries the repository operations those dialogs start on a
// line: create, delete, rename, describe, set the archive option, and bring
// the tree back in step with the server. Every node takes its row from the
// embedded repository map.
#include <string>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repodialogs/std_controls.h"
#include "uikits/uicontrols/kw_tree.h"

inline constexpr UINT IDC_STD_OBJECT_TREE = 30017;

using TVRRC = int;
class CStdObjectTree;

// What the tree's owner is told after every selection change.
class REPODIALOGS_API CObjectTreeContainer {
 public:
  virtual void ObjectTreeItemSelected() {}
  virtual ~CObjectTreeContainer() = default;
};

class REPODIALOGS_API CStdObjectTreeNode : public CKWTreeNode {
 public:
  // The node of the map row `row` (its name and id taken from the map).
  CStdObjectTreeNode(CStdObjectTree* tree, HRTMROW row);
  HBITMAP GetBitmap() override;

  LONG m_nObjectId = 0;
  // An object the tree opened or allocated for an operation, 0 until then.
  DWORD m_hObject = 0;
  CStdObjectTree* m_pOwner = nullptr;
};

class REPODIALOGS_API CStdObjectTree : public CKWTree, public CStdControlBase {
 public:
  CStdObjectTree(CWnd* parent, CObjectTreeContainer& container, LONG rootId);
  ~CStdObjectTree() override;

  virtual void Init(DWORD repository);
  virtual void Load(DWORD repository);
  virtual void Rebuild(DWORD object);
  void Init() override { Init(m_hRepository); }
  void SetRoot(LONG rootId);

  // --- Reading lines.
  int FindItem(int line, CStdObjectTreeNode** node, HRTMROW* row);
  int FindObject(LONG id, CStdObjectTreeNode** node, HRTMROW* row);
  HRTMROW FindObject(DWORD object, CStdObjectTreeNode** node);
  LONG GetObjectId(int line);
  int GetTreeItem(LONG id);
  int GetTreeLineFromPos(HRTMROW row);
  DWORD GetObjectA(int line, DWORD repository = 0);

  // --- Operations on the server.
  // The new object's id, 0 on failure (nothing is left on the server then).
  LONG CreateObject(const char* name, const char* description, const char* className,
                    BOOL& archive);
  int DeleteObject(int line);
  int DeleteObjectLocally(int line, DWORD repository = 0);
  int RenameObject(int line, const char* name);
  void RenameObjectLocally(int line, const char* name);
  int UpdateObjectDescription(int line, const char* text);
  TVRRC WriteObjectDescription(DWORD object, const char* text);
  TVRRC SetObjectArchiveOption(DWORD object, BOOL archive);
  void ClearObject(int line);
  void SyncWithServer(int lineToSelect);
  void SyncRepository();

  // --- Drawing and selection.
  void NodeSelected(int line, CKWTreeNode* node, BOOL selected) override;
  void DrawMargin(HDC dc, const RECT& rect, CKWTreeNode* node, BOOL focused,
                  BOOL selected) override;

  CRepositoryMap& Map() { return m_map; }
  DWORD GetRepository() const { return m_hRepository; }
  LONG GetRoot() const { return m_nRootId; }
  int GetSelectedLine() const { return m_nSelectedLine; }
  // The node of a list line, null when none.
  CStdObjectTreeNode* NodeAt(int line);

 private:
  CStdObjectTreeNode* MakeNode(HRTMROW row);
  // Nodes in depth-first order, closed branches included.
  template <typename F>
  bool Walk(F&& visit);
  void SelectLine(int line);

  CRepositoryMap m_map;
  DWORD m_hRepository = 0;
  CObjectTreeContainer& m_container;
  LONG m_nRootId = 0;
  int m_nSelectedLine = -1;
};

namespace pm::repodialogs {
// A lock held for the length of one operation, released when it goes.
class REPODIALOGS_API ScopedObjectLock {
 public:
  ScopedObjectLock() = default;
  ~ScopedObjectLock();
  ScopedObjectLock(const ScopedObjectLock&) = delete;
  ScopedObjectLock& operator=(const ScopedObjectLock&) = delete;
  // True when the lock was granted (or the id is 0).
  bool Lock(DWORD objectId, int lockType, int isolation);
  void Release();
  // Whether the last Lock was refused by the server itself (a right the
  // login lacks, an ended session): the repository layer has said why, and
  // no other user's lock stands in the way.
  bool Refused() const { return m_refused; }

 private:
  std::vector<DWORD> m_locks;
  bool m_refused = false;
};
// After a failed Lock: the warning with who holds the conflicting lock, or
// nothing when the server refused the lock (its reason is already shown).
REPODIALOGS_API void WarnLockFailed(const ScopedObjectLock& lock, const std::string& text,
                                    DWORD objectId, int lockType = 0);
// The message text with who holds the conflicting lock on the object (of
// the lock type given, or of any with 0).
REPODIALOGS_API std::string LockFailText(const std::string& text, DWORD objectId, int lockType = 0);
// A string of this library, with %1 and %2 filled.
REPODIALOGS_API std::string LibraryText(UINT id, const char* first = nullptr,
                                        const char* second = nullptr);
}  // namespace pm::repodialogs
