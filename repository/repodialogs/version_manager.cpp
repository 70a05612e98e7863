// The version manager: the selection rule, the controls each selection
// allows, and opening, comparing, marking, purging and describing versions.
#include "repository/repodialogs/version_manager.h"

#include <cstring>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/warning_box.h"
#include "reportdata/labelmap/labelmap.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/qn_catalog.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/plugin_repository.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

// Trims the tree's selection to rows of one model, derives from it which buttons are enabled, and
// runs the chosen action against the repository. A selection change flows from OnSelChange through
// CDiffTree::UpdateSelection, which hands the owner a pair of rows, to RefreshControls, which
// reads m_nSelected, m_nFirst and m_nSecond. The action handlers first take a shared lock on the
// user and then lock the object they work on. Purging and labelling end in Reload, which reads the
// tree again and clears the pair. Two flags guard the description: m_filling marks text set by the
// dialog, m_bDescriptionEdited an edit still to be saved.
constexpr UINT kIdsUserBusy = 30194, kIdsObjectBusy = 30195, kIdsModelBusy = 30193,
               kIdsUpdate = 20726, kIdsPurgeOne = 20709, kIdsPurgeMarked = 58125,
               kIdsPurgeMany = 58126, kIdsOpenedReadOnly = 30018;
// Lock types E 1, S 2, U 3, X 4 and isolation levels L 1, C 2.
constexpr int kLockOpen = 1, kLockShared = 2, kLockUpdate = 3, kLockWrite = 4, kLevelL = 1,
              kLevelC = 2;

// The shared lock on the current user's object every action takes first;
// false (30194 shown) when another session holds it.
bool LockUser(pm::repodialogs::ScopedObjectLock& lock) {
  // The caller owns the lock object, so the lock lasts as long as the caller's action. A user id
  // of 0 counts as success with nothing locked.
  const DWORD user = CQNObject::GetCurrentUserId();
  if (user == 0 || lock.Lock(user, kLockShared, kLevelC)) return true;
  pm::repodialogs::WarnLockFailed(lock, pm::repodialogs::RepoDialogsText(kIdsUserBusy), user,
                                  kLockU);
  return false;
}

// A row without a class does not count as a repository row.
bool IsRepositoryRow(CRepositoryMap& map, HRTMROW row) {
  const char* cls = map.Class(row);
  return cls != nullptr && QNClassNames::_Quillon() == cls;
}

CQNBaseApp* App() { return QNGetBaseApp(); }

// 0 stands for no application as well as no current repository; callers test for that one value.
DWORD Current() { return App() != nullptr ? App()->GetCurrentRepository() : 0; }

}  // namespace

// --- The tree's selection rule ---------------------------------------------------------------

void CDiffTree::UpdateSelection() {
  // Cuts the selection down to rows that share one master and passes on at most two of them. An
  // empty selection resets the count and leaves the owner's pair as it was, so readers must look
  // at m_nSelected first.
  const int count = GetSelCount();
  if (count <= 0) {
    m_nSelected = 0;
    return;
  }
  CRepositoryMap& map = m_pOwner->RepositoryMap();
  // The lines are copied out before the loop, so deselecting some of them does not disturb the
  // walk. The copy is then shortened to what GetSelItems delivered, with a negative result taken
  // as none.
  std::vector<int> lines(static_cast<std::size_t>(count));
  const int got = GetSelItems(count, lines.data());
  lines.resize(static_cast<std::size_t>(std::max(0, got)));
  auto rowOf = [&](int line) -> HRTMROW {
    CStdObjectTreeNode* node = NodeAt(line);
    return node != nullptr ? node->m_nId : 0;
  };
  HRTMROW anchor = 0;
  const int caret = GetCaretIndex();
  // The caret's row decides which model wins. With the caret on master 7 and selected rows of
  // masters 7, 9 and 7, the row of 9 is deselected and m_nSelected becomes 3 - 1 = 2. If the caret
  // gives no usable row, the first usable selected row becomes the anchor.
  if (caret >= 0 && !IsRepositoryRow(map, rowOf(caret))) anchor = rowOf(caret);
  int removed = 0;
  int firstLine = -1, secondLine = -1;
  for (int line : lines) {
    const HRTMROW row = rowOf(line);
    bool drop = row == 0 || IsRepositoryRow(map, row);
    if (!drop) {
      if (anchor == 0)
        anchor = row;
      else if (map.MasterId(row) != map.MasterId(anchor))
        drop = true;
    }
    if (drop) {
      // Taken off in the control too, so that what the user sees matches m_nSelected.
      SetSel(line, FALSE);
      ++removed;
      continue;
    }
    if (firstLine < 0)
      firstLine = line;
    else if (secondLine < 0)
      secondLine = line;
  }
  m_nSelected = static_cast<int>(lines.size()) - removed;
  QWORD first = firstLine >= 0 ? rowOf(firstLine) : 0;
  QWORD second = secondLine >= 0 ? rowOf(secondLine) : 0;
  // A pair has no meaning for three or more rows, so both handles go to 0 and the actions work
  // from the lines instead.
  if (m_nSelected > 2) first = second = 0;
  // Two rows are passed in tree order, upper line first, whatever order the control listed them
  // in. A single row fails this test and arrives as the second argument, with 0 as the first; that
  // is why the single-row code reads m_nSecond.
  if (firstLine >= 0 && secondLine >= 0 && firstLine < secondLine)
    m_pOwner->SetDiffObjects(first, second);
  else
    m_pOwner->SetDiffObjects(second, first);
}

void CDiffTree::ClearSelection() {
  // The control is touched only once it has a window; the count is reset either way. Index -1
  // addresses all lines.
  if (CStdControlBase::IsWindow()) SetSel(-1, FALSE);
  m_nSelected = 0;
}

// --- The dialog ------------------------------------------------------------------------------

CQNSelectDiffDlg::CQNSelectDiffDlg(CWnd* parent, CQNAbstractAppCallback* appCallback,
                                   const char* query)
    : CQNDialog(kTemplate, parent, 3),
      m_strQuery(query != nullptr ? query : ""),
      m_tree(this, *this),
      m_btnDiff(this),
      m_btnOpen(this, 1),
      m_btnUpdate(this),
      m_editDescription(this),
      m_btnPurge(this),
      m_btnVersion(this),
      m_pAppCallback(appCallback) {}

// One string shared by all instances of the dialog. Empty means not yet known; once
// RefreshControls has filled it, later refreshes and dialogs skip the query.
std::string& CQNSelectDiffDlg::UnitClass() {
  static std::string name;
  return name;
}

BOOL CQNSelectDiffDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  // Setting up the controls may report text changes. With the flag up, OnDescriptionChange does
  // not take them for edits of the user.
  m_filling = true;
  m_btnDiff.Init();
  m_btnOpen.Init();
  m_btnUpdate.Init();
  m_editDescription.Init();
  m_btnPurge.Init();
  m_btnVersion.Init();
  // The query has to be in the map before Init is given the repository to work on.
  m_tree.Map().SetQuery(m_strQuery.c_str());
  m_tree.Init(Current());
  m_filling = false;
  RefreshControls();
  return TRUE;
}

// Either flag is enough. Without an application the answer is false, so callers check for that
// case themselves where it matters.
bool CQNSelectDiffDlg::ReadOnly() const {
  CQNBaseApp* app = App();
  return app != nullptr && (app->IsReadOnlySession() != 0 || app->IsReadOnlyClient() != 0);
}

// A kept version has an id of its own beside its master's: id 57 with master 12 is a version, id
// 12 with master 12 is the current model. Rows of other classes do not count, whatever their ids.
bool CQNSelectDiffDlg::IsVersion(HRTMROW row) {
  CRepositoryMap& map = m_tree.Map();
  const char* cls = map.Class(row);
  return row != 0 && cls != nullptr && UnitClass() == cls && map.Id(row) != map.MasterId(row);
}

void CQNSelectDiffDlg::RefreshControls() {
  CRepositoryMap& map = m_tree.Map();
  CQNBaseApp* app = App();
  const DWORD repository = Current();
  // If the query yields no class, the name stays empty and the next refresh asks again.
  if (UnitClass().empty() && repository != 0) {
    // The client's unit class, asked of the server by its client id.
    CQNRepository* r = CQNObject::GetCurrentRepository();
    HRTM table = 0;
    const std::string client = r != nullptr ? std::to_string(r->ClientId()) : "0";
    const char* arguments[] = {client.c_str()};
    (void)arguments;
    CArray<CString> list;
    list.push_back(client);
    table = QNQueryExecute(repository, "Get Persistence Unit Class", &list, nullptr, 1);
    if (table != 0) {
      // The repository's own metadata lists the library class as a unit
      // class too; a library is never a version of a model, so the first
      // other class is the client's unit class.
      const char* library =
          r != nullptr ? r->ClassName(static_cast<short>(CQNRepository::m_nLibraryClass)) : nullptr;
      const DWORD rows = rtm_get_nrows(table);
      for (DWORD i = 0; i < rows && UnitClass().empty(); ++i) {
        const HRTMROW row = rtm_nth_row(table, static_cast<int>(i));
        // The text belongs to the table. Assigning it to the std::string below copies it, so it
        // survives rtm_delete.
        const char* name =
            row != 0 && !rtm_is_null(0, row) ? rtm_row_val(0, row).AsText() : nullptr;
        if (name == nullptr || *name == '\0') continue;
        if (library != nullptr && std::strcmp(name, library) == 0) continue;
        UnitClass() = name;
      }
      rtm_delete(table);
    }
  }
  // With neither a unit class nor a repository there is nothing to judge by, and the controls keep
  // their state.
  if (UnitClass().empty() && (app == nullptr || repository == 0)) return;
  const bool readOnly = ReadOnly();
  const int count = m_tree.m_nSelected;
  const HRTMROW entry = static_cast<HRTMROW>(m_nSecond);
  // All actions start disabled and each count switches on its own, so an empty selection leaves
  // everything off.
  bool open = false, diff = false, version = false, update = false, purge = false, edit = false;
  if (count == 1) {
    const char* cls = map.Class(entry);
    // Opening does not depend on readOnly, because OnOpenDiagram falls back to read-only access in
    // that case.
    open = cls != nullptr && UnitClass() == cls;
    version = !readOnly && IsVersion(entry);
    update = !readOnly;
    purge = !readOnly && IsVersion(entry);
    edit = !readOnly;
  } else if (count == 2) {
    // Only the program's own models read: another client's (a data model)
    // would end the comparison in a restore error.
    const char* first = map.Class(static_cast<HRTMROW>(m_nFirst));
    const char* second = map.Class(entry);
    diff = !readOnly && first != nullptr && second != nullptr && UnitClass() == first &&
           UnitClass() == second;
    // Several rows need no IsVersion test here, since OnPurge passes over those that are not
    // archives.
    purge = !readOnly;
  } else if (count >= 3) {
    purge = !readOnly;
  }
  m_btnOpen.EnableWindow(open);
  m_btnDiff.EnableWindow(diff);
  m_btnVersion.EnableWindow(version);
  m_btnUpdate.EnableWindow(update);
  m_btnPurge.EnableWindow(purge);
  m_editDescription.EnableWindow(edit);
  m_filling = true;
  if (count == 1) {
    // OnDescriptionChange refreshes after each edit. Without this test the stored description
    // would replace what the user is typing.
    if (!m_bDescriptionEdited) {
      const char* text = map.Description(entry);
      m_editDescription.SetWindowText(text != nullptr ? text : "");
    }
  } else {
    m_editDescription.SetWindowText("");
  }
  m_filling = false;
}

// By now the caret has moved, so a pending edit is saved to the remembered line. This has to come
// before RefreshControls, which puts the new row's description into the same field. The edit flag
// is cleared whatever the user answers, so a declined edit is dropped.
void CQNSelectDiffDlg::OnSelChange() {
  if (m_bDescriptionEdited) {
    m_bDescriptionEdited = 0;
    UpdateDescription(m_nRememberedItem);
  }
  m_tree.UpdateSelection();
  m_nRememberedItem = m_tree.GetCaretIndex();
  RefreshControls();
}

void CQNSelectDiffDlg::OnDescriptionChange() {
  // Text the dialog sets does not count as an edit of the user.
  if (m_filling) return;
  m_bDescriptionEdited = 1;
  RefreshControls();
}

// The flag is cleared even when the question is declined or a lock refused, so a later selection
// change does not ask about the same text again.
void CQNSelectDiffDlg::OnUpdate() {
  UpdateDescription(m_tree.GetCaretIndex());
  m_bDescriptionEdited = 0;
}

// Offers to save a pending edit and then closes, whatever the answer or the outcome of the save.
void CQNSelectDiffDlg::OnCancel() {
  if (m_bDescriptionEdited) {
    m_bDescriptionEdited = 0;
    UpdateDescription(m_nRememberedItem);
  }
  EndDialog(IDCANCEL);
}

// Asks before it locks the object, so no update lock is held while the question is open. The item
// is a tree line; one that FindItem cannot resolve ends the call without a message.
void CQNSelectDiffDlg::UpdateDescription(int item) {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) return;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!m_tree.FindItem(item, &node, &row)) return;
  CRepositoryMap& map = m_tree.Map();
  const char* label = KWGetLabelFromName(map.Class(row) != nullptr ? map.Class(row) : "");
  const std::string question = pm::repodialogs::LibraryText(
      kIdsUpdate, label != nullptr ? label : "", map.Name(row) != nullptr ? map.Name(row) : "");
  if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const std::string text = m_editDescription.GetWindowText();
  const DWORD object = QNObjectId(m_tree.GetObjectA(item));
  pm::repodialogs::ScopedObjectLock lock;
  // An object id of 0 skips the lock and goes straight on to the update.
  if (object != 0 && !lock.Lock(object, kLockUpdate, kLevelL)) {
    // The object the tree took for the update goes with the refusal.
    m_tree.ClearObject(item);
    pm::repodialogs::WarnLockFailed(lock, pm::repodialogs::RepoDialogsText(kIdsObjectBusy), object);
    return;
  }
  m_tree.UpdateObjectDescription(item, text.c_str());
  m_tree.ClearObject(item);
  // Comes after the update so that the line shows the description the server now holds.
  m_tree.SyncWithServer(item);
}

// Finds the unit, subject area and library behind the selected row, then takes one of two routes:
// persistence units open through factory contexts, everything else through the application's
// diagram calls. The dialog closes only when something new has been displayed.
void CQNSelectDiffDlg::OnOpenDiagram() {
  if (!m_btnOpen.IsWindowEnabled() || m_nSecond == 0) return;
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) return;
  pm::platform::WaitCursor wait;
  CQNBaseApp* app = App();
  CRepositoryMap& map = m_tree.Map();
  const HRTMROW entry = static_cast<HRTMROW>(m_nSecond);
  const DWORD repository = Current();
  // Access 1 is read-only and wins in a read-only session or client. Otherwise a row without a
  // lock holder gets the application's default mode, or 0 without an application, and a locked row
  // keeps 2.
  WORD access = 2;
  if (ReadOnly())
    access = 1;
  else if (map.LockedBy(entry) == 0)
    access = app != nullptr ? app->m_nDefaultAccessMode : 0;
  const char* cls = map.Class(entry);
  DWORD unitId = 0, subObject = 0, libraryId = 0;
  // A subject area sits inside a model: its container is the unit, its own id the sub-object, and
  // the library is the container of its parent row. Any other row is itself the unit, with the
  // library as its container.
  if (cls != nullptr && QNClassNames::_SubjectArea() == cls) {
    unitId = static_cast<DWORD>(map.Container(entry));
    subObject = static_cast<DWORD>(map.Id(entry));
    libraryId = static_cast<DWORD>(map.Container(map.Up(entry)));
  } else {
    unitId = static_cast<DWORD>(map.Id(entry));
    libraryId = static_cast<DWORD>(map.Container(entry));
    // A kept version stands under its model: its library is the model's.
    if (IsVersion(entry)) {
      // Find moves the map's position, so it is saved first and put back by Goto. If the master's
      // row is not found, the version's own container stays in use.
      const HRTMROW current = map.CurrentPos();
      const HRTMROW master = map.Find(map.MasterId(entry));
      if (master != 0) libraryId = static_cast<DWORD>(map.Container(master));
      map.Goto(current);
    }
  }
  if (QNIsPersistenceUnit(repository, static_cast<SHORT>(map.ClassId(entry))) != 0) {
    CQNFactoryContext* unitContext = QNNewFactoryContext();
    CQNFactoryContext* libraryContext = QNNewFactoryContext();
    const HRTMROW current = map.CurrentPos();
    map.InitializeFactoryContext(unitContext, entry);
    const HRTMROW libraryRow = map.Find(static_cast<LONG>(libraryId));
    map.Goto(current);
    if (libraryRow != 0) map.InitializeFactoryContext(libraryContext, libraryRow);
    // Both contexts are owned here, and each way out of this branch has to call this once.
    auto done = [&] {
      QNDeleteFactoryContext(unitContext);
      QNDeleteFactoryContext(libraryContext);
    };
    // A unit that is already open is brought forward instead of being opened twice. The version
    // manager stays open behind it.
    if (QNIsPersistenceUnitAlreadyOpen(repository, unitContext) != 0) {
      done();
      if (app != nullptr) app->ActivateOpenUnit(unitId, 0, 1);
      MessageBeep(0);
      return;
    }
    pm::repodialogs::ScopedObjectLock unitLock;
    if (!unitLock.Lock(unitId, kLockShared, kLevelC)) {
      pm::repodialogs::WarnLockFailed(unitLock, pm::repodialogs::RepoDialogsText(kIdsModelBusy),
                                      unitId);
      done();
      return;
    }
    CQNPersistenceUnit* unit = nullptr;
    const TVRRC rc =
        QNOpenPersistenceUnitFromContext(repository, unitContext, libraryContext, access, &unit);
    done();
    // On failure the dialog stays open, and unitLock is released on return.
    if (rc == 0 && unit != nullptr) {
      QNBindPersistenceUnitToApplication(unit, m_pAppCallback);
      QNDisplayPersistenceUnit(unit);
      // This lock outlives the dialog: it marks the version open here.
      DWORD held = 0;
      // Taken while unitLock is still held, so the unit is not left unlocked between the two.
      QNObjectLock(unitId, &held, kLockOpen, kLevelC);
      m_pOpened = unit;
      EndDialog(IDOK);
    }
    return;
  }
  if (app == nullptr) return;
  if (CWnd* shown = app->FindDiagramWindow(unitId, subObject, 1)) {
    shown->SetFocus();
    MessageBeep(0);
    return;
  }
  const DWORD library = app->OpenLibrary(libraryId, 0);
  if (library == 0) return;
  const DWORD ids[1] = {subObject};
  // The count tells whether the id is used: sub-object 41 passes one id, while 0 passes a count of
  // 0 and the whole unit is meant.
  const DWORD diagram = app->LoadDiagram(unitId, ids, subObject != 0 ? 1 : 0, library, access, 1);
  if (app->DisplayDiagram(repository, library, diagram, access, 1) != 0) {
    EndDialog(IDOK);
    // The user of a read-only session expects this access. The notice is for the other cases: a
    // read-only client, or a default mode of 1.
    if (app->IsReadOnlySession() == 0 && access == 1)
      pm::platform::WarningBox(pm::repodialogs::RepoDialogsText(kIdsOpenedReadOnly));
  } else {
    // A library opened for a diagram that was not displayed is closed and dropped here; after a
    // successful display it stays open.
    QNObjectClose(library);
    QNObjectDrop(library);
  }
}

// Builds contexts for both rows and their library and hands them to the plugin repository. Its
// second and first arguments stand in that order in the Diff call, the second row ahead of the
// first.
void CQNSelectDiffDlg::OnDiff() {
  pm::platform::WaitCursor wait;
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) return;
  CQNBaseApp* app = App();
  const DWORD repository = Current();
  if (app == nullptr || repository == 0) return;
  CRepositoryMap& map = m_tree.Map();
  const HRTMROW first = static_cast<HRTMROW>(m_nFirst), second = static_cast<HRTMROW>(m_nSecond);
  CQNFactoryContext* library1 = QNNewFactoryContext();
  CQNFactoryContext* library2 = QNNewFactoryContext();
  CQNFactoryContext* secondContext = QNNewFactoryContext();
  CQNFactoryContext* firstContext = QNNewFactoryContext();
  HRTMROW library = map.Up(first);
  // The parent of a current model is its library, but the parent of a kept version is the model,
  // so one more step up is needed there. One library serves both sides because the selection rule
  // keeps both rows under one master.
  if (library != 0 && map.Container(library) != 0 && map.Class(library) != nullptr &&
      std::strcmp(map.Class(library), "Library") != 0)
    library = map.Up(library);
  if (library != 0) {
    map.InitializeFactoryContext(library1, library);
    map.InitializeFactoryContext(library2, library);
  }
  if (second != 0) map.InitializeFactoryContext(secondContext, second);
  if (first != 0) map.InitializeFactoryContext(firstContext, first);
  // Locking the master covers both rows, as UpdateSelection lets through only rows that share it.
  const DWORD model = static_cast<DWORD>(map.MasterId(second));
  pm::repodialogs::ScopedObjectLock modelLock;
  if (!modelLock.Lock(model, kLockShared, kLevelC)) {
    pm::repodialogs::WarnLockFailed(modelLock, pm::repodialogs::RepoDialogsText(kIdsModelBusy),
                                    model);
  } else {
    app->m_bReviewChanges = 1;
    // Disabled for the length of the comparison, so the user cannot change the selection or start
    // another action from this dialog meanwhile.
    EnableWindow(FALSE);
    if (auto* plugin = dynamic_cast<CQNPluginRepository*>(CQNObject::GetCurrentRepository()))
      plugin->Diff(library1, library2, secondContext, firstContext, m_pAppCallback, this);
    EnableWindow(TRUE);
  }
  // Reached after a refused lock as well, so the four contexts are freed on both paths.
  for (CQNFactoryContext* c : {library1, library2, secondContext, firstContext})
    QNDeleteFactoryContext(c);
}

// Reads the tree again and opens it at the named model, if a name is given and found. The pair
// refers to rows of the previous load and is zeroed before RefreshControls can use it.
void CQNSelectDiffDlg::Reload(const std::string& modelName) {
  m_tree.Load(Current());
  if (!modelName.empty()) {
    if (CKWTreeNode* node = m_tree.Find(modelName.c_str(), nullptr, TRUE)) m_tree.OpenToNode(node);
  }
  m_nFirst = m_nSecond = 0;
  m_tree.ClearSelection();
  RefreshControls();
}

void CQNSelectDiffDlg::OnPurge() {
  pm::platform::WaitCursor wait;
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) return;
  const int count = m_tree.m_nSelected;
  if (count == 0) return;
  CRepositoryMap& map = m_tree.Map();
  std::string question;
  if (count == 1) {
    CStdObjectTreeNode* node = nullptr;
    HRTMROW row = 0;
    if (!m_tree.FindItem(m_tree.GetCaretIndex(), &node, &row)) return;
    const char* name = map.Name(row);
    question = pm::repodialogs::LibraryText(
        map.IsArchive(row) != 0 ? kIdsPurgeOne : kIdsPurgeMarked, name != nullptr ? name : "");
  } else {
    question = pm::repodialogs::RepoDialogsText(kIdsPurgeMany);
  }
  // The second button, No, is the default, so pressing Enter does not purge.
  if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  const int selected = m_tree.GetSelCount();
  std::vector<int> lines(static_cast<std::size_t>(std::max(0, selected)));
  if (selected > 0)
    lines.resize(static_cast<std::size_t>(std::max(0, m_tree.GetSelItems(selected, lines.data()))));
  const DWORD repository = Current();
  LONG session = static_cast<LONG>(repository != 0 ? QNSessionId(repository) : 0);
  std::string modelName;
  pm::repodialogs::ScopedObjectLock lock;
  // The tree is not reloaded until the loop is over, so the collected line numbers stay valid
  // throughout.
  for (int line : lines) {
    CStdObjectTreeNode* node = nullptr;
    HRTMROW row = 0;
    if (!m_tree.FindItem(line, &node, &row)) continue;
    // Marked versions and the current version are purged one at a time.
    if (count > 1 && map.IsArchive(row) == 0) continue;
    // Copied from the first line that qualifies, because Reload replaces the nodes and needs the
    // name to open the same model again.
    if (modelName.empty() && node->m_pParent != nullptr) modelName = node->m_pParent->m_strName;
    LONG object = map.Id(row);
    // The lock object is reused, so at most one version is write-locked at a time.
    lock.Release();
    if (!lock.Lock(static_cast<DWORD>(object), kLockWrite, kLevelC)) {
      pm::repodialogs::WarnLockFailed(lock, pm::repodialogs::RepoDialogsText(kIdsModelBusy),
                                      static_cast<DWORD>(object));
      // What was purged before stays purged: the tree shows what the
      // server holds now.
      lock.Release();
      Reload(modelName);
      return;
    }
    // After the argument count of 2, each argument is a type, an address and a size; both are
    // 4-byte numbers.
    const TVRRC rc =
        CQNObject::ServerCall("qn_Version_Purge", nullptr, 2, 1, static_cast<void*>(&session), 4, 1,
                              static_cast<void*>(&object), 4);
    // A failed purge ends the batch. The lines after it are left alone, and the reload below still
    // shows what was done.
    if (rc != 0) break;
  }
  lock.Release();
  Reload(modelName);
}

void CQNSelectDiffDlg::OnVersion() {
  pm::platform::WaitCursor wait;
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) return;
  if (!m_btnVersion.IsWindowEnabled() || m_nSecond == 0) return;
  CRepositoryMap& map = m_tree.Map();
  LONG object = map.Id(static_cast<HRTMROW>(m_nSecond));
  pm::repodialogs::ScopedObjectLock lock;
  // Held while the label dialog is open, so the version stays locked from naming to the server
  // call.
  if (!lock.Lock(static_cast<DWORD>(object), kLockShared, kLevelC)) {
    pm::repodialogs::WarnLockFailed(lock, pm::repodialogs::RepoDialogsText(kIdsModelBusy),
                                    static_cast<DWORD>(object));
    return;
  }
  // The catalogue reads from this tree. The label dialog uses it to propose a free name and to
  // refuse one already taken.
  QNRCatalog catalogue(&m_tree);
  const int item = m_tree.GetCaretIndex();
  QNUILabelVersionDlg label(this, &catalogue, item);
  if (label.DoModal() != IDOK) return;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!m_tree.FindItem(item, &node, &row)) return;
  // Copied now, since the node does not outlast the reload.
  const std::string modelName = node->m_pParent != nullptr ? node->m_pParent->m_strName : "";
  std::string name = label.m_strVersionName, description = label.m_strDescription;
  // Noted before the call, so that a higher count afterwards shows that a message has already been
  // put up.
  const DWORD shown = CMessage::ShownCount();
  // Three arguments, each a type, an address and a size: type 1 for the 4-byte id, type 2 for text
  // with its length. The strings are local copies because the call takes non-const pointers.
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Version_Label", nullptr, 3, 1, static_cast<void*>(&object), 4, 2,
      static_cast<void*>(name.data()), static_cast<int>(name.size()), 2,
      static_cast<void*>(description.data()), static_cast<int>(description.size()));
  if (rc != 0) {
    // A refused label keeps the old name: say why, unless the layer has
    // told the server's refusal already, and leave the tree.
    if (CMessage::ShownCount() != shown || pm::repocore::ConnectionLost()) return;
    CMessage* message = CMessage::LastEvent();
    // Without a recorded event, the name of the server procedure is shown, so the refusal does not
    // pass in silence.
    pm::platform::WarningBox(message != nullptr ? message->GetMessageText()
                                                : std::string("qn_Version_Label"));
    return;
  }
  // The tree is read without this action's lock.
  lock.Release();
  user.Release();
  Reload(modelName);
}

const pm::platform::ui::MessageMap* CQNSelectDiffDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNSelectDiffDlg;
  // Built once and kept, as the caller holds its address; it extends the base dialog's map.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(IDC_STD_DIFF, BN_CLICKED, &D::OnDiff),
          OnControlEntry(kTree, LBN_SELCHANGE, &D::OnSelChange),
          OnControlEntry(IDC_STD_UPDATE, BN_CLICKED, &D::OnUpdate),
          OnControlEntry(IDC_STD_DESCRIPTION, EN_CHANGE, &D::OnDescriptionChange),
          OnControlEntry(IDC_STD_OPEN, BN_CLICKED, &D::OnOpenDiagram),
          OnControlEntry(IDC_STD_DELETE, BN_CLICKED, &D::OnPurge),
          OnControlEntry(IDC_STD_VERSION, BN_CLICKED, &D::OnVersion),
      }};
  return &map;
}
