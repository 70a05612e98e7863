/*
 * Shows a subtree of the repository map as a tree and carries out creating, deleting, renaming and
 * describing its objects on the server. Load fills the tree from the map's rows, and
 * SyncWithServer later brings existing nodes back in line with the map without rebuilding them
 * all. A node holds its map row in m_nId, its lasting repository id in m_nObjectId and, once
 * needed, an object handle in m_hObject. The row is looked up again by id at each synchronization,
 * while the handle is obtained lazily by GetObjectA and given back by ClearObject. A selection
 * moves the map's current row first and then tells the container, which can therefore read the
 * map.
 */
#include "repository/repodialogs/std_object_tree.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

constexpr UINT kIdsSessionsHaveItOpen = 20716;
constexpr UINT kIdsParentNotFound = 20727;
constexpr UINT kIdsNotPermittedToUpdate = 21107;

HBITMAP HandleOf(CBitmap* bitmap) { return bitmap != nullptr ? bitmap->GetSafeHandle() : nullptr; }

// Holds back the notices (boxes with one button) shown while a write
// transaction is open, so that no box keeps the database locked against
// other users while it waits for its OK; they are shown, in order, once the
// transaction has ended. A question needs its answer at once and is shown.
class HeldMessageBoxes : public pm::platform::MessageBoxService {
 public:
  HeldMessageBoxes() = default;
  // Installs this object as the message box service. It lives on the caller's stack, so the shared
  // pointer has a deleter that does nothing, and Release must put the old service back before the
  // object dies.
  void Start() {
    std::shared_ptr<pm::platform::MessageBoxService> self(this, [](auto*) {});
    next_ = pm::platform::InstallService(self);
    // Show, Beep and Release use next_ without a test, so it must not stay null when there was no
    // earlier service.
    if (next_ == nullptr) next_ = std::make_shared<pm::platform::HeadlessMessageBox>();
    started_ = true;
  }
  // Puts the previous service back and shows what was held.
  void Release() {
    // Makes a second call do nothing: CreateObject releases explicitly on success and the
    // destructor releases again.
    if (!started_) return;
    started_ = false;
    // The earlier service goes back first, so that boxes raised while the held ones are shown go
    // straight to it and are not collected again.
    pm::platform::InstallService(next_);
    std::vector<pm::platform::MessageBoxCall> held;
    held.swap(held_);
    for (const pm::platform::MessageBoxCall& call : held) next_->Show(call);
  }
  ~HeldMessageBoxes() override { Release(); }
  HeldMessageBoxes(const HeldMessageBoxes&) = delete;
  HeldMessageBoxes& operator=(const HeldMessageBoxes&) = delete;

  // A box with several buttons goes through at once because the caller needs the user's choice. A
  // notice is queued and answered with its default button, so its caller carries on before the
  // user has seen it.
  int Show(const pm::platform::MessageBoxCall& call) override {
    if (pm::platform::MessageBoxButtons(call.type).size() > 1) return next_->Show(call);
    held_.push_back(call);
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT type) override { next_->Beep(type); }

 private:
  std::shared_ptr<pm::platform::MessageBoxService> next_;
  std::vector<pm::platform::MessageBoxCall> held_;
  bool started_ = false;
};

}  // namespace

namespace pm::repodialogs {

ScopedObjectLock::~ScopedObjectLock() { Release(); }

// Each successful call adds to the locks held, so one object can cover several repository objects.
// Id 0 means nothing to lock and counts as success.
bool ScopedObjectLock::Lock(DWORD objectId, int lockType, int isolation) {
  m_refused = false;
  if (objectId == 0) return true;
  DWORD lock = 0;
  // QNObjectLock answers 0 on failure, unlike the calls here that return a TVRRC, where 0 is
  // success.
  if (QNObjectLock(objectId, &lock, lockType, isolation) == 0) {
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    // Remembers whether the lock manager itself recorded the failure; WarnLockFailed stays quiet
    // in that case.
    m_refused = repository != nullptr && repository->GetLockManager().LastLockFailed();
    return false;
  }
  // A success that hands back no lock handle leaves nothing to unlock later.
  if (lock != 0) m_locks.push_back(lock);
  return true;
}

void ScopedObjectLock::Release() {
  // Unlocks in the reverse order of locking; clearing the list afterwards lets the destructor run
  // after an explicit Release.
  for (auto it = m_locks.rbegin(); it != m_locks.rend(); ++it) QNLockGroupUnlock(*it);
  m_locks.clear();
}

std::string LockFailText(const std::string& text, DWORD objectId, int lockType) {
  CString message = text;
  QNLockFailAddMessage(objectId, &message, lockType);
  return message;
}

void WarnLockFailed(const ScopedObjectLock& lock, const std::string& text, DWORD objectId,
                    int lockType) {
  if (!lock.Refused()) pm::platform::WarningBox(LockFailText(text, objectId, lockType));
}

// The map can answer null for a class or a name, and the formatter gets an empty text in its
// place.
std::string LibraryText(UINT id, const char* first, const char* second) {
  return pm::platform::FormatMessageTextF(
      RepoDialogsText(id).c_str(), first != nullptr ? first : "", second != nullptr ? second : "");
}

}  // namespace pm::repodialogs

// --- Nodes ---

CStdObjectTreeNode::CStdObjectTreeNode(CStdObjectTree* tree, HRTMROW row)
    : CKWTreeNode(tree->Map().Name(row) != nullptr ? tree->Map().Name(row) : "", row, 1),
      m_nObjectId(tree->Map().Id(row)),
      m_pOwner(tree) {}

// m_nId is the map row, not the object id, and the map picks the picture by row.
HBITMAP CStdObjectTreeNode::GetBitmap() {
  HBITMAP folder = m_pOwner != nullptr ? HandleOf(m_pOwner->Map().FolderIcon(m_nId)) : nullptr;
  // A row of a kind without a folder picture gets the default one.
  if (folder == nullptr)
    if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr)
      folder = app->m_bmpMapFolderDefault.GetSafeHandle();
  return folder;
}

// --- The tree ---

CStdObjectTree::CStdObjectTree(CWnd* parent, CObjectTreeContainer& container, LONG rootId)
    : CStdControlBase(IDC_STD_OBJECT_TREE, this, parent, 0),
      m_container(container),
      m_nRootId(rootId) {
  TTSetTopMargin(2, 2, 3, 2);
  TTSetLeftMargin(2, 2, -1, 2);
}

CStdObjectTree::~CStdObjectTree() { m_map.Detach(); }

// Without a window nothing is loaded, so the tree stays empty when the dialog has no item of this
// id. The left margin makes room for the lock picture that DrawMargin paints.
void CStdObjectTree::Init(DWORD repository) {
  CStdControlBase::Init();
  if (CStdControlBase::IsWindow()) {
    UseWindowLines();
    SetLeftMargin(20);
    Load(repository);
  }
}

// The caller owns the new node until Add accepts it; SyncWithServer deletes it when Add refuses.
CStdObjectTreeNode* CStdObjectTree::MakeNode(HRTMROW row) {
  return new CStdObjectTreeNode(this, row);
}

// Answers null for a line out of range and also for a node that is not of this tree's own node
// class.
CStdObjectTreeNode* CStdObjectTree::NodeAt(int line) {
  if (line < 0 || line >= GetLineCount()) return nullptr;
  return dynamic_cast<CStdObjectTreeNode*>(GetNode(line));
}

// Calls visit for the tree's own nodes, parents before children, until it returns false; the
// answer is false if it was stopped. A node of another class is not visited, but its children are.
// Visitors must not remove nodes, since the stack holds plain pointers to them.
template <typename F>
bool CStdObjectTree::Walk(F&& visit) {
  // Depth-first over the structure, closed branches included; the root
  // node of the kit may be a hidden holder of the first level.
  std::vector<CKWTreeNode*> stack;
  for (CKWTreeNode* n = m_pRoot; n != nullptr; n = n->m_pNext) {
    stack.clear();
    stack.push_back(n);
    while (!stack.empty()) {
      CKWTreeNode* node = stack.back();
      stack.pop_back();
      if (auto* own = dynamic_cast<CStdObjectTreeNode*>(node); own != nullptr && !visit(own))
        return false;
      std::vector<CKWTreeNode*> children;
      for (CKWTreeNode* c = node->m_pFirstChild; c != nullptr; c = c->m_pNext)
        children.push_back(c);
      // Pushed backwards so that the first child is popped first: for A with children B and C the
      // order of visits is A, B, C.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  return true;
}

// Calls NodeSelected itself, so the map and the container follow the selection. A negative line or
// one without a node changes nothing and notifies nobody, which SyncWithServer uses with -1.
void CStdObjectTree::SelectLine(int line) {
  CKWTreeNode* node = line >= 0 ? GetNode(line) : nullptr;
  if (node == nullptr) return;
  SelectNode(node);
  NodeSelected(node->m_nListIndex, node, TRUE);
}

void CStdObjectTree::Load(DWORD repository) {
  m_hRepository = repository;
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr && app->m_nTextHeight > 0 && CStdControlBase::IsWindow())
    KWIntegralHeight(this, app->m_nTextHeight);
  Reset(TRUE);
  m_nSelectedLine = -1;
  // Attach runs even for repository 0, so the map does not stay on the former repository while the
  // tree is empty.
  if (m_map.Attach(repository) == 0 || repository == 0) {
    Update();
    return;
  }
  const HRTMROW root = m_map.Find(m_nRootId);
  if (root == 0) {
    Update();
    return;
  }
  const int rootLevel = m_map.Level(root);
  Add(0, MakeNode(root));
  // Next continues from the row Find has just reached, so nothing in between may move the map's
  // current row.
  for (HRTMROW row = m_map.Next(); row != 0; row = m_map.Next()) {
    // The subtree ends at the first row no deeper than the root. With a root of level 1 and
    // following levels 2, 3, 2, 1, nodes are added at levels 1, 2, 1 and the loop stops.
    if (m_map.Level(row) <= rootLevel) break;
    Add(m_map.Level(row) - rootLevel, MakeNode(row));
  }
  Update();
  SelectLine(0);
}

void CStdObjectTree::SetRoot(LONG rootId) {
  m_nRootId = rootId;
  Load(m_hRepository);
}

int CStdObjectTree::FindItem(int line, CStdObjectTreeNode** node, HRTMROW* row) {
  if (node != nullptr) *node = nullptr;
  if (row != nullptr) *row = 0;
  CStdObjectTreeNode* found = line >= 0 ? NodeAt(line) : nullptr;
  if (found == nullptr) return FALSE;
  if (node != nullptr) *node = found;
  if (row != nullptr) *row = found->m_nId;
  return TRUE;
}

// Searches closed branches too. Id 0 matches the first node visited, so it finds the top of the
// tree.
int CStdObjectTree::FindObject(LONG id, CStdObjectTreeNode** node, HRTMROW* row) {
  CStdObjectTreeNode* found = nullptr;
  Walk([&](CStdObjectTreeNode* n) {
    if (id == 0 || n->m_nObjectId == id) {
      found = n;
      return false;
    }
    return true;
  });
  if (node != nullptr) *node = found;
  if (row != nullptr) *row = found != nullptr ? found->m_nId : 0;
  return found != nullptr;
}

// Compares handles stored in nodes only. An object whose node has not taken a handle is not found
// here, though it may be found by its id; handle 0 gives the first node.
HRTMROW CStdObjectTree::FindObject(DWORD object, CStdObjectTreeNode** node) {
  CStdObjectTreeNode* found = nullptr;
  Walk([&](CStdObjectTreeNode* n) {
    if (object == 0 || n->m_hObject == object) {
      found = n;
      return false;
    }
    return true;
  });
  if (node != nullptr) *node = found;
  return found != nullptr ? found->m_nId : 0;
}

LONG CStdObjectTree::GetObjectId(int line) {
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!FindItem(line, &node, &row)) return 0;
  return m_map.Id(row);
}

// Counts nodes in closed branches as well, so the result is not a list line. With a root, a closed
// A holding B, and then C, the item number of C is 3 while its line is 2.
int CStdObjectTree::GetTreeItem(LONG id) {
  const HRTMROW row = m_map.Find(id);
  if (row == 0) return -1;
  int count = 0;
  int answer = -1;
  Walk([&](CStdObjectTreeNode* n) {
    if (n->m_nId == row) {
      answer = count;
      return false;
    }
    ++count;
    return true;
  });
  return answer;
}

int CStdObjectTree::GetTreeLineFromPos(HRTMROW row) {
  if (row == 0) return -1;
  int answer = -1;
  Walk([&](CStdObjectTreeNode* n) {
    if (n->m_nId == row) {
      answer = n->m_nListIndex;
      return false;
    }
    return true;
  });
  // A node inside a closed branch may carry a list index that is not its own, so the line counts
  // only if the node shown there has the same row.
  if (answer < 0 || answer >= GetLineCount() || GetNode(answer) == nullptr ||
      GetNode(answer)->m_nId != row)
    return -1;
  return answer;
}

DWORD CStdObjectTree::GetObjectA(int line, DWORD repository) {
  if (repository == 0) repository = m_hRepository;
  if (line == 0) return m_hRepository;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!FindItem(line, &node, &row)) return 0;
  if (node->m_hObject != 0) return node->m_hObject;
  const LONG id = m_map.Id(row);
  if (id == 0) return 0;
  const char* className = m_map.Class(row);
  // A handle found this way is not stored in the node, so ClearObject will not close and drop it.
  if (DWORD found =
          QNObjectFind(className != nullptr ? className : "", static_cast<DWORD>(id), repository);
      found != 0)
    return found;
  DWORD handle = 0;
  if (QNObjectAllocateClosed(static_cast<DWORD>(id), 0, &handle) != 0 || handle == 0) return 0;
  // From here the node keeps the handle, and ClearObject or SyncWithServer gives it back.
  node->m_hObject = handle;
  return handle;
}

// Answers the new object's id, or 0 on failure. The object is created under the repository
// whatever line is selected, and no node is added here; the tree shows it after a Rebuild or a
// synchronization.
LONG CStdObjectTree::CreateObject(const char* name, const char* description, const char* className,
                                  BOOL& archive) {
  pm::repodialogs::ScopedObjectLock lock;
  const DWORD parent = GetObjectA(0);
  if (parent == 0) return 0;
  // The create, the description and the versions option go to the server
  // as one transaction: a library without its option would keep no versions
  // unseen, and a connection lost half-way must leave nothing behind.
  CQNServerProc* server = CQNObject::m_CurrentServer;
  // With a transaction already open, or when starting one fails, the steps run without one of
  // their own: nothing is committed or rolled back here, and notices are shown at once.
  const bool own =
      server != nullptr && server->isTransaction() == 0 && server->StartTransaction() == 0;
  // Messages wait until the transaction has ended.
  HeldMessageBoxes boxes;
  if (own) boxes.Start();
  DWORD object = 0;
  if (QNObjectCreate(name, className, parent, 0, &object, nullptr) != 0 || object == 0) {
    if (own) server->Rollback();
    return 0;
  }
  const LONG id = static_cast<LONG>(QNObjectId(object));
  lock.Lock(static_cast<DWORD>(id), 3, 1);
  // Each step runs only if the one before it answered 0, so the commit is reached only with the
  // description and the option both written.
  TVRRC rc = QNObjectOpen(object, 2);
  if (rc == 0) rc = WriteObjectDescription(object, description != nullptr ? description : "");
  if (rc == 0) rc = SetObjectArchiveOption(object, archive);
  if (rc == 0 && own) rc = server->Commit();
  if (rc != 0) {
    // Report the failure and take the library off the server again: rolled
    // back, or deleted when the steps were not the transaction's own.
    if (own) {
      lock.Release();
      server->Rollback();
    } else if (QNObjectDelete(object) == 0) {
      // After a successful delete the handle is not closed or dropped any more, just as in
      // DeleteObject.
      return 0;
    }
    QNObjectClose(object);
    QNObjectDrop(object);
    return 0;
  }
  QNObjectClose(object);
  QNObjectDrop(object);
  lock.Release();
  // Comes last, so that a notice waiting for its OK holds up neither the transaction nor the lock.
  // On the failing paths the destructor does this after the rollback.
  boxes.Release();
  return id;
}

namespace {
// 0 when granted; else 47 with 21107 shown and logged, or the check's code.
TVRRC Permitted(CQNObject* object, unsigned short action) {
  // Answer 1 is a refusal and is reported to the user here; other codes are passed on silently, so
  // the caller still sees a failure.
  const TVRRC permitted =
      object->ServerHasPermission(action, static_cast<unsigned short>(object->GetClass()));
  if (permitted == 0) return 0;
  if (permitted == 1) {
    const char* className = object->GetClassName();
    auto* message = new CMessage(kIdsNotPermittedToUpdate, kTvrPermissionRefused, kSeverityError,
                                 className != nullptr ? className : "",
                                 object->GetName() != nullptr ? object->GetName() : "");
    message->Display(CQNObject::m_hWndClient);
    message->Log();
    return kTvrPermissionRefused;
  }
  return permitted;
}
}  // namespace

TVRRC CStdObjectTree::WriteObjectDescription(DWORD objectHandle, const char* text) {
  CQNObject* object = CQNObject::Deref(objectHandle, 0xFFFF);
  if (object == nullptr) return kTvrFailure;
  if (TVRRC rc = Permitted(object, CQNRepository::m_nDoSetProperty); rc != 0) return rc;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  SHORT property = static_cast<SHORT>(
      repository != nullptr ? repository->GetPropertyId(
                                  static_cast<unsigned short>(object->GetClass()), "Description")
                            : 0);
  LONG session = repository != nullptr ? static_cast<LONG>(repository->GetSessionId()) : 0;
  LONG id = static_cast<LONG>(object->GetId());
  // The old value is deleted before the new one is written. The answer is not used, so only the
  // write below decides the result. Arguments go in groups of three, a number, a pointer and a
  // byte length, and the count in front (3 here, 8 below) must match the groups.
  CQNObject::ServerCall("qn_Property_Delete", nullptr, 3, 1, static_cast<void*>(&session), 4, 1,
                        static_cast<void*>(&id), 4, 1, static_cast<void*>(&property), 2);
  LONG zero = 0;
  SHORT zero16 = 0;
  const char* value = text != nullptr ? text : "";
  return CQNObject::ServerCall("qn_Property_New", nullptr, 8, 1, static_cast<void*>(&session), 4, 1,
                               static_cast<void*>(&id), 4, 1, static_cast<void*>(&property), 2, 1,
                               static_cast<void*>(&zero), 4, 1, static_cast<void*>(&zero16), 2, 1,
                               nullptr, 0, 1, nullptr, 0, 2, const_cast<char*>(value),
                               static_cast<int>(std::strlen(value)));
}

TVRRC CStdObjectTree::SetObjectArchiveOption(DWORD objectHandle, BOOL archive) {
  CQNObject* object = CQNObject::Deref(objectHandle, 0xFFFF);
  if (object == nullptr) return kTvrFailure;
  if (TVRRC rc = Permitted(object, CQNRepository::m_nDoUpdate); rc != 0) return rc;
  LONG id = static_cast<LONG>(object->GetId());
  // The server call reads one byte, so the BOOL is reduced to 0 or 1 first; a plain cast would
  // turn 256 into 0.
  char flag = archive != 0 ? 1 : 0;
  return CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1, static_cast<void*>(&id), 4,
                               1, static_cast<void*>(&flag), 1);
}

int CStdObjectTree::DeleteObject(int line) {
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!FindItem(line, &node, &row)) return FALSE;
  // An object that sessions have open is not deleted. The text names the map's current row, read
  // after Accesses has run, or the line's own row if there is none.
  if (m_map.Accesses(row) != 0) {
    const HRTMROW current = m_map.CurrentPos() != 0 ? m_map.CurrentPos() : row;
    const std::string text = pm::repodialogs::LibraryText(
        kIdsSessionsHaveItOpen, m_map.Class(current), m_map.Name(current));
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const DWORD object = GetObjectA(line);
  if (object == 0) return FALSE;
  const TVRRC rc = QNObjectDelete(object);
  if (rc == 0) {
    // Cleared so that SyncWithServer does not close and drop a handle whose object is deleted.
    node->m_hObject = 0;
  } else {
    ClearObject(line);
  }
  SyncWithServer(0);
  return rc == 0;
}

// Like DeleteObject, but it makes no check for open sessions and changes the tree and the map
// itself instead of synchronizing. The row was copied by FindItem, so it can still be used once
// the node is removed.
int CStdObjectTree::DeleteObjectLocally(int line, DWORD repository) {
  if (repository == 0) repository = m_hRepository;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!FindItem(line, &node, &row)) return FALSE;
  const DWORD object = GetObjectA(line, repository);
  if (object == 0) return FALSE;
  const TVRRC rc = QNObjectDelete(object);
  if (rc == 0) {
    node->m_hObject = 0;
    Remove(node);
  } else {
    ClearObject(line);
  }
  m_map.RemoveItem(row);
  SelectLine(line - 1);
  return rc == 0;
}

int CStdObjectTree::RenameObject(int line, const char* name) {
  const DWORD object = GetObjectA(line);
  if (object == 0) return FALSE;
  return QNObjectRename(object, name) == 0;
}

// Changes the map and the node only; RenameObject is the part that asks the server, so a caller
// needs both for a full rename.
void CStdObjectTree::RenameObjectLocally(int line, const char* name) {
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!FindItem(line, &node, &row)) return;
  m_map.SetName(name, row);
  SetName(node, name);
}

int CStdObjectTree::UpdateObjectDescription(int line, const char* text) {
  const DWORD object = GetObjectA(line);
  if (object == 0) return FALSE;
  return WriteObjectDescription(object, text) == 0;
}

void CStdObjectTree::ClearObject(int line) {
  CStdObjectTreeNode* node = NodeAt(line);
  if (node == nullptr || node->m_hObject == 0) return;
  QNObjectClose(node->m_hObject);
  QNObjectDrop(node->m_hObject);
  // With the field at 0 a second call does nothing, and the next GetObjectA obtains a handle
  // afresh.
  node->m_hObject = 0;
}

// Works in two passes: nodes whose object has left the map are removed and the others refreshed,
// then rows without a node are inserted. Pass -1 to leave the selection alone.
void CStdObjectTree::SyncWithServer(int lineToSelect) {
  if (CStdControlBase::IsWindow()) Lines().SetRedraw(false);
  m_map.Attach(m_hRepository);
  bool changed = false;
  // Nodes whose object is gone, renamed ones; the walk starts again after
  // every removal (bounded by the number of nodes there were).
  for (int pass = 0, nodes = GetNodeCount() + 1; pass <= nodes; ++pass) {
    CStdObjectTreeNode* gone = nullptr;
    Walk([&](CStdObjectTreeNode* n) {
      const HRTMROW row = m_map.Find(n->m_nObjectId);
      if (row == 0) {
        // Only noted here and removed after the walk has stopped, because removing it would
        // invalidate the pointers on the walk's stack.
        gone = n;
        return false;
      }
      // The object id lasts while the row may differ after Attach, so the row is taken anew before
      // the name is compared.
      n->m_nId = row;
      const char* name = m_map.Name(row) != nullptr ? m_map.Name(row) : "";
      if (n->m_strName != name) {
        SetName(n, name);
        changed = true;
      }
      return true;
    });
    if (gone == nullptr) break;
    if (gone->m_hObject != 0) {
      QNObjectClose(gone->m_hObject);
      QNObjectDrop(gone->m_hObject);
    }
    Remove(gone);
    changed = true;
  }
  // Rows without a node: inserted after the node of their previous sibling,
  // else of their parent.
  std::unordered_map<LONG, CStdObjectTreeNode*> byId;
  Walk([&](CStdObjectTreeNode* n) {
    byId.emplace(n->m_nObjectId, n);
    return true;
  });
  const HRTMROW root = m_map.Find(m_nRootId);
  const int rootLevel = root != 0 ? m_map.Level(root) : 0;
  std::vector<HRTMROW> rows;
  // The rows are gathered first, so that the lookups below cannot disturb the stepping from row to
  // row.
  for (HRTMROW row = m_map.Start(); row != 0; row = m_map.Next()) rows.push_back(row);
  for (HRTMROW row : rows) {
    const LONG id = m_map.Id(row);
    if (byId.count(id) != 0) continue;
    // Only rows of the shown subtree get a node.
    HRTMROW up = row;
    bool inside = false;
    // Climbs from the row towards the shown root; the root's own row does not count as inside. The
    // limit of 4096 steps ends the climb even if the parents formed a loop.
    for (int guard = 0; up != 0 && guard < 4096; ++guard, up = m_map.Up(up)) {
      if (m_map.Id(up) == m_nRootId && up != row) {
        inside = true;
        break;
      }
    }
    if (!inside) continue;
    HRTMROW anchor = m_map.Back(row);
    if (anchor == 0) anchor = m_map.Up(row);
    // Table order puts a parent before its children. If X and its child Y are both new, X gets its
    // node first, and Y, having no earlier sibling, finds it through Up.
    auto it = anchor != 0 ? byId.find(m_map.Id(anchor)) : byId.end();
    if (it == byId.end()) {
      const std::string text =
          pm::repodialogs::LibraryText(kIdsParentNotFound, m_map.Class(row), m_map.Name(row));
      AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    // The tree places a node after a sibling (it then follows the sibling's
    // whole branch) or first under its parent; a node of the sibling's
    // branch does not count as a place for it.
    CStdObjectTreeNode* node = MakeNode(row);
    if (!Add(m_map.Level(row) - rootLevel, node, it->second)) {
      delete node;
      continue;
    }
    // Entered at once, so that later rows can be placed after or under this node.
    byId.emplace(id, node);
    changed = true;
  }
  // Drawing must be on again before the repaint below, or the changes would not show.
  if (CStdControlBase::IsWindow()) Lines().SetRedraw(true);
  if (changed) {
    Update();
    if (CStdControlBase::IsWindow()) {
      Invalidate();
      UpdateWindow();
    }
  }
  if (lineToSelect >= 0) SelectLine(lineToSelect);
}

// Reads the map again and adds what is new while keeping the selected line number. It stops early,
// without taking the handle, when the map cannot be rebuilt or the root has no node.
void CStdObjectTree::Rebuild(DWORD object) {
  const int remembered = m_nSelectedLine;
  if (m_map.RebuildRepository() == 0) return;
  CStdObjectTreeNode* rootNode = nullptr;
  if (!FindObject(m_nRootId, &rootNode, nullptr) || rootNode == nullptr) return;
  SuspendDisplayUpdate(TRUE);
  // New rows get nodes in table order; the node of the object gets its handle.
  SyncWithServer(-1);
  // The node takes the handle only if it has none. It then belongs to the node, and ClearObject
  // will close and drop it, so the caller must not do so too.
  if (object != 0) {
    const LONG id = static_cast<LONG>(QNObjectId(object));
    CStdObjectTreeNode* node = nullptr;
    if (FindObject(id, &node, nullptr) && node != nullptr && node->m_hObject == 0)
      node->m_hObject = object;
  }
  SuspendDisplayUpdate(FALSE);
  Update();
  SelectLine(remembered >= 0 ? remembered : 0);
}

// Puts the map's current row back on the selected node after other code has moved it. The list's
// own selection serves when no line is remembered; without a node the map gets no current row.
void CStdObjectTree::SyncRepository() {
  int line = m_nSelectedLine;
  if (line < 0 && CStdControlBase::IsWindow()) line = GetCurSel();
  CStdObjectTreeNode* node = line >= 0 ? NodeAt(line) : nullptr;
  m_map.Goto(node != nullptr ? node->m_nId : 0);
}

void CStdObjectTree::NodeSelected(int line, CKWTreeNode* node, BOOL selected) {
  if (selected && line >= 0 && node != nullptr) {
    m_nSelectedLine = line;
    m_map.Goto(node->m_nId);
  } else if (line == m_nSelectedLine) {
    m_nSelectedLine = -1;
    m_map.Goto(0);
  }
  // Told last and in every case, so the container finds the map already on the new row, or on
  // none.
  m_container.ObjectTreeItemSelected();
}

void CStdObjectTree::DrawMargin(HDC dc, const RECT& rect, CKWTreeNode* node, BOOL /*focused*/,
                                BOOL /*selected*/) {
  if (node == nullptr) return;
  HBITMAP lock = HandleOf(m_map.LockIcon(node->m_nId));
  // A row without a lock picture leaves its margin empty.
  if (lock == nullptr) return;
  CKWExtDC ext(dc);
  ext.ExtDrawBitmap(lock, rect.left + 3, rect.top + 2, TRUE, 0xFFFFFFFF, 0, 0);
}
